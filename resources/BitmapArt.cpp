// Each picture is drawn once in its theme's glyph colour; disabled and mirrored
// variants derive from it, so a pair always matches pixel for pixel in shape.
#include "resources/BitmapArt.h"

#include <algorithm>
#include <utility>

#include "resources/Wordmark.h"

namespace {

using namespace bitmap_id;

constexpr CArtColour kGlyphOnDark = Grey(226);
constexpr CArtColour kGlyphOnLight = Grey(42);
// A disabled picture keeps two fifths of its alpha and moves halfway to mid grey.
constexpr double kDisabledOpacity = 0.4;
constexpr uint8_t kDisabledGrey = 128;
constexpr double kDisabledToGrey = 0.5;

CArtColour GlyphColour(EArtTheme theme) {
  return theme == EArtTheme::kSilver ? kGlyphOnLight : kGlyphOnDark;
}

CArtImage Disabled(CArtImage image) {
  image.Fade(kDisabledOpacity, kDisabledGrey, kDisabledToGrey);
  return image;
}

CArtImage Mirrored(const CArtImage& image) {
  CArtImage out(image.Width(), image.Height());
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) out.Set(image.Width() - 1 - x, y, image.At(x, y));
  }
  return out;
}

// ---- Caption logo and about picture ---------------------------------------------------

// The mark and the name side by side, centred in the picture; the name's baseline is
// chosen so that cap height sits in the middle.
CArtImage Logo(int32_t width, int32_t height, const CWordmarkStyle& style, int32_t markSize,
               int32_t markGap, CArtColour colour) {
  CArtImage image(width, height);
  const int32_t total = markSize + markGap + WordmarkWidth(style);
  const int32_t left = (width - total) / 2;
  const int32_t baseline = (height + style.capHeight) / 2;
  PaintMark(image, left, baseline - style.capHeight + (style.capHeight - markSize) / 2, markSize,
            colour);
  CArtShape name;
  AddWordmark(name, left + markSize + markGap, baseline, style);
  image.Paint(name, colour);
  return image;
}

CArtImage CaptionLogo(EArtTheme theme) {
  return Logo(128, 22, CWordmarkStyle{10, 14, 2, 2}, 14, 6, GlyphColour(theme));
}

CArtImage AboutPicture(EArtTheme theme) {
  return Logo(150, 30, CWordmarkStyle{12, 18, 2, 2}, 18, 7, GlyphColour(theme));
}

// ---- Split-view buttons -----------------------------------------------------------------

// A window of 15 x 13 pixels, dark frame and light panes so that it reads on the dark
// and the light faces alike; the first pane (the original) is a shade darker than
// the second (the result).
enum class ESplit : uint8_t { kNone, kHorizontal, kVertical };

CArtImage SplitView(ESplit split) {
  constexpr CArtColour kFrame = Grey(36);
  constexpr CArtColour kResultPane = Grey(236);
  constexpr CArtColour kOriginalPane = Grey(168);
  constexpr int32_t kLeft = 1, kTop = 2, kRight = 16, kBottom = 15;  // exclusive
  CArtImage image(16, 16);
  image.FillRect(kLeft, kTop, kRight, kBottom, kFrame);
  image.FillRect(kLeft + 1, kTop + 1, kRight - 1, kBottom - 1, kResultPane);
  // The caption strip of the window.
  image.FillRect(kLeft + 1, kTop + 1, kRight - 1, kTop + 2, Grey(96));
  const int32_t innerTop = kTop + 2, midX = (kLeft + kRight) / 2, midY = (innerTop + kBottom) / 2;
  if (split == ESplit::kVertical) {
    image.FillRect(kLeft + 1, innerTop, midX, kBottom - 1, kOriginalPane);
    image.FillRect(midX, innerTop, midX + 1, kBottom - 1, kFrame);
  } else if (split == ESplit::kHorizontal) {
    image.FillRect(kLeft + 1, innerTop, kRight - 1, midY, kOriginalPane);
    image.FillRect(kLeft + 1, midY, kRight - 1, midY + 1, kFrame);
  }
  return image;
}

// ---- Undo and redo ----------------------------------------------------------------------

// A hooked arrow pointing left: head, upper run, a half circle on the right and the
// lower run back. Two-pixel strokes on whole pixels; only the round turn is soft.
CArtImage UndoArrow(CArtColour colour) {
  CArtImage image(12, 12);
  CArtShape arrow;
  arrow.Polygon({{0.5, 4}, {5, -0.5}, {5, 8.5}})
      .Box(5, 3, 8, 5)
      .Arc(8, 7, 3, -90, 90, 2)
      .Box(3, 9, 8, 11);
  image.Paint(arrow, colour);
  return image;
}

// ---- Tab-list spin arrows ---------------------------------------------------------------

// A solid triangle pointing right, four pixels deep and seven high, stepped on the grid.
CArtImage ForwardTriangle(CArtColour colour) {
  CArtImage image(9, 9);
  for (int32_t row = 0; row < 7; ++row) {
    const int32_t depth = 4 - std::abs(row - 3);
    image.FillRect(3, row + 1, 3 + depth, row + 2, colour);
  }
  return image;
}

// ---- Bracketing ---------------------------------------------------------------------------

// One small photograph: sky, sun and hills, its brightness scaled by `exposure`.
void PaintFrame(CArtImage& image, int32_t left, int32_t top, double exposure) {
  constexpr int32_t kWidth = 12, kHeight = 16;
  auto shade = [exposure](int32_t r, int32_t g, int32_t b) {
    auto scaled = [exposure](int32_t v) { return uint8_t(std::min(255.0, v * exposure)); };
    return CArtColour{scaled(r), scaled(g), scaled(b), 255};
  };
  image.FillRect(left, top, left + kWidth, top + kHeight, Grey(30));
  image.FillRect(left + 1, top + 1, left + kWidth - 1, top + kHeight - 1, Grey(232));
  const int32_t l = left + 2, t = top + 2, r = left + kWidth - 2, b = top + kHeight - 2;
  for (int32_t y = t; y < b; ++y) {
    const int32_t lift = (y - t) * 6;
    image.FillRect(l, y, r, y + 1, shade(96 + lift, 140 + lift, 196));
  }
  CArtImage scene(image.Width(), image.Height());
  CArtShape sun;
  sun.Disc(l + 5.5, t + 3.5, 1.6);
  scene.Paint(sun, shade(250, 226, 150));
  CArtShape hills;
  hills.Polygon({{double(l), b - 3.0}, {l + 3.0, t + 6.0}, {l + 5.5, b - 4.0}, {double(l), double(b)}})
      .Polygon({{l + 2.0, double(b)}, {l + 5.5, t + 7.5}, {double(r), b - 2.0}, {double(r), double(b)}});
  scene.Paint(hills, shade(70, 98, 74));
  for (int32_t y = t; y < b; ++y) {
    for (int32_t x = l; x < r; ++x) image.Blend(x, y, scene.At(x, y));
  }
}

// Three exposures of one scene, darker, normal and brighter, each with its sign
// below: minus, a dot, plus.
CArtImage Bracketing() {
  CArtImage image(42, 42);
  constexpr int32_t kTop = 7, kSignY = 29;
  constexpr CArtColour kSign = Grey(128);
  const double exposures[] = {0.55, 1.0, 1.45};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t left = i * 15;
    PaintFrame(image, left, kTop, exposures[i]);
    const int32_t cx = left + 6;
    if (i == 1) {
      image.FillRect(cx - 1, kSignY + 1, cx + 1, kSignY + 3, kSign);
      continue;
    }
    image.FillRect(cx - 3, kSignY + 1, cx + 3, kSignY + 3, kSign);
    if (i == 2) image.FillRect(cx - 1, kSignY - 1, cx + 1, kSignY + 5, kSign);
  }
  return image;
}

void AddThemed(std::vector<CBitmapArt>& out, uint16_t black, uint16_t silver,
               CArtImage (*draw)(EArtTheme)) {
  out.push_back({black, EArtTheme::kBlack, false, draw(EArtTheme::kBlack)});
  out.push_back({silver, EArtTheme::kSilver, false, draw(EArtTheme::kSilver)});
}

}  // namespace

std::vector<CBitmapArt> BuildBitmaps() {
  std::vector<CBitmapArt> out;
  AddThemed(out, kCaptionLogo, kCaptionLogoSilver, CaptionLogo);
  AddThemed(out, kAbout, kAboutSilver, AboutPicture);

  const std::pair<uint16_t, ESplit> splits[] = {
      {kFullView, ESplit::kNone}, {kHorizontalSplit, ESplit::kHorizontal}, {kVerticalSplit, ESplit::kVertical}};
  for (const auto& [id, split] : splits) out.push_back({id, EArtTheme::kEither, false, SplitView(split)});
  for (const auto& [id, split] : splits) {
    out.push_back({uint16_t(id + 10), EArtTheme::kEither, true, Disabled(SplitView(split))});
  }

  for (EArtTheme theme : {EArtTheme::kBlack, EArtTheme::kSilver}) {
    const uint16_t offset = theme == EArtTheme::kSilver ? kSilverOffset : 0;
    const CArtImage undo = UndoArrow(GlyphColour(theme));
    out.push_back({uint16_t(kUndo + offset), theme, false, undo});
    out.push_back({uint16_t(kRedo + offset), theme, false, Mirrored(undo)});
    out.push_back({uint16_t(kUndoDisabled + offset), theme, true, Disabled(undo)});
    out.push_back({uint16_t(kRedoDisabled + offset), theme, true, Disabled(Mirrored(undo))});
  }

  const CArtImage forward = ForwardTriangle(kGlyphOnDark);
  const CArtImage forwardSilver = ForwardTriangle(kGlyphOnLight);
  out.push_back({kTabForward, EArtTheme::kBlack, false, forward});
  out.push_back({kTabBack, EArtTheme::kBlack, false, Mirrored(forward)});
  out.push_back({kTabForwardSilver, EArtTheme::kSilver, false, forwardSilver});
  out.push_back({kTabBackSilver, EArtTheme::kSilver, false, Mirrored(forwardSilver)});
  // One disabled pair serves both themes: mid grey, half transparent.
  const CArtImage forwardDisabled = ForwardTriangle(Grey(kDisabledGrey, 150));
  out.push_back({kTabForwardDisabled, EArtTheme::kEither, true, forwardDisabled});
  out.push_back({kTabBackDisabled, EArtTheme::kEither, true, Mirrored(forwardDisabled)});

  out.push_back({kBracketing, EArtTheme::kEither, false, Bracketing()});
  return out;
}
