// SSE2 comparisons of the classification's pixel pass: four pixels against one
// stencil offset at a time, the marks collected as one bit per offset.
#include "engine/Sse2Kernels.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

namespace {

using namespace sse2;

// Elements p, p + stride, p + 2 stride, p + 3 stride.
__m128i Gather(const int32_t* p, int stride) {
  // A stride other than 1 is taken as 2: lanes 0, 2, 4 and 6 of eight loaded elements, so the
  // plane must be readable up to p[7], one past the last element used.
  return stride == 1 ? Load(p) : EvenLanes(Load(p), Load(p + 4));
}

}  // namespace

bool StencilMarksSse2(const int32_t* plane, std::ptrdiff_t p, int stride, const std::ptrdiff_t* steps,
                      int first, int end, const int32_t (&threshold)[4], int transitionShift,
                      int ringShift, uint32_t (&transition)[4], uint32_t (&ring)[4]) {
  const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(threshold));
  const __m128i transitionMargin = _mm_sra_epi32(t, _mm_cvtsi32_si128(transitionShift));
  const __m128i ringMargin = _mm_sra_epi32(t, _mm_cvtsi32_si128(ringShift));
  const __m128i centre = Gather(plane + p, stride);
  __m128i transitions = _mm_setzero_si128();
  __m128i rings = _mm_setzero_si128();
  for (int k = first; k < end; ++k) {
    // The margin is what the threshold leaves over the difference, so a small one means a strong
    // step. With threshold 64 and a shift of 2 the limit is 16: a difference of 50 leaves 14 and
    // is marked, 48 leaves 16 and is not.
    const __m128i margin = _mm_sub_epi32(t, Absolute(_mm_sub_epi32(Gather(plane + p + steps[k], stride), centre)));
    // One bit per k, so k must stay in 0..31.
    const __m128i bit = _mm_set1_epi32(static_cast<int32_t>(uint32_t{1} << k));
    const __m128i isTransition = _mm_cmpgt_epi32(transitionMargin, margin);
    // Transitions are taken out of the rings, so no offset sets both bits for a pixel.
    const __m128i isRing = _mm_andnot_si128(isTransition, _mm_cmpgt_epi32(ringMargin, margin));
    transitions = _mm_or_si128(transitions, _mm_and_si128(isTransition, bit));
    rings = _mm_or_si128(rings, _mm_and_si128(isRing, bit));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(transition), transitions);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(ring), rings);
  return true;
}

#else

bool StencilMarksSse2(const int32_t*, std::ptrdiff_t, int, const std::ptrdiff_t*, int, int,
                      const int32_t (&)[4], int, int, uint32_t (&)[4], uint32_t (&)[4]) {
  return false;
}

#endif
