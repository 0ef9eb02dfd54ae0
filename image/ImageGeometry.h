// Rectangles, points and scaled lengths of the image layer.
//
// Coordinates are pixels of one image at its own scale; rectangles are left, top
// inclusive and right, bottom exclusive.
#pragma once

#include <cstdint>

struct CImagePoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CImagePoint&, const CImagePoint&) = default;
};

struct CImageRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Half-open containment: the pixels the rectangle covers.
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // Containment with all four edges counted in.
  bool ContainsInclusive(int32_t x, int32_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }

  friend bool operator==(const CImageRect&, const CImageRect&) = default;
};

// A length (or a coordinate) of the full-size filter area taken to an image of the
// given scale, truncated toward zero. Scales are floats, and a scale meant as
// size / length (the thumbnails' 750 / 3001) lands a rounding step below the exact
// quotient; plain truncation would then lose the last pixel. One step of float
// rounding is tolerated, which leaves every product that is really below an integer
// (1001 x 0.5 = 500.5 gives 500) as it was.
int32_t ScaleLength(int32_t length, float scale);
