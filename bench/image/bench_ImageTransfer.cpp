// Filling a reduced image from the cached full-size copy of a 24-megapixel, 8-bit RGB
// filter area (6000 x 4000 in tiles of 600 with margins of 92): the preview levels of
// the image view and a thumbnail. The buffers are kept from one fill to the next, so
// the figures are those of the sampling walk, not of the allocator.
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeImageProvider.h"
#include "image/GenericMemoryAllocator.h"
#include "image/Image.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

struct CSource {
  CGenericMemoryAllocator allocator;
  std::unique_ptr<CFakeImageProvider> provider;
  const CCacheImage* fullSize = nullptr;
  const CCacheImage* half = nullptr;
};

CSource& Source() {
  static CSource* source = [] {
    auto* s = new CSource;
    CFakeSourceOptions options;
    options.auxiliaryPlane = false;
    s->provider = std::make_unique<CFakeImageProvider>(s->allocator, kWidth, kHeight, options);
    s->provider->CacheSourceImage();
    s->fullSize = &s->provider->GetCache().front();
    CImage half;
    half.SetSize(kWidth, kHeight);
    half.SetScale(0.5f);
    half.SetTileLayout(300, 46);
    half.SetReducedDepth(true);
    s->provider->AddImage(half);
    s->half = &s->provider->GetCache().front();
    return s;
  }();
  return *source;
}

void FillLevel(benchmark::State& state, float scale, int32_t tileSize, int32_t margin,
               bool fromHalf) {
  CSource& source = Source();
  const CImage& from = fromHalf ? *source.half : *source.fullSize;
  CImage target;
  target.SetSize(kWidth, kHeight);
  target.SetScale(scale);
  target.SetTileLayout(tileSize, margin);
  target.SetReducedDepth(true);
  target.SetTileFactory(source.provider.get());
  target.CreateTiles();
  target.CopyTilesFrom(from, source.allocator);  // allocate once, outside the timing

  int64_t samples = 0;
  for (int32_t i = 0; i < target.GetTileCount(); ++i) {
    samples += 3 * static_cast<int64_t>(target.GetTile(i).GetPlaneBytes());
  }
  for (auto _ : state) {
    target.CopyTilesFrom(from, source.allocator);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * samples);
  state.counters["tiles"] = target.GetTileCount();
  state.counters["Msamples"] = static_cast<double>(samples) / 1e6;
}

void BM_HalfFromFullSize(benchmark::State& state) { FillLevel(state, 0.5f, 300, 46, false); }
void BM_QuarterFromFullSize(benchmark::State& state) { FillLevel(state, 0.25f, 150, 23, false); }
void BM_QuarterFromHalf(benchmark::State& state) { FillLevel(state, 0.25f, 150, 23, true); }
// The thumbnail rule: 6000 / (6000 / 640) = 666 pixels, one tile without margin, at
// a ratio of 9.009 full-size pixels a pixel.
void BM_ThumbnailFromFullSize(benchmark::State& state) {
  FillLevel(state, 666.0f / 6000.0f, 666, 0, false);
}

BENCHMARK(BM_HalfFromFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterFromFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterFromHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailFromFullSize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
