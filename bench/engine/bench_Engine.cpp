// Per-stage timings of the engine for one interior tile (600 pixels plus a margin of
// 92 on each side: 784 x 784), one core. The whole pyramid walk joins these once its
// kernels exist.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/FilterProcessor.h"
#include "engine/KernelPath.h"
#include "engine/LevelBuilding.h"
#include "engine/ToneTable.h"
#include "engine/WorkMemory.h"

namespace {

// GM_KERNEL_PATH=scalar times the plain kernels, the reference the fast forms replace.
[[maybe_unused]] const bool kPathChosen = [] {
  // Runs while the constant is initialised, so the path is chosen before a benchmark starts. Only
  // the first letter counts: a value that does not begin with a small s leaves the path as it is.
  const char* path = std::getenv("GM_KERNEL_PATH");
  if (path && path[0] == 's') SetKernelPath(EKernelPath::kScalar);
  return true;
}();

constexpr int32_t kSide = 784;
constexpr int32_t kMargin = 92;

// A reproducible photograph-like tile: smooth gradients with a little noise.
template <typename TSample>
std::vector<TSample> MakeTile(int32_t maximum) {
  // Three planes one after the other, so index i lies in plane i / (784 * 784).
  std::vector<TSample> samples(3 * static_cast<std::size_t>(kSide) * kSide);
  uint32_t state = 12345;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The unsigned product wraps by definition, and with the fixed seed each run gets the same
    // samples.
    state = state * 1664525u + 1013904223u;
    const std::size_t pixel = i % (static_cast<std::size_t>(kSide) * kSide);
    const int32_t x = static_cast<int32_t>(pixel % kSide);
    const int32_t y = static_cast<int32_t>(pixel / kSide);
    // A diagonal ramp, shifted by 200 steps per plane. With maximum 255 and x = y = 392, plane 0
    // gives 255 * 784 / 1568 = 127 and plane 2 gives 255 * 1184 / 1568 = 192. At 65535 the product
    // still fits 32 bits.
    const int32_t base = maximum * ((x + y + static_cast<int32_t>(i / (kSide * kSide)) * 200) % 1568) / 1568;
    // The top byte modulo 17 gives -8 to 8. The next line scales it by maximum / 255: by 1 for 8
    // bits, by 257 for 16.
    const int32_t noise = static_cast<int32_t>(state >> 24) % 17 - 8;
    const int32_t v = base + noise * (maximum / 255);
    // Noise can push the ramp past either end; without the clamp the cast would wrap, and -3 would
    // become 253 in 8 bits.
    samples[i] = static_cast<TSample>(v < 0 ? 0 : (v > maximum ? maximum : v));
  }
  return samples;
}

CNoiseProfile BenchProfile() {
  CNoiseProfile profile;
  profile.Reset(false);
  for (auto& level : profile.levels) {
    // Every segment of every level gets the same three values, so no measuring run is needed
    // first.
    for (auto& segment : level.noise) segment[0] = 12, segment[1] = 20, segment[2] = 24;
  }
  return profile;
}

CKernelSettings BenchSettings() {
  CKernelSettings s;
  s.luminanceReduction = s.colourReduction = 128;
  s.flags = kFlagsAll;
  for (int32_t& r : s.frequencyReductions) r = 128;
  s.shadowsReduction = s.darkMidtonesReduction = s.upperMidtonesReduction = s.highlightsReduction = 128;
  for (int32_t& r : s.colourRangeReductions) r = 128;
  return s;
}

// Owns all that one benchmark works on: samples, work memory, header and processor. The header
// holds plain pointers into the sample vector and the work memory, so these must outlive its use
// and the vector must not be resized.
struct CBenchTile {
  CBenchTile(EBitsPerPixel bits, bool transparent)
      : memory(CWorkMemory::Create(kSide, kSide, transparent)) {
    if (IsWide(bits)) {
      wide = MakeTile<uint16_t>(65535);
      header.colourBuffer = wide.data();
    } else {
      narrow = MakeTile<uint8_t>(255);
      header.colourBuffer = narrow.data();
    }
    header.outer = {0, 0, kSide, kSide};
    // From 92 to 692 on both axes, which leaves the 600 x 600 pixels inside the margin.
    header.cell = {kMargin, kMargin, kSide - kMargin, kSide - kMargin};
    if (transparent) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(kSide) * kSide; ++i) {
        // 784 is a multiple of 7, so in rows of kSide the 128s fall into the same columns of each
        // row, one in seven.
        memory->Level(0).transparency[i] = static_cast<uint8_t>(i % 7 == 0 ? 128 : 255);
      }
      header.transparency = memory->Level(0).transparency;
    }
    // Made last, because it is given the finished header. An empty kernel set will do: the
    // benchmarks call the stages one by one and never Process.
    processor = std::make_unique<CGenericFilterProcessor>(header, BenchProfile(), *memory, bits,
                                                          false, CEngineKernels{});
  }
  std::unique_ptr<CWorkMemory> memory;
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  CTileHeader header;
  // Declared after the memory and the header, so it is destroyed before them.
  std::unique_ptr<CGenericFilterProcessor> processor;
};

void BM_ConvertInput(benchmark::State& state, EBitsPerPixel bits) {
  CBenchTile tile(bits, false);
  for (auto _ : state) {
    tile.processor->ConvertInput(tile.header);
    benchmark::DoNotOptimize(tile.memory->Level(0).workingY[kSide]);
  }
  // Items are pixels of the whole tile, margin included: 614656 per iteration.
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// Levels 1 to 5 from an already converted level 0.
void BM_BuildCoarserLevels(benchmark::State& state, bool transparent) {
  CBenchTile tile(EBitsPerPixel::kRgb24, transparent);
  // Level 1 is built from level 0, so the conversion has to come first; outside the loop it is not
  // timed.
  tile.processor->ConvertInput(tile.header);
  for (auto _ : state) {
    // Starts again at full size in each iteration. It is the size of the level being read, so it
    // shrinks only after the level below it has been built.
    CLevelSize size{kSide, kSide};
    for (int level = 1; level < kMaxPyramidLevels; ++level) {
      BuildCoarserLevel(tile.memory->Level(level - 1), size, tile.memory->Level(level), transparent);
      size = CoarserLevelSize(size);
    }
    benchmark::DoNotOptimize(tile.memory->Level(5).sourceY[0]);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_ParameterBlockAndToneTable(benchmark::State& state) {
  CBenchTile tile(EBitsPerPixel::kRgb24, false);
  const CKernelSettings settings = BenchSettings();
  for (auto _ : state) {
    // Block and table are made anew inside the loop, so their construction is part of the time.
    CKernelParams block;
    tile.processor->BuildParameterBlock(block, &settings, tile.processor->GetNoiseProfile());
    CToneTable table;
    table.Fill(block);
    benchmark::DoNotOptimize(table);
  }
}

// Everything before the pyramid walk: parameter block, tone table, conversion, levels.
void BM_PrepareTile(benchmark::State& state) {
  CBenchTile tile(EBitsPerPixel::kRgb24, false);
  const CKernelSettings settings = BenchSettings();
  for (auto _ : state) {
    std::vector<CKernelParams> blocks(1);
    tile.processor->BuildParameterBlock(blocks[0], &settings, tile.processor->GetNoiseProfile());
    // The block and the header are copied in each iteration, so changes to the copies cannot reach
    // the next one.
    CKernelParams working = blocks[0];
    CTileHeader header = tile.header;
    tile.processor->BuildToneTable(blocks, working, header);
    benchmark::DoNotOptimize(tile.memory->Level(5).sourceY[0]);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_MakeWorkMemory(benchmark::State& state) {
  for (auto _ : state) {
    // The block is released at the end of each iteration, so the figure covers freeing as well as
    // creating.
    std::unique_ptr<CWorkMemory> block = CWorkMemory::Create(kSide, kSide, false);
    benchmark::DoNotOptimize(block.get());
  }
}

// The second argument becomes the suffix of the reported name, as in BM_ConvertInput/rgb8, and the
// rest are passed on to the function.
BENCHMARK_CAPTURE(BM_ConvertInput, rgb8, EBitsPerPixel::kRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertInput, rgb16, EBitsPerPixel::kRgb48)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildCoarserLevels, opaque, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildCoarserLevels, transparent, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParameterBlockAndToneTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeWorkMemory)->Unit(benchmark::kMillisecond);

}  // namespace
