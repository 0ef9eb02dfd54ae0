// The pixel pass of the level classification.
//
// Number format: Y, Cr and Cb are the level's int32 planes (8-bit tiles: Y 0..21906,
// Cr and Cb within +-11200; 16-bit tiles twice that). Thresholds start as the tone
// table's unsigned 16-bit values (at most 65535) and are scaled in int32: the segment
// interpolation multiplies a threshold by at most 2^12 (2^28 in all), the detail
// protection by at most 128, the colour-range terms multiply a colour-range weight
// (|W| <= 51) by a tone weight (<= 6) and a chrominance value (< 2^15): all products
// stay below 2^31. Classes are bytes (EdgeClass).
#include "engine/LevelClassPixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/KernelSettings.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/LevelPixels.h"
#include "engine/ToneSegment.h"
#include "engine/ToneTable.h"

namespace {

struct COffset {
  int32_t dx;
  int32_t dy;
};

// The neighbours every visited pixel is compared with. Levels 0 and 1 use only the
// last seven, none of which is an adjacent pixel.
constexpr COffset kStencil[] = {
    {0, -2},  {-1, -1}, {1, -1}, {1, 0}, {0, 1},  {0, -3},
    {-2, -2}, {2, -2},  {-3, 0}, {2, 0}, {-1, 2}, {1, 2},
};
constexpr int kStencilSize = sizeof(kStencil) / sizeof(kStencil[0]);
constexpr int kFineStencilStart = 5;
constexpr int32_t kStencilReach = 3;  // no offset reaches further

constexpr bool StencilWithinReach() {
  for (const COffset& o : kStencil) {
    if (o.dx < -kStencilReach || o.dx > kStencilReach || o.dy < -kStencilReach ||
        o.dy > kStencilReach) {
      return false;
    }
  }
  return true;
}
static_assert(StencilWithinReach());
constexpr int32_t kFineStencilLevels = 2;  // levels 0 and 1

// A difference above 7/8 of the threshold makes a transition pixel (class 3), one
// above 3/4 an outer-ring pixel (class 4). Chrominance differences must come within
// 1/1024 and 1/256 of their threshold.
constexpr int kLumaTransitionShift = 3;
constexpr int kLumaRingShift = 2;
constexpr int kChromaTransitionShift = 10;
constexpr int kChromaRingShift = 8;
// Chrominance is compared with the pixel's own class (as luminance is at level 0)
// only at the fine levels.
constexpr int32_t kChromaFreeLevel = 2;

// Colour ranges: every term is scaled down by h = L + 7 bits.
constexpr int32_t kRangeShiftBase = 7;
// From level 2 on, reds lower their own chrominance threshold by min(16 L, 64).
constexpr int32_t kRedDampingLevel = 2;
constexpr int32_t kRedDampingPerLevel = 16;
constexpr int32_t kRedDampingMax = 64;
// Neutrals: both chrominance values within 1023 of grey (8-bit scale).
constexpr int32_t kNeutralLimit8 = 1023;
constexpr int32_t kNeutralSpan8 = 2048;
constexpr int kNeutralWeightShift = 8;
constexpr int kNeutralLumaShift = 10;
constexpr int kNeutralChromaShift = 11;

// Detail protection: B lowers a threshold by B >> (c - 1) of 128 (c the coarser
// class), A raises it back by A >> (c + 8).
constexpr int kProtectionShift = 7;
constexpr int kProtectionRaiseShift = 8;

struct CColour {
  int32_t y;
  int32_t cr;
  int32_t cb;
};

// The colour that picks a pixel's thresholds: the coarser level's unfiltered colour
// under it, which the noise has least hold on, or the pixel's own at the coarsest level.
CColour ColourSample(const CLevelContext& level, int32_t x, int32_t y, std::ptrdiff_t i) {
  if (!level.coarser) return {level.workingY[i], level.workingCr[i], level.workingCb[i]};
  const CLevelContext& c = *level.coarser;
  const std::ptrdiff_t j = CoarserPixelIndex(level, x, y);
  return {c.sourceY[j], c.sourceCr[j], c.sourceCb[j]};
}

// Between two segments the luminance threshold follows the sample's tone linearly.
template <class TTraits>
int32_t InterpolatedLumaThreshold(const CToneTable& table, int32_t level, int32_t tone,
                                  int32_t segment) {
  constexpr int32_t kSegmentWidth = int32_t{1} << TTraits::kSegmentShift;
  const int32_t upper = table.Threshold(kChannelY, level, segment + 1);
  const int32_t lower = table.Threshold(kChannelY, level, segment);
  return ((tone - kSegmentWidth * segment) * upper +
          (kSegmentWidth * (segment + 1) - tone) * lower) >>
         TTraits::kSegmentShift;
}

// Where the coarser level saw an edge, the thresholds drop so that the detail next to
// it is kept.
void ProtectDetail(const CLevelContext& level, std::ptrdiff_t j, int32_t segment,
                   CPixelThresholds& t) {
  const CLevelContext& coarser = *level.coarser;
  const int32_t c = coarser.classY[j];
  const int32_t cCr = level.gray ? 0 : coarser.classCr[j];
  const int32_t cCb = level.gray ? 0 : coarser.classCb[j];
  if (c == 0 && cCr == 0 && cCb == 0) return;
  const int32_t a = level.strengthA[segment];
  const int32_t b = level.strengthB[segment];
  const int32_t factor = c == 0 ? kReductionOne : kReductionOne - (b >> (c - 1));
  t.y = (factor * t.y) >> kProtectionShift;
  t.y += (a * t.y) >> (c + kProtectionRaiseShift);
  if (level.colourDetailProtection == 0) return;
  const int32_t shift = c + level.level;
  const int32_t k = kReductionOne - (b >> shift);
  t.cr = (k * t.cr) >> kProtectionShift;
  t.cb = (k * t.cb) >> kProtectionShift;
  t.cr += (a * t.cr) >> (shift + kProtectionRaiseShift);
  t.cb += (a * t.cb) >> (shift + kProtectionRaiseShift);
}

void Spread(CPixelThresholds& t, int32_t v) {
  t.y += v;
  t.cr += v >> 1;
  t.cb += v >> 1;
}

void HalfSpread(CPixelThresholds& t, int32_t v) {
  t.y += v >> 1;
  t.cr += v >> 2;
  t.cb += v >> 2;
}

// Each colour range moves the thresholds of its hue by its noise level, weighted
// toward the midtones. The neutral window is scaled with the sample depth so that a
// 16-bit tile treats the same colours as neutral as its 8-bit preview.
template <class TTraits>
void ApplyColourRanges(const CLevelContext& level, const CColour& s, int32_t segment,
                       CPixelThresholds& t) {
  constexpr int kDepthShift = TTraits::kDepthShift;
  const int32_t* W = level.params->colourRangeWeights;
  const int32_t L = level.level;
  const int32_t w = ToneWeight(segment);
  const int32_t h = L + kRangeShiftBase;
  const int32_t cr = s.cr;
  const int32_t cb = s.cb;
  const int32_t absCr = std::abs(cr);
  const int32_t absCb = std::abs(cb);

  if (L >= kRedDampingLevel && cr > 0) {
    t.cr -= (std::max(0, cr - absCb) * std::min(kRedDampingPerLevel * L, kRedDampingMax) * w) >> h;
  }
  if (const int32_t k = W[kRangeReds]; k != 0 && cr > 0) {
    Spread(t, (k * std::max(0, cr - absCb) * w) >> h);
  }
  if (const int32_t k = W[kRangeOranges]; k != 0 && cr > 0 && cb < 0) {
    HalfSpread(t, ((k * w * cr) >> h) - ((k * w * cb) >> h));
  }
  if (const int32_t k = W[kRangeYellows]; k != 0 && cb < 0) {
    Spread(t, -((k * std::min(0, absCr + cb) * w) >> h));
  }
  if (const int32_t k = W[kRangeYellowGreens]; k != 0 && cr < 0 && cb < 0) {
    HalfSpread(t, -(((k * w * cb) >> h) + ((k * w * cr) >> h)));
  }
  if (const int32_t k = W[kRangeGreens]; k != 0 && cr < 0) {
    Spread(t, -((k * std::min(0, absCb + cr) * w) >> h));
  }
  if (const int32_t k = W[kRangeCyans]; k != 0 && cr < 0 && cb > 0) {
    HalfSpread(t, ((k * w * cb) >> h) - ((k * w * cr) >> h));
  }
  if (const int32_t k = W[kRangeBlues]; k != 0 && cb > 0) {
    Spread(t, (k * std::max(0, cb - absCr) * w) >> h);
  }
  if (const int32_t k = W[kRangeMagentas]; k != 0 && cr > 0 && cb > 0) {
    HalfSpread(t, ((k * w * cb) >> h) + ((k * w * cr) >> h));
  }
  constexpr int32_t kNeutralLimit = ((kNeutralLimit8 + 1) << kDepthShift) - 1;
  constexpr int32_t kNeutralSpan = kNeutralSpan8 << kDepthShift;
  if (const int32_t k = W[kRangeNeutrals];
      k != 0 && absCr <= kNeutralLimit && absCb <= kNeutralLimit) {
    const int32_t n = ((kNeutralSpan - absCb - absCr) * k) >> (kNeutralWeightShift + kDepthShift);
    t.y += (n * t.y) >> kNeutralLumaShift;
    t.cr += (n * t.cr) >> kNeutralChromaShift;
    t.cb += (n * t.cb) >> kNeutralChromaShift;
  }
}

// Marks p and q when their difference comes close to the threshold (margin = the
// threshold minus the difference): both become transition pixels, or, a little
// further from it, outer-ring pixels where they are still flat. An outer ring never
// overwrites a transition, in the chrominance maps as in the luminance map.
void MarkPair(uint8_t* map, std::ptrdiff_t p, std::ptrdiff_t q, int32_t margin, int32_t t,
              int transitionShift, int ringShift) {
  if (margin < (t >> transitionShift)) {
    map[p] = kClassTransition;
    map[q] = kClassTransition;
  } else if (margin < (t >> ringShift)) {
    if (map[p] == kClassFlat) map[p] = kClassOuterRing;
    if (map[q] == kClassFlat) map[q] = kClassOuterRing;
  }
}

// The stencil of one level: how many offsets it starts into kStencil, and each
// offset as a distance between elements.
struct CLevelStencil {
  int first;
  std::ptrdiff_t step[kStencilSize];
};

CLevelStencil StencilOf(const CLevelContext& level) {
  CLevelStencil stencil{level.level < kFineStencilLevels ? kFineStencilStart : 0, {}};
  for (int k = 0; k < kStencilSize; ++k) {
    stencil.step[k] = static_cast<std::ptrdiff_t>(kStencil[k].dy) * level.width + kStencil[k].dx;
  }
  return stencil;
}

template <class TTraits>
void ClassifyPixel(CLevelContext& level, const CLevelStencil& stencil, int32_t x, int32_t y) {
  const int32_t L = level.level;
  const std::ptrdiff_t p = PixelIndex(level, x, y);
  const CPixelThresholds t = PixelThresholds<TTraits>(level, x, y);
  // Away from the border every neighbour counts.
  const bool inside = x >= kStencilReach && x < level.width - kStencilReach && y >= kStencilReach &&
                      y < level.height - kStencilReach;
  for (int k = stencil.first; k < kStencilSize; ++k) {
    std::ptrdiff_t q = p + stencil.step[k];
    if (!inside && !NeighbourIndex(level, x, p, kStencil[k].dx, kStencil[k].dy, q)) continue;
    // At level 0 (and for chrominance at level 1) a pixel stops comparing as soon as
    // it is marked, by this test or an earlier one; that is checked neighbour by
    // neighbour.
    if (L > 0 || level.classY[p] == kClassFlat) {
      const int32_t d = std::abs(level.workingY[q] - level.workingY[p]);
      MarkPair(level.classY, p, q, t.y - d, t.y, kLumaTransitionShift, kLumaRingShift);
    }
    if (level.gray) continue;
    if (L >= kChromaFreeLevel || level.classCr[p] == kClassFlat) {
      const int32_t d = std::abs(level.workingCr[q] - level.workingCr[p]);
      MarkPair(level.classCr, p, q, t.cr - d, t.cr, kChromaTransitionShift, kChromaRingShift);
    }
    if (L >= kChromaFreeLevel || level.classCb[p] == kClassFlat) {
      const int32_t d = std::abs(level.workingCb[q] - level.workingCb[p]);
      MarkPair(level.classCb, p, q, t.cb - d, t.cb, kChromaTransitionShift, kChromaRingShift);
    }
  }
}

}  // namespace

template <class TTraits>
CPixelThresholds PixelThresholds(const CLevelContext& level, int32_t x, int32_t y) {
  const CToneTable& table = *level.params->toneTable;
  const int32_t L = level.level;
  const CColour sample = ColourSample(level, x, y, PixelIndex(level, x, y));
  const int32_t s = ToneSegment<TTraits>(sample.y);
  CPixelThresholds t{table.Threshold(kChannelY, L, s), table.Threshold(kChannelCr, L, s),
                     table.Threshold(kChannelCb, L, s)};
  if (level.coarser) {
    if (s < kSegmentCount - 1) t.y = InterpolatedLumaThreshold<TTraits>(table, L, sample.y, s);
    if (level.luminanceDetailProtection != 0 && level.strengthB[s] != 0) {
      ProtectDetail(level, CoarserPixelIndex(level, x, y), s, t);
    }
  }
  if (!level.gray) ApplyColourRanges<TTraits>(level, sample, s, t);
  return t;
}

// Level 0 is tested on a quincunx quarter of its window: every second pixel of every
// second row, shifted by one from row to row. Each test marks both ends of a pair, so
// the pixels in between are still reached.
template <class TTraits>
void MarkLevelPixels(CLevelContext& level) {
  const CLevelStencil stencil = StencilOf(level);
  if (level.level != 0) {
    for (int32_t y = 0; y < level.height; ++y) {
      for (int32_t x = 0; x < level.width; ++x) ClassifyPixel<TTraits>(level, stencil, x, y);
    }
    return;
  }
  const CRect32& window = level.window;
  int32_t phase = 0;
  for (int32_t y = window.top; y < window.bottom; y += 2, phase ^= 1) {
    for (int32_t x = window.left + phase; x < window.right; x += 2) {
      ClassifyPixel<TTraits>(level, stencil, x, y);
    }
  }
}

template CPixelThresholds PixelThresholds<CDepth8>(const CLevelContext&, int32_t, int32_t);
template CPixelThresholds PixelThresholds<CDepth16>(const CLevelContext&, int32_t, int32_t);
template void MarkLevelPixels<CDepth8>(CLevelContext& level);
template void MarkLevelPixels<CDepth16>(CLevelContext& level);
