// The pixel pass of the level classification: each visited pixel is compared with a
// fixed stencil of neighbours against its own noise thresholds, and both ends of a
// pair that differs by nearly the threshold or more are marked as transition pixels.
//
// [worker: reads the level, its coarser level and the tone table; writes only the
// level's class maps]
#pragma once

#include <cstdint>

class CLevelContext;

// A pixel's noise thresholds for luminance and the two chrominance channels.
struct CPixelThresholds {
  int32_t y;
  int32_t cr;
  int32_t cb;
};

// The thresholds of pixel (x, y): the tone table's values for the tone of the colour
// under the pixel, interpolated between tone segments, lowered where the coarser level
// saw an edge (detail protection) and moved by the colour ranges.
template <class TTraits>
CPixelThresholds PixelThresholds(const CLevelContext& level, int32_t x, int32_t y);

// Marks transition classes (3 and 4) into the level's class maps, which must be
// cleared first. Visits every pixel of a coarser level, and a quincunx quarter of
// level 0's window.
template <class TTraits>
void MarkLevelPixels(CLevelContext& level);
