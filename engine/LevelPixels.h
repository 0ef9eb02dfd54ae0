// Pixel indexing and visited areas shared by the classification and smoothing kernels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/EdgeDirections.h"
#include "engine/LevelContext.h"

// What the luminance steps visit: level 0's processing window, a coarser level whole.
inline CRect VisitedRect(const CLevelContext& level) {
  return level.level == 0 ? level.window : CRect{0, 0, level.width, level.height};
}

// Element of pixel (x, y) in every plane and map of the level.
inline std::ptrdiff_t PixelIndex(const CLevelContext& level, int32_t x, int32_t y) {
  return static_cast<std::ptrdiff_t>(y) * level.width + x;
}

// Element of the coarser level's pixel under (x, y); the level must have a coarser one.
inline std::ptrdiff_t CoarserPixelIndex(const CLevelContext& level, int32_t x, int32_t y) {
  return static_cast<std::ptrdiff_t>(y / 2) * level.coarser->width + x / 2;
}

// The element of the neighbour (dx, dy) of pixel p = (x, y), and whether it counts:
// its column must lie inside the level and its element inside the plane, which
// together keep it inside the level.
inline bool NeighbourIndex(const CLevelContext& level, int32_t x, std::ptrdiff_t p, int32_t dx,
                           int32_t dy, std::ptrdiff_t& q) {
  const int32_t qx = x + dx;
  if (qx < 0 || qx >= level.width) return false;
  q = p + static_cast<std::ptrdiff_t>(dy) * level.width + dx;
  return q >= 0 && q < static_cast<std::ptrdiff_t>(level.width) * level.height;
}

// The element steps of the luminance samples k = -kReach .. kReach along every
// direction in this level: element [d][kReach + k] is LumaSampleOffset(d, k).
template <int32_t kReach>
void FillLumaSampleSteps(const CLevelContext& level,
                         std::ptrdiff_t (&steps)[kDirectionCount][2 * kReach + 1]) {
  for (int d = 0; d < kDirectionCount; ++d) {
    for (int32_t k = -kReach; k <= kReach; ++k) {
      const CDirection o = LumaSampleOffset(d, k);
      steps[d][kReach + k] = static_cast<std::ptrdiff_t>(o.dy) * level.width + o.dx;
    }
  }
}
