// Whole-tile timings without Google Benchmark, for the 32-bit Windows build (run under
// Wine): the tile of BM_WholeTile (784 x 784, the filter's defaults) at both depths,
// and the measurement of one profile tile (728 x 728, 8-bit) of the same kind, with
// the plain kernels and with the fast ones, on one core. Prints the fastest and the
// median of the timed runs in milliseconds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/engine/BenchTiles.h"
#include "engine/FilterProcessor.h"
#include "engine/KernelPath.h"
#include "engine/NoiseKernels.h"
#include "engine/NoiseMeter.h"
#include "engine/NoiseProfiler.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TileFilter.h"
#include "engine/TileStatistics.h"
#include "engine/WorkMemory.h"
#include "tests/engine/TestNoiseProfile.h"

namespace {

constexpr int32_t kSide = 784;
constexpr int32_t kMargin = 92;
constexpr int kRuns = 7;

// Milliseconds of the process clock (<chrono> cannot be built with the tree's GBK
// execution character set, and the Windows runtime has no timespec_get): processor
// time on Linux, wall time on Windows; the same for one busy thread.
double NowMs() { return 1e3 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void Report(const char* name, EKernelPath path, std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  std::printf("%-24s %s  fastest %7.1f ms  median %7.1f ms\n", name,
              path == EKernelPath::kFast ? "fast  " : "scalar", times.front(), times[times.size() / 2]);
}

constexpr int32_t kProfileSide = 728;

// As the profiler's entries measure a tile: through FilterTileMemory in profile mode.
void TimeProfileTile(EKernelPath path) {
  SetKernelPath(path);
  const std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(kProfileSide, kProfileSide, false);
  const std::unique_ptr<CProfilerBuffers> buffers = CProfilerBuffers::Create(kProfileSide, kProfileSide);
  std::vector<uint8_t> samples = MakeTile<uint8_t>(kProfileSide, 255);
  CNoiseProfile profile;
  profile.Reset(false);
  CProfilerSettingsBuilder builder;
  CParameterList parameters;
  std::vector<double> times;
  for (int run = 0; run <= kRuns; ++run) {
    CTileStatistics statistics;
    CTileFilterRequest request;
    request.pixels.samples = samples.data();
    request.pixels.width = kProfileSide;
    request.pixels.height = kProfileSide;
    request.pixels.channels = 3;
    request.pixels.bitsPerSample = 8;
    request.cellInImage = {64, 64, kProfileSide - 64, kProfileSide - 64};
    request.outerInImage = {0, 0, kProfileSide, kProfileSide};
    request.measuring = true;
    request.profilerBuffers = buffers.get();
    request.statistics = &statistics;
    const double start = NowMs();
    if (!FilterTileMemory(request, *memory, profile, builder, parameters, NoiseProfilerKernels())) {
      std::printf("profile tile refused\n");
    }
    if (run > 0) times.push_back(NowMs() - start);
  }
  Report("ProfileTile/rgb8", path, times);
}

template <typename TSample>
void TimeTile(EBitsPerPixel bits, int32_t maximum, EKernelPath path, const char* name) {
  SetKernelPath(path);
  const std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(kSide, kSide, false);
  const std::vector<TSample> original = MakeTile<TSample>(kSide, maximum);
  std::vector<TSample> samples;
  CTileHeader header;
  header.outer = {0, 0, kSide, kSide};
  header.cell = {kMargin, kMargin, kSide - kMargin, kSide - kMargin};
  std::vector<double> times;
  for (int run = 0; run <= kRuns; ++run) {
    samples = original;
    header.colourBuffer = samples.data();
    CGenericFilterProcessor processor(header, TestNoiseProfile(), *memory, bits, false, NoiseFilterKernels());
    processor.GetSettings().push_back(DefaultSettings());
    const double start = NowMs();
    if (!processor.Process()) std::printf("%s: tile refused\n", name);
    if (run > 0) times.push_back(NowMs() - start);  // the first run warms the caches
  }
  Report(name, path, times);
}

}  // namespace

int main() {
  for (EKernelPath path : {EKernelPath::kScalar, EKernelPath::kFast}) {
    TimeTile<uint8_t>(EBitsPerPixel::kRgb24, 255, path, "WholeTile/rgb8_defaults");
    TimeTile<uint16_t>(EBitsPerPixel::kRgb48, 65535, path, "WholeTile/rgb16_defaults");
    TimeProfileTile(path);
  }
  return 0;
}
