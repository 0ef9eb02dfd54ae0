// Screenshots of windows and screen areas, saved as PNG files for review or for a
// test to read back. [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gm::uidriver {

// A 32-bit top-down DIB section selected into its own memory context.
struct CMemoryBitmap {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* pixels = nullptr;  // 0xAARRGGBB, top-down rows

  CMemoryBitmap(int32_t width, int32_t height);
  ~CMemoryBitmap();
  CMemoryBitmap(const CMemoryBitmap&) = delete;
  CMemoryBitmap& operator=(const CMemoryBitmap&) = delete;
};

// Copies the screen area of a window into a PNG file (the path in UTF-8); false when
// it cannot be captured or written. The captured pixels (0x00RRGGBB, top-down) and the
// width are handed back when asked.
bool SaveWindowScreenshot(HWND window, const std::string& path, std::vector<uint32_t>* pixels = nullptr,
                          int32_t* width = nullptr);
// Copies an area of the screen (windows of several kinds, an open menu) into a PNG file.
bool SaveScreenAreaScreenshot(RECT area, const std::string& path);

}  // namespace gm::uidriver
