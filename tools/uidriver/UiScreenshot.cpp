/*
 * Copies pixels from a window or screen device context into a memory bitmap and writes them out as
 * a PNG. Both save functions take the same path: measure the area, capture it, release the
 * borrowed device context, then encode and write. A capture that fails comes back as a null
 * bitmap, which ends the save with false before a file is opened.
 */
#include "tools/uidriver/UiScreenshot.h"

#include <cstdio>
#include <memory>

#include "resources/ArtCanvas.h"
#include "resources/ArtFiles.h"

namespace gm::uidriver {

namespace {

// An opaque PNG of captured 0x00RRGGBB pixels, top-down rows.
std::vector<uint8_t> EncodeScreenPng(const uint32_t* pixels, int32_t width, int32_t height) {
  CArtImage image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
      // Alpha is forced to 255 because the captured high byte carries no opacity; 0x00336699
      // becomes red 0x33, green 0x66, blue 0x99.
      image.Set(x, y, CArtColour{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
    }
  }
  return EncodePng(image);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // With -1 as the source length the count includes the terminating null, so a valid path gives at
  // least 1 and 0 means the conversion failed.
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
  FILE* file = _wfopen(wide.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so the file is closed even after a short write, and an error while flushing
  // buffered bytes also counts as failure.
  return std::fclose(file) == 0 && written;
}

// Copies width x height pixels of the device context at (x, y) into a capture bitmap.
std::unique_ptr<CMemoryBitmap> Capture(HDC source, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<CMemoryBitmap>(width, height);
  if (bitmap->pixels == nullptr) return nullptr;
  const BOOL copied = BitBlt(bitmap->dc, 0, 0, width, height, source, x, y, SRCCOPY);
  // GDI may batch drawing calls, so the batch is flushed before the pixels are read directly from
  // memory.
  GdiFlush();
  return copied ? std::move(bitmap) : nullptr;
}

}  // namespace

CMemoryBitmap::CMemoryBitmap(int32_t width, int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc = CreateCompatibleDC(nullptr);
  bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  pixels = static_cast<uint32_t*>(bits);
  // previous is set only when a bitmap was selected, which is what the destructor relies on.
  if (bitmap != nullptr) previous = SelectObject(dc, bitmap);
}

CMemoryBitmap::~CMemoryBitmap() {
  // A bitmap must not be deleted while selected into a device context, so the old object goes back
  // first.
  if (previous != nullptr) SelectObject(dc, previous);
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
}

bool SaveWindowScreenshot(HWND window, const std::string& path, std::vector<uint32_t>* pixels,
                          int32_t* widthOut) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  HDC source = GetWindowDC(window);
  // The window's own device context starts at its top left corner, frame included, so the copy
  // begins at (0, 0) and not at the screen position.
  const std::unique_ptr<CMemoryBitmap> bitmap = Capture(source, 0, 0, width, height);
  ReleaseDC(window, source);
  if (bitmap == nullptr) return false;
  if (pixels != nullptr) {
    // Filled before the file is written, so the caller has the pixels even when writing then
    // fails.
    pixels->assign(bitmap->pixels, bitmap->pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  if (widthOut != nullptr) *widthOut = width;
  return WriteFile(path, EncodeScreenPng(bitmap->pixels, width, height));
}

bool SaveScreenAreaScreenshot(RECT area, const std::string& path) {
  const int32_t width = area.right - area.left;
  const int32_t height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  // The screen's device context uses screen coordinates, so the area's corner is the source point;
  // an empty or inverted area yields no bitmap.
  const std::unique_ptr<CMemoryBitmap> bitmap = Capture(screen, area.left, area.top, width, height);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) return false;
  return WriteFile(path, EncodeScreenPng(bitmap->pixels, width, height));
}

}  // namespace gm::uidriver
