// The rules the pictures are drawn by: outlined cursors with their hot spot on the
// shape, theme partners light on dark and dark on light, disabled pictures plainly
// weaker than the normal ones on the faces they are shown on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "resources/ArtFiles.h"
#include "resources/BitmapArt.h"
#include "resources/CursorArt.h"

namespace {

constexpr uint8_t kBlackThemeFace = 80, kSilverThemeFace = 208;

bool InGrid(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kCursorSize && y < kCursorSize; }

TEST(CursorArt, EveryBlackPixelIsOutlinedSoItReadsOnBlack) {
  for (const CCursorArt& cursor : BuildCursors()) {
    SCOPED_TRACE(cursor.id);
    for (int32_t y = 0; y < kCursorSize; ++y) {
      for (int32_t x = 0; x < kCursorSize; ++x) {
        if (cursor.At(x, y) != ECursorCell::kBlack) continue;
        const int32_t around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : around) {
          ASSERT_TRUE(InGrid(nx, ny)) << "black on the border at " << x << "," << y;
          EXPECT_NE(cursor.At(nx, ny), ECursorCell::kClear) << "at " << nx << "," << ny;
        }
      }
    }
  }
}

// The pointing finger and the dropper act at their tips: the hot spot is on the
// shape, and nothing of the shape reaches past the tip.
TEST(CursorArt, TipsSitOnTheHotSpot) {
  for (const CCursorArt& cursor : BuildCursors()) {
    SCOPED_TRACE(cursor.id);
    const uint16_t id = cursor.id;
    if (id == cursor_id::kPointingHand) {
      EXPECT_EQ(cursor.At(cursor.hotX, cursor.hotY), ECursorCell::kBlack);
      for (int32_t x = 0; x < kCursorSize; ++x) {
        EXPECT_NE(cursor.At(x, cursor.hotY - 1), ECursorCell::kBlack);
      }
    } else if (id == cursor_id::kEyedropper || id == cursor_id::kEyedropperPlus) {
      // The tip is the black pixel farthest toward the lower left.
      EXPECT_EQ(cursor.At(cursor.hotX, cursor.hotY), ECursorCell::kBlack);
      for (int32_t y = 0; y < kCursorSize; ++y) {
        for (int32_t x = 0; x < kCursorSize; ++x) {
          if (cursor.At(x, y) != ECursorCell::kBlack || (x == cursor.hotX && y == cursor.hotY)) continue;
          EXPECT_GT(x - y, cursor.hotX - cursor.hotY) << "at " << x << "," << y;
        }
      }
    } else if (id == cursor_id::kCross) {
      EXPECT_EQ(cursor.At(cursor.hotX, cursor.hotY), ECursorCell::kInvert);
    }
  }
}

TEST(CursorArt, OutlineTouchesOnlyClearPixelsBesideBlack) {
  const CCursorArt art = CursorFromArt(1, 0, 0, {"....", ".#o.", "...x"});
  const ECursorCell C = ECursorCell::kClear, B = ECursorCell::kBlack, W = ECursorCell::kWhite,
                    X = ECursorCell::kInvert;
  const ECursorCell expected[3][4] = {{C, W, C, C}, {W, B, W, C}, {C, W, C, X}};
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(art.At(x, y), expected[y][x]) << x << "," << y;
  }
  EXPECT_TRUE(art.AndBit(3, 2) && art.XorBit(3, 2));
  EXPECT_TRUE(!art.AndBit(2, 1) && art.XorBit(2, 1));
  EXPECT_TRUE(!art.AndBit(1, 1) && !art.XorBit(1, 1));
  EXPECT_TRUE(art.AndBit(0, 0) && !art.XorBit(0, 0));
}

TEST(CursorArt, RefusesArtItCannotDraw) {
  EXPECT_THROW(CursorFromArt(1, 0, 0, {".#?"}), std::invalid_argument);
  EXPECT_THROW(CursorFromArt(1, 0, 0, {std::string_view("................................#")}),
               std::invalid_argument);
  EXPECT_THROW(CursorFromArt(1, 32, 0, {"#"}), std::invalid_argument);
  EXPECT_THROW(CursorFromArt(1, 0, 0, std::vector<std::string_view>(33, ".")), std::invalid_argument);
}

// Mean brightness of the opaque part, weighted by alpha.
double InkLevel(const CArtImage& image) {
  double sum = 0, weight = 0;
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) {
      const CArtColour& p = image.At(x, y);
      sum += p.a * (0.299 * p.r + 0.587 * p.g + 0.114 * p.b);
      weight += p.a;
    }
  }
  return weight > 0 ? sum / weight : 0;
}

// How far the picture, drawn on a face of grey `face`, moves the pixels from it.
double Contrast(const CArtImage& image, uint8_t face) {
  double sum = 0;
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) {
      const CArtColour& p = image.At(x, y);
      const double level = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
      sum += std::fabs(level - face) * p.a / 255.0;
    }
  }
  return sum / (image.Width() * image.Height());
}

TEST(BitmapArt, BlackThemePicturesAreLightAndSilverOnesDark) {
  for (const CBitmapArt& b : BuildBitmaps()) {
    SCOPED_TRACE(b.id);
    if (b.disabled) continue;
    if (b.theme == EArtTheme::kBlack) {
      EXPECT_GT(InkLevel(b.image), 180);
    } else if (b.theme == EArtTheme::kSilver) {
      EXPECT_LT(InkLevel(b.image), 80);
    }
  }
}

// Normal and disabled pictures are found by id: 2004 and 2014, 2007 and 2017 (and
// their silver partners 10000 higher), 601 and 611.
TEST(BitmapArt, DisabledPicturesStandOutLessOnTheirFaces) {
  std::map<uint16_t, const CBitmapArt*> byId;
  const std::vector<CBitmapArt> bitmaps = BuildBitmaps();
  for (const CBitmapArt& b : bitmaps) byId[b.id] = &b;
  int32_t pairs = 0;
  for (const CBitmapArt& b : bitmaps) {
    if (!b.disabled) continue;
    SCOPED_TRACE(b.id);
    const uint16_t normalId = uint16_t(b.id - 10);
    ASSERT_TRUE(byId.count(normalId));
    const CBitmapArt& normal = *byId[normalId];
    EXPECT_EQ(normal.image.Width(), b.image.Width());
    EXPECT_EQ(normal.image.Height(), b.image.Height());
    std::vector<uint8_t> faces;
    if (normal.theme != EArtTheme::kSilver) faces.push_back(kBlackThemeFace);
    if (normal.theme != EArtTheme::kBlack) faces.push_back(kSilverThemeFace);
    for (uint8_t face : faces) {
      EXPECT_LT(Contrast(b.image, face), 0.6 * Contrast(normal.image, face)) << "face " << int(face);
      EXPECT_GT(Contrast(b.image, face), 0.0) << "face " << int(face);
    }
    ++pairs;
  }
  EXPECT_EQ(pairs, 3 + 4 + 2);
}

TEST(ArtFiles, Crc32IsPngs) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(Crc32(iend, 4), 0xAE426082u);
}

}  // namespace
