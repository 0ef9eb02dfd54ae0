// The Windows layer of the emulated host in process: the image codecs at 8 and 16
// bits, the 16-bit PNG word-order probe, and displayPixels drawing into a device
// context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "E2eSupport.h"
#include "model/win32/Windows.h"
#include "tools/host/win32/ComPtr.h"
#include "tools/host/win32/HostWindow.h"
#include "tools/host/win32/WicCodec.h"
#include "tools/host/win32/WicPngQuirk.h"
#include "tools/host/win32/Win32Files.h"

#include <wincodec.h>

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

// gtest builds a new fixture for each TEST_F, so mCom is in place before a test body starts and
// goes only after the body's locals, such as the factory pointer below, are gone.
class WicCodecs : public ::testing::Test {
 protected:
  CComScope mCom;
};

TEST_F(WicCodecs, LosslessFormatsRoundTripAtBothDepths) {
  // Grey with alpha has no case here: the next test shows a two-channel raster coming back from
  // PNG with four channels, which would fail the channel check below.
  const struct {
    const char* extension;
    int32_t channels;
    int32_t bits;
  } cases[] = {{"png", 1, 8}, {"png", 3, 8}, {"png", 4, 8}, {"png", 1, 16}, {"png", 3, 16}, {"png", 4, 16},
               {"tif", 1, 8}, {"tif", 3, 8}, {"tif", 4, 8}, {"tif", 1, 16}, {"tif", 3, 16}, {"tif", 4, 16},
               {"bmp", 3, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.channels) + "x" + std::to_string(c.bits));
    // At 13 pixels, a row of three 8-bit channels is 39 bytes, so a BMP row carries a padding byte
    // that must not turn up among the samples.
    const CRaster raster = MakeRaster(13, 9, c.channels, c.bits, uint32_t(c.channels * 17 + c.bits));
    const std::string path = WorkFile(std::string("codec-") + std::to_string(c.channels) + "-" +
                                      std::to_string(c.bits) + "." + c.extension);
    std::string note, error;
    ASSERT_TRUE(WriteImageFile(Utf8ToWide(path), raster, note, error)) << error;
    CRaster back;
    ASSERT_TRUE(ReadImageFile(Utf8ToWide(path), back, error)) << error;
    EXPECT_EQ(back.bits, c.bits);
    // Only a one-channel case may end up here: 1 + 2 gives the three channels expected below,
    // while a note on an RGB case would ask for five and fail.
    if (!note.empty()) {
      // A codec without this grey layout gets the grey as RGB, and says so.
      EXPECT_NE(note.find("grey written as RGB"), std::string::npos) << note;
      ASSERT_EQ(back.channels, c.channels + 2);
      for (size_t p = 0; p < size_t(raster.width * raster.height); ++p)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(back.samples[p * 3 + size_t(k)], raster.samples[p]);
      continue;
    }
    EXPECT_EQ(back.channels, c.channels);
    EXPECT_TRUE(back.samples == raster.samples);
  }
}

TEST_F(WicCodecs, WhatAFormatCannotKeepIsDroppedAndSaid) {
  // Four channels at 16 bits exceed JPEG in both depth and alpha, so a single write has to report
  // both losses in its note.
  CRaster raster = MakeRaster(16, 16, 4, 16, 5);
  std::string note, error;
  const std::string jpeg = WorkFile("codec-drop.jpg");
  ASSERT_TRUE(WriteImageFile(Utf8ToWide(jpeg), raster, note, error)) << error;
  EXPECT_NE(note.find("8 bits"), std::string::npos) << note;
  EXPECT_NE(note.find("transparency dropped"), std::string::npos) << note;
  CRaster back;
  ASSERT_TRUE(ReadImageFile(Utf8ToWide(jpeg), back, error)) << error;
  EXPECT_EQ(back.channels, 3);
  EXPECT_EQ(back.bits, 8);
  // Grey with alpha goes out as RGBA, which no loss.
  CRaster greyAlpha = MakeRaster(5, 4, 2, 8, 9);
  const std::string png = WorkFile("codec-greyalpha.png");
  ASSERT_TRUE(WriteImageFile(Utf8ToWide(png), greyAlpha, note, error)) << error;
  ASSERT_TRUE(ReadImageFile(Utf8ToWide(png), back, error)) << error;
  ASSERT_EQ(back.channels, 4);
  // The 5 x 4 raster has 20 pixels, two samples apart in the source and four in the result: pixel
  // 3 compares samples 12 and 15 with 6 and 7.
  for (size_t p = 0; p < 20; ++p) {
    EXPECT_EQ(back.samples[4 * p], greyAlpha.samples[2 * p]);
    EXPECT_EQ(back.samples[4 * p + 3], greyAlpha.samples[2 * p + 1]);
  }
}

TEST_F(WicCodecs, JpegKeepsTheImageClose) {
  CRaster smooth;
  smooth.width = 32;
  smooth.height = 32;
  smooth.channels = 3;
  smooth.bits = 8;
  smooth.samples.resize(smooth.SampleCount());
  // i / 3 is the pixel and its remainder by 32 the column, so every row is the same gentle ramp.
  // The largest sample is 31 * 4 + 2 * 20 = 164, which stays within 8 bits.
  for (size_t i = 0; i < smooth.samples.size(); ++i) smooth.samples[i] = uint16_t(((i / 3) % 32) * 4 + (i % 3) * 20);
  const std::string path = WorkFile("codec-smooth.jpg");
  std::string note, error;
  ASSERT_TRUE(WriteImageFile(Utf8ToWide(path), smooth, note, error)) << error;
  CRaster back;
  ASSERT_TRUE(ReadImageFile(Utf8ToWide(path), back, error)) << error;
  int worst = 0;
  for (size_t i = 0; i < smooth.samples.size(); ++i)
    worst = std::max(worst, std::abs(int(back.samples[i]) - int(smooth.samples[i])));
  // JPEG is lossy, so the bound is on the worst single sample, not on equality.
  EXPECT_LE(worst, 12);
}

TEST_F(WicCodecs, SixteenBitPngWordOrderIsKnownForEveryLayout) {
  TComPtr<IWICImagingFactory> factory;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, factory.OutVoid())));
  for (const GUID* format : {&GUID_WICPixelFormat16bppGray, &GUID_WICPixelFormat48bppRGB,
                             &GUID_WICPixelFormat64bppRGBA}) {
    // Held by reference because the address is compared with that of a second call; a copy would
    // never match.
    const CPngWordOrder& order = PngWordOrder(factory.Get(), *format);
    EXPECT_TRUE(order.probed) << order.error;
    // Whatever the platform does, reading and writing go through one rule.
    EXPECT_EQ(&order, &PngWordOrder(factory.Get(), *format));
  }
}

TEST(HostDisplay, DisplayPixelsDrawsIntoTheDeviceContext) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 8;
  // A negative height puts the top row first in memory, which the y * 8 + x indexing in at()
  // relies on.
  info.bmiHeader.biHeight = -6;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::memset(bits, 0, 8 * 6 * 4);
  CDisplayBits source;
  source.width = 2;
  source.height = 2;
  // Two BGR pixels take 6 bytes and the row is padded to 8, hence the zero pairs in the data. The
  // second row starts at byte 8, so its second pixel is 100, 110, 120, and the 110 is expected at
  // (4, 3).
  source.rowBytes = 8;
  source.bgr = {10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0};
  CGdiHostPlatform platform;
  ASSERT_TRUE(platform.DrawBits(dc, 3, 2, source));
  // GDI may batch drawing calls, so they must be flushed before the section's memory is read
  // directly.
  GdiFlush();
  const auto* pixels = static_cast<const uint8_t*>(bits);
  auto at = [&](int x, int y, int c) { return int(pixels[(y * 8 + x) * 4 + c]); };
  EXPECT_EQ(at(3, 2, 0), 10);
  EXPECT_EQ(at(3, 2, 2), 30);
  EXPECT_EQ(at(4, 3, 1), 110);
  EXPECT_EQ(at(2, 2, 0), 0);  // nothing beside the destination
  // The bitmap must leave the context before it can be deleted, and pixels is invalid from then
  // on.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
