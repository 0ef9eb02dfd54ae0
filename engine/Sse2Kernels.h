// The SSE2 forms of the engine's simplest kernels. Each does part of the work of its
// plain kernel (the part it can do whole vectors at a time) and leaves the rest to
// it; together they give exactly the plain kernel's numbers.
//
// Both builds have SSE2 (x86-64 always, the 32-bit Windows build by its flags);
// another target compiles these as "did nothing".
//
// [worker: each touches only the buffers it is given]
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/EdgeDirections.h"

struct CLevelBuffers;

// Converts the first pixels of planar samples into level 0's source planes, and its
// working planes unless sourceOnly (RgbToYcc of the depth); returns how many it
// converted, a multiple of 8.
template <class TDepth>
std::size_t ConvertPlanarSse2(const typename TDepth::TSample* red,
                              const typename TDepth::TSample* green,
                              const typename TDepth::TSample* blue, std::size_t count,
                              const CLevelBuffers& level, bool sourceOnly);

// One row y of an opaque coarser level whose three finer rows 2y - 1 .. 2y + 1 lie
// inside the finer level: pixels x = 1, 2, ... as long as columns 2x - 1 .. 2x + 1
// lie inside; returns the first x it left to the plain kernel. The working planes are
// written too unless sourceOnly.
int32_t ReduceRowSse2(const CLevelBuffers& from, int32_t fromWidth, const CLevelBuffers& to,
                      std::size_t rowStart, int32_t y, int32_t xEnd, bool sourceOnly);

// For four pixels p, p + stride, p + 2 stride, p + 3 stride (stride 1 or 2) of one
// plane and the neighbours at the element steps[first .. end - 1]: bit k of
// transition[i] is set where pixel i's difference to neighbour k comes within the
// transition margin of its threshold (threshold - difference < threshold >>
// transitionShift), bit k of ring[i] where it comes only within the ring margin. Every
// pixel and neighbour must lie inside the plane, with one element to spare after the
// last pixel. False, with nothing written, where SSE2 is not there.
bool StencilMarksSse2(const int32_t* plane, std::ptrdiff_t p, int stride, const std::ptrdiff_t* steps,
                      int first, int end, const int32_t (&threshold)[4], int transitionShift,
                      int ringShift, uint32_t (&transition)[4], uint32_t (&ring)[4]);

// The range-weighted luminance run of an opaque pixel along one direction: the samples
// at plane[p + steps[0 .. n - 1]] (n at most 12) in that order, each weighing
// t - (|value - plane[p]| >> 6), up to the first whose weight falls below floor. Adds
// the weights times the values to sum and the weights to weight; false, with nothing
// added, where SSE2 is not there. Source luminance (at most 43982) times a weight
// below 2^10, summed over 12 samples, stays inside 32 bits.
bool LumaRunSse2(const int32_t* plane, std::ptrdiff_t p, const std::ptrdiff_t* steps, int n, int32_t t,
                 int32_t floor, int64_t& sum, int32_t& weight);

// The direction search of four pixels p .. p + 3 of the working luminance, with the
// element steps of every direction's cost samples k = -2 .. 2: for each pixel the
// cheapest of the first 'tried' directions, the lower number on equal costs (the
// plain search's early stops never change which one that is). Every sample must lie
// inside the plane. False, with nothing written, where SSE2 is not there.
bool FindDirectionsSse2(const int32_t* plane, std::ptrdiff_t p, const std::ptrdiff_t (&steps)[kDirectionCount][5],
                        int tried, uint8_t (&winners)[4]);

// The growth of a class ring from one source row over columns x .. end - 1, sixteen
// at a time: every flat pixel of the three rows (the one above the source row, the
// source row, the one below) with a pixel of class 'from' in the source row, in its
// own or a neighbouring column, takes class 'to'. Columns x - 1 .. end of the source
// row are read. Returns the first column left to the plain pass: end, or x itself
// where the columns are fewer than sixteen or SSE2 is not there.
int32_t GrowFromRowSse2(const uint8_t* source, uint8_t* const (&rows)[3], int32_t x, int32_t end, uint8_t from,
                        uint8_t to);

// The first column from x on where one of the class-map rows a, b, c (which may repeat
// one another) is marked (non-zero), sixteen columns at a time while they end by
// 'end'; where none is found, the first column it left to the plain scan (x itself
// where SSE2 is not there), every column before it flat.
int32_t NextMarkedSse2(const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t x, int32_t end);

// The first column from x on (below end) where one of the rows a, b, c is marked, or
// end: x itself when it is marked, then sixteen columns at a time, the rest one by one.
inline int32_t NextMarkedFast(const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t x, int32_t end) {
  if (x < end && (a[x] | b[x] | c[x]) != 0) return x;
  x = NextMarkedSse2(a, b, c, x, end);
  while (x < end && (a[x] | b[x] | c[x]) == 0) ++x;
  return x < end ? x : end;
}
