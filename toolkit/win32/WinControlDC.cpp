// WinControlDC: GDI lines, frames, fills, polygons, gradients and text; the GDI+
// anti-aliased operations with their GDI fallbacks; text measurement; the factory.
#include "toolkit/win32/WinControlDC.h"

#include <algorithm>

#include "toolkit/GenericControl.h"
#include "toolkit/win32/GdiHandles.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

// ---- The GDI+ flat interface, as the run-time entry points are called -------------------------

using GpStatus = int;
constexpr GpStatus kGpOk = 0;
constexpr int kGpUnitPixel = 2;
constexpr int kGpSmoothingAntiAlias = 4;
constexpr int kGpSmoothingHighQuality = 2;
struct CGpPoint {
  INT x;
  INT y;
};
using GdipCreateFromHDCFn = GpStatus(WINAPI*)(HDC, void**);
using GdipDeleteGraphicsFn = GpStatus(WINAPI*)(void*);
using GdipSetSmoothingModeFn = GpStatus(WINAPI*)(void*, int);
using GdipCreatePen1Fn = GpStatus(WINAPI*)(DWORD, float, int, void**);
using GdipDeletePenFn = GpStatus(WINAPI*)(void*);
using GdipDrawLineIFn = GpStatus(WINAPI*)(void*, void*, INT, INT, INT, INT);
using GdipDrawCurveIFn = GpStatus(WINAPI*)(void*, void*, const CGpPoint*, INT);
using GdipEllipseIFn = GpStatus(WINAPI*)(void*, void*, INT, INT, INT, INT);
using GdipCreateSolidFillFn = GpStatus(WINAPI*)(DWORD, void**);
using GdipDeleteBrushFn = GpStatus(WINAPI*)(void*);
using GdipFillRectangleIFn = GpStatus(WINAPI*)(void*, void*, INT, INT, INT, INT);

// The caller must name the signature that belongs to the entry point: the cast checks nothing, and
// a wrong type would corrupt the call.
template <typename T>
T Entry(FARPROC proc) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

// Tests startup and the creation of a graphics object. The entry points for pens, brushes and
// shapes are tested where they are used.
bool HaveGdiplus() { return gUiLibraries.gdiplusStarted && gUiLibraries.GdipCreateFromHDC != nullptr; }

// 0xAARRGGBB from a Windows colour.
DWORD Argb(ColorRef colour, uint32_t alpha) {
  // A Windows colour keeps red in its lowest byte, GDI+ keeps blue there, so the two change
  // places: 0x00563412 with alpha 255 becomes 0xFF123456. Alpha must lie in 0 to 255, because
  // higher bits are shifted out.
  return (alpha << 24) | (RedOf(colour) << 16) | (GreenOf(colour) << 8) | BlueOf(colour);
}

// A GDI+ object released by its own delete entry point.
class CGpObject {
 public:
  CGpObject(void* object, FARPROC release) : fObject(object), fRelease(release) {}
  ~CGpObject() {
    // Graphics, pens and brushes are deleted through functions of the same shape, one pointer in
    // and a status out, so the pen's type serves for all three.
    if (fObject != nullptr && fRelease != nullptr) Entry<GdipDeletePenFn>(fRelease)(fObject);
  }
  // Not copyable, since two holders would delete the same object. The factories below can still
  // return one by value, because the result is built directly in the caller's variable.
  CGpObject(const CGpObject&) = delete;
  CGpObject& operator=(const CGpObject&) = delete;
  void* Get() const { return fObject; }

 private:
  void* fObject;
  FARPROC fRelease;
};

CGpObject MakeGpPen(ColorRef colour) {
  void* pen = nullptr;
  if (gUiLibraries.GdipCreatePen1 == nullptr ||
      Entry<GdipCreatePen1Fn>(gUiLibraries.GdipCreatePen1)(Argb(colour, 255), 1.0f, kGpUnitPixel, &pen) != kGpOk) {
    // A failure gives a holder with null inside, which the callers test with Get() before they
    // fall back to GDI.
    pen = nullptr;
  }
  return CGpObject(pen, gUiLibraries.GdipDeletePen);
}

CGpObject MakeGpBrush(ColorRef colour, uint32_t alpha) {
  void* brush = nullptr;
  if (gUiLibraries.GdipCreateSolidFill == nullptr ||
      Entry<GdipCreateSolidFillFn>(gUiLibraries.GdipCreateSolidFill)(Argb(colour, alpha), &brush) != kGpOk) {
    brush = nullptr;
  }
  return CGpObject(brush, gUiLibraries.GdipDeleteBrush);
}

}  // namespace

// ---- Construction and coordinates -----------------------------------------------------------

WinControlDC::WinControlDC(CGenericControl* control, HDC dc) : ControlDraw(control), fDc(dc) {}

WinControlDC::~WinControlDC() {
  // A paint that forgot to close its buffering or memory drawing still leaves the
  // window's context as it found it.
  if (fMemoryDc != nullptr) {
    // The context's first bitmap goes back in before the context is deleted, which frees the
    // caller's bitmap from it. That bitmap is not deleted here.
    SelectObject(fMemoryDc, fMemoryPrevious);
    DeleteDC(fMemoryDc);
    // Memory drawing is undone before buffering: when it began inside a buffer, fCopyBackDc is the
    // buffer's context, and EndBuffer needs fDc to be that one for its copy to the window.
    fDc = fCopyBackDc;
  }
  if (fBufferDepth > 0) {
    // A depth of 1 makes the single EndBuffer call the outermost one, however deep the nesting
    // was. With a depth of 3 left as it is, the call would just close one nested level and never
    // reach the copy.
    fBufferDepth = 1;
    EndBuffer();
  }
}

RECT WinControlDC::ToDevice(const CRect& rect) const {
  // The origin is the point that lands on device (0, 0). With an origin of (10, 20), the rect 15,
  // 25, 35, 45 becomes 5, 5, 25, 25; its size does not change.
  return RECT{rect.left - fOrigin.x, rect.top - fOrigin.y, rect.right - fOrigin.x, rect.bottom - fOrigin.y};
}

POINT WinControlDC::ToDevice(CPoint p) const { return POINT{p.x - fOrigin.x, p.y - fOrigin.y}; }

std::vector<POINT> WinControlDC::ToDevice(const CPoint* points, int32_t count) const {
  std::vector<POINT> out;
  // Null points, or a count of zero or less, give an empty list.
  for (int32_t i = 0; points != nullptr && i < count; ++i) out.push_back(ToDevice(points[i]));
  return out;
}

ColorRef WinControlDC::ShadowColor() {
  const ColorRef face = GetSysColor(COLOR_3DFACE);
  // Two thirds of each channel in integer arithmetic, multiplied before dividing to keep
  // precision: a face channel of 240 gives 160.
  return (RedOf(face) * 2 / 3) | ((GreenOf(face) * 2 / 3) << 8) | ((BlueOf(face) * 2 / 3) << 16);
}

// ---- GDI ---------------------------------------------------------------------------------------

void WinControlDC::DrawLine(CPoint from, CPoint to, ColorRef colour) {
  // The pen is declared before its selection, so it is destroyed after it: GDI does not delete a
  // pen that is still selected. The other GDI shapes keep the same order.
  CGdiObject pen(CreatePen(PS_SOLID, 1, colour));
  CSelection selected(fDc, pen.Get());
  const POINT a = ToDevice(from);
  const POINT b = ToDevice(to);
  MoveToEx(fDc, a.x, a.y, nullptr);
  LineTo(fDc, b.x, b.y);
  SetPixel(fDc, b.x, b.y, colour);  // LineTo stops short of its end
}

void WinControlDC::DrawFrame(const CRect& rect, ColorRef colour) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  CGdiObject brush(CreateSolidBrush(colour));
  const RECT r = ToDevice(rect);
  FrameRect(fDc, &r, static_cast<HBRUSH>(brush.Get()));
}

void WinControlDC::FillRect(const CRect& rect, ColorRef colour) {
  CGdiObject brush(CreateSolidBrush(colour));
  const RECT r = ToDevice(rect);
  ::FillRect(fDc, &r, static_cast<HBRUSH>(brush.Get()));
}

void WinControlDC::DrawPolygon(const CPoint* points, int32_t count, ColorRef colour) {
  // Polygon needs at least two points. It closes the figure itself, so the first point need not be
  // repeated at the end.
  if (count < 2) return;
  const std::vector<POINT> device = ToDevice(points, count);
  CGdiObject pen(CreatePen(PS_SOLID, 1, colour));
  // Polygon outlines with the pen and fills with the brush; giving both the same colour makes one
  // solid shape.
  CGdiObject brush(CreateSolidBrush(colour));
  CSelection penSelected(fDc, pen.Get());
  CSelection brushSelected(fDc, brush.Get());
  Polygon(fDc, device.data(), count);
}

void WinControlDC::DrawPolyline(const CPoint* points, int32_t count, ColorRef colour) {
  if (count < 2) return;
  const std::vector<POINT> device = ToDevice(points, count);
  CGdiObject pen(CreatePen(PS_SOLID, 1, colour));
  CSelection selected(fDc, pen.Get());
  // Unlike Polygon, this neither fills nor joins the last point to the first.
  Polyline(fDc, device.data(), count);
}

void WinControlDC::GradientFill(const CRect& rect, ColorRef colour1, ColorRef colour2, bool vertical) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const RECT r = ToDevice(rect);
  // A TRIVERTEX channel has 16 bits with the intensity in the high byte, hence the shift by 8:
  // 0x80 becomes 0x8000.
  auto vertex = [](LONG x, LONG y, ColorRef c) {
    return TRIVERTEX{x, y, static_cast<COLOR16>(RedOf(c) << 8), static_cast<COLOR16>(GreenOf(c) << 8),
                     static_cast<COLOR16>(BlueOf(c) << 8), 0xFF00};
  };
  // Vertical: colour1 at the top-left corner. Horizontal: colour1 at the bottom-right,
  // so that colour2 is at the left edge.
  TRIVERTEX vertices[2] = {vertex(r.left, r.top, vertical ? colour1 : colour2),
                           vertex(r.right, r.bottom, vertical ? colour2 : colour1)};
  // The two numbers are indexes into vertices: the top-left corner, then the bottom-right.
  GRADIENT_RECT mesh{0, 1};
  ::GradientFill(fDc, vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void WinControlDC::DrawText(const char* text, int32_t fontCode, const CRect& rect, ColorRef colour,
                            int32_t align, bool shadow, ColorRef shadowColour, bool wordWrap) {
  if (text == nullptr) return;
  if (shadow) {
    CRect moved = rect;
    moved.Offset(1, 1);
    // The shadow is the same text one pixel right and down, drawn first so that the text covers
    // it. Passing false for shadow stops the recursion after this one call.
    DrawText(text, fontCode, moved, shadowColour, align, false, 0, wordWrap);
  }
  // DT_VCENTER takes effect with DT_SINGLELINE alone, so wrapped text starts at the top of the
  // rect. DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
  UINT format = DT_VCENTER | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  // An alignment that is neither centre nor right falls to left.
  format |= align == kTextCentre ? DT_CENTER : align == kTextRight ? DT_RIGHT : DT_LEFT;
  const COLORREF previousColour = SetTextColor(fDc, colour);
  const int previousMode = SetBkMode(fDc, TRANSPARENT);
  HFONT font = GetFontForCode(fontCode);
  CSelection selected(fDc, font);
  RECT r = ToDevice(rect);
  DrawTextA(fDc, text, -1, &r, format);
  // Colour and mode are put back because the context outlives this call, and whoever draws on it
  // next would inherit them.
  SetBkMode(fDc, previousMode);
  SetTextColor(fDc, previousColour);
}

// ---- GDI+ and its fallbacks ------------------------------------------------------------------

void* WinControlDC::MakeGraphics() const {
  // Null sends the caller to its GDI fallback. Otherwise the caller owns the graphics object and
  // must release it with GdipDeleteGraphics. The smoothing mode is still the default here; the
  // methods that need another set it themselves.
  if (!HaveGdiplus() || fDc == nullptr) return nullptr;
  void* graphics = nullptr;
  if (Entry<GdipCreateFromHDCFn>(gUiLibraries.GdipCreateFromHDC)(fDc, &graphics) != kGpOk) return nullptr;
  return graphics;
}

void WinControlDC::DrawSmoothLine(CPoint from, CPoint to, ColorRef colour) {
  // A line with equal ends goes straight to DrawLine, whose SetPixel still marks that one point.
  if (!(from == to) && gUiLibraries.GdipDrawLineI != nullptr) {
    CGpObject graphics(MakeGraphics(), gUiLibraries.GdipDeleteGraphics);
    if (graphics.Get() != nullptr) {
      CGpObject pen = MakeGpPen(colour);
      if (pen.Get() != nullptr) {
        Entry<GdipSetSmoothingModeFn>(gUiLibraries.GdipSetSmoothingMode)(graphics.Get(), kGpSmoothingAntiAlias);
        const POINT a = ToDevice(from);
        const POINT b = ToDevice(to);
        Entry<GdipDrawLineIFn>(gUiLibraries.GdipDrawLineI)(graphics.Get(), pen.Get(), a.x, a.y, b.x, b.y);
        return;
      }
    }
  }
  // Reached when GDI+, the graphics object or the pen is not to be had. The holders above are
  // already destroyed, so GDI does not draw while a graphics object is open on the same context.
  DrawLine(from, to, colour);
}

void WinControlDC::DrawSmoothRect(const CRect& rect, ColorRef colour, int32_t alpha) {
  if (gUiLibraries.GdipFillRectangleI != nullptr) {
    CGpObject graphics(MakeGraphics(), gUiLibraries.GdipDeleteGraphics);
    // Clamped so that Argb gets a value that fits its byte: 300 counts as 255 and -5 as 0.
    CGpObject brush = MakeGpBrush(colour, static_cast<uint32_t>(std::clamp(alpha, 0, 255)));
    if (graphics.Get() != nullptr && brush.Get() != nullptr) {
      const RECT r = ToDevice(rect);
      Entry<GdipFillRectangleIFn>(gUiLibraries.GdipFillRectangleI)(graphics.Get(), brush.Get(), r.left, r.top,
                                                                 r.right - r.left, r.bottom - r.top);
      return;
    }
  }
  // The fallback has no translucency: the rect is filled with the full colour, whatever the alpha.
  FillRect(rect, colour);
}

// False means that nothing was drawn, so the two callers can repeat the ellipse with GDI without
// drawing it twice.
bool WinControlDC::DrawSmoothEllipseWithGdiplus(const CRect& rect, ColorRef colour, bool fill) {
  // Both entry points take the same arguments, with a brush or a pen in second place. One call
  // below serves both, provided that the tool is chosen by the same flag.
  FARPROC draw = fill ? gUiLibraries.GdipFillEllipseI : gUiLibraries.GdipDrawEllipseI;
  if (draw == nullptr) return false;
  CGpObject graphics(MakeGraphics(), gUiLibraries.GdipDeleteGraphics);
  if (graphics.Get() == nullptr) return false;
  CGpObject tool = fill ? MakeGpBrush(colour, 255) : MakeGpPen(colour);
  if (tool.Get() == nullptr) return false;
  Entry<GdipSetSmoothingModeFn>(gUiLibraries.GdipSetSmoothingMode)(graphics.Get(), kGpSmoothingAntiAlias);
  const RECT r = ToDevice(rect);
  // The outline of a w × h GDI+ ellipse covers w + 1 pixels: one less keeps it inside.
  const INT shrink = fill ? 0 : 1;
  // For a rect 10 pixels wide the outline is asked for at 9 and covers 10, while the fill is asked
  // for at 10.
  Entry<GdipEllipseIFn>(draw)(graphics.Get(), tool.Get(), r.left, r.top, r.right - r.left - shrink,
                              r.bottom - r.top - shrink);
  return true;
}

void WinControlDC::DrawSmoothEllipse(const CRect& rect, ColorRef colour) {
  if (DrawSmoothEllipseWithGdiplus(rect, colour, false)) return;
  CGdiObject pen(CreatePen(PS_SOLID, 1, colour));
  CSelection penSelected(fDc, pen.Get());
  // Ellipse also fills with the selected brush; the null brush leaves the inside as it was. It is
  // a stock object, so no holder deletes it.
  CSelection brushSelected(fDc, GetStockObject(NULL_BRUSH));
  const RECT r = ToDevice(rect);
  Ellipse(fDc, r.left, r.top, r.right, r.bottom);
}

void WinControlDC::FillSmoothEllipse(const CRect& rect, ColorRef colour) {
  if (DrawSmoothEllipseWithGdiplus(rect, colour, true)) return;
  // GDI's Ellipse outlines with the selected pen, so without one of the fill's colour the edge
  // would show whatever pen the context holds.
  CGdiObject pen(CreatePen(PS_SOLID, 1, colour));
  CGdiObject brush(CreateSolidBrush(colour));
  CSelection penSelected(fDc, pen.Get());
  CSelection brushSelected(fDc, brush.Get());
  const RECT r = ToDevice(rect);
  Ellipse(fDc, r.left, r.top, r.right, r.bottom);
}

void WinControlDC::DrawSmoothCurve(const CPoint* points, int32_t count, ColorRef colour) {
  if (points != nullptr && count >= 2 && gUiLibraries.GdipDrawCurveI != nullptr) {
    CGpObject graphics(MakeGraphics(), gUiLibraries.GdipDeleteGraphics);
    CGpObject pen = MakeGpPen(colour);
    if (graphics.Get() != nullptr && pen.Get() != nullptr) {
      Entry<GdipSetSmoothingModeFn>(gUiLibraries.GdipSetSmoothingMode)(graphics.Get(), kGpSmoothingHighQuality);
      std::vector<CGpPoint> device;
      // The points are copied one by one into the INT pair GDI+ reads, since POINT is a different
      // type. The list has exactly count entries, because points is known not to be null here.
      for (const POINT& p : ToDevice(points, count)) device.push_back(CGpPoint{p.x, p.y});
      Entry<GdipDrawCurveIFn>(gUiLibraries.GdipDrawCurveI)(graphics.Get(), pen.Get(), device.data(), count);
      return;
    }
  }
  // Straight segments stand in for the curve, which GDI+ would bend through the points. Null
  // points and counts below 2 also end up here.
  DrawSmoothLines(points, count, colour);
}

// ---- Measuring ---------------------------------------------------------------------------------

void WinControlDC::MeasureTextOn(HDC dc, const char* text, int32_t fontCode, int32_t& width, int32_t& height,
                                 bool wrap) {
  if (dc == nullptr || text == nullptr) {
    width = height = 0;
    return;
  }
  CSelection selected(dc, GetFontForCode(fontCode));
  // With wrap, width is an input too: 200 coming in lets lines run to 200 pixels. Without wrap the
  // incoming value is ignored.
  RECT r{0, 0, wrap ? width : 0, 0};
  // DT_CALCRECT draws nothing and resizes r to the text. With wrapping, the width can come back
  // smaller than the one given, or larger when a single word does not fit.
  DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  width = r.right - r.left;
  height = r.bottom - r.top;
}

void WinControlDC::MeasureLabel(const char* text, int32_t fontCode, int32_t& width, int32_t& height) {
  width = 0;
  MeasureTextOn(fDc, text, fontCode, width, height, false);
}

void WinControlDC::MeasureWrappedText(const char* text, int32_t fontCode, int32_t& width, int32_t& height,
                                      bool wrap) {
  // Unwrapped text still breaks at its own line breaks: measured as wrapped at a width
  // no line reaches.
  constexpr int32_t kNoWrapWidth = 0x7FFF;
  if (!wrap) width = kNoWrapWidth;
  // Without a context the static MeasureText makes one for the screen. Both branches pass wrap as
  // true, because the wide limit set above already stands for "no wrapping".
  if (fDc != nullptr) {
    MeasureTextOn(fDc, text, fontCode, width, height, true);
  } else {
    MeasureText(text, fontCode, width, height, true);
  }
}

void WinControlDC::MeasureText(const char* text, int32_t fontCode, int32_t& width, int32_t& height, bool wrap) {
  // A null argument gives a memory context compatible with the screen, enough to measure on
  // without any window.
  CMemoryDc dc(CreateCompatibleDC(nullptr));
  MeasureTextOn(dc.Get(), text, fontCode, width, height, wrap);
}

void WinControlDC::MeasureControlText(CGenericControl& control, const char* text, int32_t fontCode,
                                      int32_t& width, int32_t& height, bool wrap) {
  HWND window = ToHwnd(control.GetWindow());
  CWindowDc windowDc(window);
  // Measuring happens on a memory context made to match the control's window, so the window's own
  // context is left alone.
  CMemoryDc dc(CreateCompatibleDC(windowDc.Get()));
  WinControlDC painter(&control, dc.Get());
  MeasureTextOn(painter.GetHdc(), text, fontCode, width, height, wrap);
}

std::unique_ptr<ControlDraw> MakeWinControlDC(CGenericControl* control, void* dc) {
  // The painter borrows both arguments and does not release dc. They must outlive it, since its
  // destructor may still copy a buffer to the context.
  return std::make_unique<WinControlDC>(control, static_cast<HDC>(dc));
}
