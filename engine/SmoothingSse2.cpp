// SSE2 form of one luminance smoothing run (see LevelSmoothing.cpp): all the run's
// weights are taken at once, and the run ends where the plain loop would stop.
#include <bit>

#include "engine/Sse2Kernels.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

namespace {

using namespace sse2;

constexpr int kRangeShift = 6;
constexpr int kLanes = 12;

}  // namespace

bool LumaRunSse2(const int32_t* plane, std::ptrdiff_t p, const std::ptrdiff_t* steps, int n, int32_t t,
                 int32_t floor, int64_t& sum, int32_t& weight) {
  const int32_t* at = plane + p;
  int32_t values[kLanes] = {};
  for (int i = 0; i < n; ++i) values[i] = at[steps[i]];
  const __m128i centre = _mm_set1_epi32(at[0]);
  const __m128i threshold = _mm_set1_epi32(t);
  const __m128i lowest = _mm_set1_epi32(floor);
  __m128i v[3], w[3];
  int stops = 0;
  for (int g = 0; g < 3; ++g) {
    v[g] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 4 * g));
    const __m128i d = _mm_sub_epi32(v[g], centre);
    const __m128i sign = _mm_srai_epi32(d, 31);
    const __m128i distance = _mm_srai_epi32(_mm_sub_epi32(_mm_xor_si128(d, sign), sign), kRangeShift);
    w[g] = _mm_sub_epi32(threshold, distance);
    stops |= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(lowest, w[g]))) << (4 * g);
  }
  // The samples past the run's end stop it as well.
  const int taken = std::countr_zero(static_cast<unsigned>(stops | (~0u << n)));
  const __m128i count = _mm_set1_epi32(taken);
  __m128i products = _mm_setzero_si128(), weights = _mm_setzero_si128();
  for (int g = 0; g < 3 && 4 * g < taken; ++g) {
    const __m128i lane = _mm_setr_epi32(4 * g, 4 * g + 1, 4 * g + 2, 4 * g + 3);
    const __m128i keep = _mm_cmpgt_epi32(count, lane);
    const __m128i kept = _mm_and_si128(w[g], keep);
    weights = _mm_add_epi32(weights, kept);
    products = _mm_add_epi32(products, MulLow(kept, v[g]));
  }
  sum += HorizontalSum(products);
  weight += HorizontalSum(weights);
  return true;
}

#else

bool LumaRunSse2(const int32_t*, std::ptrdiff_t, const std::ptrdiff_t*, int, int32_t, int32_t, int64_t&,
                 int32_t&) {
  return false;
}

#endif
