// WinControlDC: resource bitmaps (alpha-blended or transparent), 24-bit images,
// buffering, clipping, DIBs, memory drawing with its scaled copy, and the tile canvas.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/GenericControl.h"
#include "toolkit/win32/GdiHandles.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/WinControlDC.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// The type named by the caller has to match the entry point exactly; the cast cannot check it.
template <typename T>
T Entry(FARPROC proc) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut toward
// zero and treat negative coordinates differently from positive ones.
int32_t RoundHalfUp(float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); }

BITMAPINFO Rgb24Info(int32_t width, int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // With a positive height the first row in memory is the lowest one on screen, which is why
  // DrawImage fills its rows in reverse.
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

class CWinTileDisplay final : public CImageTileDisplay {
 public:
  CImageTileCanvas* GetCanvas(ControlDraw& painter) override {
    // A painter of another kind gives null rather than a wrongly typed canvas, so the caller has
    // to test the result.
    auto* windows = dynamic_cast<WinControlDC*>(&painter);
    return windows != nullptr ? &windows->GetTileCanvas() : nullptr;
  }
  void DeleteBitmap(void* bitmap) noexcept override {
    if (bitmap != nullptr) DeleteObject(static_cast<HGDIOBJ>(bitmap));
  }
};

CWinTileDisplay gWinTileDisplay;

}  // namespace

CImageTileDisplay& GetWinTileDisplay() { return gWinTileDisplay; }

// ---- Bitmaps and images -------------------------------------------------------------------------

void WinControlDC::DrawBitmap(const CRect& rect, int32_t bitmapId) {
  // MAKEINTRESOURCE carries 16 bits, so the id is cut to its low word before the test for zero.
  const int32_t id = ThemedBitmapId(bitmapId) & 0xFFFF;
  if (id == 0 || fDc == nullptr) return;
  // LR_CREATEDIBSECTION keeps the resource's own colour depth and gives access to its pixels. The
  // depth test and the alpha step below need both.
  CGdiObject bitmap(LoadImageA(GetToolkitResourceModule(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                               LR_CREATEDIBSECTION));
  DIBSECTION dib{};
  if (!bitmap || GetObjectA(bitmap.Get(), sizeof dib, &dib) == 0) return;
  const int32_t width = dib.dsBm.bmWidth;
  const int32_t height = std::abs(dib.dsBm.bmHeight);
  const RECT place = ToDevice(rect);
  // The bitmap is centred, not scaled: 16 pixels in a rect of 100 start 42 in. A larger one sticks
  // out on both sides, 16 in 10 starting at -3.
  const int32_t x = place.left + (rect.Width() - width) / 2;
  const int32_t y = place.top + (rect.Height() - height) / 2;
  CMemoryDc source(CreateCompatibleDC(fDc));
  CSelection selected(source.Get(), bitmap.Get());
  if (dib.dsBm.bmBitsPixel == 32) {
    if (gUiLibraries.AlphaBlend == nullptr || dib.dsBm.bmBits == nullptr) return;
    // GDI may still have batched work on the bitmap; it must finish before the pixels are touched
    // directly.
    GdiFlush();
    // AC_SRC_ALPHA expects colours already multiplied by their alpha. The bitmap is loaded afresh
    // in each call, so the multiplication is not applied twice.
    PremultiplyAlpha(static_cast<uint8_t*>(dib.dsBm.bmBits), static_cast<size_t>(width) * height);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    Entry<AlphaBlendFn>(gUiLibraries.AlphaBlend)(fDc, x, y, width, height, source.Get(), 0, 0, width, height,
                                                 blend);
  } else if (gUiLibraries.TransparentBlt != nullptr) {
    // Without an alpha channel, pure black counts as transparent.
    Entry<TransparentBltFn>(gUiLibraries.TransparentBlt)(fDc, x, y, width, height, source.Get(), 0, 0, width,
                                                         height, RGB(0, 0, 0));
  }
}

void WinControlDC::DrawImage(const uint8_t* pixels, int32_t width, int32_t height, CPoint position) {
  if (pixels == nullptr || width <= 0 || height <= 0 || fDc == nullptr) return;
  // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16, 4
  // pixels take exactly 12. The incoming pixels have no padding.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = pixels + static_cast<size_t>(y) * width * 3;
    // Row 0 of the image goes to the last row of the bottom-up DIB.
    uint8_t* to = rows.data() + static_cast<size_t>(height - 1 - y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      // Red and blue change places, as a 24-bit DIB stores blue first.
      to[x * 3] = from[x * 3 + 2];
      to[x * 3 + 1] = from[x * 3 + 1];
      to[x * 3 + 2] = from[x * 3];
    }
  }
  const BITMAPINFO info = Rgb24Info(width, height);
  const POINT at = ToDevice(position);
  SetICMMode(fDc, ICM_ON);
  SetDIBitsToDevice(fDc, at.x, at.y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
}

// ---- Buffering and clipping ----------------------------------------------------------------------

void WinControlDC::BeginBuffer() {
  // The depth is counted before anything can fail, so each BeginBuffer needs its EndBuffer even
  // when no buffer could be made.
  if (fBufferDepth++ > 0) {
    // A nested buffer shares the outermost one; its clip lasts only until it ends.
    fSavedStates.push_back(SaveDC(fDc));
    return;
  }
  CRect client;
  if (fControl != nullptr) fControl->GetClientRectAtOrigin(client);
  if (fDc == nullptr || client.Width() <= 0 || client.Height() <= 0) return;  // draws directly
  CMemoryDc memory(CreateCompatibleDC(fDc));
  CGdiObject bitmap(CreateCompatibleBitmap(fDc, client.Width(), client.Height()));
  if (!memory || !bitmap) return;
  fBufferPrevious = SelectObject(memory.Get(), bitmap.Get());
  // The buffer starts as the window stands (erased to its background), so that a
  // control which paints no background of its own leaves it showing.
  BitBlt(memory.Get(), 0, 0, client.Width(), client.Height(), fDc, -fOrigin.x, -fOrigin.y, SRCCOPY);
  // A non-null fWindowDc is what tells EndBuffer that a buffer exists. Context and origin are
  // saved before they are replaced below.
  fWindowDc = fDc;
  fWindowOrigin = fOrigin;
  // Release hands bitmap and context over to the members; EndBuffer frees them.
  fBufferBitmap = static_cast<HBITMAP>(bitmap.Release());
  fDc = memory.Release();
  // The buffer's corner is the client area's corner, so drawing in it needs no offset.
  fOrigin = CPoint{};
}

void WinControlDC::EndBuffer() {
  // An EndBuffer without a matching BeginBuffer does nothing.
  if (fBufferDepth == 0) return;
  if (--fBufferDepth > 0) {
    if (!fSavedStates.empty()) {
      // Brings back the clip that held before this nested buffer began; the drawing itself stays
      // in the shared bitmap.
      RestoreDC(fDc, fSavedStates.back());
      fSavedStates.pop_back();
    }
    return;
  }
  fSavedStates.clear();
  if (fWindowDc != nullptr) {
    BITMAP size{};
    // The size comes from the bitmap, not from the control, whose client area may have changed
    // since BeginBuffer.
    GetObjectA(fBufferBitmap, sizeof size, &size);
    // The buffer holds the client area from its corner, where the kept origin puts it.
    BitBlt(fWindowDc, -fWindowOrigin.x, -fWindowOrigin.y, size.bmWidth, size.bmHeight, fDc, 0, 0, SRCCOPY);
    // The bitmap must leave the context before it can be deleted, and both go after the copy above
    // has read them.
    SelectObject(fDc, fBufferPrevious);
    DeleteObject(fBufferBitmap);
    DeleteDC(fDc);
    fDc = fWindowDc;
    fOrigin = fWindowOrigin;
    fWindowDc = nullptr;
    fBufferBitmap = nullptr;
    fBufferPrevious = nullptr;
  }
  // By now fDc is the window's context again, or still is when no buffer was made. In that case
  // this removes a clip set while drawing directly.
  SelectClipRgn(fDc, nullptr);
}

void WinControlDC::SetClipRect(const CRect& rect) {
  const RECT r = ToDevice(rect);
  CGdiObject region(CreateRectRgn(r.left, r.top, r.right, r.bottom));
  // Replaces the current clip instead of narrowing it. GDI keeps its own copy of the region, so
  // this one can go when the method returns.
  SelectClipRgn(fDc, static_cast<HRGN>(region.Get()));
}

// ---- DIBs and memory drawing ------------------------------------------------------------------------

void* WinControlDC::CreateDib(const CRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
  const BITMAPINFO info = Rgb24Info(rect.Width(), rect.Height());
  void* bits = nullptr;
  // Just the rect's size matters. The caller owns the bitmap and ends it with DeleteBitmap, after
  // Blit has taken it out of the memory context.
  return CreateDIBSection(fDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void WinControlDC::DeleteBitmap(void* bitmap) noexcept {
  if (bitmap != nullptr) DeleteObject(static_cast<HGDIOBJ>(bitmap));
}

void WinControlDC::CreateMemoryDC(void* bitmap) {
  if (bitmap == nullptr) return;
  if (fMemoryDc != nullptr) {  // a second selection replaces the first
    // fMemoryPrevious and fCopyBackDc keep their first values. Setting them again would store the
    // caller's bitmap as the previous one and make the memory context its own copy target.
    SelectObject(fMemoryDc, fMemoryPrevious);
    SelectObject(fMemoryDc, static_cast<HGDIOBJ>(bitmap));
    return;
  }
  HDC memory = CreateCompatibleDC(fReferenceDc != nullptr ? fReferenceDc : fDc);
  if (memory == nullptr) return;
  fMemoryPrevious = SelectObject(memory, static_cast<HGDIOBJ>(bitmap));
  fMemoryDc = memory;
  // Inside a buffer this is the buffer's context, so Blit copies there and not to the window.
  fCopyBackDc = fDc;
  fDc = memory;
}

void WinControlDC::Blit(const CRect& destination, const CDrawRectF& source) {
  if (fMemoryDc == nullptr) return;
  const int32_t sx = RoundHalfUp(source.left);
  const int32_t sy = RoundHalfUp(source.top);
  // Edges are rounded first and subtracted afterwards, so neighbouring pieces meet: 0.4 to 10.6
  // becomes 0 to 11, and a piece that starts at 10.6 starts at 11.
  const int32_t sw = RoundHalfUp(source.right) - sx;
  const int32_t sh = RoundHalfUp(source.bottom) - sy;
  const RECT d = ToDevice(destination);
  const int32_t dw = d.right - d.left;
  const int32_t dh = d.bottom - d.top;
  if (dw == sw && dh == sh) {
    BitBlt(fCopyBackDc, d.left, d.top, dw, dh, fMemoryDc, sx, sy, SRCCOPY);
  } else {
    if (dw < sw || dh < sh) {
      // HALFTONE averages pixels when shrinking instead of dropping them. Windows requires the
      // brush origin to be set again after choosing this mode.
      SetStretchBltMode(fCopyBackDc, HALFTONE);
      SetBrushOrgEx(fCopyBackDc, 0, 0, nullptr);
    }
    StretchBlt(fCopyBackDc, d.left, d.top, dw, dh, fMemoryDc, sx, sy, sw, sh, SRCCOPY);
  }
  // Blit ends the memory drawing: the bitmap is let go but not deleted, and fDc returns to the
  // earlier context. Another Blit does nothing until CreateMemoryDC is called again.
  SelectObject(fMemoryDc, fMemoryPrevious);
  DeleteDC(fMemoryDc);
  fMemoryDc = nullptr;
  fMemoryPrevious = nullptr;
  fDc = fCopyBackDc;
  fCopyBackDc = nullptr;
}

// ---- The tile canvas ---------------------------------------------------------------------------------

void* CWinTileCanvas::GetDeviceContext() { return fPainter.GetDC(); }

void* CWinTileCanvas::CreateDib(int32_t width, int32_t height) {
  return fPainter.CreateDib(CRect{0, 0, width, height});
}

// From here until Blit, GetDeviceContext returns the memory context, so the provider must ask for
// it after selecting the bitmap.
void CWinTileCanvas::SelectBitmap(void* bitmap) { fPainter.CreateMemoryDC(bitmap); }

void CWinTileCanvas::Blit(const CFloatRect& destination, const CFloatRect& source) {
  // The destination is rounded by its edges too, so adjoining tiles leave no gap and do not
  // overlap.
  const CRect to{RoundHalfUp(destination.left), RoundHalfUp(destination.top), RoundHalfUp(destination.right),
                 RoundHalfUp(destination.bottom)};
  fPainter.Blit(to, CDrawRectF{source.left, source.top, source.right, source.bottom});
}

void CWinTileCanvas::DeleteBitmap(void* bitmap) noexcept { fPainter.DeleteBitmap(bitmap); }
