// Per-stage timings of the kernels that finish the pyramid (expansion, sharpening,
// output) and of the whole tile, for one interior tile of 784 x 784 (600 pixels plus a
// margin of 92 on each side), one core. The kernels are timed on the planes and maps a
// full run of the tile left behind, so they see real classes and values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/FilterProcessor.h"
#include "engine/LevelContext.h"
#include "engine/LevelExpand.h"
#include "engine/LevelOutput.h"
#include "engine/LevelSharpen.h"
#include "engine/NoiseKernels.h"
#include "engine/WorkMemory.h"
#include "bench/engine/BenchTiles.h"
#include "tests/engine/TestNoiseProfile.h"

namespace {

constexpr int32_t kSide = 784;
constexpr int32_t kMargin = 92;

class CFilteredTile {
 public:
  CFilteredTile(EBitsPerPixel bits, const CKernelSettings& settings)
      : mMemory(CWorkMemory::Create(kSide, kSide, false)), mBits(bits), mSettings(settings) {
    if (IsWide(bits)) {
      mWide = MakeTile<uint16_t>(kSide, 65535);
      mHeader.colourBuffer = mWide.data();
    } else {
      mNarrow = MakeTile<uint8_t>(kSide, 255);
      mHeader.colourBuffer = mNarrow.data();
    }
    mHeader.outer = {0, 0, kSide, kSide};
    mHeader.cell = {kMargin, kMargin, kSide - kMargin, kSide - kMargin};
  }

  // The whole tile through the engine.
  bool Process() {
    CGenericFilterProcessor processor(mHeader, TestNoiseProfile(), *mMemory, mBits, false,
                                      NoiseFilterKernels());
    processor.GetSettings().push_back(mSettings);
    return processor.Process();
  }

  // After one Process: the level contexts as the driver leaves them, with their
  // parameter block and tone table.
  void BindLevels() {
    CGenericFilterProcessor processor(mHeader, TestNoiseProfile(), *mMemory, mBits, false,
                                      NoiseFilterKernels());
    processor.BuildParameterBlock(mParams, &mSettings, processor.GetNoiseProfile());
    mTable.Fill(mParams);
    mParams.toneTable = &mTable;
    mParams.workMemory = mMemory.get();
    CLevelContext& top = mContexts[0];
    top.params = &mParams;
    top.width = top.height = kSide;
    top.colourBuffer = mHeader.colourBuffer;
    top.window = ProcessingWindow(mHeader.cell, kSide, kSide);
    top.BindLevelPlanes();
    for (int32_t i = 0; i < mParams.coarsestLevel; ++i) {
      mContexts[i].coarser = &mContexts[i + 1];
      mContexts[i].MakeCoarser(mContexts[i + 1]);
      mContexts[i + 1].level = i + 1;
    }
    for (CLevelContext& c : mContexts) c.sharpening = mParams.sharpening[c.level];
    mContexts[mParams.coarsestLevel].coarsest = true;
  }

  CLevelContext& Level(int i) { return mContexts[i]; }
  bool Wide() const { return IsWide(mBits); }

 private:
  std::unique_ptr<CWorkMemory> mMemory;
  EBitsPerPixel mBits;
  CKernelSettings mSettings;
  std::vector<uint8_t> mNarrow;
  std::vector<uint16_t> mWide;
  CTileHeader mHeader;
  CKernelParams mParams;
  CToneTable mTable;
  std::array<CLevelContext, kMaxPyramidLevels> mContexts{};
};

CFilteredTile& Tile(EBitsPerPixel bits, int32_t sharpening = 0) {
  static std::unique_ptr<CFilteredTile> tiles[2][2];
  std::unique_ptr<CFilteredTile>& tile = tiles[IsWide(bits) ? 1 : 0][sharpening ? 1 : 0];
  if (!tile) {
    CKernelSettings settings = DefaultSettings();
    settings.sharpening = settings.contrast = sharpening;
    tile = std::make_unique<CFilteredTile>(bits, settings);
    tile->Process();
    tile->BindLevels();
  }
  return *tile;
}

void BM_WholeTile(benchmark::State& state, EBitsPerPixel bits, int32_t noiseLevel) {
  CKernelSettings settings = DefaultSettings();
  settings.luminanceNoiseLevel = settings.colourNoiseLevel = noiseLevel;
  CFilteredTile tile(bits, settings);
  for (auto _ : state) benchmark::DoNotOptimize(tile.Process());
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// Level 1 into level 0, in level 0's processing window: the largest of the merges.
void BM_ExpandIntoLevel0(benchmark::State& state, EBitsPerPixel bits) {
  CFilteredTile& tile = Tile(bits);
  for (auto _ : state) {
    if (tile.Wide()) {
      ExpandLevel<CDepth16>(tile.Level(1));
    } else {
      ExpandLevel<CDepth8>(tile.Level(1));
    }
    benchmark::DoNotOptimize(tile.Level(0).workingY[kSide * kMargin + kMargin]);
  }
}

// Every merge of the pyramid, 5 into 4 up to 1 into 0.
void BM_ExpandAllLevels(benchmark::State& state) {
  CFilteredTile& tile = Tile(EBitsPerPixel::kRgb24);
  for (auto _ : state) {
    for (int level = kMaxPyramidLevels - 1; level >= 1; --level)
      ExpandLevel<CDepth8>(tile.Level(level));
    benchmark::DoNotOptimize(tile.Level(0).workingY[kSide * kMargin + kMargin]);
  }
}

// Level 0 at the strongest sharpening.
void BM_SharpenLevel0(benchmark::State& state) {
  CFilteredTile& tile = Tile(EBitsPerPixel::kRgb24, 20);
  for (auto _ : state) {
    SharpenLevel<CDepth8>(tile.Level(0));
    benchmark::DoNotOptimize(tile.Level(0).workingY[kSide * kMargin + kMargin]);
  }
}

void BM_WriteOutput(benchmark::State& state, EBitsPerPixel bits) {
  CFilteredTile& tile = Tile(bits);
  const CSampleOffsets offsets = SampleOffsetsFor(ESampleLayout::kPlanar, kSide, kSide, false);
  for (auto _ : state) {
    if (tile.Wide()) {
      WriteLevelOutput<CDepth16>(tile.Level(0), offsets);
    } else {
      WriteLevelOutput<CDepth8>(tile.Level(0), offsets);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK_CAPTURE(BM_WholeTile, rgb8_defaults, EBitsPerPixel::kRgb24, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeTile, rgb16_defaults, EBitsPerPixel::kRgb48, 0)
    ->Unit(benchmark::kMillisecond);
// Noise levels at their lowest: every threshold is 0, so nearly everything is an edge
// and the luminance means find no weight.
BENCHMARK_CAPTURE(BM_WholeTile, rgb8_all_edges, EBitsPerPixel::kRgb24, -100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandIntoLevel0, rgb8, EBitsPerPixel::kRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandIntoLevel0, rgb16, EBitsPerPixel::kRgb48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAllLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpenLevel0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteOutput, rgb8, EBitsPerPixel::kRgb24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteOutput, rgb16, EBitsPerPixel::kRgb48)->Unit(benchmark::kMillisecond);

}  // namespace
