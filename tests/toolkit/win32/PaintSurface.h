// A 32-bit top-down memory bitmap to paint into, filled with a background, and the
// fixture of the painter tests: the real painter and menus installed, the shared fonts
// and run-time libraries made for the whole program.
#pragma once

#include "model/win32/Windows.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "UiHarness.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/Win32Toolkit.h"

class CPaintSurface {
 public:
  CPaintSurface(int32_t width, int32_t height, uint32_t background = 0x000000)
      : fWidth(width), fHeight(height), fBitmap(width, height) {
    Fill(background);
  }

  HDC Dc() const { return fBitmap.dc; }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // 0xRRGGBB
  uint32_t At(int32_t x, int32_t y) const {
    GdiFlush();
    return fBitmap.pixels[static_cast<size_t>(y) * fWidth + x] & 0xFFFFFF;
  }
  void Fill(uint32_t rgb) {
    GdiFlush();
    for (int32_t i = 0; i < fWidth * fHeight; ++i) fBitmap.pixels[i] = rgb;
  }

 private:
  int32_t fWidth;
  int32_t fHeight;
  CMemoryBitmap fBitmap;
};

// 0xRRGGBB of a grey level.
constexpr uint32_t Rgb(uint32_t level) { return level << 16 | level << 8 | level; }
constexpr uint32_t RedIn(uint32_t rgb) { return rgb >> 16 & 0xFF; }
constexpr uint32_t GreenIn(uint32_t rgb) { return rgb >> 8 & 0xFF; }
constexpr uint32_t BlueIn(uint32_t rgb) { return rgb & 0xFF; }

class PainterUi : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    InstallWin32Toolkit();
    CreateUiFonts();
    LoadUiLibraries(nullptr);
  }
  static void TearDownTestSuite() {
    ReleaseUiLibraries();
    DeleteUiFonts();
  }
};
