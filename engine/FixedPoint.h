// The engine's integer arithmetic rules, shared by every kernel.
//
// All pixel arithmetic is 32-bit signed fixed point; right shifts of negative values
// are arithmetic (floor), divisions truncate toward zero.
#pragma once

#include <cstdint>

static_assert((-5 >> 1) == -3, "the kernels rely on arithmetic right shifts");
static_assert((-5 / 2) == -2, "the kernels rely on division truncating toward zero");

// The one rounding rule of every average: with v = (4 x sum) / weight, truncating,
// the result is v >> 2, plus 1 when both of the two lowest bits of v are set. A
// positive mean is rounded up only from three quarters on (2.74 gives 2, 2.75 gives 3);
// a negative mean goes to the nearest integer, halves down (-2.49 gives -2, -2.5 -3).
constexpr int32_t RoundQuarters(int32_t v) { return (v >> 2) + ((v & 3) == 3 ? 1 : 0); }

// For sums that fit 32 bits after the factor 4 (the caller knows its bit budget).
constexpr int32_t RoundedAverage(int32_t sum, int32_t weight) {
  return RoundQuarters((4 * sum) / weight);
}

// For sums that need 64 bits; the quotient always fits 32 bits.
constexpr int32_t RoundedAverage64(int64_t sum, int64_t weight) {
  return RoundQuarters(static_cast<int32_t>((4 * sum) / weight));
}
