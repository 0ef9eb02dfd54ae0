// The small value types the toolkit computes with: points, rectangles, colours and an
// opaque handle for a platform window. They carry no platform header, so the tree,
// the layout and the routing decisions compile and run anywhere.
#pragma once

#include <cstdint>

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Edges as Windows keeps them: right and bottom are one past the last pixel for
// drawing, but hit tests of controls count them in (ContainsPoint).
struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Edges inclusive, as every hit test of the toolkit counts them.
  bool ContainsInclusive(CPoint p) const {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
  }
  void Offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }

  friend bool operator==(const CRect&, const CRect&) = default;
};

// A platform window (a window handle on Windows); null for none.
using NativeWindow = void*;

// A colour in the Windows layout: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
