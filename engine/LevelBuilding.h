// Building one pyramid level from the next finer one (see LevelBuilding.cpp for the
// number format).
#pragma once

#include <cstdint>

struct CLevelBuffers;

struct CLevelSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const CLevelSize&) const = default;
};

// Each side halved, rounding up.
CLevelSize CoarserLevelSize(CLevelSize size);

// Fills the source and working planes of 'to' (and its transparency map when
// transparent) from the source planes of 'from', a level of fromSize pixels. With
// sourceOnly (measuring, whose meter reads only the source planes) the fast kernels
// may leave the working planes as they were.
void BuildCoarserLevel(const CLevelBuffers& from, CLevelSize fromSize, const CLevelBuffers& to,
                       bool transparent, bool sourceOnly = false);
