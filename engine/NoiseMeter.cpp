// CNoiseMeter: the block grid, the passes and the flat-block tests (see NoiseMeter.h
// for the number format). The samples of one block are taken in NoiseMeterBlock.cpp,
// the per-segment medians in NoiseMeterSegments.cpp.
#include "engine/NoiseMeter.h"

#include <algorithm>

#include "engine/KernelParams.h"
#include "engine/LevelContext.h"
#include "engine/NoiseMeterBlock.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TileStatistics.h"

namespace {

constexpr int kBlockShift = 3;  // blocks of 8 x 8 cells
constexpr int kPassCount = 3;

// The limits relax from pass to pass. Spreads shrink as the levels get coarser (each
// level averages nine pixels of the one below), so the spread limits are shifted down
// level by level. The brightness limits widen with the pass; with the level the
// luminance one narrows and the chrominance one widens.
constexpr int32_t kLumaSpreadLimit[kPassCount] = {192, 220, 256};
constexpr int32_t kChromaSpreadLimit[kPassCount] = {256, 384, 512};
constexpr int kLumaSpreadShift[kMaxPyramidLevels] = {0, 2, 3, 3, 4, 5};
constexpr int kChromaSpreadShift[kMaxPyramidLevels] = {0, 0, 1, 2, 3, 4};
constexpr int kBrightnessLimitShift = 8;

// Block weights: luminance (tY - DY) x 4, within 1..2048; chrominance (tC - D) >> 4,
// at least 1. Both halve with every pass after the first.
constexpr int32_t kLumaWeightGain = 4;
constexpr int32_t kLumaWeightMax = 2048;
constexpr int kChromaWeightShift = 4;

// Luminance differences are taken at distance 2 at level 0; coarser levels start at
// distance 1 and widen to 2 after the first pass.
constexpr int32_t kLevel0LumaDistance = 2;

// How many blocks ahead the meter asks for the pixels it will read.
constexpr int32_t kPrefetchAhead = 2;

struct CPassLimits {
  int32_t spread[kChannelCount];      // tY, tC, tC
  int32_t brightness[kChannelCount];  // bY, bC, bC
};

CPassLimits LimitsFor(int level, int pass) {
  const int L = std::clamp(level, 0, kMaxPyramidLevels - 1);
  const int32_t tY = kLumaSpreadLimit[pass - 1] >> kLumaSpreadShift[L];
  const int32_t tC = kChromaSpreadLimit[pass - 1] >> kChromaSpreadShift[L];
  const int32_t bY = int32_t{1} << (pass - L + kBrightnessLimitShift);
  const int32_t bC = int32_t{1} << (L + pass + kBrightnessLimitShift);
  return {{tY, tC, tC}, {bY, bC, bC}};
}

int32_t LumaDistance(int level, int pass) {
  if (level == 0) return kLevel0LumaDistance;
  return pass == 1 ? 1 : 2;
}

int32_t BlockWeight(int channel, int32_t limit, int32_t deviation, int pass) {
  if (channel == kChannelY) {
    return std::clamp(((limit - deviation) * kLumaWeightGain) >> (pass - 1), 1, kLumaWeightMax);
  }
  return std::max(1, (limit - deviation) >> kChromaWeightShift) >> (pass - 1);
}

CProfilerLevelBuffers* LevelBuffersOf(const CLevelContext& level) {
  if (!level.params || !level.params->profilerBuffers) return nullptr;
  if (level.level < 0 || level.level >= kLevelSlots) return nullptr;
  return &level.params->profilerBuffers->Level(level.level);
}

void ResetBlocks(CProfilerLevelBuffers& buffers) {
  const int32_t n = buffers.blockCount;
  for (int c = 0; c < kChannelCount; ++c) {
    std::fill(buffers.segments[c], buffers.segments[c] + n, -1);
    std::fill(buffers.values[c], buffers.values[c] + n, 0);
    std::fill(buffers.weights[c], buffers.weights[c] + n, 0);
  }
}

// One pass over the listed blocks for the channels still open; marks the channels
// that accepted a block.
void MeasurePass(const CLevelContext& level, CProfilerLevelBuffers& buffers, int pass,
                 bool (&accepted)[kChannelCount]) {
  bool open[kChannelCount];
  for (int c = 0; c < kChannelCount; ++c) open[c] = !accepted[c];
  const bool chroma = open[kChannelCr] || open[kChannelCb];
  const CPassLimits limits = LimitsFor(level.level, pass);
  const int32_t distance = LumaDistance(level.level, pass);

  for (int32_t i = 0; i < buffers.blockCount; ++i) {
    if (i + kPrefetchAhead < buffers.blockCount) {
      PrefetchBlock(level, buffers.blocks[i + kPrefetchAhead], chroma);
    }
    CBlockMeasure block;
    if (!MeasureBlock(level, buffers.blocks[i], distance, chroma, block)) continue;
    for (int c = 0; c < kChannelCount; ++c) buffers.segments[c][i] = block.segment;
    for (int c = 0; c < kChannelCount; ++c) {
      if (!open[c]) continue;
      if (block.brightnessDeviation >= limits.brightness[c]) continue;
      if (block.spreadDeviation[c] >= limits.spread[c]) continue;
      buffers.values[c][i] = BlockValue(block, c, level.level);
      buffers.weights[c][i] = BlockWeight(c, limits.spread[c], block.spreadDeviation[c], pass);
      accepted[c] = true;
    }
  }
}

}  // namespace

int32_t ListMeasuringBlocks(int32_t levelIndex, int32_t width, int32_t height,
                            CProfilerLevelBuffers& buffers) {
  buffers.blockCount = 0;
  const int32_t step = levelIndex == 0 ? 2 : 1;
  const int32_t columns = std::max(0, width >> kBlockShift);
  const int32_t rows = std::max(0, height >> kBlockShift);
  const int64_t listed = int64_t{(columns + step - 1) / step} * ((rows + step - 1) / step);
  if (listed > buffers.capacity) return 0;

  constexpr int32_t kSide = 1 << kBlockShift;
  int32_t n = 0;
  for (int32_t by = 0; by < rows; by += step) {
    for (int32_t bx = 0; bx < columns; bx += step) {
      // The last block of a row or column stops one short of the level's edge.
      buffers.blocks[n++] = {kSide * bx, kSide * by, std::min(kSide * bx + kSide, width - 1),
                             std::min(kSide * by + kSide, height - 1)};
    }
  }
  buffers.blockCount = n;
  return n;
}

void MeasureListedBlocks(const CLevelContext& level, CProfilerLevelBuffers& buffers) {
  ResetBlocks(buffers);
  // Gray tiles carry no chrominance: those channels count as measured from the start.
  bool accepted[kChannelCount] = {false, level.gray, level.gray};
  for (int pass = 1; pass <= kPassCount; ++pass) {
    MeasurePass(level, buffers, pass, accepted);
    if (accepted[kChannelY] && accepted[kChannelCr] && accepted[kChannelCb]) break;
  }
}

int32_t CNoiseMeter::BuildBlockGrid(CLevelContext& level) const {
  CProfilerLevelBuffers* buffers = LevelBuffersOf(level);
  if (!buffers) return 0;
  return ListMeasuringBlocks(level.level, level.width, level.height, *buffers);
}

void CNoiseMeter::MeasureNoise(CLevelContext& level, CTileStatistics* statistics) const {
  CProfilerLevelBuffers* buffers = LevelBuffersOf(level);
  if (!buffers || buffers->blockCount <= 0) return;
  MeasureListedBlocks(level, *buffers);
  if (statistics) GatherSegmentMedians(*buffers, level.gray, statistics->levels[level.level]);
}

CEngineKernels NoiseProfilerKernels() {
  static const CNoiseMeter meter;
  return CEngineKernels{nullptr, nullptr, &meter};
}
