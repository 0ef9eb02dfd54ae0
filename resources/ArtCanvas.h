// The pictures of the module's bitmaps are drawn into CArtImage, a small straight-alpha
// RGBA canvas, from shapes (CArtShape): strokes, arcs and fills described in pixel
// coordinates and rasterised with 4 x 4 samples per pixel, so that edges on whole pixel
// coordinates stay crisp and only slanted or round edges get intermediate alpha.
// Portable: the generator runs on the build machine, the tests of the built module
// compare against the same pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CArtColour {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const CArtColour&) const = default;
};

inline constexpr CArtColour Grey(uint8_t level, uint8_t alpha = 255) {
  return CArtColour{level, level, level, alpha};
}

struct CArtPoint {
  double x = 0, y = 0;
};

// A union of primitives. Strokes end flat (butt caps) so that a stem ending on a whole
// pixel line stays sharp; arcs run counter-clockwise on screen from `from` to `to`
// degrees, 0 pointing right and 90 pointing up.
class CArtShape {
 public:
  CArtShape& Line(double x0, double y0, double x1, double y1, double width);
  CArtShape& Arc(double cx, double cy, double radius, double from, double to, double width);
  CArtShape& Box(double left, double top, double right, double bottom);
  CArtShape& Disc(double cx, double cy, double radius);
  CArtShape& Polygon(std::vector<CArtPoint> corners);

  bool Contains(double x, double y) const;

 private:
  enum class EKind : uint8_t { kLine, kArc, kBox, kDisc, kPolygon };
  struct CPrimitive {
    EKind kind;
    double a, b, c, d, e, f;  // kind-specific coordinates
    std::vector<CArtPoint> corners;
  };
  std::vector<CPrimitive> primitives_;
};

class CArtImage {
 public:
  CArtImage(int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const CArtColour& At(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }

  // Source-over compositing of one colour with the given coverage (0 to 1).
  void Blend(int32_t x, int32_t y, CArtColour colour, double coverage = 1.0);
  void Set(int32_t x, int32_t y, CArtColour colour) { pixels_[Index(x, y)] = colour; }
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, CArtColour colour);
  // The shape's coverage of each pixel, in the colour, composited over the canvas.
  void Paint(const CArtShape& shape, CArtColour colour);
  // Another image composited over this one at (x, y), clipped to the canvas.
  void Draw(const CArtImage& image, int32_t x, int32_t y);
  // Every pixel's alpha multiplied by `opacity` and its colour moved toward `grey`
  // by `toGrey` (0 keeps it, 1 makes it grey): how a disabled picture is made.
  void Fade(double opacity, uint8_t grey, double toGrey);

 private:
  size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(width_) + size_t(x); }

  int32_t width_, height_;
  std::vector<CArtColour> pixels_;
};
