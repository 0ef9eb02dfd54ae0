// SSE2 reduction of an opaque level's interior rows (see LevelBuilding.cpp for the
// number format).
//
// Four coarse pixels at a time: the three finer rows are summed column by column,
// the even and odd columns are split apart, and each pixel's nine samples are the
// sum of its three column sums. The truncating division of 4 x sum by 9 is a
// multiplication (see RoundedNinth).
#include "engine/Sse2Kernels.h"

#include "engine/WorkMemory.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

namespace {

using namespace sse2;

// Columns c .. c + 3 of the three rows above, at and below p's row, summed.
__m128i ColumnSums(const int32_t* p, std::ptrdiff_t stride) {
  return _mm_add_epi32(_mm_add_epi32(Load(p - stride), Load(p)), Load(p + stride));
}

__m128i OddLanes(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// (4 x sum) / 9 truncated toward zero, then the engine's rounding of quarters. The
// magnitude is divided as an unsigned number by multiplying with 954437177 =
// (2^33 + 1) / 9 and keeping the bits from 33 up: the product exceeds |v| x 2^33 / 9
// by less than |v| / 9 x 2^-33, less than 1/18 for any 32-bit |v|, so the whole part is
// exact. The sign is put back afterwards, which truncates toward zero.
__m128i RoundedNinth(__m128i sum) {
  const __m128i v = _mm_slli_epi32(sum, 2);
  const __m128i sign = _mm_srai_epi32(v, 31);
  const __m128i magnitude = Absolute(v);
  const __m128i inverse = _mm_set1_epi32(954437177);
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(magnitude, inverse), 33);
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(magnitude, 32), inverse), 33);
  const __m128i quotient = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
  const __m128i q = _mm_sub_epi32(_mm_xor_si128(quotient, sign), sign);
  const __m128i three = _mm_set1_epi32(3);
  const __m128i up = _mm_cmpeq_epi32(_mm_and_si128(q, three), three);
  return _mm_sub_epi32(_mm_srai_epi32(q, 2), up);
}

// Coarse pixels x .. x + 3 of one plane; p points at finer column 2x - 1 of row 2y.
__m128i ReduceFour(const int32_t* p, std::ptrdiff_t stride) {
  const __m128i a = ColumnSums(p, stride);      // columns 2x - 1 .. 2x + 2
  const __m128i b = ColumnSums(p + 4, stride);  // 2x + 3 .. 2x + 6
  const __m128i c = ColumnSums(p + 5, stride);  // 2x + 4 .. 2x + 7
  const __m128i even = EvenLanes(a, b);         // 2x - 1, 2x + 1, 2x + 3, 2x + 5
  const __m128i odd = OddLanes(a, b);           // 2x, 2x + 2, 2x + 4, 2x + 6
  const __m128i next = _mm_or_si128(_mm_srli_si128(even, 4), _mm_slli_si128(_mm_srli_si128(c, 12), 12));
  return RoundedNinth(_mm_add_epi32(_mm_add_epi32(even, odd), next));
}

void Store(int32_t* source, int32_t* working, std::size_t i, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(source + i), v);
  if (working) _mm_storeu_si128(reinterpret_cast<__m128i*>(working + i), v);
}

}  // namespace

int32_t ReduceRowSse2(const CLevelBuffers& from, int32_t fromWidth, const CLevelBuffers& to,
                      std::size_t rowStart, int32_t y, int32_t xEnd, bool sourceOnly) {
  int32_t* workingY = sourceOnly ? nullptr : to.workingY;
  int32_t* workingCr = sourceOnly ? nullptr : to.workingCr;
  int32_t* workingCb = sourceOnly ? nullptr : to.workingCb;
  const std::ptrdiff_t stride = fromWidth;
  const std::ptrdiff_t centreRow = static_cast<std::ptrdiff_t>(2 * y) * stride;
  int32_t x = 1;
  for (; x + 3 < xEnd; x += 4) {
    const std::ptrdiff_t j = centreRow + 2 * x - 1;
    const std::size_t i = rowStart + static_cast<std::size_t>(x);
    Store(to.sourceY, workingY, i, ReduceFour(from.sourceY + j, stride));
    Store(to.sourceCr, workingCr, i, ReduceFour(from.sourceCr + j, stride));
    Store(to.sourceCb, workingCb, i, ReduceFour(from.sourceCb + j, stride));
  }
  return x;
}

#else

int32_t ReduceRowSse2(const CLevelBuffers&, int32_t, const CLevelBuffers&, std::size_t, int32_t,
                      int32_t, bool) {
  return 1;
}

#endif
