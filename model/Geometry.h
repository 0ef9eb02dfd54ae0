// The points and rectangles of the whole tree: pixels of an image, tiles and cells of
// the engine, controls and windows of the toolkit. They carry no platform header.
//
// Edges as Windows keeps them: left and top are the first pixel, right and bottom one
// past the last. Image and engine code tests coverage half-open (Contains); the
// toolkit's hit tests count the right and bottom edges in (ContainsInclusive).
#pragma once

#include <cstdint>

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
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
  bool ContainsInclusive(CPoint p) const { return ContainsInclusive(p.x, p.y); }
  void Offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }

  friend bool operator==(const CRect&, const CRect&) = default;
};
