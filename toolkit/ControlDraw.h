// ControlDraw: the painter that every control draws through.
//
// A painter is made on the stack for one paint of one control. It knows the colour
// theme, the interface brightness and the preview and thumbnail greys from the
// application's preferences, turns colour roles into colours of the current theme,
// maps bitmap ids to their theme variant and paints button faces and frames from the
// simpler device operations. This part is portable: the colour tables, the colour
// arithmetic, the id and font maps and the composites. The device operations draw
// nothing here; WinControlDC (toolkit/win32/) draws them on a Windows device context.
// Every virtual operation is defined here, so that code which only passes a painter on
// needs none of the toolkit's objects. [UI thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "toolkit/GenericControl.h"
#include "toolkit/Geometry.h"
#include "toolkit/UiFonts.h"

// The two colour themes of the preference 'prTm'.
enum EColorTheme : int32_t { kThemeBlack = 0, kThemeSilver = 1 };

// Every role is a grey: one 8-bit level per theme.
inline constexpr int32_t kColorRoleCount = 13;
inline constexpr uint8_t kRoleGreys[2][kColorRoleCount] = {
    {0, 231, 0, 144, 224, 135, 80, 48, 96, 64, 128, 16, 71},       // black
    {231, 0, 224, 103, 240, 240, 208, 192, 224, 160, 224, 48, 71},  // silver
};

// Roles that name what they colour.
enum EColorRole : int32_t {
  kRoleBackground = 0,
  kRoleText = 1,
  kRoleDisabledText = 3,
  kRoleFaceBase = 6,
  kRoleFaceBottom = 7,
  kRoleFaceTop = 8,
  kRoleLightFrame = 10,
  kRoleInnerFrame = 11,
  kRoleDarkFrame = 12,
};

// Bitmaps drawn in two variants: (black-theme id, silver-theme id).
struct CThemedBitmapPair {
  int32_t black;
  int32_t silver;
};
inline constexpr CThemedBitmapPair kThemedBitmapPairs[] = {
    {10001, 11001}, {10002, 11002}, {10003, 11003}, {2007, 12007}, {2008, 12008}, {2017, 12017},
    {2018, 12018},  {601, 10601},   {602, 10602},   {203, 10203},  {0, 0}};

// A colour from three 16-bit channels: the high byte of each.
constexpr ColorRef MakeColor16(uint32_t r, uint32_t g, uint32_t b) {
  return ((r >> 8) & 0xFF) | (((g >> 8) & 0xFF) << 8) | (((b >> 8) & 0xFF) << 16);
}
constexpr ColorRef MakeGrey8(uint32_t level) { return level | (level << 8) | (level << 16); }
constexpr uint32_t RedOf(ColorRef c) { return c & 0xFF; }
constexpr uint32_t GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr uint32_t BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// c - c/8 - 14 per channel, clamped at 0.
ColorRef DarkenColor(ColorRef colour);
// c + c/8 + 14 per channel, clamped at 255.
ColorRef LightenColor(ColorRef colour);
// a × weight + b × (1 - weight) per channel, in 16-bit steps rounded to the nearest.
ColorRef BlendColors(ColorRef a, ColorRef b, double weight);
// The grey of a role in a theme; black for a role or theme outside the tables.
constexpr ColorRef RoleGrey(int32_t theme, int32_t role) {
  if (theme < 0 || theme > 1 || role < 0 || role >= kColorRoleCount) return 0;
  const uint32_t level = kRoleGreys[theme][role] * 256u;
  return MakeColor16(level, level, level);
}
// The member of the id's pair for the theme; an id in no pair comes back unchanged.
int32_t ThemedBitmapIdFor(int32_t id, int32_t theme);

// Premultiplies 32-bit pixels (blue, green, red, alpha) by their alpha: c × a / 255,
// so that an opaque pixel keeps its colour.
void PremultiplyAlpha(uint8_t* pixels, size_t pixelCount);

// A rectangle in floating point: the source of a scaled copy.
struct CDrawRectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// The size of a text without a device: 6 pixels a byte and 14 a line, one line per
// line break, and with a wrap width above 0 as many lines as that width needs.
inline void EstimateTextSize(const char* text, int32_t wrapWidth, int32_t& width, int32_t& height) {
  int32_t widest = 0;
  int32_t lines = 0;
  const char* line = text != nullptr ? text : "";
  for (;;) {
    const char* end = line;
    while (*end != 0 && *end != '\n') ++end;
    const int32_t lineWidth = static_cast<int32_t>(end - line) * 6;
    const int32_t shown = wrapWidth > 0 && lineWidth > wrapWidth ? wrapWidth : lineWidth;
    lines += wrapWidth > 0 && lineWidth > 0 ? (lineWidth + wrapWidth - 1) / wrapWidth : 1;
    if (shown > widest) widest = shown;
    if (*end == 0) break;
    line = end + 1;
  }
  width = widest;
  height = lines * 14;
}

// Text alignment codes, as controls keep them in their style word.
enum ETextAlign : int32_t { kTextLeft = 0, kTextCentre = 1, kTextRight = 2 };

class ControlDraw {
 public:
  // Reads the settings of the control's application (none without a control).
  explicit ControlDraw(CGenericControl* control) : fControl(control) { ReloadSettings(); }
  ControlDraw(const ControlDraw&) = delete;
  ControlDraw& operator=(const ControlDraw&) = delete;
  virtual ~ControlDraw() = default;

  // ---- Settings
  int32_t GetTheme() const { return fTheme; }
  void SetTheme(int32_t theme) { fTheme = theme; }
  int32_t GetBrightness() const { return fBrightness; }
  void SetBrightness(int32_t percent) { fBrightness = percent; }
  int32_t GetPreviewBackground() const { return fPreviewBackground; }
  void SetPreviewBackground(int32_t percent) { fPreviewBackground = percent; }
  int32_t GetThumbnailBackground() const { return fThumbnailBackground; }
  void SetThumbnailBackground(int32_t percent) { fThumbnailBackground = percent; }
  CApplication* GetApplication() const {
    return fControl != nullptr ? fControl->GetApplication() : nullptr;
  }
  // The device context drawn into now (an HDC on Windows); null without a device.
  virtual void* GetDC() { return nullptr; }
  CGenericControl* GetControl() const { return fControl; }
  void SetControl(CGenericControl* control) {
    fControl = control;
    ReloadSettings();
  }
  // The theme, brightness and greys from the preferences 'prTm', 'prBl', 'prPb' and
  // 'prTb' of the control's application; a preference that is missing counts 0.
  void ReloadSettings() {
    if (fControl == nullptr) return;
    CPreferenceSource& source = *fControl;
    fTheme = source.GetPreferenceValue('prTm', 0);
    fBrightness = source.GetPreferenceValue('prBl', 0);
    fPreviewBackground = source.GetPreferenceValue('prPb', 0);
    fThumbnailBackground = source.GetPreferenceValue('prTb', 0);
  }

  // ---- Colours
  virtual ColorRef Black() { return 0x000000; }
  ColorRef White() const { return 0xFFFFFF; }
  // Two thirds of the system's 3-D face colour.
  virtual ColorRef ShadowColor() { return MakeGrey8(0xC0 * 2 / 3); }
  ColorRef DefaultColor() const { return 0x000000; }
  ColorRef Red() const { return 0x0000FF; }
  ColorRef MakeColor(uint32_t r, uint32_t g, uint32_t b) const { return MakeColor16(r, g, b); }
  ColorRef WhiteColor() const { return MakeColor16(65535, 65535, 65535); }
  // Silver: white. Black: a grey of (brightness / 400 + 0.75) × 65535.
  ColorRef BrightTextColor() const;
  // Role 1; in the black theme each channel scaled by (brightness / 400 + 0.75).
  ColorRef TextColor() const;
  ColorRef PreviewBackgroundColor() const { return PercentGrey(fPreviewBackground); }
  ColorRef ThumbnailBackgroundColor() const { return PercentGrey(fThumbnailBackground); }
  ColorRef RoleColor0() { return Role(0); }
  ColorRef RoleColor2() { return Role(2); }
  ColorRef RoleColor3() { return Role(3); }
  ColorRef RoleColor4() { return Role(4); }
  ColorRef RoleColor5() { return Role(5); }
  ColorRef RoleColor6() { return Role(6); }
  ColorRef RoleColor7() { return Role(7); }
  ColorRef RoleColor8() { return Role(8); }
  ColorRef RoleColor9() { return Role(9); }
  ColorRef RoleColor10() { return Role(10); }
  ColorRef RoleColor11() { return Role(11); }
  ColorRef RoleColor12() { return Role(12); }
  ColorRef Darken(ColorRef colour) const { return DarkenColor(colour); }
  ColorRef Lighten(ColorRef colour) const { return LightenColor(colour); }
  ColorRef Blend(ColorRef a, ColorRef b, double weight) const { return BlendColors(a, b, weight); }
  // The colour of a role for the current theme.
  virtual void RoleColor(ColorRef& colour, int32_t role) { colour = RoleGrey(fTheme, role); }
  int32_t ThemedBitmapId(int32_t id) const { return ThemedBitmapIdFor(id, fTheme); }

  // ---- Device operations (nothing is drawn without a device)
  // A one-pixel line that includes its end pixel.
  virtual void DrawLine(CPoint /*from*/, CPoint /*to*/, ColorRef /*colour*/) {}
  virtual void DrawSmoothLine(CPoint from, CPoint to, ColorRef colour) { DrawLine(from, to, colour); }
  // The outline of left..right-1 by top..bottom-1.
  virtual void DrawFrame(const CRect& /*rect*/, ColorRef /*colour*/) {}
  // A fill at opacity alpha (0 to 255); opaque where that cannot be had.
  virtual void DrawSmoothRect(const CRect& rect, ColorRef colour, int32_t /*alpha*/) {
    FillRect(rect, colour);
  }
  virtual void FillRect(const CRect& /*rect*/, ColorRef /*colour*/) {}
  virtual void DrawSmoothEllipse(const CRect& /*rect*/, ColorRef /*colour*/) {}
  virtual void FillSmoothEllipse(const CRect& /*rect*/, ColorRef /*colour*/) {}
  // The bitmap resource of the themed id, centred in the rectangle, unscaled.
  virtual void DrawBitmap(const CRect& /*rect*/, int32_t /*bitmapId*/) {}
  virtual void DrawPolygon(const CPoint* /*points*/, int32_t /*count*/, ColorRef /*colour*/) {}
  virtual void DrawPolyline(const CPoint* /*points*/, int32_t /*count*/, ColorRef /*colour*/) {}
  virtual void DrawSmoothCurve(const CPoint* points, int32_t count, ColorRef colour) {
    DrawSmoothLines(points, count, colour);
  }
  // DrawSmoothLine between each pair of consecutive points.
  void DrawSmoothLines(const CPoint* points, int32_t count, ColorRef colour) {
    for (int32_t i = 0; points != nullptr && i + 1 < count; ++i) {
      DrawSmoothLine(points[i], points[i + 1], colour);
    }
  }
  // Vertical: colour1 at the top, colour2 at the bottom. Horizontal: colour2 at the
  // left edge, colour1 at the right.
  virtual void GradientFill(const CRect& /*rect*/, ColorRef /*colour1*/, ColorRef /*colour2*/,
                            bool /*vertical*/) {}
  // Text in the font of the code, vertically centred, aligned left, centred or right
  // (ETextAlign); with a shadow, the text is first drawn in the shadow colour one pixel
  // right of and below its place.
  virtual void DrawText(const char* /*text*/, int32_t /*fontCode*/, const CRect& /*rect*/,
                        ColorRef /*colour*/, int32_t /*align*/, bool /*shadow*/,
                        ColorRef /*shadowColour*/, bool /*wordWrap*/) {}
  // Top-down rows of 3-byte red, green, blue, tightly packed, drawn unscaled.
  virtual void DrawImage(const uint8_t* /*pixels*/, int32_t /*width*/, int32_t /*height*/,
                         CPoint /*position*/) {}
  // The size of one line of text in the font of the code. Without a device a byte
  // counts 6 pixels and a line 14, as the tree's own estimate does.
  virtual void MeasureLabel(const char* text, int32_t /*fontCode*/, int32_t& width, int32_t& height) {
    width = 0;
    for (const char* c = text; c != nullptr && *c != 0; ++c) width += 6;
    height = 14;
  }
  // The size of a text in the font of the code; with wrap, broken into lines of the
  // given width (in), else one line per line break. Without a device a byte counts 6
  // pixels and a line 14.
  virtual void MeasureWrappedText(const char* text, int32_t /*fontCode*/, int32_t& width, int32_t& height,
                                  bool wrap) {
    EstimateTextSize(text, wrap ? width : 0, width, height);
  }
  // Double buffering over the control's client area; nested buffers share the
  // outermost one and copy to the window only when it ends.
  virtual void BeginBuffer() {}
  virtual void EndBuffer() {}
  // Clips to the rectangle until the buffer level it was set in ends.
  virtual void SetClipRect(const CRect& /*rect*/) {}
  // A 24-bit bitmap of the rectangle's size; null when it cannot be made.
  virtual void* CreateDib(const CRect& /*rect*/) { return nullptr; }
  virtual void DeleteBitmap(void* /*bitmap*/) noexcept {}
  // Draws into the bitmap until Blit copies it back.
  virtual void CreateMemoryDC(void* /*bitmap*/) {}
  // Copies the source rectangle of the memory drawing to the destination, scaled when
  // the sizes differ, and ends the memory drawing.
  virtual void Blit(const CRect& /*destination*/, const CDrawRectF& /*source*/) {}

  // ---- Composites
  // A button face by state. frameStyle 2 without check or press is a flat face; the
  // background and the text colour may be absent (null).
  void DrawButtonFace(const CRect& rect, bool enabled, bool hovered, bool pressed, bool checked,
                      bool hasFocus, const ColorRef* background, int32_t frameStyle,
                      const ColorRef* textColour);
  // An outer frame, then an inner one a pixel in from the right and bottom (the
  // caller's rectangle moves in with it).
  void DrawButtonFrame(CRect& rect, bool framed, bool light, const ColorRef* background);

 protected:
  ColorRef Role(int32_t role) {
    ColorRef colour = 0;
    RoleColor(colour, role);
    return colour;
  }
  static ColorRef PercentGrey(int32_t percent);
  // The black theme's text scale: brightness / 400 + 0.75.
  double BrightnessScale() const { return fBrightness / 400.0 + 0.75; }

  CGenericControl* fControl;  // not owned; may be null
  int32_t fTheme = kThemeBlack;
  int32_t fBrightness = 0;
  int32_t fPreviewBackground = 0;
  int32_t fThumbnailBackground = 0;
};

// Makes the painter for one paint of a control on a device context (an HDC on Windows).
// The module installs the Windows painter with its toolkit; without one, windows are
// validated without drawing.
using PainterFactory = std::unique_ptr<ControlDraw> (*)(CGenericControl* control, void* dc);
PainterFactory GetPainterFactory();
void SetPainterFactory(PainterFactory factory);

// The display the host-pixel provider paints its tiles through, installed with the
// painter (null: tiles are not painted).
class CImageTileDisplay;
CImageTileDisplay* GetTileDisplay();
void SetTileDisplay(CImageTileDisplay* display);
