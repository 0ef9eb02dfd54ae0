// Timings of the noise profiler on one core: one interior profile tile (600 pixels
// plus a margin of 64 on each side: 728 x 728), the measurement alone on a tile whose
// levels are built, and the whole start-up profile of a 24-megapixel 8-bit image
// (6000 x 4000, 70 tiles, then the merge) on one worker and on the product's default
// of two, each worker with its own entry and taking the next tile when it is done.
// Copying each tile out of the image, as the host pixel provider does, is part of the
// whole-image figure. GM_KERNEL_PATH=scalar times the plain kernels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/engine/BenchTiles.h"
#include "engine/FilterProcessor.h"
#include "engine/KernelPath.h"
#include "engine/NoiseMeter.h"
#include "engine/NoiseProfiler.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TileFilter.h"
#include "engine/WorkMemory.h"

namespace {

[[maybe_unused]] const bool kPathChosen = [] {
  const char* path = std::getenv("GM_KERNEL_PATH");
  if (path && path[0] == 's') SetKernelPath(EKernelPath::kScalar);
  return true;
}();

constexpr int32_t kImageWidth = 6000;
constexpr int32_t kImageHeight = 4000;
constexpr int32_t kTileSize = 600;
constexpr int32_t kMargin = 64;

// The 24-megapixel image of the profile timings, planar 8-bit RGB.
const std::vector<uint8_t>& BenchImage() {
  static const std::vector<uint8_t> image = MakeBenchImage<uint8_t>(kImageWidth, kImageHeight, 1);
  return image;
}

std::vector<int32_t> Cuts(int32_t length) {
  std::vector<int32_t> edges{0};
  for (int32_t start = 0; start < length;) {
    int32_t end = start + kTileSize;
    if (length - end < kTileSize / 4) end = length;
    edges.push_back(end);
    start = end;
  }
  return edges;
}

struct CBenchTile {
  CRect cell;
  CRect outer;
};

std::vector<CBenchTile> ProfileTiles() {
  std::vector<CBenchTile> tiles;
  const std::vector<int32_t> rows = Cuts(kImageHeight), columns = Cuts(kImageWidth);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
      const CRect cell{columns[c], rows[r], columns[c + 1], rows[r + 1]};
      tiles.push_back({cell,
                       {std::max(0, cell.left - kMargin), std::max(0, cell.top - kMargin),
                        std::min(kImageWidth, cell.right + kMargin), std::min(kImageHeight, cell.bottom + kMargin)}});
    }
  }
  return tiles;
}

// The outer rectangle's three planes, as the provider hands them to an entry.
void CopyTile(const CRect& outer, std::vector<uint8_t>& to) {
  const std::vector<uint8_t>& image = BenchImage();
  const std::size_t plane = static_cast<std::size_t>(kImageWidth) * kImageHeight;
  const std::size_t w = static_cast<std::size_t>(outer.Width());
  to.resize(3 * w * outer.Height());
  uint8_t* out = to.data();
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = outer.top; y < outer.bottom; ++y, out += w) {
      std::copy_n(image.data() + c * plane + static_cast<std::size_t>(y) * kImageWidth + outer.left, w, out);
    }
  }
}

// What one entry of the profiler holds while it runs.
struct CBenchEntry {
  CBenchEntry(int32_t width, int32_t height)
      : memory(CWorkMemory::Create(width, height, false)), buffers(CProfilerBuffers::Create(width, height)) {}

  bool Measure(const CBenchTile& tile, std::vector<uint8_t>& samples, CTileStatistics& statistics) {
    CTileFilterRequest request;
    request.pixels.samples = samples.data();
    request.pixels.width = tile.outer.Width();
    request.pixels.height = tile.outer.Height();
    request.pixels.channels = 3;
    request.pixels.bitsPerSample = 8;
    request.cellInImage = tile.cell;
    request.outerInImage = tile.outer;
    request.measuring = true;
    request.profilerBuffers = buffers.get();
    request.statistics = &statistics;
    return FilterTileMemory(request, *memory, profile, builder, parameters, NoiseProfilerKernels());
  }

  std::unique_ptr<CWorkMemory> memory;
  std::unique_ptr<CProfilerBuffers> buffers;
  CNoiseProfile profile = [] {
    CNoiseProfile p;
    p.Reset(false);
    return p;
  }();
  CProfilerSettingsBuilder builder;
  CParameterList parameters;
};

const CBenchTile kInteriorTile{{1200, 1200, 1800, 1800}, {1136, 1136, 1864, 1864}};

void BM_ProfileTile(benchmark::State& state) {
  CBenchEntry entry(kInteriorTile.outer.Width(), kInteriorTile.outer.Height());
  std::vector<uint8_t> samples;
  CopyTile(kInteriorTile.outer, samples);
  for (auto _ : state) {
    CTileStatistics statistics;
    if (!entry.Measure(kInteriorTile, samples, statistics)) state.SkipWithError("tile refused");
    benchmark::DoNotOptimize(statistics.levels[0].counts[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * kInteriorTile.outer.Width() * kInteriorTile.outer.Height());
}

// The pyramid walk of a measuring processor over levels built once: the meter alone.
void BM_MeasureLevels(benchmark::State& state) {
  CBenchEntry entry(kInteriorTile.outer.Width(), kInteriorTile.outer.Height());
  std::vector<uint8_t> samples;
  CopyTile(kInteriorTile.outer, samples);
  CTileHeader header;
  header.outer = {0, 0, kInteriorTile.outer.Width(), kInteriorTile.outer.Height()};
  header.cell = {kMargin, kMargin, header.outer.right - kMargin, header.outer.bottom - kMargin};
  header.colourBuffer = samples.data();
  CTileStatistics statistics;
  CGenericFilterProcessor processor(header, entry.profile, *entry.memory, EBitsPerPixel::kRgb24, true,
                                    NoiseProfilerKernels());
  processor.SetProfilerBuffers(entry.buffers.get());
  processor.SetStatistics(&statistics);
  CKernelParams params;
  processor.BuildParameterBlock(params, nullptr, processor.GetNoiseProfile());
  processor.BuildLevels(header);
  for (auto _ : state) {
    statistics = CTileStatistics{};
    processor.RunPyramid(params, header);
    benchmark::DoNotOptimize(statistics.levels[0].counts[0][0]);
  }
}

void BM_ProfileImage24MP(benchmark::State& state) {
  const std::vector<CBenchTile> tiles = ProfileTiles();
  int32_t width = 0, height = 0;
  for (const CBenchTile& t : tiles) {
    width = std::max(width, t.outer.Width());
    height = std::max(height, t.outer.Height());
  }
  const int workers = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CBenchEntry>> entries;
  for (int i = 0; i < workers; ++i) entries.push_back(std::make_unique<CBenchEntry>(width, height));
  BenchImage();
  for (auto _ : state) {
    CNoiseProfile profile;
    CProfileStatistics run;
    run.Begin(&profile, tiles.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> refused{false};
    const auto work = [&](CBenchEntry& entry) {
      std::vector<uint8_t> samples;
      for (std::size_t i = next++; i < tiles.size(); i = next++) {
        CopyTile(tiles[i].outer, samples);
        if (!entry.Measure(tiles[i], samples, *run.ForTile(i))) refused = true;
      }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back(work, std::ref(*entries[i]));
    work(*entries[0]);
    for (std::thread& t : threads) t.join();
    if (refused) state.SkipWithError("tile refused");
    run.Finish();
    benchmark::DoNotOptimize(profile.levels[0].noise[5][0]);
  }
  state.counters["tiles"] = static_cast<double>(tiles.size());
}

BENCHMARK(BM_ProfileTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileImage24MP)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
