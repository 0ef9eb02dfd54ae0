// Lengths of the full-size filter area taken to the scale of a reduced image.
#pragma once

#include <cstdint>

// A length (or a coordinate) of the full-size filter area taken to an image of the
// given scale, truncated toward zero. Scales are floats, and a scale meant as
// size / length (the thumbnails' 750 / 3001) lands a rounding step below the exact
// quotient; plain truncation would then lose the last pixel. One step of float
// rounding is tolerated, which leaves every product that is really below an integer
// (1001 x 0.5 = 500.5 gives 500) as it was.
int32_t ScaleLength(int32_t length, float scale);
