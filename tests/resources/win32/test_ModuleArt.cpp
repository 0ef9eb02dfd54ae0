// Windows loads every cursor and bitmap from the built module as the controls do
// (LoadCursor; LoadImage as a DIB section), and gets the sizes, hot spots and depths
// the controls are laid out for, and the very pixels the generator drew.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/win32/Windows.h"
#include "resources/BitmapArt.h"
#include "resources/CursorArt.h"

namespace {

const char* const kModulePath = GM_MODULE_PATH;

struct CExpectedCursor {
  uint16_t id;
  int32_t hotX, hotY;
};

// Where each cursor acts, as the controls that set them expect.
constexpr CExpectedCursor kCursors[] = {
    {128, 7, 3}, {129, 7, 3}, {130, 7, 3}, {132, 7, 7},   {133, 0, 0},  {134, 0, 0},
    {136, 0, 0}, {137, 8, 7}, {138, 8, 8}, {139, 1, 14}, {140, 1, 14},
};

struct CExpectedBitmap {
  uint16_t id;
  int32_t width, height;
};

// The sizes the controls showing them are laid out for.
constexpr CExpectedBitmap kBitmaps[] = {
    {10003, 128, 22}, {11003, 128, 22},                                      // caption logo
    {2004, 16, 16},   {2005, 16, 16},   {2006, 16, 16},                      // split view
    {2014, 16, 16},   {2015, 16, 16},   {2016, 16, 16},                      //   disabled
    {2007, 12, 12},   {2017, 12, 12},   {12007, 12, 12}, {12017, 12, 12},    // undo
    {2008, 12, 12},   {2018, 12, 12},   {12008, 12, 12}, {12018, 12, 12},    // redo
    {601, 9, 9},      {602, 9, 9},      {10601, 9, 9},   {10602, 9, 9},      // tab list
    {611, 9, 9},      {612, 9, 9},                                           //   disabled
    {202, 42, 42},                                                           // bracketing
    {203, 150, 30},   {10203, 150, 30},                                      // about box
};

// Owns a GDI object.
struct CGdiObject {
  HGDIOBJ handle;
  explicit CGdiObject(HGDIOBJ h) : handle(h) {}
  ~CGdiObject() {
    if (handle != nullptr) DeleteObject(handle);
  }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
};

// A monochrome cursor's mask bitmap as top-down rows of 32 bits: the AND mask, then
// the XOR mask below it.
std::vector<uint32_t> MaskRows(HBITMAP mask, int32_t rows) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = kCursorSize;
  info.header.biHeight = -rows;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = BI_RGB;
  std::vector<uint32_t> bits(static_cast<size_t>(rows));
  HDC screen = GetDC(nullptr);
  const int copied = GetDIBits(screen, mask, 0, UINT(rows), bits.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (copied != rows) return {};
  return bits;
}

bool Bit(uint32_t row, int32_t x) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&row);
  return (bytes[x / 8] >> (7 - x % 8)) & 1;
}

class ModuleArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module_ = LoadLibraryA(kModulePath); }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << kModulePath << ": " << GetLastError(); }

  static HMODULE module_;
};

HMODULE ModuleArt::module_ = nullptr;

TEST_F(ModuleArt, EveryCursorHasItsHotSpotAndTheDrawnMasks) {
  const std::vector<CCursorArt> drawn = BuildCursors();
  ASSERT_EQ(drawn.size(), std::size(kCursors));
  for (size_t i = 0; i < drawn.size(); ++i) {
    const CExpectedCursor& expected = kCursors[i];
    SCOPED_TRACE(expected.id);
    ASSERT_EQ(drawn[i].id, expected.id);
    HCURSOR cursor = LoadCursorA(module_, MAKEINTRESOURCEA(expected.id));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    CGdiObject mask(info.hbmMask), colour(info.hbmColor);
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(int32_t(info.xHotspot), expected.hotX);
    EXPECT_EQ(int32_t(info.yHotspot), expected.hotY);
    // Two colours: no colour bitmap, one mask twice the height holding both masks.
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, kCursorSize);
    ASSERT_EQ(bm.bmHeight, 2 * kCursorSize);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    const std::vector<uint32_t> rows = MaskRows(info.hbmMask, 2 * kCursorSize);
    ASSERT_EQ(rows.size(), size_t(2 * kCursorSize));
    int32_t differences = 0;
    for (int32_t y = 0; y < kCursorSize; ++y) {
      for (int32_t x = 0; x < kCursorSize; ++x) {
        differences += Bit(rows[size_t(y)], x) != drawn[i].AndBit(x, y);
        differences += Bit(rows[size_t(kCursorSize + y)], x) != drawn[i].XorBit(x, y);
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

// Only the cross inverts the screen (AND 1 and XOR 1), through its hot spot, one pixel
// wide; every other cursor is black and white over a clear ground.
TEST_F(ModuleArt, OnlyTheCrossInvertsTheScreen) {
  for (const CExpectedCursor& expected : kCursors) {
    SCOPED_TRACE(expected.id);
    HCURSOR cursor = LoadCursorA(module_, MAKEINTRESOURCEA(expected.id));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    CGdiObject mask(info.hbmMask), colour(info.hbmColor);
    const std::vector<uint32_t> rows = MaskRows(info.hbmMask, 2 * kCursorSize);
    ASSERT_EQ(rows.size(), size_t(2 * kCursorSize));
    int32_t inverting = 0, onTheLines = 0;
    for (int32_t y = 0; y < kCursorSize; ++y) {
      for (int32_t x = 0; x < kCursorSize; ++x) {
        if (!Bit(rows[size_t(y)], x) || !Bit(rows[size_t(kCursorSize + y)], x)) continue;
        ++inverting;
        onTheLines += x == expected.hotX || y == expected.hotY;
      }
    }
    if (expected.id == cursor_id::kCross) {
      EXPECT_EQ(inverting, 29);
      EXPECT_EQ(onTheLines, 29);
    } else {
      EXPECT_EQ(inverting, 0);
    }
  }
}

TEST_F(ModuleArt, EveryBitmapLoadsAs32BitsWithAlphaAndTheDrawnPixels) {
  const std::vector<CBitmapArt> drawn = BuildBitmaps();
  ASSERT_EQ(drawn.size(), std::size(kBitmaps));
  for (const CExpectedBitmap& expected : kBitmaps) {
    SCOPED_TRACE(expected.id);
    const CBitmapArt* art = nullptr;
    for (const CBitmapArt& b : drawn) {
      if (b.id == expected.id) art = &b;
    }
    ASSERT_NE(art, nullptr);
    HANDLE loaded = LoadImageA(module_, MAKEINTRESOURCEA(expected.id), IMAGE_BITMAP, 0, 0,
                               LR_CREATEDIBSECTION);
    ASSERT_NE(loaded, nullptr);
    CGdiObject bitmap(loaded);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectA(loaded, sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, expected.width);
    EXPECT_EQ(std::abs(dib.dsBmih.biHeight), expected.height);
    ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
    ASSERT_EQ(art->image.Width(), expected.width);
    ASSERT_EQ(art->image.Height(), expected.height);
    ASSERT_NE(dib.dsBm.bmBits, nullptr);
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    int32_t differences = 0, clear = 0, opaque = 0;
    for (int32_t y = 0; y < expected.height; ++y) {
      const auto* row = static_cast<const uint8_t*>(dib.dsBm.bmBits) +
                        size_t(bottomUp ? expected.height - 1 - y : y) * size_t(dib.dsBm.bmWidthBytes);
      for (int32_t x = 0; x < expected.width; ++x) {
        const uint8_t* p = row + 4 * x;
        const CArtColour& want = art->image.At(x, y);
        clear += p[3] == 0;
        opaque += p[3] != 0;
        if (p[3] != want.a || (want.a != 0 && (p[0] != want.b || p[1] != want.g || p[2] != want.r))) {
          ++differences;
        }
      }
    }
    EXPECT_EQ(differences, 0);
    // The alpha channel carries the shape: some pixels are clear, some are not.
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0);
  }
}

}  // namespace
