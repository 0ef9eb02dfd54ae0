// WriteLevelOutput: level 0 back to RGB samples.
//
// Number format: Y, Cr, Cb int32 in the tile's units; the tone curve t and the
// protection k on the scale of 128, so a pixel keeps (Yw - Y) x t x (128 - k) / 2^14
// of its filtering. Selection and transparency m are bytes; m = 255 means "take the
// filtered colour", anything less blends it with the unfiltered colour by m / 256.
// The colour conversion and its rounding are the depth's (ColourSpace.h).
//
// Bit budget: the filtered difference times t x (128 - k) (at most 2^14) is taken in
// 64 bits, as working values are not clamped between the levels; the colour-range
// products P x d x w stay below 128 x 45000 x 6 = 3.5e7 for parameters in range and
// are taken in 64 bits as well, since a protection comes from settings.
//
// The colour-range distances d grow with the depth (twice as large for 16-bit tiles),
// so their gains and the neutral window are scaled by the depth factor: a 16-bit
// render protects the same colours as much as the 8-bit preview did.
#include "engine/LevelOutput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/ColourSpace.h"
#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/KernelSettings.h"
#include "engine/LevelContext.h"
#include "engine/LevelOutputSse2.h"
#include "engine/ToneSegment.h"
#include "engine/ToneTable.h"

namespace {

constexpr int32_t kFullSelection = 255;
// (difference x t x (128 - k)) >> 14 keeps the whole difference at t = 128, k = 0.
constexpr int kBlendShift = 14;
// Colour-range gains: (P x d x w) >> 12, neutrals (P x d) >> 10, on the 8-bit scale.
constexpr int kRangeGainShift = 12;
constexpr int kNeutralGainShift = 10;
// Neutrals: both chrominances below 1024 (8-bit units); d falls from the centre.
constexpr int32_t kNeutralLimit = 1024;
constexpr int32_t kNeutralCentre = 2048;

struct CRangeSum {
  int64_t weighted = 0;  // sum of g x d
  int64_t distance = 0;  // sum of d
};

template <class TTraits>
void AddRange(CRangeSum& sum, int32_t protection, int32_t d, int32_t toneWeight) {
  if (protection == 0) return;
  const int64_t g = std::clamp<int64_t>(
      (int64_t{protection} * d * toneWeight) >> (kRangeGainShift + TTraits::kDepthShift), 0,
      kReductionOne);
  sum.weighted += g * d;
  sum.distance += d;
}

template <class TTraits>
void AddNeutrals(CRangeSum& sum, int32_t protection, int32_t cr, int32_t cb) {
  constexpr int32_t kLimit = (kNeutralLimit << TTraits::kDepthShift) - 1;
  constexpr int32_t kCentre = kNeutralCentre << TTraits::kDepthShift;
  if (protection == 0 || std::abs(cr) > kLimit || std::abs(cb) > kLimit) return;
  const int32_t d = (kCentre - std::abs(cb) - std::abs(cr)) >> 1;
  const int64_t g = std::clamp<int64_t>(
      (int64_t{protection} * d) >> (kNeutralGainShift + TTraits::kDepthShift), 0, kReductionOne);
  sum.weighted += g * d;
  sum.distance += d;
}

// The colour buffer of one tile, in samples of the depth.
template <class TTraits>
class CSampleWriter {
 public:
  CSampleWriter(void* buffer, const CSampleOffsets& offsets, bool gray)
      : mSamples(static_cast<typename TTraits::TSample*>(buffer)), mOffsets(offsets), mGray(gray) {}

  void Store(std::size_t pixel, const CRgb& colour) const {
    const std::size_t o = pixel * static_cast<std::size_t>(mOffsets.step);
    const int32_t r = ClampOutput<TTraits>(colour.r);
    const int32_t g = ClampOutput<TTraits>(colour.g);
    const int32_t b = ClampOutput<TTraits>(colour.b);
    if (mGray) {
      mSamples[o] =
          static_cast<typename TTraits::TSample>((TTraits::kStoreScale * (r + g + b)) / 3);
      return;
    }
    mSamples[o + mOffsets.red] = static_cast<typename TTraits::TSample>(r * TTraits::kStoreScale);
    mSamples[o + mOffsets.green] = static_cast<typename TTraits::TSample>(g * TTraits::kStoreScale);
    mSamples[o + mOffsets.blue] = static_cast<typename TTraits::TSample>(b * TTraits::kStoreScale);
  }

 private:
  typename TTraits::TSample* mSamples;
  CSampleOffsets mOffsets;
  bool mGray;
};

int32_t Blend(int32_t source, int32_t filtered, int32_t factor) {
  return source + static_cast<int32_t>((int64_t{filtered - source} * factor) >> kBlendShift);
}

CRgb BlendColour(const CRgb& source, const CRgb& filtered, int32_t m) {
  return {source.r + (((filtered.r - source.r) * m) >> 8),
          source.g + (((filtered.g - source.g) * m) >> 8),
          source.b + (((filtered.b - source.b) * m) >> 8)};
}

// The filtered values that a selected pixel keeps, before selection and transparency.
template <class TTraits>
CYcc KeptValues(const CLevelContext& level, int32_t x, int32_t y, const CYcc& source,
                const CYcc& working, bool anyProtection) {
  // The tone and the colour come from the coarser level, where noise has less say.
  int32_t sampleY = working.y, sampleCr = working.cr, sampleCb = working.cb;
  if (const CLevelContext* coarse = level.coarser) {
    const std::size_t c = static_cast<std::size_t>(y / 2) * coarse->width + x / 2;
    sampleY = coarse->workingY[c];
    if (!level.gray) {
      sampleCr = coarse->workingCr[c];
      sampleCb = coarse->workingCb[c];
    }
  }
  const int s = ToneSegment<TTraits>(sampleY);
  const int32_t k = anyProtection && !level.gray
                        ? ColourRangeProtection<TTraits>(level.params->colourRangeProtections,
                                                         sampleCr, sampleCb, ToneWeight(s))
                        : 0;
  const int32_t factor = level.params->toneTable->Curve(s) * (kReductionOne - k);
  CYcc kept;
  kept.y = Blend(source.y, working.y, factor);
  kept.cr = level.gray ? source.cr : Blend(source.cr, working.cr, factor);
  kept.cb = level.gray ? source.cb : Blend(source.cb, working.cb, factor);
  return kept;
}

}  // namespace

template <class TTraits>
int32_t ColourRangeProtection(const int32_t (&protections)[kColourRangeCount], int32_t cr,
                              int32_t cb, int32_t toneWeight) {
  const int32_t w = toneWeight;
  const int32_t acr = std::abs(cr);
  const int32_t acb = std::abs(cb);
  CRangeSum sum;
  if (cr > 0) AddRange<TTraits>(sum, protections[kRangeReds], std::max(0, cr - acb), w);
  if (cr > 0 && cb < 0) AddRange<TTraits>(sum, protections[kRangeOranges], (cr - cb) >> 1, w);
  if (cb < 0) AddRange<TTraits>(sum, protections[kRangeYellows], std::max(0, -(acr + cb)), w);
  if (cr < 0 && cb < 0) {
    AddRange<TTraits>(sum, protections[kRangeYellowGreens], (-(cb + cr)) >> 1, w);
  }
  if (cr < 0) AddRange<TTraits>(sum, protections[kRangeGreens], std::max(0, -(acb + cr)), w);
  if (cr < 0 && cb > 0) AddRange<TTraits>(sum, protections[kRangeCyans], (cb - cr) >> 1, w);
  if (cb > 0) AddRange<TTraits>(sum, protections[kRangeBlues], std::max(0, cb - acr), w);
  if (cr > 0 && cb > 0) AddRange<TTraits>(sum, protections[kRangeMagentas], (cb + cr) >> 1, w);
  AddNeutrals<TTraits>(sum, protections[kRangeNeutrals], cr, cb);
  if (sum.distance == 0) return 0;
  // Both are sums of non-negative terms and nearly always fit 32 bits, where the
  // division is the same and far cheaper (a library call for 64 bits in the 32-bit
  // build).
  if (sum.weighted >= 0 && sum.weighted <= INT32_MAX && sum.distance > 0 && sum.distance <= INT32_MAX) {
    return static_cast<int32_t>(sum.weighted) / static_cast<int32_t>(sum.distance);
  }
  return static_cast<int32_t>(sum.weighted / sum.distance);
}

template <class TTraits>
void WriteLevelOutput(CLevelContext& level, const CSampleOffsets& offsets) {
  if (!level.colourBuffer || !level.params || !level.params->toneTable) return;
  const CSampleWriter<TTraits> writer(level.colourBuffer, offsets, level.gray);
  const bool anyProtection =
      std::any_of(std::begin(level.params->colourRangeProtections),
                  std::end(level.params->colourRangeProtections), [](int32_t p) { return p != 0; });
  const uint8_t* mask = level.selectionMask;
  const uint8_t* transparency = level.transparency;
  // Opaque, unmasked colour tiles with planar samples write most of each row four
  // pixels at a time; the plain loop takes what is left.
  const bool fast = FastKernels() && !mask && !transparency && !level.gray && offsets.step == 1 &&
                    level.coarser;
  auto* samples = static_cast<typename TTraits::TSample*>(level.colourBuffer);
  const COutputPlanes<TTraits> planes{samples + offsets.red, samples + offsets.green,
                                      samples + offsets.blue};
  std::vector<int32_t> factors(fast ? static_cast<std::size_t>(level.coarser->width) : 0);
  for (int32_t y = 0; y < level.height; ++y) {
    if (fast && (y & 1) == 0) CoarseBlendFactors<TTraits>(level, y / 2, anyProtection, factors.data());
    const int32_t first = fast ? WriteRowSse2<TTraits>(level, y, 0, factors.data(), planes) : 0;
    for (int32_t x = first; x < level.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * level.width + x;
      const CYcc source{level.sourceY[p], level.sourceCr[p], level.sourceCb[p]};
      int32_t m = kFullSelection;
      CYcc kept = source;
      if (!mask || mask[p] != 0) {
        if (mask) m = mask[p];
        const CYcc working = level.gray
                                 ? CYcc{level.workingY[p], source.cr, source.cb}
                                 : CYcc{level.workingY[p], level.workingCr[p], level.workingCb[p]};
        kept = KeptValues<TTraits>(level, x, y, source, working, anyProtection);
      }
      if (transparency && transparency[p] < m) m = transparency[p];
      CRgb colour = YccToRgbUnclamped<TTraits>(kept);
      if (m != kFullSelection) colour = BlendColour(YccToRgbUnclamped<TTraits>(source), colour, m);
      writer.Store(p, colour);
    }
  }
}

template int32_t ColourRangeProtection<CDepth8>(const int32_t (&)[kColourRangeCount], int32_t,
                                                int32_t, int32_t);
template int32_t ColourRangeProtection<CDepth16>(const int32_t (&)[kColourRangeCount], int32_t,
                                                 int32_t, int32_t);
template void WriteLevelOutput<CDepth8>(CLevelContext&, const CSampleOffsets&);
template void WriteLevelOutput<CDepth16>(CLevelContext&, const CSampleOffsets&);
