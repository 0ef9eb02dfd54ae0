// SSE2 form of the merge of a coarser level into an opaque colour level (see
// LevelExpand.cpp for the number format and the rules).
//
// Four finer pixels at a time, x even: they lie over coarser columns cx and cx + 1,
// and the odd ones average cx with cx + 1 and cx + 1 with cx + 2, each pair rounded
// down as in the plain merge (an even pixel's pair is its column twice, which is the
// column itself). The per-segment values are looked up lane by lane; the damping by
// class is taken for every class and chosen by masks. Every product fits 32 bits (see
// the plain merge's bit budget), so the low half of the 32 x 32 bit product is exact.
#include "engine/LevelMerge.h"

#include "engine/DepthTraits.h"
#include "engine/KernelParams.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

#include <cstring>

namespace {

using namespace sse2;

// Four class bytes as 32-bit lanes.
__m128i LoadClasses(const uint8_t* p) {
  int32_t bytes;
  std::memcpy(&bytes, p, sizeof(bytes));
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}

__m128i ShiftRight(__m128i v, int bits) { return _mm_sra_epi32(v, _mm_cvtsi32_si128(bits)); }

// The coarser plane under the four pixels: rows row and nextRow, columns from cx.
__m128i Upsampled(const int32_t* plane, std::size_t row, std::size_t nextRow, std::size_t cx) {
  const auto pairs = [&](std::size_t at) {
    const __m128i v = Load(plane + at + cx);
    const __m128i left = _mm_unpacklo_epi32(v, v);                  // cx, cx, cx + 1, cx + 1
    const __m128i right = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 1, 1, 0));  // cx, cx + 1, cx + 1, cx + 2
    return _mm_srai_epi32(_mm_add_epi32(left, right), 1);
  };
  return _mm_srai_epi32(_mm_add_epi32(pairs(row), pairs(nextRow)), 1);
}

template <class TTraits>
__m128i Segments(__m128i luminance) {
  const __m128i s = _mm_srai_epi32(luminance, TTraits::kSegmentShift);
  return Min(Max(s, _mm_setzero_si128()), _mm_set1_epi32(kSegmentCount - 1));
}

// table[s] for each lane's segment.
__m128i Lookup(const int32_t* table, const int32_t (&s)[4]) {
  return _mm_set_epi32(table[s[3]], table[s[2]], table[s[1]], table[s[0]]);
}

__m128i DampChroma(__m128i d, __m128i chromaClass) {
  const auto is = [&](int32_t c) { return _mm_cmpeq_epi32(chromaClass, _mm_set1_epi32(c)); };
  __m128i r = Select(is(kClassOuterRing), _mm_srai_epi32(d, 1), d);
  r = Select(is(kClassTransition), _mm_srai_epi32(d, 2), r);
  r = Select(is(kClassWeakEdge), _mm_srai_epi32(d, 3), r);
  return _mm_andnot_si128(is(kClassStrongEdge), r);
}

template <class TTraits>
void ExpandFour(const CMergeConstants& k, const CLevelContext& coarse, CLevelContext& fine,
                std::size_t row, std::size_t nextRow, std::size_t cx, std::size_t p) {
  const __m128i one28 = _mm_set1_epi32(kReductionOne);
  const __m128i uY = Upsampled(coarse.workingY, row, nextRow, cx);
  int32_t s[4];
  Store(s, Segments<TTraits>(uY));
  const __m128i classY = LoadClasses(fine.classY + p);
  const __m128i strong = _mm_cmpeq_epi32(classY, _mm_set1_epi32(kClassStrongEdge));
  const __m128i weak = _mm_cmpeq_epi32(classY, _mm_set1_epi32(kClassWeakEdge));
  const __m128i transition = _mm_cmpeq_epi32(classY, _mm_set1_epi32(kClassTransition));
  const __m128i ownY = Load(fine.workingY + p);
  const __m128i uCr = Upsampled(coarse.workingCr, row, nextRow, cx);
  const __m128i uCb = Upsampled(coarse.workingCb, row, nextRow, cx);
  const __m128i ownCr = Load(fine.workingCr + p);
  const __m128i ownCb = Load(fine.workingCb + p);
  __m128i dY = _mm_sub_epi32(uY, ownY);
  __m128i dCr = _mm_sub_epi32(uCr, ownCr);
  __m128i dCb = _mm_sub_epi32(uCb, ownCb);
  __m128i rY = Lookup(k.rY, s), rCr = Lookup(k.rCr, s), rCb = Lookup(k.rCb, s);
  __m128i classCr = LoadClasses(fine.classCr + p);
  __m128i classCb = LoadClasses(fine.classCb + p);

  if (k.inner) {
    if (k.colourProtection != 0) {
      const __m128i cp = _mm_set1_epi32(k.colourProtection);
      const bool half = k.lc < kFirstFullColourDamping;
      const auto damp = [&](__m128i d) {
        const __m128i part = half ? MulLow(_mm_srai_epi32(d, 1), cp) : MulLow(cp, d);
        return Select(strong, _mm_sub_epi32(d, _mm_srai_epi32(part, 7)), d);
      };
      dCr = damp(dCr);
      dCb = damp(dCb);
    }
    dY = Select(strong, _mm_srai_epi32(dY, 3),
                Select(weak, _mm_srai_epi32(dY, 1),
                       Select(transition, _mm_sub_epi32(dY, _mm_srai_epi32(dY, 2)), dY)));
    if (k.protect) {
      const __m128i strength = Lookup(k.strength, s);
      const __m128i edge = _mm_or_si128(_mm_or_si128(strong, weak), transition);
      const __m128i lumaProduct = MulLow(strength, rY);
      rY = Select(_mm_or_si128(strong, weak), _mm_sub_epi32(rY, ShiftRight(lumaProduct, k.lc + 7)),
                  Select(transition, _mm_sub_epi32(rY, ShiftRight(lumaProduct, k.lc + 8)), rY));
      rCr = Select(edge, _mm_sub_epi32(rCr, ShiftRight(MulLow(strength, rCr), k.lc + 8)), rCr);
      rCb = Select(edge, _mm_sub_epi32(rCb, ShiftRight(MulLow(strength, rCb), k.lc + 8)), rCb);
    }
  } else {
    const __m128i marked = _mm_xor_si128(_mm_cmpeq_epi32(classY, _mm_setzero_si128()), _mm_set1_epi32(-1));
    classCr = Select(marked, Min(classCr, classY), classCr);
    classCb = Select(marked, Min(classCb, classY), classCb);
    dY = _mm_andnot_si128(strong, Select(weak, _mm_srai_epi32(dY, 2),
                                         Select(transition, _mm_srai_epi32(dY, 1), dY)));
  }

  const __m128i movedY = _mm_add_epi32(dY, ownY);
  const __m128i bandY = _mm_sub_epi32(
      _mm_sub_epi32(Load(fine.sourceY + p), _mm_sub_epi32(Upsampled(coarse.sourceY, row, nextRow, cx), uY)),
      movedY);
  const __m128i y = _mm_add_epi32(movedY, _mm_srai_epi32(MulLow(bandY, _mm_sub_epi32(one28, rY)), 7));
  Store(fine.workingY + p, Max(y, _mm_setzero_si128()));

  dCr = DampChroma(dCr, classCr);
  dCb = DampChroma(dCb, classCb);
  if (k.clampChroma) {
    int32_t own[4];
    Store(own, Segments<TTraits>(ownY));
    const __m128i limitCr = Lookup(k.limitCr, own);
    const __m128i limitCb = Lookup(k.limitCb, own);
    const __m128i zero = _mm_setzero_si128();
    dCr = Min(Max(dCr, _mm_sub_epi32(zero, limitCr)), limitCr);
    dCb = Min(Max(dCb, _mm_sub_epi32(zero, limitCb)), limitCb);
  }
  const __m128i movedCr = _mm_add_epi32(ownCr, dCr);
  const __m128i movedCb = _mm_add_epi32(ownCb, dCb);
  const __m128i bandCr = _mm_sub_epi32(
      _mm_sub_epi32(Load(fine.sourceCr + p), _mm_sub_epi32(Upsampled(coarse.sourceCr, row, nextRow, cx), uCr)),
      movedCr);
  const __m128i bandCb = _mm_sub_epi32(
      _mm_sub_epi32(Load(fine.sourceCb + p), _mm_sub_epi32(Upsampled(coarse.sourceCb, row, nextRow, cx), uCb)),
      movedCb);
  Store(fine.workingCr + p, _mm_add_epi32(movedCr, _mm_srai_epi32(MulLow(_mm_sub_epi32(one28, rCr), bandCr), 7)));
  Store(fine.workingCb + p, _mm_add_epi32(movedCb, _mm_srai_epi32(MulLow(_mm_sub_epi32(one28, rCb), bandCb), 7)));
}

}  // namespace

template <class TTraits>
int32_t ExpandRowSse2(const CMergeConstants& k, const CLevelContext& coarse, CLevelContext& fine,
                      std::size_t row, std::size_t nextRow, std::size_t fineRow, int32_t x,
                      int32_t end) {
  // The four pixels read coarser columns x / 2 .. x / 2 + 3.
  for (; x + 4 <= end && x / 2 + 3 < coarse.width; x += 4) {
    ExpandFour<TTraits>(k, coarse, fine, row, nextRow, static_cast<std::size_t>(x / 2), fineRow + x);
  }
  return x;
}

#else

template <class TTraits>
int32_t ExpandRowSse2(const CMergeConstants&, const CLevelContext&, CLevelContext&, std::size_t,
                      std::size_t, std::size_t, int32_t x, int32_t) {
  return x;
}

#endif

template int32_t ExpandRowSse2<CDepth8>(const CMergeConstants&, const CLevelContext&, CLevelContext&,
                                        std::size_t, std::size_t, std::size_t, int32_t, int32_t);
template int32_t ExpandRowSse2<CDepth16>(const CMergeConstants&, const CLevelContext&, CLevelContext&,
                                         std::size_t, std::size_t, std::size_t, int32_t, int32_t);
