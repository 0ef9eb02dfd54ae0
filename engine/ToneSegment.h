// The luminance segment that a kernel looks its tone-dependent values up by.
//
// A segment is 2048 units of Y for 8-bit tiles and 4096 for 16-bit tiles
// (TTraits::kSegmentShift). Working luminance has no upper clamp between the levels,
// so a bright, saturated pixel can overshoot past the last segment; the index is
// limited to the 11 segments the tables have (and to 0 for a negative value), which
// changes nothing for values inside the range.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

template <class TTraits>
constexpr int ToneSegment(int32_t luminance) {
  const int32_t s = luminance >> TTraits::kSegmentShift;
  return s < 0 ? 0 : (s >= kSegmentCount ? kSegmentCount - 1 : static_cast<int>(s));
}

// How much a segment counts for the colour ranges: 1 in the darkest and brightest
// segments, 6 in the middle one.
constexpr int32_t ToneWeight(int segment) {
  const int32_t d = segment - kSegmentCount / 2;
  return 6 - (d < 0 ? -d : d);
}
