// SSE2 form of the output for opaque, unmasked colour tiles with planar samples (see
// LevelOutput.cpp for the number format and the rules).
//
// Four pixels at a time, x even: their colour sample comes from coarser columns x / 2
// and x / 2 + 1, each taken twice. The blend factor (tone curve times what the colour
// ranges leave) depends only on the coarser pixel, so it is found once per coarser
// pixel and row, for the two finer rows over it. The plain output takes the filtered
// difference times the blend factor in 64 bits; here it is taken in 32 bits only
// while every difference is within 65535 and every factor within 0..255 x 128, where
// the product fits 32 bits exactly; any other group of four takes the plain output.
#include "engine/LevelOutputSse2.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/KernelSettings.h"
#include "engine/LevelContext.h"
#include "engine/LevelOutput.h"
#include "engine/ToneSegment.h"
#include "engine/ToneTable.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

namespace {

using namespace sse2;

constexpr int32_t kLargestDifference = 65535;
constexpr int32_t kLargestFactor = 255 * kReductionOne;
constexpr int kBlendShift = 14;

// True when every lane's difference lies within the 32-bit range of the blend.
bool SmallDifference(__m128i d) {
  const __m128i over = _mm_or_si128(_mm_cmpgt_epi32(d, _mm_set1_epi32(kLargestDifference)),
                                    _mm_cmplt_epi32(d, _mm_set1_epi32(-kLargestDifference)));
  return _mm_movemask_epi8(over) == 0;
}

template <class TTraits>
__m128i RoundOutput(__m128i v) {
  const __m128i half = _mm_and_si128(_mm_srai_epi32(v, TTraits::kOutputShift - 1), _mm_set1_epi32(1));
  return _mm_add_epi32(_mm_srai_epi32(v, TTraits::kOutputShift), half);
}

template <class TTraits>
__m128i Clamped(__m128i v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_set1_epi32(TTraits::kOutputMax);
  v = Select(_mm_cmpgt_epi32(v, zero), v, zero);
  return Select(_mm_cmpgt_epi32(v, top), top, v);
}

template <class TTraits>
void StoreFour(typename TTraits::TSample* to, __m128i v) {
  const __m128i packed = _mm_packs_epi32(Clamped<TTraits>(v), _mm_setzero_si128());
  if constexpr (sizeof(typename TTraits::TSample) == 1) {
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(packed, packed));
    std::memcpy(to, &bytes, sizeof(bytes));
  } else {
    // 0..32767 times the store scale of 2 still fits an unsigned 16-bit lane.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_slli_epi16(packed, 1));
  }
}

__m128i Constant(int32_t c) { return _mm_set1_epi32(c); }

// The four pixels from element p (x even); false, with nothing written, when the
// group needs the 64-bit blend.
template <class TTraits>
bool WriteFour(const CLevelContext& level, std::size_t p, const int32_t* coarseFactors,
               const COutputPlanes<TTraits>& out) {
  const __m128i sY = Load(level.sourceY + p), sCr = Load(level.sourceCr + p), sCb = Load(level.sourceCb + p);
  const __m128i dY = _mm_sub_epi32(Load(level.workingY + p), sY);
  const __m128i dCr = _mm_sub_epi32(Load(level.workingCr + p), sCr);
  const __m128i dCb = _mm_sub_epi32(Load(level.workingCb + p), sCb);
  if (!SmallDifference(dY) || !SmallDifference(dCr) || !SmallDifference(dCb)) return false;
  // Pixels 0 and 1 lie over one coarser pixel, 2 and 3 over the next.
  const int32_t factors[4] = {coarseFactors[0], coarseFactors[0], coarseFactors[1], coarseFactors[1]};
  for (const int32_t f : {coarseFactors[0], coarseFactors[1]}) {
    if (f < 0 || f > kLargestFactor) return false;
  }
  const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(factors));
  const __m128i y = _mm_add_epi32(sY, _mm_srai_epi32(MulLow(dY, f), kBlendShift));
  const __m128i cr = _mm_add_epi32(sCr, _mm_srai_epi32(MulLow(dCr, f), kBlendShift));
  const __m128i cb = _mm_add_epi32(sCb, _mm_srai_epi32(MulLow(dCb, f), kBlendShift));

  const __m128i luma = MulLow(Constant(1526), y);
  const __m128i red = RoundOutput<TTraits>(_mm_add_epi32(luma, MulLow(Constant(2092), cr)));
  const __m128i green = RoundOutput<TTraits>(
      _mm_sub_epi32(_mm_sub_epi32(luma, MulLow(Constant(1066), cr)), MulLow(Constant(516), cb)));
  const __m128i blue = RoundOutput<TTraits>(_mm_add_epi32(luma, MulLow(Constant(2644), cb)));
  StoreFour<TTraits>(out.red + p, red);
  StoreFour<TTraits>(out.green + p, green);
  StoreFour<TTraits>(out.blue + p, blue);
  return true;
}

}  // namespace

template <class TTraits>
int32_t WriteRowSse2(const CLevelContext& level, int32_t y, int32_t x, const int32_t* factors,
                     const COutputPlanes<TTraits>& out) {
  if (!level.coarser || (x & 1) != 0) return x;
  const std::size_t row = static_cast<std::size_t>(y) * level.width;
  for (; x + 4 <= level.width; x += 4) {
    if (!WriteFour<TTraits>(level, row + x, factors + x / 2, out)) break;
  }
  return x;
}

#else

template <class TTraits>
int32_t WriteRowSse2(const CLevelContext&, int32_t, int32_t x, const int32_t*, const COutputPlanes<TTraits>&) {
  return x;
}

#endif

template <class TTraits>
void CoarseBlendFactors(const CLevelContext& level, int32_t coarseY, bool anyProtection, int32_t* factors) {
  const CLevelContext& coarse = *level.coarser;
  const std::size_t row = static_cast<std::size_t>(coarseY) * coarse.width;
  for (int32_t x = 0; x < coarse.width; ++x) {
    const std::size_t j = row + x;
    const int s = ToneSegment<TTraits>(coarse.workingY[j]);
    const int32_t k = anyProtection ? ColourRangeProtection<TTraits>(level.params->colourRangeProtections,
                                                                    coarse.workingCr[j], coarse.workingCb[j],
                                                                    ToneWeight(s))
                                    : 0;
    factors[x] = level.params->toneTable->Curve(s) * (kReductionOne - k);
  }
}

template void CoarseBlendFactors<CDepth8>(const CLevelContext&, int32_t, bool, int32_t*);
template void CoarseBlendFactors<CDepth16>(const CLevelContext&, int32_t, bool, int32_t*);

template int32_t WriteRowSse2<CDepth8>(const CLevelContext&, int32_t, int32_t, const int32_t*,
                                       const COutputPlanes<CDepth8>&);
template int32_t WriteRowSse2<CDepth16>(const CLevelContext&, int32_t, int32_t, const int32_t*,
                                        const COutputPlanes<CDepth16>&);
