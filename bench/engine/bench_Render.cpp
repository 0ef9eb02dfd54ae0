// The engine's whole silent run of a 24-megapixel image, without the host: the start-up
// noise profile (tiles of 600 with a margin of 64) and the final render (margin 92),
// through the product's profiler and noise filter and the scheduler, with the pixels
// served from memory. The argument is the worker count; the counters split the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/engine/BenchTiles.h"
#include "engine/ImageGMFilter.h"
#include "engine/ImageGMProfiler.h"
#include "engine/NoiseProfile.h"
#include "engine/ParameterFixture.h"
#include "engine/TestImageProvider.h"
#include "engine/TestImages.h"
#include "image/GenericMemoryAllocator.h"
#include "image/Image.h"
#include "model/Clock.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

std::unique_ptr<CImage> MakeImage(CImageDataProvider& provider, int32_t margin) {
  auto image = std::make_unique<CImage>();
  image->SetSize(provider.GetWidth(), provider.GetHeight());
  image->SetTileLayout(600, margin);
  image->SetScale(1.0f);
  image->SetTileFactory(&provider);
  image->CreateTiles();
  return image;
}

// The image of the profile timings (BenchTiles.h), at 8 or 16 bits.
CTestImage MakeScene(int32_t bits) {
  CTestImage image(kWidth, kHeight, bits);
  image.samples = MakeBenchImage<uint16_t>(kWidth, kHeight, bits == 16 ? 257 : 1);
  return image;
}

const CTestImage& BenchImage(int32_t bits) {
  static const CTestImage narrow = MakeScene(8);
  static const CTestImage wide = MakeScene(16);
  return bits == 16 ? wide : narrow;
}

void BM_SilentRun24MP(benchmark::State& state, int32_t bits) {
  const int32_t workers = static_cast<int32_t>(state.range(0));
  const CTestImage& source = BenchImage(bits);
  CTestDefinitions definitions;
  double profileMs = 0, renderMs = 0;
  for (auto _ : state) {
    CGenericMemoryAllocator allocator;
    CTestImageProvider provider(allocator, source);
    CNoiseProfile profile;
    const uint64_t start = GetCurrentTimeMs();
    {
      std::unique_ptr<CImage> image = MakeImage(provider, 64);
      CImageGMProfiler profiler;
      profiler.SetNoiseProfile(&profile);
      profiler.SetMaxRunning(workers);
      for (int32_t i = 0; i < image->GetTileCount(); ++i) profiler.Enqueue(&image->GetTile(i), false, nullptr);
      profiler.Run(*image);
    }
    const uint64_t measured = GetCurrentTimeMs();
    {
      std::unique_ptr<CImage> image = MakeImage(provider, 92);
      CImageGMFilter filter;
      filter.SetOption(&definitions);
      filter.SetNoiseProfile(&profile);
      filter.SetMaxRunning(workers);
      filter.SetParameters(ToValueList(DefaultParameters()));
      for (int32_t i = 0; i < image->GetTileCount(); ++i) filter.Enqueue(&image->GetTile(i), true, nullptr);
      if (!filter.Run(true, image.get()).IsDone()) state.SkipWithError("the render failed");
    }
    const uint64_t rendered = GetCurrentTimeMs();
    profileMs += static_cast<double>(measured - start);
    renderMs += static_cast<double>(rendered - measured);
  }
  state.counters["profile_ms"] = benchmark::Counter(profileMs / state.iterations());
  state.counters["render_ms"] = benchmark::Counter(renderMs / state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(BM_SilentRun24MP, rgb8, 8)
    ->Arg(1)->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SilentRun24MP, rgb16, 16)
    ->Arg(1)->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
