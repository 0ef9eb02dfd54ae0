/*
 * Rasterises simple geometry into a picture whose colours are not premultiplied by alpha. A
 * CArtShape gathers primitives through chained calls and answers whether a point lies in their
 * union; CArtImage::Paint samples that answer across each pixel and turns the hits into coverage.
 * Paint, FillRect and Draw all write through Blend, which does the clipping and mixing, while Fade
 * rewrites the pixels directly. Coordinates are in pixels, with y growing downwards.
 */
#include "resources/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

constexpr int32_t kSamplesPerAxis = 4;
constexpr double kPi = 3.14159265358979323846;

// Degrees in [0, 360).
double Normalised(double degrees) {
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 below.
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

bool InsideLine(double x, double y, double x0, double y0, double x1, double y1, double width) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  // A line without length covers nothing, and the divisions below need a length above zero.
  if (length2 <= 0) return false;
  const double t = ((x - x0) * dx + (y - y0) * dy) / length2;
  // t runs from 0 at the first end to 1 at the second, so the ends are cut square. On a line from
  // (0,0) to (10,0), the point (11,0) has t = 1.1 and is outside at any width.
  if (t < 0 || t > 1) return false;
  const double across = std::fabs((x - x0) * dy - (y - y0) * dx) / std::sqrt(length2);
  return across <= width / 2;
}

bool InsideArc(double x, double y, double cx, double cy, double radius, double from, double to,
               double width) {
  const double distance = std::hypot(x - cx, y - cy);
  if (std::fabs(distance - radius) > width / 2) return false;
  const double sweep = to - from;
  // This must come before the angle test, where a full turn would normalise to 0 and leave almost
  // nothing of the ring.
  if (sweep >= 360) return true;
  // Taking cy - y turns the downward axis over, so angles run counter-clockwise from the right and
  // 90 points up.
  const double angle = std::atan2(cy - y, x - cx) * 180 / kPi;
  // Measuring from the start angle lets an arc cross 0. From 350 to 10 the sweep becomes 20, and a
  // point at 5 lies 15 into it.
  return Normalised(angle - from) <= Normalised(sweep);
}

bool InsidePolygon(double x, double y, const std::vector<CArtPoint>& corners) {
  bool inside = false;
  // j trails i by one corner and starts at the last, which closes the outline.
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const CArtPoint& p = corners[i];
    const CArtPoint& q = corners[j];
    // Counts the edges crossed to the right of the point; an odd count is inside, so doubly
    // enclosed areas can be holes. The first test also rules out horizontal edges, whose division
    // would be by zero.
    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) {
      inside = !inside;
    }
  }
  return inside;
}

uint8_t ToByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

CArtShape& CArtShape::Line(double x0, double y0, double x1, double y1, double width) {
  // The numbers are stored by position and Contains reads them back according to the kind, so the
  // two must change together.
  primitives_.push_back({EKind::kLine, x0, y0, x1, y1, width, 0, {}});
  return *this;
}

CArtShape& CArtShape::Arc(double cx, double cy, double radius, double from, double to,
                          double width) {
  primitives_.push_back({EKind::kArc, cx, cy, radius, from, to, width, {}});
  return *this;
}

CArtShape& CArtShape::Box(double left, double top, double right, double bottom) {
  primitives_.push_back({EKind::kBox, left, top, right, bottom, 0, 0, {}});
  return *this;
}

CArtShape& CArtShape::Disc(double cx, double cy, double radius) {
  primitives_.push_back({EKind::kDisc, cx, cy, radius, 0, 0, 0, {}});
  return *this;
}

CArtShape& CArtShape::Polygon(std::vector<CArtPoint> corners) {
  if (corners.size() < 3) throw std::invalid_argument("a polygon needs three corners");
  primitives_.push_back({EKind::kPolygon, 0, 0, 0, 0, 0, 0, std::move(corners)});
  return *this;
}

bool CArtShape::Contains(double x, double y) const {
  for (const CPrimitive& p : primitives_) {
    bool inside = false;
    switch (p.kind) {
      case EKind::kLine: inside = InsideLine(x, y, p.a, p.b, p.c, p.d, p.e); break;
      case EKind::kArc: inside = InsideArc(x, y, p.a, p.b, p.c, p.d, p.e, p.f); break;
      // The right and bottom edges are excluded, so boxes that share an edge never both claim a
      // point.
      case EKind::kBox: inside = x >= p.a && x < p.c && y >= p.b && y < p.d; break;
      case EKind::kDisc: inside = std::hypot(x - p.a, y - p.b) <= p.c; break;
      case EKind::kPolygon: inside = InsidePolygon(x, y, p.corners); break;
    }
    // One hit is enough, so overlapping primitives do not darken a translucent colour where they
    // cross.
    if (inside) return true;
  }
  return false;
}

CArtImage::CArtImage(int32_t width, int32_t height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("an empty picture");
}

void CArtImage::Blend(int32_t x, int32_t y, CArtColour colour, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  CArtColour& dst = pixels_[Index(x, y)];
  const double sa = colour.a / 255.0 * std::clamp(coverage, 0.0, 1.0);
  const double da = dst.a / 255.0;
  const double oa = sa + da * (1 - sa);
  // Two fully transparent layers leave no colour to divide out.
  if (oa <= 0) {
    dst = CArtColour{};
    return;
  }
  // Dividing by the combined alpha keeps the colour unpremultiplied. An opaque 200 at half
  // coverage on an empty pixel stays 200 with alpha 128; over an opaque 100 it gives 150.
  auto channel = [&](uint8_t s, uint8_t d) { return ToByte((s * sa + d * da * (1 - sa)) / oa); };
  dst = CArtColour{channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b),
                   ToByte(oa * 255)};
}

void CArtImage::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         CArtColour colour) {
  for (int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) Blend(x, y, colour);
  }
}

void CArtImage::Paint(const CArtShape& shape, CArtColour colour) {
  constexpr double kStep = 1.0 / kSamplesPerAxis;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      int32_t hits = 0;
      for (int32_t sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int32_t sx = 0; sx < kSamplesPerAxis; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875. A box
          // ending halfway across a pixel catches 8 of 16, a coverage of 0.5.
          hits += shape.Contains(x + (sx + 0.5) * kStep, y + (sy + 0.5) * kStep) ? 1 : 0;
        }
      }
      if (hits > 0) Blend(x, y, colour, double(hits) / (kSamplesPerAxis * kSamplesPerAxis));
    }
  }
}

void CArtImage::Draw(const CArtImage& image, int32_t x, int32_t y) {
  for (int32_t sy = 0; sy < image.Height(); ++sy) {
    for (int32_t sx = 0; sx < image.Width(); ++sx) Blend(x + sx, y + sy, image.At(sx, sy));
  }
}

// Writes past Blend, which can never lower a pixel's alpha. With toGrey at 0.5, a channel of 200
// moves to 150 for a grey of 100. Repeated calls add up.
void CArtImage::Fade(double opacity, uint8_t grey, double toGrey) {
  for (CArtColour& p : pixels_) {
    auto channel = [&](uint8_t c) { return ToByte(c + (grey - c) * toGrey); };
    p = CArtColour{channel(p.r), channel(p.g), channel(p.b), ToByte(p.a * opacity)};
  }
}
