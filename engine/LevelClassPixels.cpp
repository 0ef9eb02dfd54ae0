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
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/KernelSettings.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/LevelPixels.h"
#include "engine/Sse2Kernels.h"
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

void ClassifyPixel(CLevelContext& level, const CLevelStencil& stencil, int32_t x, int32_t y,
                   const CPixelThresholds& t) {
  const int32_t L = level.level;
  const std::ptrdiff_t p = PixelIndex(level, x, y);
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

// One channel of ClassifyPixelInside: its plane, its map, the pixel's own value and
// the two margins below which a difference marks.
struct CMarkChannel {
  const int32_t* plane;
  uint8_t* map;
  int32_t centre;
  int32_t threshold;
  int32_t transition;
  int32_t ring;
  bool stops;  // the pixel stops comparing once it is marked

  CMarkChannel(const int32_t* plane, uint8_t* map, std::ptrdiff_t p, int32_t threshold,
               int transitionShift, int ringShift, bool stops)
      : plane(plane),
        map(map),
        centre(plane[p]),
        threshold(threshold),
        transition(threshold >> transitionShift),
        ring(threshold >> ringShift),
        stops(stops) {}

  void Compare(std::ptrdiff_t p, std::ptrdiff_t q) const {
    if (stops && map[p] != kClassFlat) return;
    const int32_t margin = threshold - std::abs(plane[q] - centre);
    if (margin < transition) {
      map[p] = kClassTransition;
      map[q] = kClassTransition;
    } else if (margin < ring) {
      if (map[p] == kClassFlat) map[p] = kClassOuterRing;
      if (map[q] == kClassFlat) map[q] = kClassOuterRing;
    }
  }
};

// ClassifyPixel for a pixel at least kStencilReach from every border: every neighbour
// counts, and the planes, maps and margins are held in locals for the whole stencil.
void ClassifyPixelInside(CLevelContext& level, const CLevelStencil& stencil, int32_t x, int32_t y,
                         const CPixelThresholds& t) {
  const int32_t L = level.level;
  const std::ptrdiff_t p = PixelIndex(level, x, y);
  const CMarkChannel luma(level.workingY, level.classY, p, t.y, kLumaTransitionShift, kLumaRingShift,
                          L == 0);
  if (level.gray) {
    for (int k = stencil.first; k < kStencilSize; ++k) luma.Compare(p, p + stencil.step[k]);
    return;
  }
  const bool chromaStops = L < kChromaFreeLevel;
  const CMarkChannel cr(level.workingCr, level.classCr, p, t.cr, kChromaTransitionShift,
                        kChromaRingShift, chromaStops);
  const CMarkChannel cb(level.workingCb, level.classCb, p, t.cb, kChromaTransitionShift,
                        kChromaRingShift, chromaStops);
  for (int k = stencil.first; k < kStencilSize; ++k) {
    const std::ptrdiff_t q = p + stencil.step[k];
    luma.Compare(p, q);
    cr.Compare(p, q);
    cb.Compare(p, q);
  }
}

// One channel's marks of one pixel, as found by StencilMarksSse2, applied as the plain
// comparisons apply them, offset by offset: a channel that stops once its pixel is
// marked takes only its first mark, and none when the pixel was marked before.
void ApplyMarks(uint8_t* map, std::ptrdiff_t p, const CLevelStencil& stencil, uint32_t transition,
                uint32_t ring, bool stops) {
  uint32_t marks = transition | ring;
  if (marks == 0 || (stops && map[p] != kClassFlat)) return;
  for (; marks != 0; marks &= marks - 1) {
    const int k = std::countr_zero(marks);
    const std::ptrdiff_t q = p + stencil.step[k];
    if ((transition >> k) & 1) {
      map[p] = kClassTransition;
      map[q] = kClassTransition;
    } else {
      if (map[p] == kClassFlat) map[p] = kClassOuterRing;
      if (map[q] == kClassFlat) map[q] = kClassOuterRing;
    }
    if (stops) return;
  }
}

// Four pixels p + i stride (i = 0 .. 3) at least kStencilReach from every border: the
// comparisons of all four are taken first, four at a time (they read only the working
// planes, which the pass does not change), then the marks are applied pixel by pixel
// in the plain order, so each pixel sees the marks of those before it.
bool ClassifyFourInside(CLevelContext& level, const CLevelStencil& stencil, std::ptrdiff_t p,
                        int stride, const CPixelThresholds (&t)[4]) {
  const int32_t L = level.level;
  int32_t ty[4], tcr[4], tcb[4];
  for (int i = 0; i < 4; ++i) ty[i] = t[i].y, tcr[i] = t[i].cr, tcb[i] = t[i].cb;
  uint32_t transition[3][4], ring[3][4];
  if (!StencilMarksSse2(level.workingY, p, stride, stencil.step, stencil.first, kStencilSize, ty,
                        kLumaTransitionShift, kLumaRingShift, transition[0], ring[0])) {
    return false;
  }
  if (!level.gray) {
    StencilMarksSse2(level.workingCr, p, stride, stencil.step, stencil.first, kStencilSize, tcr,
                     kChromaTransitionShift, kChromaRingShift, transition[1], ring[1]);
    StencilMarksSse2(level.workingCb, p, stride, stencil.step, stencil.first, kStencilSize, tcb,
                     kChromaTransitionShift, kChromaRingShift, transition[2], ring[2]);
  }
  for (int i = 0; i < 4; ++i) {
    const std::ptrdiff_t pi = p + static_cast<std::ptrdiff_t>(i) * stride;
    ApplyMarks(level.classY, pi, stencil, transition[0][i], ring[0][i], L == 0);
    if (level.gray) continue;
    ApplyMarks(level.classCr, pi, stencil, transition[1][i], ring[1][i], L < kChromaFreeLevel);
    ApplyMarks(level.classCb, pi, stencil, transition[2][i], ring[2][i], L < kChromaFreeLevel);
  }
  return true;
}

// The thresholds of pixel (x, y), reusing those of the last pixel asked for when both
// lie over the same coarser pixel, on which alone they depend.
template <class TTraits>
class CThresholdCache {
 public:
  CThresholdCache(const CLevelContext& level, int32_t y) : mLevel(level), mY(y) {}

  CPixelThresholds At(int32_t x) {
    if (!mLevel.coarser || (x >> 1) != mCoarseX) {
      mThresholds = PixelThresholds<TTraits>(mLevel, x, mY);
      mCoarseX = mLevel.coarser ? x >> 1 : -1;
    }
    return mThresholds;
  }

 private:
  const CLevelContext& mLevel;
  int32_t mY;
  int32_t mCoarseX = -1;
  CPixelThresholds mThresholds{};
};

// A coarser level's row y: the pixels away from the border four at a time, the rest
// one by one, and the two pixels over one coarser pixel share its thresholds.
template <class TTraits>
void ClassifyRowFast(CLevelContext& level, const CLevelStencil& stencil, int32_t y) {
  const bool rowInside = y >= kStencilReach && y < level.height - kStencilReach;
  CThresholdCache<TTraits> thresholds(level, y);
  int32_t x = 0;
  if (rowInside) {
    for (; x < kStencilReach; ++x) ClassifyPixel(level, stencil, x, y, thresholds.At(x));
    for (; x + 3 < level.width - kStencilReach; x += 4) {
      const CPixelThresholds t[4] = {thresholds.At(x), thresholds.At(x + 1), thresholds.At(x + 2),
                                     thresholds.At(x + 3)};
      if (ClassifyFourInside(level, stencil, PixelIndex(level, x, y), 1, t)) continue;
      for (int i = 0; i < 4; ++i) ClassifyPixelInside(level, stencil, x + i, y, t[i]);
    }
  }
  for (; x < level.width; ++x) {
    if (rowInside && x < level.width - kStencilReach) {
      ClassifyPixelInside(level, stencil, x, y, thresholds.At(x));
    } else {
      ClassifyPixel(level, stencil, x, y, thresholds.At(x));
    }
  }
}

// Level 0's row y from x on, every second pixel, below end.
template <class TTraits>
void ClassifyQuincunxRowFast(CLevelContext& level, const CLevelStencil& stencil, int32_t y, int32_t x,
                             int32_t end) {
  const bool rowInside = y >= kStencilReach && y < level.height - kStencilReach;
  const int32_t insideEnd = std::min(end, level.width - kStencilReach);
  for (; x < end; x += 2) {
    const bool inside = rowInside && x >= kStencilReach && x < insideEnd;
    if (inside && x + 6 < insideEnd) {
      const CPixelThresholds t[4] = {PixelThresholds<TTraits>(level, x, y), PixelThresholds<TTraits>(level, x + 2, y),
                                     PixelThresholds<TTraits>(level, x + 4, y),
                                     PixelThresholds<TTraits>(level, x + 6, y)};
      if (ClassifyFourInside(level, stencil, PixelIndex(level, x, y), 2, t)) {
        x += 6;
        continue;
      }
      for (int i = 0; i < 4; ++i) ClassifyPixelInside(level, stencil, x + 2 * i, y, t[i]);
      x += 6;
      continue;
    }
    const CPixelThresholds t = PixelThresholds<TTraits>(level, x, y);
    if (inside) {
      ClassifyPixelInside(level, stencil, x, y, t);
    } else {
      ClassifyPixel(level, stencil, x, y, t);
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
  const bool fast = FastKernels();
  if (level.level != 0) {
    for (int32_t y = 0; y < level.height; ++y) {
      if (fast) {
        ClassifyRowFast<TTraits>(level, stencil, y);
        continue;
      }
      for (int32_t x = 0; x < level.width; ++x) {
        ClassifyPixel(level, stencil, x, y, PixelThresholds<TTraits>(level, x, y));
      }
    }
    return;
  }
  const CRect& window = level.window;
  int32_t phase = 0;
  for (int32_t y = window.top; y < window.bottom; y += 2, phase ^= 1) {
    if (fast) {
      ClassifyQuincunxRowFast<TTraits>(level, stencil, y, window.left + phase, window.right);
      continue;
    }
    for (int32_t x = window.left + phase; x < window.right; x += 2) {
      ClassifyPixel(level, stencil, x, y, PixelThresholds<TTraits>(level, x, y));
    }
  }
}

template CPixelThresholds PixelThresholds<CDepth8>(const CLevelContext&, int32_t, int32_t);
template CPixelThresholds PixelThresholds<CDepth16>(const CLevelContext&, int32_t, int32_t);
template void MarkLevelPixels<CDepth8>(CLevelContext& level);
template void MarkLevelPixels<CDepth16>(CLevelContext& level);
