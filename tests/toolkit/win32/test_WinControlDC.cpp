// The Windows painter drawn into memory bitmaps in both themes: exact role greys and
// frames, gradient orientation, button faces by state, resource bitmaps (alpha, themed,
// colour-keyed), the text shadow, buffering and its clip, memory drawing with a scaled
// copy, lines and images.
#include <algorithm>
#include <memory>

#include "PaintSurface.h"
#include "toolkit/ContextMenu.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/PushButtons.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

using WinControlDCTest = PainterUi;

constexpr uint32_t kBackground = 0x123456;

TEST_F(WinControlDCTest, TheToolkitInstallsThePainterAndTheTileDisplay) {
  InstallWin32Toolkit();
  ASSERT_EQ(GetPainterFactory(), &MakeWinControlDC);
  EXPECT_EQ(GetTileDisplay(), &GetWinTileDisplay());
  EXPECT_EQ(&GetMenuBackend(), &GetWin32MenuBackend());
  CPaintSurface surface(4, 4);
  std::unique_ptr<ControlDraw> painter = GetPainterFactory()(nullptr, surface.Dc());
  EXPECT_EQ(painter->GetDC(), surface.Dc());
  EXPECT_NE(GetTileDisplay()->GetCanvas(*painter), nullptr);
}

TEST_F(WinControlDCTest, RoleGreysFillAndFrameExactly) {
  for (int32_t theme : {kThemeBlack, kThemeSilver}) {
    for (int32_t role = 0; role < kColorRoleCount; ++role) {
      CPaintSurface surface(30, 14, kBackground);
      WinControlDC painter(nullptr, surface.Dc());
      painter.SetTheme(theme);
      ColorRef colour = 0;
      painter.RoleColor(colour, role);
      painter.FillRect(CRect{2, 2, 10, 10}, colour);
      painter.DrawFrame(CRect{12, 2, 20, 10}, colour);
      const uint32_t grey = Rgb(kRoleGreys[theme][role]);
      SCOPED_TRACE(testing::Message() << "theme " << theme << " role " << role);
      EXPECT_EQ(surface.At(2, 2), grey);
      EXPECT_EQ(surface.At(9, 9), grey);
      EXPECT_EQ(surface.At(10, 10), kBackground);
      // The outline covers left..right-1 and top..bottom-1, nothing inside.
      for (auto [x, y] : {std::pair{12, 2}, {19, 2}, {12, 9}, {19, 9}, {15, 2}, {12, 5}}) {
        EXPECT_EQ(surface.At(x, y), grey) << x << "," << y;
      }
      EXPECT_EQ(surface.At(13, 3), kBackground);
      EXPECT_EQ(surface.At(20, 5), kBackground);
      EXPECT_EQ(surface.At(15, 10), kBackground);
    }
  }
}

TEST_F(WinControlDCTest, GradientOrientation) {
  CPaintSurface surface(64, 64, kBackground);
  WinControlDC painter(nullptr, surface.Dc());
  painter.GradientFill(CRect{0, 0, 10, 64}, 0x000000, 0xFFFFFF, true);
  painter.GradientFill(CRect{20, 0, 64, 10}, 0x000000, 0xFFFFFF, false);
  // Vertical: colour1 at the top, colour2 at the bottom, growing downwards.
  EXPECT_LT(GreenIn(surface.At(5, 0)), 10u);
  EXPECT_GT(GreenIn(surface.At(5, 63)), 245u);
  for (int32_t y = 1; y < 64; ++y) EXPECT_GE(GreenIn(surface.At(5, y)), GreenIn(surface.At(5, y - 1)));
  // Horizontal: colour2 at the left edge, colour1 at the right.
  EXPECT_GT(GreenIn(surface.At(20, 5)), 245u);
  EXPECT_LT(GreenIn(surface.At(63, 5)), 10u);
  for (int32_t x = 21; x < 64; ++x) EXPECT_LE(GreenIn(surface.At(x, 5)), GreenIn(surface.At(x - 1, 5)));
}

// A push button without text drawn by the real painter in a theme.
struct CFaceProbe {
  uint32_t outer, inner, faceOutline, upper, lower;
};

CFaceProbe DrawFace(int32_t theme, bool enabled, bool hovered, bool pressed) {
  CThemeApplication application(theme, 100);
  CProbeDialog dialog;
  dialog.SetApplication(&application);
  auto* button = dialog.Add<CPushButton>(&dialog, "");
  button->SetRect(CRect{0, 0, 60, 24});
  button->Enable(enabled);
  button->SetHovered(hovered);
  if (pressed) dialog.SetActiveChild(button);
  CPaintSurface surface(60, 24, kBackground);
  WinControlDC painter(button, surface.Dc());
  button->Draw(painter);
  const int32_t faceTop = pressed ? 2 : 1;
  // The inner frame shares the outer one's top and left edges: the outer colour shows
  // on the right and bottom edges only.
  EXPECT_EQ(surface.At(0, 12), surface.At(58, 22));
  EXPECT_EQ(surface.At(59, 23), surface.At(59, 12));
  return CFaceProbe{surface.At(59, 12), surface.At(58, 22), surface.At(30, faceTop), surface.At(30, faceTop + 1),
                    surface.At(30, 20)};
}

TEST_F(WinControlDCTest, ButtonFacesPerStateInBothThemes) {
  // Frame: Lighten and Darken-twice of the dialog background (role 0); the face from
  // its top colour (its outline) down to its bottom colour.
  const struct {
    int32_t theme;
    bool enabled, hovered, pressed;
    uint32_t outer, inner, top, bottom;
  } cases[] = {
      {kThemeBlack, true, false, false, 14, 0, 96, 48},     // roles 8 and 7
      {kThemeBlack, true, true, false, 14, 0, 122, 48},     // the top lightened
      {kThemeBlack, true, true, true, 14, 0, 104, 80},      // role 6 (hover-lightened top)
      {kThemeBlack, false, false, false, 14, 0, 80, 80},    // flat role 6
      {kThemeSilver, true, false, false, 255, 150, 224, 192},
      {kThemeSilver, true, true, false, 255, 150, 255, 192},
      {kThemeSilver, true, false, true, 255, 150, 208, 208},
      {kThemeSilver, false, true, false, 255, 150, 208, 208},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "theme " << c.theme << " enabled " << c.enabled << " hovered "
                                    << c.hovered << " pressed " << c.pressed);
    const CFaceProbe face = DrawFace(c.theme, c.enabled, c.hovered, c.pressed);
    EXPECT_EQ(face.outer, Rgb(c.outer));
    EXPECT_EQ(face.inner, Rgb(c.inner));
    EXPECT_EQ(face.faceOutline, Rgb(c.top));
    // The gradient runs from the top colour to the bottom colour.
    EXPECT_NEAR(GreenIn(face.upper), c.top, 12);
    EXPECT_NEAR(GreenIn(face.lower), c.bottom, 12);
  }
}

TEST_F(WinControlDCTest, AlphaBitmapIsPremultipliedAndCentred) {
  CPaintSurface surface(16, 12, Rgb(100));
  WinControlDC painter(nullptr, surface.Dc());
  painter.DrawBitmap(CRect{0, 0, 16, 12}, 7001);  // 6 × 4 at (5, 4)
  EXPECT_EQ(surface.At(4, 4), Rgb(100));
  EXPECT_EQ(surface.At(5, 4), 0xFF0000u);  // opaque: exactly its colour
  EXPECT_EQ(surface.At(10, 5), 0xFF0000u);
  EXPECT_EQ(surface.At(11, 5), Rgb(100));
  // Blue at alpha 128 over grey 100.
  const uint32_t blend = surface.At(7, 7);
  EXPECT_NEAR(RedIn(blend), 50, 3);
  EXPECT_NEAR(BlueIn(blend), 178, 3);
  EXPECT_EQ(surface.At(7, 8), Rgb(100));

  // Without AlphaBlend a 32-bit bitmap draws nothing.
  const FARPROC alphaBlend = gUiLibraries.AlphaBlend;
  gUiLibraries.AlphaBlend = nullptr;
  surface.Fill(Rgb(100));
  painter.DrawBitmap(CRect{0, 0, 16, 12}, 7001);
  gUiLibraries.AlphaBlend = alphaBlend;
  EXPECT_EQ(surface.At(5, 4), Rgb(100));
  // A bitmap that is not there draws nothing.
  painter.DrawBitmap(CRect{0, 0, 16, 12}, 7999);
  EXPECT_EQ(surface.At(5, 4), Rgb(100));
}

TEST_F(WinControlDCTest, ThemedAndColourKeyedBitmaps) {
  CPaintSurface surface(8, 8, Rgb(100));
  WinControlDC painter(nullptr, surface.Dc());
  painter.SetTheme(kThemeBlack);
  painter.DrawBitmap(CRect{0, 0, 8, 8}, 11001);  // the black-theme member: green
  EXPECT_EQ(surface.At(3, 3), 0x00C800u);
  painter.SetTheme(kThemeSilver);
  painter.DrawBitmap(CRect{0, 0, 8, 8}, 10001);  // the silver-theme member: yellow
  EXPECT_EQ(surface.At(3, 3), 0xC8C800u);
  // 24 bits: black is transparent.
  surface.Fill(Rgb(100));
  painter.DrawBitmap(CRect{0, 0, 4, 4}, 7002);
  EXPECT_EQ(surface.At(0, 0), Rgb(100));
  EXPECT_EQ(surface.At(3, 3), Rgb(100));
  EXPECT_EQ(surface.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(surface.At(2, 2), 0xFFFFFFu);
}

// The bounding box of the pixels a test picks.
template <typename Pick>
CRect Box(const CPaintSurface& surface, Pick pick) {
  CRect box{surface.Width(), surface.Height(), -1, -1};
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      if (!pick(surface.At(x, y))) continue;
      box = CRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

TEST_F(WinControlDCTest, TextShadowSitsOnePixelRightAndBelow) {
  CPaintSurface surface(80, 40, 0x000000);
  WinControlDC painter(nullptr, surface.Dc());
  // Green text, red shadow (colours in the Windows layout).
  painter.DrawText("IH", kFontLargeBold, CRect{0, 0, 80, 40}, 0x00FF00, kTextCentre, true, 0x0000FF, false);
  const CRect text = Box(surface, [](uint32_t p) { return GreenIn(p) > 160; });
  const CRect shadow = Box(surface, [](uint32_t p) { return RedIn(p) > 160 && GreenIn(p) < 60; });
  ASSERT_GE(text.right, 0);
  ASSERT_GE(shadow.right, 0);
  EXPECT_EQ(shadow.right, text.right + 1);
  EXPECT_EQ(shadow.bottom, text.bottom + 1);
  // Centred: the text's middle within a pixel or two of the rectangle's.
  EXPECT_NEAR((text.left + text.right) / 2, 40, 2);
  EXPECT_NEAR((text.top + text.bottom) / 2, 20, 2);
}

TEST_F(WinControlDCTest, NestedBuffersCopyOnceAndKeepTheEnclosingClip) {
  CProbeDialog dialog;
  CProbeOptions windowless;
  windowless.windowed = false;
  auto* control = dialog.Add<CProbeControl>(&dialog, "c", nullptr, windowless);
  control->SetRect(CRect{0, 0, 20, 10});
  CPaintSurface surface(20, 10, kBackground);
  WinControlDC painter(control, surface.Dc());
  painter.BeginBuffer();
  painter.FillRect(CRect{0, 0, 20, 10}, 0xFFFFFF);
  painter.SetClipRect(CRect{0, 0, 5, 5});
  painter.BeginBuffer();
  painter.SetClipRect(CRect{10, 0, 20, 10});
  painter.FillRect(CRect{0, 0, 20, 10}, 0x0000FF);
  painter.EndBuffer();
  EXPECT_EQ(surface.At(15, 5), kBackground);  // nothing reaches the window yet
  EXPECT_EQ(painter.GetBufferDepth(), 1);
  // The inner clip ended with its buffer; the outer one still holds.
  painter.FillRect(CRect{0, 0, 20, 10}, 0x00FF00);
  painter.EndBuffer();
  EXPECT_EQ(surface.At(2, 2), 0x00FF00u);
  EXPECT_EQ(surface.At(15, 5), 0xFF0000u);  // the inner fill, inside the inner clip
  EXPECT_EQ(surface.At(7, 7), 0xFFFFFFu);
  EXPECT_EQ(painter.GetDC(), surface.Dc());

  // A buffer starts as the window stands: what is not drawn over stays.
  surface.Fill(kBackground);
  painter.BeginBuffer();
  painter.FillRect(CRect{0, 0, 5, 5}, 0xFFFFFF);
  painter.EndBuffer();
  EXPECT_EQ(surface.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(surface.At(10, 5), kBackground);
}

TEST_F(WinControlDCTest, MemoryDrawingAndScaledCopies) {
  CPaintSurface surface(24, 24, kBackground);
  WinControlDC painter(nullptr, surface.Dc());
  void* bitmap = painter.CreateDib(CRect{0, 0, 4, 4});
  ASSERT_NE(bitmap, nullptr);
  painter.CreateMemoryDC(bitmap);
  EXPECT_NE(painter.GetDC(), surface.Dc());
  painter.FillRect(CRect{0, 0, 4, 4}, 0xFF0000);  // blue, in the Windows layout
  painter.FillRect(CRect{0, 0, 2, 2}, 0x0000FF);  // red
  painter.Blit(CRect{10, 10, 18, 18}, CDrawRectF{0.0f, 0.0f, 3.6f, 4.4f});  // rounds to 0,0,4,4
  EXPECT_EQ(painter.GetDC(), surface.Dc());
  EXPECT_EQ(surface.At(10, 10), 0xFF0000u);
  EXPECT_EQ(surface.At(13, 13), 0xFF0000u);
  EXPECT_EQ(surface.At(17, 17), 0x0000FFu);
  EXPECT_EQ(surface.At(9, 9), kBackground);
  // Same size: copied as it is; the tile canvas takes the same path.
  CImageTileCanvas* canvas = GetWinTileDisplay().GetCanvas(painter);
  ASSERT_EQ(canvas, &painter.GetTileCanvas());
  canvas->SelectBitmap(bitmap);
  EXPECT_NE(canvas->GetDeviceContext(), surface.Dc());
  canvas->Blit(CFloatRect{0.0f, 0.0f, 4.0f, 4.0f}, CFloatRect{0.0f, 0.0f, 4.0f, 4.0f});
  EXPECT_EQ(surface.At(0, 0), 0xFF0000u);
  EXPECT_EQ(surface.At(3, 3), 0x0000FFu);
  canvas->DeleteBitmap(bitmap);
  CRecordingPainter other;
  EXPECT_EQ(GetWinTileDisplay().GetCanvas(other), nullptr);
}

TEST_F(WinControlDCTest, LinesIncludeTheirEndAndSmoothLinesFallBack) {
  CPaintSurface surface(20, 20, 0x000000);
  WinControlDC painter(nullptr, surface.Dc());
  painter.DrawLine(CPoint{2, 2}, CPoint{10, 2}, 0xFFFFFF);
  EXPECT_EQ(surface.At(10, 2), 0xFFFFFFu);
  EXPECT_EQ(surface.At(11, 2), 0u);
  // Without GDI+ the smooth line is the plain one.
  const bool started = gUiLibraries.gdiplusStarted;
  gUiLibraries.gdiplusStarted = false;
  painter.DrawSmoothLine(CPoint{2, 5}, CPoint{10, 13}, 0xFFFFFF);
  gUiLibraries.gdiplusStarted = started;
  EXPECT_EQ(surface.At(10, 13), 0xFFFFFFu);
  EXPECT_EQ(surface.At(6, 9), 0xFFFFFFu);
  // With GDI+ the line is drawn anti-aliased along the same path.
  surface.Fill(0);
  painter.DrawSmoothLine(CPoint{2, 5}, CPoint{10, 13}, 0xFFFFFF);
  EXPECT_GT(GreenIn(surface.At(6, 9)), 60u);
  EXPECT_EQ(surface.At(15, 5), 0u);
  painter.FillSmoothEllipse(CRect{0, 0, 20, 20}, 0x00FF00);
  EXPECT_EQ(surface.At(10, 10), 0x00FF00u);
  EXPECT_EQ(surface.At(0, 0), 0u);
}

TEST_F(WinControlDCTest, TranslucentFillsAndMeasuredText) {
  CPaintSurface surface(10, 10, 0x000000);
  WinControlDC painter(nullptr, surface.Dc());
  painter.DrawSmoothRect(CRect{0, 0, 5, 10}, 0xFFFFFF, 128);
  EXPECT_NEAR(GreenIn(surface.At(2, 5)), 128, 2);
  EXPECT_EQ(surface.At(7, 5), 0u);
  // Without GDI+ the fill is opaque.
  const bool started = gUiLibraries.gdiplusStarted;
  gUiLibraries.gdiplusStarted = false;
  painter.DrawSmoothRect(CRect{5, 0, 10, 10}, 0xFFFFFF, 128);
  gUiLibraries.gdiplusStarted = started;
  EXPECT_EQ(surface.At(7, 5), 0xFFFFFFu);

  int32_t width = 0, height = 0;
  WinControlDC::MeasureText("Grainmend \xBA\xC3", kFontNormal, width, height, false);
  EXPECT_GT(width, 40);
  EXPECT_GT(height, 8);
  int32_t narrow = 40, wrappedHeight = 0;
  WinControlDC::MeasureText("one two three four", kFontNormal, narrow, wrappedHeight, true);
  EXPECT_LE(narrow, 40);
  EXPECT_GE(wrappedHeight, 2 * height);
}

TEST_F(WinControlDCTest, ImagesAreDrawnUnscaledFromRgbRows) {
  CPaintSurface surface(8, 8, kBackground);
  WinControlDC painter(nullptr, surface.Dc());
  const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255,   // top row: red, green, blue
                            10, 20, 30, 40, 50, 60, 70, 80, 90};
  painter.DrawImage(pixels, 3, 2, CPoint{2, 3});
  EXPECT_EQ(surface.At(2, 3), 0xFF0000u);
  EXPECT_EQ(surface.At(3, 3), 0x00FF00u);
  EXPECT_EQ(surface.At(4, 3), 0x0000FFu);
  EXPECT_EQ(surface.At(4, 4), 0x46505Au);
  EXPECT_EQ(surface.At(5, 3), kBackground);
}

}  // namespace
