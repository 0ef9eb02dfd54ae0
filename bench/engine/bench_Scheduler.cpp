// What the filter scheduler itself costs, with a filter that does nothing: the time a
// waiting run spends per tile (a thread, an event, a load and a write-back of a tile
// without pixels, and the host thread's bookkeeping), and the time from the last
// worker finishing to the waiting run returning to its caller.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/ImageFilter.h"
#include "image/Image.h"
#include "image/ImageDataProvider.h"

namespace {

// Tiles without pixels: loading and writing back cost nothing.
class CEmptyProvider final : public CImageDataProvider {
 public:
  std::unique_ptr<CImageTileArray> NewTiles(int32_t count) override {
    return std::make_unique<TImageTileArray<CImageTile>>(count);
  }
  void DeleteTiles(std::unique_ptr<CImageTileArray>) noexcept override {}
  bool CacheSourceImage() override { return true; }
  bool AddImage(const CImage&) override { return true; }
  bool RemoveImage(const CImage*) override { return true; }
  void ReleaseAllTiles() override {}
  bool ContainsImage(const CImage&) const override { return false; }
  bool GetTilePixels(CImageTile&) override { return true; }
  bool WriteTile(CImageTile&) override { return true; }
  void PaintRegion(ControlDraw&, CImageTile&, float, float, double, bool, CRect*) override {}
  bool HasTileBitmap(const CImageTile&) const override { return false; }
  void DeleteTileBitmap(ControlDraw&, CImageTile&) override {}
  int64_t GetRedOffset(const CImageTile&) const override { return 0; }
  int64_t GetGreenOffset(const CImageTile&) const override { return 0; }
  int64_t GetBlueOffset(const CImageTile&) const override { return 0; }
  uint32_t GetPixel(CImageTile&, CPoint) override { return 0; }
  int32_t GetWidth() const override { return 0; }
  int32_t GetHeight() const override { return 0; }
  int32_t GetBitsPerPixel() const override { return 24; }
  bool WantsOutputTransparency() const override { return false; }
  CPoint GetSelectionBounds(const CImage&) const override { return {}; }
};

using CBenchClock = std::chrono::steady_clock;

// Does nothing, and notes when its last worker finished.
class CEmptyFilter final : public CImageFilter {
 public:
  ~CEmptyFilter() override { Shutdown(); }
  CBenchClock::time_point GetLastFinish() const { return CBenchClock::time_point(CBenchClock::duration(mLastFinish.load())); }

 protected:
  bool FilterEntry(CImageTile&, const CValueDataList&, bool) override {
    const CBenchClock::rep now = CBenchClock::now().time_since_epoch().count();
    CBenchClock::rep last = mLastFinish.load();
    while (last < now && !mLastFinish.compare_exchange_weak(last, now)) {
    }
    return true;
  }

 private:
  std::atomic<CBenchClock::rep> mLastFinish{0};
};

// 16 x 16 tiles of 8 pixels.
std::unique_ptr<CImage> MakeImage(CEmptyProvider& provider) {
  auto image = std::make_unique<CImage>();
  image->SetSize(128, 128);
  image->SetTileLayout(8, 0);
  image->SetTileFactory(&provider);
  image->CreateTiles();
  return image;
}

// A waiting run of 256 tiles written back; time per tile.
void BM_SchedulerPerTile(benchmark::State& state) {
  CEmptyProvider provider;
  auto image = MakeImage(provider);
  CEmptyFilter filter;
  filter.SetMaxRunning(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    for (int32_t i = 0; i < image->GetTileCount(); ++i) filter.Enqueue(&image->GetTile(i), true, nullptr);
    benchmark::DoNotOptimize(filter.Run(true, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * image->GetTileCount());
}
BENCHMARK(BM_SchedulerPerTile)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// From the moment the last worker of a run finishes to the waiting run returning.
void BM_SchedulerLastWorkerToReturn(benchmark::State& state) {
  CEmptyProvider provider;
  auto image = MakeImage(provider);
  CEmptyFilter filter;
  filter.SetMaxRunning(static_cast<int32_t>(state.range(1)));
  const int32_t tiles = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    for (int32_t i = 0; i < tiles; ++i) filter.Enqueue(&image->GetTile(i), true, nullptr);
    filter.Run(true, nullptr);
    const auto returned = CBenchClock::now();
    state.SetIterationTime(std::chrono::duration<double>(returned - filter.GetLastFinish()).count());
  }
}
BENCHMARK(BM_SchedulerLastWorkerToReturn)
    ->Args({1, 1})
    ->Args({64, 4})
    ->Args({256, 16})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
