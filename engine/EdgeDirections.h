// The eight edge directions of the smoothing, as data.
//
// A direction map stores a direction's number + 1 (0 means none found). Directions 0
// to 3 are the diagonals, the horizontal and the vertical; 4 to 7 are half slopes,
// whose steps along the edge alternate between one and two pixels.
#pragma once

#include <cstdint>

struct CDirection {
  int32_t dx;
  int32_t dy;
};

constexpr int kDirectionCount = 8;
// Directions 0 to 3 step whole pixels; the half slopes follow them.
constexpr int kStraightDirectionCount = 4;

constexpr CDirection kDirections[kDirectionCount] = {
    {1, 1},   // 0 diagonal, down to the right
    {1, -1},  // 1 diagonal, up to the right
    {1, 0},   // 2 horizontal
    {0, 1},   // 3 vertical
    {2, 1},   // 4 half slope, shallow, down
    {2, -1},  // 5 half slope, shallow, up
    {1, 2},   // 6 half slope, steep, down
    {1, -2},  // 7 half slope, steep, up
};

constexpr bool IsHalfSlope(int direction) { return direction >= kStraightDirectionCount; }

// The k-th luminance sample along a direction (k = -5 .. 5, the sign picks the side):
// whole steps for the straight directions; for the half slopes every other sample
// falls between two pixels, and its offset is truncated toward zero, which keeps the
// two sides mirror images of each other.
constexpr CDirection LumaSampleOffset(int direction, int32_t k) {
  const CDirection d = kDirections[direction];
  if (!IsHalfSlope(direction)) return {k * d.dx, k * d.dy};
  return {(k * d.dx) / 2, (k * d.dy) / 2};
}

// The k-th chrominance sample on one side (side = -1 or 1): for the half slopes the
// offset is halved by an arithmetic shift, so the negative side rounds away from zero
// and the two sides are not mirror images (direction 4's first samples are (-1, -1)
// and (1, 0)). This is how the chrominance is sampled; the luminance samples above
// truncate instead.
constexpr CDirection ChromaSampleOffset(int direction, int32_t k, int32_t side) {
  const CDirection d = kDirections[direction];
  const CDirection o{side * k * d.dx, side * k * d.dy};
  if (!IsHalfSlope(direction)) return o;
  return {o.dx >> 1, o.dy >> 1};
}

// The first and second step along a found direction, over which the direction is
// handed on to the pixels it passes. Half slopes halve their vector by an arithmetic
// shift here too, so direction 5's first step is (1, -1).
constexpr CDirection PropagationStep(int direction, int32_t step) {
  const CDirection d = kDirections[direction];
  if (!IsHalfSlope(direction)) return {step * d.dx, step * d.dy};
  return step == 1 ? CDirection{d.dx >> 1, d.dy >> 1} : d;
}

static_assert(LumaSampleOffset(4, 1).dx == 1 && LumaSampleOffset(4, 1).dy == 0);
static_assert(LumaSampleOffset(5, -1).dx == -1 && LumaSampleOffset(5, -1).dy == 0);
static_assert(ChromaSampleOffset(4, 1, -1).dx == -1 && ChromaSampleOffset(4, 1, -1).dy == -1);
static_assert(PropagationStep(5, 1).dx == 1 && PropagationStep(5, 1).dy == -1);
