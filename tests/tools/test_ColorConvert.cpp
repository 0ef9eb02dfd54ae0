// The colour conversions of the emulated host: Lab that returns within 1 of itself
// through RGB, known anchors, and an exactly invertible CMYK.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/host/ColorConvert.h"

using namespace gm::filterhost;

namespace {

// Largest absolute difference over three channels: {137, 128, 128} against {136, 128, 130} gives
// 2. Both arrays must hold at least three values.
int MaxDifference(const uint16_t* a, const uint16_t* b) {
  int worst = 0;
  for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// Every Lab colour that came from an RGB colour converts to RGB and back within 1.
TEST(ColorConvert, LabThroughRgbReturnsWithinOne) {
  for (uint16_t maxValue : {uint16_t(255), uint16_t(32768)}) {
    // Step 5 gives 52 values per channel and lands on 255. Step 1285 gives 26 and ends at 32125,
    // so full 16-bit white is not reached in this loop.
    const int step = maxValue == 255 ? 5 : 1285;
    int worst = 0;
    for (int r = 0; r <= maxValue; r += step)
      for (int g = 0; g <= maxValue; g += step)
        for (int b = 0; b <= maxValue; b += step) {
          // The conversions work in place: this array starts as RGB and holds Lab after the next
          // call. Starting from RGB keeps the test to Lab colours that RGB can represent.
          uint16_t lab[3] = {uint16_t(r), uint16_t(g), uint16_t(b)};
          RgbToLab(lab, maxValue);
          // Converted in a copy, so the first Lab result stays available for the comparison.
          uint16_t back[3] = {lab[0], lab[1], lab[2]};
          LabToRgb(back, maxValue);
          RgbToLab(back, maxValue);
          worst = std::max(worst, MaxDifference(lab, back));
        }
    EXPECT_LE(worst, 1) << "range 0.." << maxValue;
  }
}

// At 16 bits RGB itself also returns within one 8-bit step.
TEST(ColorConvert, SixteenBitRgbThroughLabStaysWithinOneEightBitStep) {
  int worst = 0;
  // 2048 divides 32768 exactly, giving 17 values per channel with both ends included.
  for (int r = 0; r <= 32768; r += 2048)
    for (int g = 0; g <= 32768; g += 2048)
      for (int b = 0; b <= 32768; b += 2048) {
        const uint16_t rgb[3] = {uint16_t(r), uint16_t(g), uint16_t(b)};
        uint16_t c[3] = {rgb[0], rgb[1], rgb[2]};
        RgbToLab(c, 32768);
        LabToRgb(c, 32768);
        worst = std::max(worst, MaxDifference(rgb, c));
      }
  // The integer division gives 128, the size of one 8-bit step on the 0..32768 scale.
  EXPECT_LE(worst, 32768 / 255);
}

TEST(ColorConvert, AnchorsOfTheLabEncoding) {
  const struct {
    uint16_t maxValue;
    uint16_t rgb[3];
    // Lightness spans the full range, while the two colour axes are centred: neutral is 128 at 8
    // bits and 16384 at 16 bits. The mid grey's L* of 53.6 times 2.55 is 136.7, hence 137.
    uint16_t lab[3];
  } cases[] = {
      {255, {255, 255, 255}, {255, 128, 128}},
      {255, {0, 0, 0}, {0, 128, 128}},
      {255, {128, 128, 128}, {137, 128, 128}},  // L* 53.6
      {32768, {32768, 32768, 32768}, {32768, 16384, 16384}},
      {32768, {0, 0, 0}, {0, 16384, 16384}},
  };
  for (const auto& c : cases) {
    uint16_t v[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
    RgbToLab(v, c.maxValue);
    EXPECT_LE(MaxDifference(v, c.lab), 1) << v[0] << " " << v[1] << " " << v[2];
  }
  uint16_t red[3] = {255, 0, 0};  // sRGB red in D50 Lab: about 54, 81, 70
  RgbToLab(red, 255);
  // L* runs to 100 and is stored up to 255, so the factor is 2.55 and about 138.5 is expected. The
  // other two axes are stored with an offset of 128, which is subtracted before comparing.
  EXPECT_NEAR(red[0], 54.3 * 2.55, 2);
  EXPECT_NEAR(int(red[1]) - 128, 80, 2);
  EXPECT_NEAR(int(red[2]) - 128, 69, 2);
}

TEST(ColorConvert, CmykRoundTripIsExactAndGreyHasOnlyBlack) {
  for (uint16_t maxValue : {uint16_t(255), uint16_t(32768)}) {
    const int step = maxValue == 255 ? 15 : 2048;
    for (int r = 0; r <= maxValue; r += step)
      for (int g = 0; g <= maxValue; g += step)
        for (int b = 0; b <= maxValue; b += step) {
          const uint16_t rgb[3] = {uint16_t(r), uint16_t(g), uint16_t(b)};
          uint16_t cmyk[4], back[3];
          // Unlike the Lab functions, these write to a separate array, since three channels become
          // four; `rgb` stays intact for the comparison.
          RgbToCmyk(rgb, cmyk, maxValue);
          CmykToRgb(cmyk, back, maxValue);
          // Stops the test at the first mismatch instead of reporting thousands of samples.
          ASSERT_EQ(MaxDifference(rgb, back), 0);
        }
    // Integer division gives 63 at 8 bits and 8192 at 16 bits, so black must be 192 and 24576,
    // with no ink in the other three channels.
    const uint16_t grey[3] = {uint16_t(maxValue / 4), uint16_t(maxValue / 4), uint16_t(maxValue / 4)};
    uint16_t cmyk[4];
    RgbToCmyk(grey, cmyk, maxValue);
    EXPECT_EQ(cmyk[0] + cmyk[1] + cmyk[2], 0);
    EXPECT_EQ(cmyk[3], maxValue - maxValue / 4);
  }
  // Pure red contributes about 0.3 of its value: 0.299 * 255 is 76.2, stored as 76. White on the
  // next line must keep the full range exactly.
  EXPECT_EQ(RgbToGray(255, 0, 0, 255), 76);
  EXPECT_EQ(RgbToGray(32768, 32768, 32768, 32768), 32768);
}

}  // namespace
