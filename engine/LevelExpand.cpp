// ExpandLevel: the merge of a coarser level H (level Lc) into its finer level F.
//
// Number format: every plane is int32 in the units of the tile's depth (Y 0..21906 or
// 0..43982, chrominance about +-11200 or +-22450). Reductions and protections are on
// the scale of 128 (kReductionOne); all shifts are arithmetic, so halving rounds
// toward minus infinity.
//
// Bit budget: a correction term is at most about 3 x 45000 before it is multiplied by
// 128 - r (at most 128), so 1.8e7; a damping product (A x r, K x d) stays below
// 128 x 45000. Everything fits 32 bits with room to spare.
#include "engine/LevelExpand.h"

#include <algorithm>

#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/LevelMerge.h"
#include "engine/ToneSegment.h"
#include "engine/ToneTable.h"

namespace {

constexpr uint8_t kOpaque = 255;
// From level 2 on the coarse chrominance correction is clamped to the noise threshold.
constexpr int32_t kFirstClampedLevel = 2;

CMergeConstants MergeConstants(const CLevelContext& coarse) {
  CMergeConstants k;
  k.lc = coarse.level;
  k.inner = !coarse.coarsest;
  k.protect = coarse.luminanceDetailProtection != 0;
  k.colourProtection = coarse.colourDetailProtection;
  k.clampChroma = coarse.level >= kFirstClampedLevel;
  const CToneTable& table = *coarse.params->toneTable;
  for (int s = 0; s < kSegmentCount; ++s) {
    k.rY[s] = table.Reduction(kChannelY, k.lc - 1, s);
    k.rCr[s] = table.Reduction(kChannelCr, k.lc - 1, s);
    k.rCb[s] = table.Reduction(kChannelCb, k.lc - 1, s);
    k.strength[s] = coarse.strengthA[s];
    k.limitCr[s] = std::max(0, coarse.params->noiseThresholds[k.lc][kChannelCr][s]);
    k.limitCb[s] = std::max(0, coarse.params->noiseThresholds[k.lc][kChannelCb][s]);
  }
  return k;
}

// H's value under one pixel of F: the mean of one or two columns of one or two rows,
// each mean rounded down. A single column or row is given twice, which averages to
// itself.
struct CUpsampler {
  std::size_t a, b, c, d;  // (cx, cy), (cx + 1, cy), (cx, cy + 1), (cx + 1, cy + 1)

  int32_t At(const int32_t* plane) const {
    return (((plane[a] + plane[b]) >> 1) + ((plane[c] + plane[d]) >> 1)) >> 1;
  }
};

// The coarse corrections (d) and the finer level's reductions (r) of one pixel.
struct CCorrection {
  int32_t dY, dCr, dCb;
  int32_t rY, rCr, rCb;
};

// Detail protection lowers the reductions on edges: luminance by A / 2^(Lc + 7)
// (strong and weak edges) or A / 2^(Lc + 8), chrominance by A / 2^(Lc + 8).
void ProtectReductions(CCorrection& c, int32_t strength, int lc, bool strongLuma) {
  c.rY -= (strength * c.rY) >> (strongLuma ? lc + 7 : lc + 8);
  c.rCr -= (strength * c.rCr) >> (lc + 8);
  c.rCb -= (strength * c.rCb) >> (lc + 8);
}

// A finer level under a coarser level that is not the coarsest: edges keep most of
// their own smoothing.
void DampBelowInnerLevel(CCorrection& c, int32_t classY, const CMergeConstants& k,
                         int32_t strength) {
  switch (classY) {
    case kClassStrongEdge:
      if (k.colourProtection != 0) {
        if (k.lc < kFirstFullColourDamping) {
          c.dCr -= ((c.dCr >> 1) * k.colourProtection) >> 7;
          c.dCb -= ((c.dCb >> 1) * k.colourProtection) >> 7;
        } else {
          c.dCr -= (k.colourProtection * c.dCr) >> 7;
          c.dCb -= (k.colourProtection * c.dCb) >> 7;
        }
      }
      c.dY >>= 3;
      if (k.protect) ProtectReductions(c, strength, k.lc, true);
      break;
    case kClassWeakEdge:
      c.dY >>= 1;
      if (k.protect) ProtectReductions(c, strength, k.lc, true);
      break;
    case kClassTransition:
      c.dY -= c.dY >> 2;
      if (k.protect) ProtectReductions(c, strength, k.lc, false);
      break;
    default:
      break;
  }
}

// A finer level under the coarsest level: the coarse result is trusted less on
// edges, and a chrominance class never counts for more than the luminance class.
void DampBelowCoarsest(CCorrection& c, int32_t classY, int32_t& classCr, int32_t& classCb) {
  if (classY == kClassFlat) return;
  classCr = std::min(classCr, classY);
  classCb = std::min(classCb, classY);
  switch (classY) {
    case kClassStrongEdge:
      c.dY = 0;
      break;
    case kClassWeakEdge:
      c.dY >>= 2;
      break;
    case kClassTransition:
      c.dY >>= 1;
      break;
    default:
      break;
  }
}

int32_t DampChroma(int32_t d, int32_t chromaClass) {
  switch (chromaClass) {
    case kClassStrongEdge:
      return 0;
    case kClassWeakEdge:
      return d >> 3;
    case kClassTransition:
      return d >> 2;
    case kClassOuterRing:
      return d >> 1;
    default:
      return d;
  }
}

template <class TTraits, bool kGray>
void ExpandPixel(const CMergeConstants& k, const CLevelContext& coarse, CLevelContext& fine,
                 const CUpsampler& at, std::size_t p) {
  const int32_t uY = at.At(coarse.workingY);
  const int s = ToneSegment<TTraits>(uY);
  const int32_t classY = fine.classY[p];
  CCorrection c{};
  c.dY = uY - fine.workingY[p];
  c.rY = k.rY[s];
  int32_t classCr = 0, classCb = 0;
  int32_t uCr = 0, uCb = 0;
  if constexpr (!kGray) {
    uCr = at.At(coarse.workingCr);
    uCb = at.At(coarse.workingCb);
    c.dCr = uCr - fine.workingCr[p];
    c.dCb = uCb - fine.workingCb[p];
    c.rCr = k.rCr[s];
    c.rCb = k.rCb[s];
    classCr = fine.classCr[p];
    classCb = fine.classCb[p];
  }
  if (k.inner) {
    DampBelowInnerLevel(c, classY, k, k.strength[s]);
  } else {
    DampBelowCoarsest(c, classY, classCr, classCb);
  }

  // The coarse result plus what is left of this level's own band: the source minus
  // what H removed from its source, weighted by 128 - r.
  const int32_t ownY = fine.workingY[p];
  const int32_t movedY = c.dY + ownY;
  const int32_t bandY = fine.sourceY[p] - (at.At(coarse.sourceY) - uY) - movedY;
  fine.workingY[p] = std::max(0, movedY + ((bandY * (kReductionOne - c.rY)) >> 7));
  if constexpr (kGray) return;

  c.dCr = DampChroma(c.dCr, classCr);
  c.dCb = DampChroma(c.dCb, classCb);
  if (k.clampChroma) {
    // The coarse chrominance may move a pixel by at most the coarse level's noise
    // threshold at the pixel's own tone.
    const int own = ToneSegment<TTraits>(ownY);
    c.dCr = std::clamp(c.dCr, -k.limitCr[own], k.limitCr[own]);
    c.dCb = std::clamp(c.dCb, -k.limitCb[own], k.limitCb[own]);
  }
  const int32_t movedCr = fine.workingCr[p] + c.dCr;
  const int32_t movedCb = fine.workingCb[p] + c.dCb;
  const int32_t bandCr = fine.sourceCr[p] - (at.At(coarse.sourceCr) - uCr) - movedCr;
  const int32_t bandCb = fine.sourceCb[p] - (at.At(coarse.sourceCb) - uCb) - movedCb;
  fine.workingCr[p] = movedCr + (((kReductionOne - c.rCr) * bandCr) >> 7);
  fine.workingCb[p] = movedCb + (((kReductionOne - c.rCb) * bandCb) >> 7);
}

template <class TTraits, bool kGray>
void ExpandPixelAt(const CMergeConstants& k, const CLevelContext& coarse, CLevelContext& fine,
                   std::size_t row, std::size_t nextRow, std::size_t fineRow, int32_t x, int32_t w) {
  const int32_t cx = std::min(x / 2, w - 1);
  const std::size_t next = (x & 1) != 0 && cx + 1 < w ? 1 : 0;
  const CUpsampler at{row + cx, row + cx + next, nextRow + cx, nextRow + cx + next};
  ExpandPixel<TTraits, kGray>(k, coarse, fine, at, fineRow + x);
}

template <class TTraits, bool kGray>
void ExpandWindow(const CLevelContext& coarse, CLevelContext& fine) {
  const CMergeConstants k = MergeConstants(coarse);
  const CRect window = fine.window;
  const int32_t w = coarse.width;
  const int32_t h = coarse.height;
  const uint8_t* fineAlpha = fine.transparency;
  const uint8_t* coarseAlpha = coarse.transparency;
  for (int32_t y = window.top; y < window.bottom; ++y) {
    const int32_t cy = std::min(y / 2, h - 1);
    const bool twoRows = (y & 1) != 0 && cy + 1 < h;
    const std::size_t row = static_cast<std::size_t>(cy) * w;
    const std::size_t nextRow = twoRows ? row + w : row;
    const std::size_t fineRow = static_cast<std::size_t>(y) * fine.width;
    int32_t x = window.left;
    // An opaque colour tile merges most of a row four pixels at a time; the plain
    // loop takes the pixels before and after.
    const bool fast = FastKernels() && !kGray && !fineAlpha;
    if (fast && (x & 1) != 0) {
      ExpandPixelAt<TTraits, kGray>(k, coarse, fine, row, nextRow, fineRow, x, w);
      ++x;
    }
    if (fast) x = ExpandRowSse2<TTraits>(k, coarse, fine, row, nextRow, fineRow, x, window.right);
    for (; x < window.right; ++x) {
      const int32_t cx = std::min(x / 2, w - 1);
      const std::size_t next = (x & 1) != 0 && cx + 1 < w ? 1 : 0;
      const CUpsampler at{row + cx, row + cx + next, nextRow + cx, nextRow + cx + next};
      const std::size_t p = fineRow + x;
      // A partly transparent pixel, or one under a partly transparent coarse pixel,
      // keeps what it has.
      if (fineAlpha && (fineAlpha[p] < kOpaque || (coarseAlpha && coarseAlpha[at.a] < kOpaque)))
        continue;
      ExpandPixel<TTraits, kGray>(k, coarse, fine, at, p);
    }
  }
}

}  // namespace

template <class TTraits>
void ExpandLevel(CLevelContext& coarser) {
  CLevelContext* fine = coarser.finer;
  if (!fine || !coarser.params || !coarser.params->toneTable || coarser.level < 1) return;
  if (fine->gray) {
    ExpandWindow<TTraits, true>(coarser, *fine);
  } else {
    ExpandWindow<TTraits, false>(coarser, *fine);
  }
}

template void ExpandLevel<CDepth8>(CLevelContext&);
template void ExpandLevel<CDepth16>(CLevelContext&);
