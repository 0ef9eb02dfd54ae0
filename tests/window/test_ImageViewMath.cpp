// The view's arithmetic against tables: zoom steps, the wheel's float factor, levels,
// progress and its repaint threshold, the captions' fade, the zoom slider's mapping and
// the trial allocation's size.
#include <gtest/gtest.h>

#include <vector>

#include "window/ImageViewMath.h"

using namespace gm::view;

TEST(ImageViewMath, ZoomStepsInAndOut) {
  struct Row {
    float from, in, out;
  };
  // Between two steps, each direction takes the nearest one: 150 goes in to 200 and out to 100.
  // The ends hold, and a zoom outside them gives 800 in and 10 out, so 5 goes in to 800.
  const Row rows[] = {
      {100.0f, 200.0f, 50.0f}, {150.0f, 200.0f, 100.0f}, {800.0f, 800.0f, 400.0f}, {12.0f, 25.0f, 10.0f},
      {10.0f, 25.0f, 10.0f},   {5.0f, 800.0f, 10.0f},    {900.0f, 800.0f, 10.0f},  {25.0f, 50.0f, 10.0f},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NextZoomStep(row.from), row.in) << row.from;
    EXPECT_EQ(PreviousZoomStep(row.from), row.out) << row.from;
  }
}

TEST(ImageViewMath, WheelZoomUsesTheWidenedFloatFactor) {
  const float up = WheelZoom(100.0f, 120);
  // As a float, 1.2 is about 1.2000000477, and 100 times that rounds to the first float above 120.
  // The same factor held as a double would give exactly 120 and fail here.
  EXPECT_EQ(static_cast<double>(up), 120.00000762939453);
  // Dividing by the same factor gives about 100.0000024, which rounds back to 100, so a notch up
  // and down leaves no drift here.
  EXPECT_EQ(WheelZoom(up, -120), 100.0f);
  EXPECT_EQ(WheelZoom(100.0f, 0), 100.0f);
  EXPECT_EQ(ClampZoom(WheelZoom(800.0f, 120)), 800.0f);
  EXPECT_EQ(ClampZoom(WheelZoom(10.0f, -120)), 10.0f);
}

TEST(ImageViewMath, LevelForZoom) {
  // A level serves zooms up to and including its own percentage: 50 still uses the half size, 51
  // needs the full one.
  const std::pair<float, int32_t> rows[] = {{800.0f, 100}, {51.0f, 100}, {50.0f, 50}, {26.0f, 50},
                                            {25.0f, 25},   {10.0f, 25}};
  for (const auto& [zoom, level] : rows) EXPECT_EQ(LevelForZoom(zoom), level) << zoom;
}

TEST(ImageViewMath, VisibleProgressAndRepaintThreshold) {
  // Three of seven tiles left is 42 percent truncated, hence 58; truncating the finished share,
  // 400 / 7, would give 57.
  EXPECT_EQ(VisibleProgressPercent(7, 3), 58);
  EXPECT_EQ(VisibleProgressPercent(7, 0), 100);
  EXPECT_EQ(VisibleProgressPercent(7, 7), 0);
  // With no tiles to count the result is -1, which stays distinct from a real 0 percent.
  EXPECT_EQ(VisibleProgressPercent(0, 0), -1);

  struct Row {
    int32_t progress, last;
    bool repaint;
  };
  // A gain of 20 points is needed: 59 after 40 waits, while 19 after -1 is enough. 100 repaints
  // even after 100.
  const Row rows[] = {{59, 40, false}, {60, 40, true}, {100, 40, true}, {100, 100, true}, {19, -1, true},
                      {18, -1, false}, {0, -1, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(ShouldRepaintOnProgress(row.progress, row.last), row.repaint) << row.progress << " after " << row.last;
  }
}

TEST(ImageViewMath, CaptionFadeSequences) {
  auto fade = [](bool usesZoomLevel, float zoom) {
    std::vector<int32_t> alphas{CaptionAlpha(kCaptionCounterStart)};
    // The loop ends only because each step lowers the counter. The alphas fall by 20, 30 or 40
    // percent of 128 a step, truncated, and the last one stops at 0 even when less than a full
    // step is left.
    for (int32_t counter = kCaptionCounterStart; counter > 0;) {
      counter = NextCaptionCounter(counter, usesZoomLevel, zoom);
      alphas.push_back(CaptionAlpha(counter));
    }
    return alphas;
  };
  EXPECT_EQ(fade(true, 20.0f), (std::vector<int32_t>{128, 102, 76, 51, 25, 0}));
  EXPECT_EQ(fade(false, 100.0f), (std::vector<int32_t>{128, 102, 76, 51, 25, 0}));
  EXPECT_EQ(fade(false, 40.0f), (std::vector<int32_t>{128, 89, 51, 12, 0}));
  EXPECT_EQ(fade(false, 20.0f), (std::vector<int32_t>{128, 76, 25, 0}));
}

TEST(ImageViewMath, SliderMapping) {
  // The two halves have different slopes: 0.9 zoom points a step below 0 and 7 above it, so 2
  // gives 100 + 2 * 7 = 114.
  const std::pair<int32_t, float> toZoom[] = {{-100, 10.0f}, {-50, 55.0f}, {0, 100.0f}, {50, 450.0f}, {100, 800.0f},
                                              {2, 114.0f}};
  for (const auto& [value, zoom] : toZoom) EXPECT_FLOAT_EQ(ZoomForSliderValue(value), zoom) << value;
  // Back from 200 the exact position is 100 / 7 = 14.29, which becomes the whole value 14.
  const std::pair<float, int32_t> toValue[] = {{10.0f, -100}, {55.0f, -50}, {100.0f, 0},
                                               {450.0f, 50},  {800.0f, 100}, {200.0f, 14}};
  for (const auto& [zoom, value] : toValue) EXPECT_EQ(SliderValueForZoom(zoom), value) << zoom;
}

// A large filter area must not wrap the size of the trial block around 32 bits.
TEST(ImageViewMath, TrialAllocationSizeIsSixtyFourBit) {
  EXPECT_EQ(TrialAllocationBytes(4000, 3000), 36000000u);
  // 40000 * 40000 * 3 is above 2^32, so a 32-bit product would come out as 505032704.
  EXPECT_EQ(TrialAllocationBytes(40000, 40000), 4800000000ull);
  EXPECT_GT(TrialAllocationBytes(40000, 40000), kMaxTrialAllocationBytes);
  EXPECT_EQ(TrialAllocationBytes(0, 100), 0u);
}
