// SSE2 forms of the direction search (four neighbouring pixels at once) and of the
// class-map scans: the growth of a ring and the search for the next mark (sixteen
// pixels at once).
#include "engine/Sse2Kernels.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"

namespace {

using namespace sse2;

constexpr int kCostShift = 6;
// The sample indices k = 1, -1, 2, -2 in a row of the steps table (k = -2 .. 2).
constexpr int kNear = 3;
constexpr int kNearBack = 1;
constexpr int kFar = 4;
constexpr int kFarBack = 0;
constexpr int kHalfSlopeStart = 4;  // directions 4 .. 7 take the second pair only
constexpr int kShallowSlopeEnd = 6;  // 4 and 5 lean on direction 2, 6 and 7 on 3

// The cost samples of four pixels: (sample - pixel) >> 6, at most 687 in magnitude,
// so a 16-bit half of a lane holds it.
__m128i CostDifference(const int32_t* at, std::ptrdiff_t step, __m128i centre) {
  return _mm_srai_epi32(_mm_sub_epi32(Load(at + step), centre), kCostShift);
}

// The squares of two samples of each pixel summed: one sample in the low, the other
// in the high half of each lane, multiplied and added in pairs (pmaddwd).
__m128i PairCost(const int32_t* at, const std::ptrdiff_t* steps, int a, int b, __m128i centre) {
  const __m128i low = _mm_and_si128(CostDifference(at, steps[a], centre), _mm_set1_epi32(0xFFFF));
  const __m128i high = _mm_slli_epi32(CostDifference(at, steps[b], centre), 16);
  const __m128i both = _mm_or_si128(low, high);
  return _mm_madd_epi16(both, both);
}

}  // namespace

bool FindDirectionsSse2(const int32_t* plane, std::ptrdiff_t p, const std::ptrdiff_t (&steps)[kDirectionCount][5],
                        int tried, uint8_t (&winners)[4]) {
  const int32_t* at = plane + p;
  const __m128i centre = Load(at);
  __m128i nearCost[4];
  __m128i best = _mm_setzero_si128();
  __m128i winner = _mm_setzero_si128();
  for (int d = 0; d < tried; ++d) {
    __m128i cost = PairCost(at, steps[d], kFar, kFarBack, centre);
    if (d < kHalfSlopeStart) {
      nearCost[d] = PairCost(at, steps[d], kNear, kNearBack, centre);
      cost = _mm_add_epi32(cost, nearCost[d]);
    } else {
      cost = _mm_add_epi32(cost, nearCost[d < kShallowSlopeEnd ? 2 : 3]);
    }
    if (d == 0) {
      best = cost;
      continue;
    }
    const __m128i cheaper = _mm_cmpgt_epi32(best, cost);
    best = Select(cheaper, cost, best);
    winner = Select(cheaper, _mm_set1_epi32(d), winner);
  }
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), winner);
  for (int i = 0; i < 4; ++i) winners[i] = static_cast<uint8_t>(lanes[i]);
  return true;
}

int32_t GrowFromRowSse2(const uint8_t* source, uint8_t* const (&rows)[3], int32_t x, int32_t end, uint8_t from,
                        uint8_t to) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(from));
  const __m128i grown = _mm_set1_epi8(static_cast<char>(to));
  const __m128i zero = _mm_setzero_si128();
  if (end - x < 16) return x;
  // The last group ends at 'end' and may overlap the one before: marking a column
  // twice marks it the same.
  const int32_t last = end - 16;
  for (bool done = false; !done; x = std::min(x + 16, last)) {
    done = x == last;
    __m128i near = zero;
    for (int dx = -1; dx <= 1; ++dx) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x + dx));
      near = _mm_or_si128(near, _mm_cmpeq_epi8(v, wanted));
    }
    if (_mm_movemask_epi8(near) == 0) continue;
    for (uint8_t* row : rows) {
      __m128i* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i current = _mm_loadu_si128(at);
      const __m128i flat = _mm_cmpeq_epi8(current, zero);
      _mm_storeu_si128(at, _mm_or_si128(current, _mm_and_si128(_mm_and_si128(near, flat), grown)));
    }
  }
  return end;
}

int32_t NextMarkedSse2(const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t x, int32_t end) {
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= end; x += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
    const __m128i any = _mm_or_si128(_mm_or_si128(va, vb), vc);
    const int marked = _mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) ^ 0xFFFF;
    if (marked != 0) return x + std::countr_zero(static_cast<unsigned>(marked));
  }
  return x;
}

#else

bool FindDirectionsSse2(const int32_t*, std::ptrdiff_t, const std::ptrdiff_t (&)[kDirectionCount][5], int,
                        uint8_t (&)[4]) {
  return false;
}

int32_t GrowFromRowSse2(const uint8_t*, uint8_t* const (&)[3], int32_t x, int32_t, uint8_t, uint8_t) {
  return x;
}


int32_t NextMarkedSse2(const uint8_t*, const uint8_t*, const uint8_t*, int32_t x, int32_t) { return x; }

#endif
