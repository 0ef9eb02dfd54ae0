/*
 * Runs the pyramid recursion for a tile, carrying settings down through the contexts and results
 * back up. On the way down, each context takes its parameters, or measures its noise, and then
 * prepares the next coarser one. When filtering, the work happens as the recursion returns: a
 * level is classified and smoothed, the coarser result is merged in, and the level is sharpened.
 * Neighbouring levels meet through the finer and coarser links and the planes in the shared work
 * memory.
 */
#include "engine/LevelContext.h"

#include <algorithm>

#include "engine/KernelParams.h"
#include "engine/LevelBuilding.h"
#include "engine/WorkMemory.h"

namespace {

// The strength B of level 0 and 1 starts from these bases, from level 2 on from
// 128 >> (2L - 4): coarse edges protect detail less the coarser they are.
constexpr int32_t kStrengthBaseLevel0 = 32;
constexpr int32_t kStrengthBaseLevel1 = 64;
constexpr int32_t kStrengthBaseCoarse = 128;

// From level 1 on both strengths grow by (k << L) + k, k by segment for B.
constexpr int32_t StrengthStepB(int segment) { return segment == 0 ? 6 : (segment == 1 ? 7 : 8); }
constexpr int32_t kStrengthStepA = 8;

}  // namespace

// Near a border the margin is cut off: with width 256, a cell from 2 to 250 gives 0 to 256, not -2
// to 258.
CRect ProcessingWindow(const CRect& cell, int32_t width, int32_t height) {
  return {std::max(0, cell.left - kWindowLeadMargin), std::max(0, cell.top - kWindowLeadMargin),
          std::min(width, cell.right + kWindowTrailMargin),
          std::min(height, cell.bottom + kWindowTrailMargin)};
}

void CLevelContext::RunLevel(const CKernelParams& blockParams, int32_t levelIndex,
                             bool measuring, CTileStatistics* statistics) {
  // Must come first, because binding the buffers reads the work memory through params.
  params = &blockParams;
  level = levelIndex;
  edgeMode = blockParams.edgeModes[levelIndex];
  // A chain that ends before the configured coarsest level makes its last context the coarsest.
  coarsest = levelIndex >= blockParams.coarsestLevel || coarser == nullptr;
  gray = bytesPerPixel <= 2;
  if (levelIndex == 0) BindLevelPlanes();

  if (measuring) {
    MeasureLevel(statistics);
  } else {
    TakeFilterParameters(blockParams);
  }

  if (!coarsest) {
    // MakeCoarser does not copy this, and the coarser level derives its own gray flag from it.
    coarser->bytesPerPixel = bytesPerPixel;
    MakeCoarser(*coarser);
    coarser->RunLevel(blockParams, levelIndex + 1, measuring, statistics);
  }
  // Runs after the recursion, so the coarser working planes are already filtered when they are
  // merged.
  if (!measuring) FilterLevel();
}

void CLevelContext::FilterLevel() {
  if (!coarsest) {
    Classify();
    SmoothLuma(kPassEdges);
    SmoothChroma(kPassEdges);
    // Called on the coarser context, but writes this level's working planes through the finer
    // link.
    coarser->Expand();
  } else {
    Classify();
    SmoothLuma(kPassAllPixels);
    SmoothChroma(kPassAllPixels);
    SmoothLuma(kPassEdges);
    SmoothChroma(kPassEdges);
  }
  Sharpen();
  if (level == 0) WriteOutput(SampleOffsetsFor(layout, width, height, gray));
}

void CLevelContext::MeasureLevel(CTileStatistics* statistics) {
  if (!meter) return;
  if (BuildBlockGrid() > 0) MeasureNoise(statistics);
}

void CLevelContext::TakeFilterParameters(const CKernelParams& blockParams) {
  sharpening = blockParams.sharpening[level];
  luminanceDetailProtection = blockParams.luminanceDetailProtection;
  colourDetailProtection = gray ? 0 : blockParams.colourDetailProtection;
  // Comes last because it reads the luminance protection set above.
  SetStrengths();
}

void CLevelContext::SetStrengths() {
  const int32_t p = luminanceDetailProtection;
  int32_t base;
  if (level == 0) {
    base = kStrengthBaseLevel0 >> (2 * level);
  } else if (level == 1) {
    base = kStrengthBaseLevel1 >> (2 * level - 2);
  } else {
    base = kStrengthBaseCoarse >> (2 * level - 4);
  }
  // Level 2 with p = 64, segment 0: B = 128 * 64 / 128 + 24 + 6 = 94 and A = 64 + 32 + 8 = 104.
  // From level 1 on both stay above zero even for p = 0, so the merge tests the protection itself.
  for (int s = 0; s < kSegmentCount; ++s) {
    strengthB[s] = base * p / kReductionOne;
    strengthA[s] = p;
    if (level >= 1) {
      const int32_t k = StrengthStepB(s);
      strengthB[s] = std::min(kReductionOne, strengthB[s] + (k << level) + k);
      strengthA[s] = std::min(kReductionOne, strengthA[s] + (kStrengthStepA << level) + kStrengthStepA);
    }
  }
}

void CLevelContext::BindBuffers(int levelIndex) {
  const CLevelBuffers& buffers = params->workMemory->Level(levelIndex);
  sourceY = buffers.sourceY;
  sourceCr = buffers.sourceCr;
  sourceCb = buffers.sourceCb;
  workingY = buffers.workingY;
  workingCr = buffers.workingCr;
  workingCb = buffers.workingCb;
  scratch = buffers.scratch;
  classY = buffers.classY;
  classCr = buffers.classCr;
  classCb = buffers.classCb;
  directions1 = buffers.directions1;
  directions2 = buffers.directions2;
}

void CLevelContext::BindLevelPlanes() { BindBuffers(0); }

void CLevelContext::MakeCoarser(CLevelContext& next) {
  next.params = params;
  next.kernels = kernels;
  next.meter = meter;
  const CLevelSize size = CoarserLevelSize({width, height});
  next.width = size.width;
  next.height = size.height;
  next.window = {0, 0, next.width, next.height};
  // Needs next.params, set above.
  next.BindBuffers(level + 1);
  next.transparency = transparency ? params->workMemory->Level(level + 1).transparency : nullptr;
  next.finer = this;
}
