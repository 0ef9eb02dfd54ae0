#include "resources/Wordmark.h"

namespace {

// Outer widths of the letters, derived from the x-height so that both sizes of the
// name keep the same proportions. Stems stand on whole pixels: every width and every
// stem's left edge is an integer.
struct CLetterWidths {
  int32_t bowl;   // a, d, e: a circle as wide as the x-height
  int32_t n;      // n: two stems and an arch
  int32_t m;      // m: three stems, two slightly narrower arches
  int32_t r;      // r: a stem and a shoulder
  int32_t cap;    // G: a circle as wide as the cap height
};

CLetterWidths WidthsFor(const CWordmarkStyle& s) {
  CLetterWidths w;
  w.bowl = s.xHeight;
  w.n = s.xHeight - 1;
  const int32_t mInner = w.n - 2 * s.stroke - 1;
  w.m = 3 * s.stroke + 2 * mInner;
  w.r = (s.xHeight * 3 + 4) / 5;
  w.cap = s.capHeight;
  return w;
}

class CLetters {
 public:
  CLetters(CArtShape& shape, int32_t baseline, const CWordmarkStyle& style)
      : shape_(shape), s_(style), w_(WidthsFor(style)), baseline_(baseline),
        top_(baseline - style.xHeight), half_(style.stroke / 2.0) {}

  int32_t Advance(char letter) const {
    switch (letter) {
      case 'G': return w_.cap;
      case 'r': return w_.r;
      case 'a': case 'd': case 'e': return w_.bowl;
      case 'i': return s_.stroke;
      case 'n': return w_.n;
      case 'm': return w_.m;
      default: return 0;
    }
  }

  void Add(char letter, int32_t x) {
    switch (letter) {
      case 'G': AddG(x); break;
      case 'r': AddR(x); break;
      case 'a': AddBowlAndStem(x, top_); break;
      case 'd': AddBowlAndStem(x, baseline_ - s_.capHeight); break;
      case 'e': AddE(x); break;
      case 'i': AddI(x); break;
      case 'n': AddArches(x, w_.n, 1); break;
      case 'm': AddArches(x, w_.m, 2); break;
      default: break;
    }
  }

 private:
  void Stem(double left, double top, double bottom) { shape_.Box(left, top, left + s_.stroke, bottom); }

  // A circle of outer diameter `width` standing on the baseline, from..to degrees.
  void Bowl(int32_t x, int32_t width, double from, double to) {
    const double r = width / 2.0 - half_;
    shape_.Arc(x + width / 2.0, baseline_ - s_.xHeight / 2.0, r, from, to, s_.stroke);
  }

  void AddBowlAndStem(int32_t x, double stemTop) {
    Bowl(x, w_.bowl, 0, 360);
    Stem(x + w_.bowl - s_.stroke, stemTop, baseline_);
  }

  // Open at the lower right, where the bar ends.
  void AddE(int32_t x) {
    Bowl(x, w_.bowl, 0, 318);
    const double cy = baseline_ - s_.xHeight / 2.0;
    shape_.Box(x + half_, cy - half_, x + w_.bowl - half_, cy + half_);
  }

  void AddI(int32_t x) {
    Stem(x, top_, baseline_);
    const int32_t dotTop = baseline_ - s_.capHeight;
    shape_.Box(x, dotTop, x + s_.stroke, dotTop + s_.stroke);
  }

  void AddR(int32_t x) {
    Stem(x, top_, baseline_);
    const double r = (w_.n - s_.stroke) / 2.0;
    shape_.Arc(x + half_ + r, top_ + half_ + r, r, 62, 180, s_.stroke);
  }

  // n and m: a full stem, then `count` arches each with its stem down to the baseline.
  void AddArches(int32_t x, int32_t width, int32_t count) {
    Stem(x, top_, baseline_);
    const double pitch = double(width - s_.stroke) / count;
    const double r = pitch / 2;
    const double cy = top_ + half_ + r;
    for (int32_t i = 0; i < count; ++i) {
      const double left = x + half_ + i * pitch;
      shape_.Arc(left + r, cy, r, 0, 180, s_.stroke);
      Stem(left + pitch - half_, cy, baseline_);
    }
  }

  // Round, open at the upper right, with a bar from the centre to the right edge.
  void AddG(int32_t x) {
    const double cx = x + w_.cap / 2.0, cy = baseline_ - w_.cap / 2.0;
    shape_.Arc(cx, cy, w_.cap / 2.0 - half_, 42, 360, s_.stroke);
    shape_.Box(cx, cy - half_, x + w_.cap, cy + half_);
    shape_.Box(x + w_.cap - s_.stroke, cy, x + w_.cap, cy + w_.cap / 4.0);
  }

  CArtShape& shape_;
  const CWordmarkStyle s_;
  const CLetterWidths w_;
  const int32_t baseline_, top_;
  const double half_;
};

constexpr const char kName[] = "Grainmend";

// A small fixed scatter for the grain: a hash of the pixel's place.
uint32_t Scatter(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return (h ^ (h >> 15)) & 0xFFu;
}

}  // namespace

int32_t WordmarkWidth(const CWordmarkStyle& style) {
  CArtShape unused;
  CLetters letters(unused, 0, style);
  int32_t width = 0;
  for (const char* c = kName; *c != 0; ++c) width += letters.Advance(*c) + (c == kName ? 0 : style.gap);
  return width;
}

void AddWordmark(CArtShape& shape, int32_t left, int32_t baseline, const CWordmarkStyle& style) {
  CLetters letters(shape, baseline, style);
  int32_t x = left;
  for (const char* c = kName; *c != 0; ++c) {
    letters.Add(*c, x);
    x += letters.Advance(*c) + style.gap;
  }
}

void PaintMark(CArtImage& image, int32_t left, int32_t top, int32_t size, CArtColour colour) {
  const double radius = size / 4.0;
  CArtShape square;
  square.Box(left + radius, top, left + size - radius, top + size)
      .Box(left, top + radius, left + size, top + size - radius)
      .Disc(left + radius, top + radius, radius)
      .Disc(left + size - radius, top + radius, radius)
      .Disc(left + radius, top + size - radius, radius)
      .Disc(left + size - radius, top + size - radius, radius);
  CArtImage mark(image.Width(), image.Height());
  mark.Paint(square, colour);
  // Grain over the left half that thins out toward the middle: some pixels lose most
  // of their alpha, fewer the further right they are.
  for (int32_t y = top; y < top + size; ++y) {
    for (int32_t x = left; x < left + size / 2 + 1; ++x) {
      const int32_t threshold = 150 - (x - left) * 260 / size;
      if (int32_t(Scatter(x - left, y - top)) < threshold) {
        CArtColour p = mark.At(x, y);
        p.a = uint8_t(p.a / 4);
        mark.Set(x, y, p);
      }
    }
  }
  image.Draw(mark, 0, 0);
}
