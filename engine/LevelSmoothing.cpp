// Edge-directed smoothing.
//
// Number format: the level's int32 planes (8-bit tiles: Y 0..21906, Cr and Cb within
// +-11200; 16-bit tiles twice that). Luminance: the range width T = threshold >> 6 is
// at most 1023 and a sample's weight at most T; 41 weighted samples of Y (at most
// 43982) come to nearly 2^31 with the widest thresholds and 4 x sum passes it, so the
// sum is taken in 64 bits (the weight sum stays below 2^16). Chrominance: an unweighted sum
// of at most 17 samples, far inside 32 bits. Reductions are bytes, 128 the whole
// effect; transparency bytes, 255 opaque.
#include "engine/LevelSmoothing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/DepthTraits.h"
#include "engine/EdgeDirections.h"
#include "engine/FixedPoint.h"
#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/LevelDirections.h"
#include "engine/LevelPixels.h"
#include "engine/Sse2Kernels.h"
#include "engine/ToneSegment.h"
#include "engine/ToneTable.h"

namespace {

constexpr int32_t kOpaque = 255;
// The range filter's width is the threshold in steps of 64; so are the differences.
constexpr int kRangeShift = 6;
// Weights below this share of T end a run: 1/8 at level 0, 1/4 above.
constexpr int kLumaFloorShiftLevel0 = 3;
constexpr int kLumaFloorShift = 2;
constexpr int kReductionShift = 7;

// Samples per side along a direction: five on flat ground; along an edge by the
// level's edge mode; two fewer on a transition ring.
constexpr int32_t kFlatSteps = 5;
constexpr int32_t kMediumStepsLevel0 = 3;
constexpr int32_t kShortStepsLevel0 = 1;
constexpr int32_t kEdgeStepsCoarse = 2;
constexpr int32_t kTransitionStepCut = 2;

// Chrominance: two steps at level 0 and one above on flat ground, one along an edge;
// a channel closes below 1/8 of its threshold on flat ground, 1/2 along an edge.
constexpr int32_t kChromaStepsLevel0 = 2;
constexpr int32_t kChromaSteps = 1;
constexpr int kChromaFloorShiftFlat = 3;
constexpr int kChromaFloorShiftEdge = 1;

// The tone segment that picks a pixel's threshold: from the coarser level's
// unfiltered luminance under it, or from the given value at the coarsest level.
template <class TTraits>
int32_t PixelSegment(const CLevelContext& level, int32_t x, int32_t y, int32_t own) {
  if (!level.coarser) return ToneSegment<TTraits>(own);
  return ToneSegment<TTraits>(level.coarser->sourceY[CoarserPixelIndex(level, x, y)]);
}

// At the coarsest level the result moves from the unsmoothed value only by the level's
// reduction.
int32_t Reduced(int32_t original, int32_t smoothed, int32_t reduction) {
  return original + ((reduction * (smoothed - original)) >> kReductionShift);
}

int32_t LumaSteps(const CLevelContext& level, ESmoothingPass pass, uint8_t edgeClass) {
  if (pass == kPassAllPixels) return kFlatSteps;
  int32_t steps = kFlatSteps;
  if (level.edgeMode == kEdgeModeMedium) {
    steps = level.level == 0 ? kMediumStepsLevel0 : kEdgeStepsCoarse;
  } else if (level.edgeMode == kEdgeModeShort) {
    steps = level.level == 0 ? kShortStepsLevel0 : kEdgeStepsCoarse;
  }
  if (edgeClass == kClassTransition) steps = std::max(1, steps - kTransitionStepCut);
  return steps;
}

// The directions a pixel is smoothed along: the four straight ones on flat ground,
// its own (second-map) direction along an edge. False for an edge pixel without a
// direction, which is left as it is.
bool PixelDirections(const CLevelContext& level, ESmoothingPass pass, bool flat, std::ptrdiff_t p,
                     int (&directions)[kStraightDirectionCount], int& count) {
  if (pass == kPassAllPixels || flat) {
    for (int d = 0; d < kStraightDirectionCount; ++d) directions[d] = d;
    count = kStraightDirectionCount;
    return true;
  }
  const uint8_t code = level.directions2[p];
  if (code == 0 || code > kDirectionCount) return false;
  directions[0] = code - 1;
  count = 1;
  return true;
}

struct CLumaRun {
  int64_t sum;
  int32_t weight;
};

// Sums below this stay below 2^31 after the rounding rule's factor 4.
constexpr int64_t kSum32Limit = int64_t{1} << 29;

// The range-weighted samples of one pixel, in the order +1, -1, +2, -2, ... and
// within each step direction by direction; the first sample that differs by more
// than the noise allows ends the run.
void CollectLumaSamples(const CLevelContext& level, int32_t x, std::ptrdiff_t p, int32_t t,
                        int32_t floor, int32_t steps, const int* directions, int count,
                        CLumaRun& run) {
  const int32_t centre = level.sourceY[p];
  for (int32_t k = 1; k <= steps; ++k) {
    for (int32_t side : {1, -1}) {
      for (int i = 0; i < count; ++i) {
        const CDirection o = LumaSampleOffset(directions[i], side * k);
        std::ptrdiff_t q;
        if (!NeighbourIndex(level, x, p, o.dx, o.dy, q)) continue;
        const int32_t alpha = level.transparency ? level.transparency[q] : kOpaque;
        if (alpha == 0) continue;
        const int32_t value = level.sourceY[q];
        int32_t weight = t - (std::abs(value - centre) >> kRangeShift);
        if (weight < floor) return;
        if (alpha < kOpaque) weight = (weight * alpha) / kOpaque;
        run.sum += int64_t{weight} * value;
        run.weight += weight;
      }
    }
  }
}

// The luminance samples of a pixel whose every sample lies inside the level (at most
// kFlatSteps away on both axes): the element steps of every direction's samples,
// taken once per level, replace the border tests, which would all pass. Element
// [d][kFlatSteps + k] is the k-th sample along direction d.
struct CLumaStencil {
  bool fast = false;
  std::ptrdiff_t step[kDirectionCount][2 * kFlatSteps + 1] = {};
  // Along one direction, the samples in the order they are taken: +1, -1, +2, -2, ...
  std::ptrdiff_t run[kDirectionCount][2 * kFlatSteps] = {};
};

CLumaStencil LumaStencilOf(const CLevelContext& level) {
  CLumaStencil stencil;
  stencil.fast = FastKernels();
  FillLumaSampleSteps<kFlatSteps>(level, stencil.step);
  for (int d = 0; d < kDirectionCount; ++d) {
    for (int32_t k = 1; k <= kFlatSteps; ++k) {
      stencil.run[d][2 * k - 2] = stencil.step[d][kFlatSteps + k];
      stencil.run[d][2 * k - 1] = stencil.step[d][kFlatSteps - k];
    }
  }
  return stencil;
}

bool LumaSamplesInside(const CLevelContext& level, int32_t x, int32_t y) {
  return x >= kFlatSteps && x < level.width - kFlatSteps && y >= kFlatSteps &&
         y < level.height - kFlatSteps;
}

// CollectLumaSamples for a pixel whose samples all lie inside the level, in the same
// order and with the same arithmetic.
template <bool kTransparent>
void CollectLumaSamplesInside(const CLevelContext& level, const CLumaStencil& stencil,
                              std::ptrdiff_t p, int32_t t, int32_t floor, int32_t steps,
                              const int* directions, int count, CLumaRun& run) {
  const int32_t* source = level.sourceY;
  const int32_t centre = source[p];
  int64_t sum = run.sum;
  int32_t total = run.weight;
  for (int32_t k = 1; k <= steps; ++k) {
    for (int32_t side = 1; side >= -1; side -= 2) {
      for (int i = 0; i < count; ++i) {
        const std::ptrdiff_t q = p + stencil.step[directions[i]][kFlatSteps + side * k];
        int32_t alpha = kOpaque;
        if constexpr (kTransparent) {
          alpha = level.transparency[q];
          if (alpha == 0) continue;
        }
        const int32_t value = source[q];
        int32_t weight = t - (std::abs(value - centre) >> kRangeShift);
        if (weight < floor) {
          run.sum = sum;
          run.weight = total;
          return;
        }
        if constexpr (kTransparent) {
          if (alpha < kOpaque) weight = (weight * alpha) / kOpaque;
        }
        sum += int64_t{weight} * value;
        total += weight;
      }
    }
  }
  run.sum = sum;
  run.weight = total;
}

template <class TTraits>
void SmoothLumaPixel(CLevelContext& level, const CLumaStencil& stencil, ESmoothingPass pass,
                     int32_t x, int32_t y) {
  const std::ptrdiff_t p = PixelIndex(level, x, y);
  const int32_t alpha = level.transparency ? level.transparency[p] : kOpaque;
  if (alpha == 0) return;
  const uint8_t edgeClass = level.classY[p];
  if (pass == kPassEdges && edgeClass == kClassFlat) return;
  // Luminance has no flat pixels left in the edge pass: every one follows its direction.
  int directions[kStraightDirectionCount];
  int count = 0;
  if (!PixelDirections(level, pass, false, p, directions, count)) return;

  const CToneTable& table = *level.params->toneTable;
  const int32_t ys = level.sourceY[p];
  const int32_t segment = PixelSegment<TTraits>(level, x, y, ys);
  const int32_t t = table.Threshold(kChannelY, level.level, segment) >> kRangeShift;
  const int32_t floor = t >> (level.level == 0 ? kLumaFloorShiftLevel0 : kLumaFloorShift);
  CLumaRun run{int64_t{t} * ys, t};
  const int32_t steps = LumaSteps(level, pass, edgeClass);
  if (!stencil.fast || !LumaSamplesInside(level, x, y)) {
    CollectLumaSamples(level, x, p, t, floor, steps, directions, count, run);
  } else if (level.transparency) {
    CollectLumaSamplesInside<true>(level, stencil, p, t, floor, steps, directions, count, run);
  } else if (count != 1 || !LumaRunSse2(level.sourceY, p, stencil.run[directions[0]], 2 * steps, t,
                                         floor, run.sum, run.weight)) {
    CollectLumaSamplesInside<false>(level, stencil, p, t, floor, steps, directions, count, run);
  }

  // Without any weight (a threshold below one step) there is nothing to average with.
  int32_t result = ys;
  if (run.weight > 0) {
    // A sum whose four times fits 32 bits divides the same in 32 bits, and a 64-bit
    // division costs several times as much (a library call in the 32-bit build).
    result = stencil.fast && run.sum >= 0 && run.sum < kSum32Limit
                 ? RoundedAverage(static_cast<int32_t>(run.sum), run.weight)
                 : RoundedAverage64(run.sum, run.weight);
  }
  if (level.coarsest) {
    result = Reduced(ys, result, table.Reduction(kChannelY, level.level, segment));
  }
  if (alpha < kOpaque) result = ((kOpaque - alpha) * ys + result * alpha) / kOpaque;
  level.workingY[p] = result;
}

// One chrominance channel of a pixel: its running sum, count and whether it still
// takes samples.
struct CChromaChannel {
  const int32_t* source;
  int32_t centre;
  int32_t threshold;
  int32_t floor;
  int32_t sum;
  int32_t count;
  bool open;

  // The weight compares the threshold as it stands with the difference in steps of
  // 64, so nearly any difference is taken: a channel closes only at a jump far above
  // its noise.
  void Take(std::ptrdiff_t q) {
    if (!open) return;
    const int32_t value = source[q];
    const int32_t weight = threshold - (std::abs(value - centre) >> kRangeShift);
    if (weight >= 1) {
      sum += value;
      ++count;
    }
    if (weight < floor || weight < 1) open = false;
  }
};

// False when a sample that is not fully opaque cancels the pixel.
bool CollectChromaSamples(const CLevelContext& level, int32_t x, int32_t y, int32_t steps,
                          const int* directions, int count, CChromaChannel& cr,
                          CChromaChannel& cb) {
  for (int32_t k = 1; k <= steps; ++k) {
    for (int32_t side : {-1, 1}) {
      for (int i = 0; i < count; ++i) {
        if (!cr.open && !cb.open) return true;
        const CDirection o = ChromaSampleOffset(directions[i], k, side);
        const int32_t qx = std::clamp(x + o.dx, 0, level.width - 1);
        const int32_t qy = std::clamp(y + o.dy, 0, level.height - 1);
        const std::ptrdiff_t q = PixelIndex(level, qx, qy);
        if (level.transparency && level.transparency[q] < kOpaque) return false;
        cr.Take(q);
        cb.Take(q);
      }
    }
  }
  return true;
}

// The element steps of the chrominance samples, taken once per level, for pixels whose
// samples all lie inside the level (where the clamping changes nothing). Element
// [d][k - 1][side] is the k-th sample along direction d on side -1 (0) or 1 (1).
constexpr int32_t kChromaReach = kChromaStepsLevel0;
static_assert(kChromaSteps <= kChromaReach);

struct CChromaStencil {
  bool fast = false;
  std::ptrdiff_t step[kDirectionCount][kChromaReach][2] = {};
};

CChromaStencil ChromaStencilOf(const CLevelContext& level) {
  CChromaStencil stencil;
  stencil.fast = FastKernels();
  for (int d = 0; d < kDirectionCount; ++d) {
    for (int32_t k = 1; k <= kChromaReach; ++k) {
      for (int32_t side : {-1, 1}) {
        const CDirection o = ChromaSampleOffset(d, k, side);
        stencil.step[d][k - 1][side > 0 ? 1 : 0] = static_cast<std::ptrdiff_t>(o.dy) * level.width + o.dx;
      }
    }
  }
  return stencil;
}

bool ChromaSamplesInside(const CLevelContext& level, int32_t x, int32_t y) {
  return x >= kChromaReach && x < level.width - kChromaReach && y >= kChromaReach &&
         y < level.height - kChromaReach;
}

// CollectChromaSamples for a pixel whose samples all lie inside the level.
bool CollectChromaSamplesInside(const CLevelContext& level, const CChromaStencil& stencil,
                                std::ptrdiff_t p, int32_t steps, const int* directions, int count,
                                CChromaChannel& cr, CChromaChannel& cb) {
  for (int32_t k = 1; k <= steps; ++k) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < count; ++i) {
        if (!cr.open && !cb.open) return true;
        const std::ptrdiff_t q = p + stencil.step[directions[i]][k - 1][side];
        if (level.transparency && level.transparency[q] < kOpaque) return false;
        cr.Take(q);
        cb.Take(q);
      }
    }
  }
  return true;
}

void StoreChroma(const CLevelContext& level, const CChromaChannel& channel, int32_t* working,
                 std::ptrdiff_t p, int channelIndex, int32_t segment) {
  if (channel.count <= 1) return;
  int32_t result = RoundedAverage(channel.sum, channel.count);
  if (level.coarsest) {
    result = Reduced(channel.centre, result,
                     level.params->toneTable->Reduction(channelIndex, level.level, segment));
  }
  working[p] = result;
}

// Chrominance follows a luminance edge only above level 0 and in the long edge mode.
bool ChromaFollowsLuma(const CLevelContext& level) {
  return level.level > 0 && level.edgeMode == kEdgeModeLong;
}

template <class TTraits>
void SmoothChromaPixel(CLevelContext& level, const CChromaStencil& stencil, ESmoothingPass pass,
                       int32_t x, int32_t y) {
  const std::ptrdiff_t p = PixelIndex(level, x, y);
  if (level.transparency && level.transparency[p] < kOpaque) return;
  const uint8_t classCr = level.classCr[p];
  const uint8_t classCb = level.classCb[p];
  const uint8_t classY = ChromaFollowsLuma(level) ? level.classY[p] : uint8_t{kClassFlat};
  if (pass == kPassEdges && classCr == kClassFlat && classCb == kClassFlat &&
      classY == kClassFlat) {
    return;
  }
  const bool flat = pass == kPassAllPixels || classY == kClassFlat;
  int directions[kStraightDirectionCount];
  int count = 0;
  if (!PixelDirections(level, pass, flat, p, directions, count)) return;

  const CToneTable& table = *level.params->toneTable;
  const int32_t segment = PixelSegment<TTraits>(level, x, y, level.workingY[p]);
  const int floorShift = flat ? kChromaFloorShiftFlat : kChromaFloorShiftEdge;
  const int32_t steps =
      !flat ? kChromaSteps : (level.level == 0 ? kChromaStepsLevel0 : kChromaSteps);
  // In the edge pass a channel takes samples only where it is marked itself; one that
  // does not is closed from the start and keeps no sample from being looked at.
  const auto channel = [&](const int32_t* source, int index, uint8_t edgeClass) {
    CChromaChannel c;
    c.source = source;
    c.centre = source[p];
    c.threshold = table.Threshold(index, level.level, segment);
    c.floor = c.threshold >> floorShift;
    c.sum = c.centre;
    c.count = 1;
    c.open = pass == kPassAllPixels || edgeClass != kClassFlat;
    return c;
  };
  CChromaChannel cr = channel(level.sourceCr, kChannelCr, classCr);
  CChromaChannel cb = channel(level.sourceCb, kChannelCb, classCb);
  const bool complete =
      stencil.fast && ChromaSamplesInside(level, x, y)
          ? CollectChromaSamplesInside(level, stencil, p, steps, directions, count, cr, cb)
          : CollectChromaSamples(level, x, y, steps, directions, count, cr, cb);
  if (!complete) return;
  StoreChroma(level, cr, level.workingCr, p, kChannelCr, segment);
  StoreChroma(level, cb, level.workingCb, p, kChannelCb, segment);
}

}  // namespace

template <class TTraits>
void SmoothLumaLevel(CLevelContext& level, ESmoothingPass pass) {
  if (level.level == 0 && level.coarser) InheritDirections(level);
  if (pass == kPassEdges) {
    SearchDirections(level);
    if (level.level > 0 && level.edgeMode == kEdgeModeLong) VoteMajorityDirections(level);
  }
  const CRect rect = VisitedRect(level);
  const CLumaStencil stencil = LumaStencilOf(level);
  // The edge pass leaves the pixels without a mark as they are, so the fast form skips
  // flat stretches sixteen pixels at a time.
  const bool skipFlat = stencil.fast && pass == kPassEdges;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* classes = level.classY + PixelIndex(level, 0, y);
    for (int32_t x = rect.left; x < rect.right; ++x) {
      if (skipFlat && (x = NextMarkedFast(classes, classes, classes, x, rect.right)) >= rect.right) break;
      SmoothLumaPixel<TTraits>(level, stencil, pass, x, y);
    }
  }
}

template <class TTraits>
void SmoothChromaLevel(CLevelContext& level, ESmoothingPass pass) {
  if (level.gray) return;
  const CChromaStencil stencil = ChromaStencilOf(level);
  const bool skipFlat = stencil.fast && pass == kPassEdges;
  const bool followsLuma = ChromaFollowsLuma(level);
  for (int32_t y = 0; y < level.height; ++y) {
    const std::ptrdiff_t row = PixelIndex(level, 0, y);
    const uint8_t* cr = level.classCr + row;
    const uint8_t* cb = level.classCb + row;
    const uint8_t* luma = followsLuma ? level.classY + row : cr;
    for (int32_t x = 0; x < level.width; ++x) {
      if (skipFlat && (x = NextMarkedFast(cr, cb, luma, x, level.width)) >= level.width) break;
      SmoothChromaPixel<TTraits>(level, stencil, pass, x, y);
    }
  }
}

template void SmoothLumaLevel<CDepth8>(CLevelContext& level, ESmoothingPass pass);
template void SmoothLumaLevel<CDepth16>(CLevelContext& level, ESmoothingPass pass);
template void SmoothChromaLevel<CDepth8>(CLevelContext& level, ESmoothingPass pass);
template void SmoothChromaLevel<CDepth16>(CLevelContext& level, ESmoothingPass pass);
