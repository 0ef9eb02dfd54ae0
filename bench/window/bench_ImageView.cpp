// The preview's answer to a slider: the time from new values reaching the image view to
// the paint that shows the last visible tile rendered with them, for a 24-megapixel
// filter area, at the best-fit zoom and at 100 %, with fast and with precise preview.
// The view sits in a pane of the size the filter window gives it on a first run; the
// noise filter runs on worker threads (the argument: how many); its tick comes every
// 10 ms as the window's thread timer would deliver it, so the figures include the five
// ticks the scheduler waits before it starts; the view paints whenever it asks to, as
// a window's immediate update does. Pixels are served from memory and tiles "painted"
// into bitmaps that keep a hash of their pixels, so the figures leave out GDI.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "bench/engine/BenchTiles.h"
#include "engine/ImageGMFilter.h"
#include "engine/ParameterFixture.h"
#include "engine/TestImageProvider.h"
#include "engine/TestNoiseProfile.h"
#include "image/GenericMemoryAllocator.h"
#include "model/Clock.h"
#include "model/FakeTimerBackend.h"
#include "window/ViewFixtures.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
// The view of a first run's window (1050 x 752): the preview group between the left
// and the side columns, less the tab bar and the zoom strip.
constexpr CRect kViewClient{0, 0, 506, 640};

const CTestImage& BenchImage() {
  static const CTestImage image = [] {
    CTestImage scene(kWidth, kHeight, 8);
    scene.samples = MakeBenchImage<uint16_t>(kWidth, kHeight, 1);
    return scene;
  }();
  return image;
}

enum EZoom : int32_t { kBestFit = 0, kFullSize = 1 };

struct CViewBench {
  explicit CViewBench(int32_t workers)
      : previousTimers(SetTimerBackend(&timers)), provider(allocator, BenchImage()), profile(TestNoiseProfile()) {
    filter.SetNoiseProfile(&profile);
    filter.SetOption(&definitions);
    filter.SetMaxRunning(workers);
    view.SetRect(kViewClient);
    provider.CacheSourceImage();
    view.SetupImages(kWidth, kHeight, 600, 92, &provider);
    view.SetImageFilter(&filter);
    filter.AddHandler(&view);
    view.onRedraw = [this] { Paint(); };
    view.SetReady(true);
  }
  ~CViewBench() {
    filter.Shutdown();
    filter.RemoveHandler(&view);
    SetTimerBackend(previousTimers);
  }
  void Paint() {
    ControlDraw painter(nullptr);
    view.Draw(painter);
  }
  bool IsPending() {
    CImage& result = view.GetResultImage();
    return filter.HasQueued(&result) || filter.HasRunning(&result);
  }
  // New values, then ticks every 10 ms until the visible tiles are painted; the
  // milliseconds it took.
  double Change(const CValueDataList& values, bool fast) {
    const uint64_t start = GetCurrentTimeMs();
    view.SetParameters(values, fast);
    Paint();
    uint64_t next = start;
    while (IsPending()) {
      next += CImageFilter::kTickMs;
      while (GetCurrentTimeMs() < next) std::this_thread::sleep_for(std::chrono::microseconds(200));
      filter.OnTimer();
    }
    return static_cast<double>(GetCurrentTimeMs() - start);
  }

  CFakeTimerBackend timers;
  CTimerBackend* previousTimers;
  CGenericMemoryAllocator allocator;
  CViewTestProvider provider;
  CTestDefinitions definitions;
  CNoiseProfile profile;
  CImageGMFilter filter;
  CTestImageView view{nullptr};
};

void BM_ValueChangeToLastVisibleTile(benchmark::State& state, EZoom zoom, bool fast) {
  CViewBench bench(static_cast<int32_t>(state.range(0)));
  bench.view.SetZoom(zoom == kBestFit ? bench.view.GetBestFitZoom() : 100.0f, nullptr);
  // The first values fill the level's cache and bitmaps; the measured changes follow.
  bench.Change(ToValueList(ParametersWith({{'stvK', 50}})), fast);
  int32_t amount = 51;
  int32_t visible = 0;
  for (auto _ : state) {
    const double ms = bench.Change(ToValueList(ParametersWith({{'stvK', amount++}})), fast);
    state.SetIterationTime(ms / 1000.0);
  }
  CImage& result = bench.view.GetResultImage();
  for (int32_t i = 0; i < result.GetTileCount(); ++i) visible += bench.view.IsTileVisible(result.GetTile(i)) ? 1 : 0;
  state.counters["zoom"] = bench.view.GetZoom();
  state.counters["level"] = bench.view.GetLevelPercent();
  state.counters["tiles"] = visible;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ValueChangeToLastVisibleTile, fit_fast, kBestFit, true)
    ->Arg(2)->Arg(4)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValueChangeToLastVisibleTile, full_fast, kFullSize, true)
    ->Arg(2)->Arg(4)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValueChangeToLastVisibleTile, fit_precise, kBestFit, false)
    ->Arg(2)->Arg(4)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ValueChangeToLastVisibleTile, full_precise, kFullSize, false)
    ->Arg(2)->Arg(4)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
