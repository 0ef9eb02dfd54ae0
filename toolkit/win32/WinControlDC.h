// WinControlDC: the painter's device operations on a Windows device context.
//
// GDI draws lines, frames, fills, polygons and text; MSIMG32 draws gradients
// (linked) and alpha-blended or transparent bitmaps (entry points looked up at run
// time); GDI+ (its flat interface, loaded at run time by the main dialog) draws
// anti-aliased lines, ellipses, curves and translucent fills, each with a GDI fallback.
// Buffering draws into one memory bitmap of the control's client size that is copied
// to the window when the outermost buffer ends; memory drawing (CreateMemoryDC, then
// Blit) draws into a given bitmap and copies it, scaled, to the painter's context.
// Files: WinControlDC.cpp (GDI, GDI+, text), WinControlDC_Bitmaps.cpp (bitmaps, images,
// buffers, memory drawing, the tile canvas). [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "image/ImagePSHost.h"
#include "toolkit/ControlDraw.h"

class WinControlDC;

// The painter as the host-pixel provider draws tiles through it.
class CWinTileCanvas final : public CImageTileCanvas {
 public:
  explicit CWinTileCanvas(WinControlDC& painter) : fPainter(painter) {}
  void* GetDeviceContext() override;
  void* CreateDib(int32_t width, int32_t height) override;
  void SelectBitmap(void* bitmap) override;
  void Blit(const CFloatRect& destination, const CFloatRect& source) override;
  void DeleteBitmap(void* bitmap) noexcept override;

 private:
  WinControlDC& fPainter;
};

class WinControlDC : public ControlDraw {
 public:
  WinControlDC(CGenericControl* control, HDC dc);
  ~WinControlDC() override;

  void* GetDC() override { return fDc; }
  HDC GetHdc() const { return fDc; }
  void SetHdc(HDC dc) { fDc = dc; }
  // The context memory contexts are made compatible with (the current one when null).
  void SetReferenceDC(HDC dc) { fReferenceDc = dc; }
  void SetOrigin(int32_t x, int32_t y) { fOrigin = CPoint{x, y}; }
  int32_t GetBufferDepth() const { return fBufferDepth; }

  ColorRef ShadowColor() override;

  void DrawLine(CPoint from, CPoint to, ColorRef colour) override;
  void DrawSmoothLine(CPoint from, CPoint to, ColorRef colour) override;
  void DrawFrame(const CRect& rect, ColorRef colour) override;
  void DrawSmoothRect(const CRect& rect, ColorRef colour, int32_t alpha) override;
  void FillRect(const CRect& rect, ColorRef colour) override;
  void DrawSmoothEllipse(const CRect& rect, ColorRef colour) override;
  void FillSmoothEllipse(const CRect& rect, ColorRef colour) override;
  void DrawBitmap(const CRect& rect, int32_t bitmapId) override;
  void DrawPolygon(const CPoint* points, int32_t count, ColorRef colour) override;
  void DrawPolyline(const CPoint* points, int32_t count, ColorRef colour) override;
  void DrawSmoothCurve(const CPoint* points, int32_t count, ColorRef colour) override;
  void GradientFill(const CRect& rect, ColorRef colour1, ColorRef colour2, bool vertical) override;
  void DrawText(const char* text, int32_t fontCode, const CRect& rect, ColorRef colour, int32_t align,
                bool shadow, ColorRef shadowColour, bool wordWrap) override;
  void DrawImage(const uint8_t* pixels, int32_t width, int32_t height, CPoint position) override;
  void MeasureLabel(const char* text, int32_t fontCode, int32_t& width, int32_t& height) override;
  // On the painter's context, or on a memory context of the screen without one; line
  // breaks count without wrapping too.
  void MeasureWrappedText(const char* text, int32_t fontCode, int32_t& width, int32_t& height,
                          bool wrap) override;
  void BeginBuffer() override;
  void EndBuffer() override;
  void SetClipRect(const CRect& rect) override;
  void* CreateDib(const CRect& rect) override;
  void DeleteBitmap(void* bitmap) noexcept override;
  void CreateMemoryDC(void* bitmap) override;
  void Blit(const CRect& destination, const CDrawRectF& source) override;

  // The text's size in the font of the code; with wrap, broken into lines of the given
  // width (in), else on one line.
  static void MeasureText(const char* text, int32_t fontCode, int32_t& width, int32_t& height, bool wrap);
  static void MeasureControlText(CGenericControl& control, const char* text, int32_t fontCode,
                                 int32_t& width, int32_t& height, bool wrap);
  // MeasureText on a given context.
  static void MeasureTextOn(HDC dc, const char* text, int32_t fontCode, int32_t& width, int32_t& height,
                            bool wrap);

  CImageTileCanvas& GetTileCanvas() { return fTileCanvas; }

 private:
  RECT ToDevice(const CRect& rect) const;
  POINT ToDevice(CPoint p) const;
  std::vector<POINT> ToDevice(const CPoint* points, int32_t count) const;
  // A GDI+ graphics object on the current context with anti-aliasing, or null.
  void* MakeGraphics() const;
  bool DrawSmoothEllipseWithGdiplus(const CRect& rect, ColorRef colour, bool fill);

  HDC fDc;
  HDC fReferenceDc = nullptr;
  CPoint fOrigin;
  // Buffering
  int32_t fBufferDepth = 0;
  HDC fWindowDc = nullptr;       // the context kept aside while buffering
  HBITMAP fBufferBitmap = nullptr;
  HGDIOBJ fBufferPrevious = nullptr;
  CPoint fWindowOrigin;          // the origin kept aside while buffering
  std::vector<int32_t> fSavedStates;  // SaveDC levels of the nested buffers
  // Memory drawing
  HDC fMemoryDc = nullptr;
  HDC fCopyBackDc = nullptr;
  HGDIOBJ fMemoryPrevious = nullptr;
  CWinTileCanvas fTileCanvas{*this};
};

// The Windows painter for one paint (the module's painter factory).
std::unique_ptr<ControlDraw> MakeWinControlDC(CGenericControl* control, void* dc);
// The display the host-pixel provider paints tiles through: the canvas of a
// WinControlDC, and bitmaps deleted outside a paint.
CImageTileDisplay& GetWinTileDisplay();
