// SSE2 conversion of planar samples (see ColourSpace.h for the number format).
//
// Eight pixels at a time: the samples (shifted by the depth's input shift, so at most
// 32767) are paired as 16-bit values and multiplied by the 16-bit coefficients with
// pmaddwd, which sums each pair exactly in 32 bits; the arithmetic shift by the sum
// shift is the plain kernel's floor.
#include "engine/Sse2Kernels.h"

#include "engine/DepthTraits.h"
#include "engine/WorkMemory.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Two 16-bit coefficients for the lanes (first, second) of every 32-bit pair.
__m128i Pair(int32_t first, int32_t second) {
  return _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16) |
                                             static_cast<uint16_t>(first)));
}

// Eight samples as 16-bit lanes, shifted by the depth's input shift.
template <class TDepth>
__m128i LoadEight(const typename TDepth::TSample* p) {
  if constexpr (sizeof(typename TDepth::TSample) == 1) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  } else {
    return _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), TDepth::kInputShift);
  }
}

void Store(int32_t* source, int32_t* working, std::size_t i, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(source + i), v);
  if (working) _mm_storeu_si128(reinterpret_cast<__m128i*>(working + i), v);
}

}  // namespace

template <class TDepth>
std::size_t ConvertPlanarSse2(const typename TDepth::TSample* red,
                              const typename TDepth::TSample* green,
                              const typename TDepth::TSample* blue, std::size_t count,
                              const CLevelBuffers& level, bool sourceOnly) {
  int32_t* workingY = sourceOnly ? nullptr : level.workingY;
  int32_t* workingCr = sourceOnly ? nullptr : level.workingCr;
  int32_t* workingCb = sourceOnly ? nullptr : level.workingCb;
  const __m128i yRg = Pair(1645, 3226), yB = Pair(627, 0);
  const __m128i crRg = Pair(2810, -2355), crB = Pair(-454, 0);
  const __m128i cbRg = Pair(-947, -1862), cbB = Pair(2810, 0);
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i r = LoadEight<TDepth>(red + i);
    const __m128i g = LoadEight<TDepth>(green + i);
    const __m128i b = LoadEight<TDepth>(blue + i);
    for (int half = 0; half < 2; ++half) {
      const __m128i rg = half == 0 ? _mm_unpacklo_epi16(r, g) : _mm_unpackhi_epi16(r, g);
      const __m128i b0 = half == 0 ? _mm_unpacklo_epi16(b, zero) : _mm_unpackhi_epi16(b, zero);
      const std::size_t at = i + 4 * static_cast<std::size_t>(half);
      const auto sum = [&](__m128i cRg, __m128i cB) {
        return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(rg, cRg), _mm_madd_epi16(b0, cB)),
                              TDepth::kSumShift);
      };
      Store(level.sourceY, workingY, at, sum(yRg, yB));
      Store(level.sourceCr, workingCr, at, sum(crRg, crB));
      Store(level.sourceCb, workingCb, at, sum(cbRg, cbB));
    }
  }
  return i;
}

#else

template <class TDepth>
std::size_t ConvertPlanarSse2(const typename TDepth::TSample*, const typename TDepth::TSample*,
                              const typename TDepth::TSample*, std::size_t, const CLevelBuffers&,
                              bool) {
  return 0;
}

#endif

template std::size_t ConvertPlanarSse2<CDepth8>(const uint8_t*, const uint8_t*, const uint8_t*,
                                                std::size_t, const CLevelBuffers&, bool);
template std::size_t ConvertPlanarSse2<CDepth16>(const uint16_t*, const uint16_t*, const uint16_t*,
                                                 std::size_t, const CLevelBuffers&, bool);
template std::size_t ConvertPlanarSse2<CDepth16Measure>(const uint16_t*, const uint16_t*,
                                                        const uint16_t*, std::size_t,
                                                        const CLevelBuffers&, bool);
