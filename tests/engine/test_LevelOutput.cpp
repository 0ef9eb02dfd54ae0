// Level 0 back into the tile's samples, on small hand-set levels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ColourSpace.h"
#include "engine/DepthTraits.h"
#include "engine/KernelSettings.h"
#include "engine/LevelOutput.h"
#include "engine/OutputLevelFixture.h"

namespace {

using Fixture = COutputLevelFixture;

// A fixture whose level 0 writes into its own colour buffer.
template <class TDepth>
class COutputRun {
 public:
  using TSample = typename TDepth::TSample;

  // The buffer holds three samples per pixel for gray tiles too and starts at zero, so a sample
  // the writer never touches shows up as 0 in an expected vector.
  COutputRun(int32_t w, int32_t h, int32_t levels = 1, bool transparent = false, bool gray = false)
      : f(w, h, levels, transparent, gray), samples(static_cast<std::size_t>(w) * h * 3, 0) {
    // The level keeps a raw pointer into samples, so the vector must not be resized or replaced
    // after this.
    f.Level(0).colourBuffer = samples.data();
  }

  // Source and working values of every pixel of level 0.
  void Set(const CYcc& source, const CYcc& working) {
    const CLevelContext& c = f.Level(0);
    Fixture::Put(c, c.sourceY, source.y);
    Fixture::Put(c, c.sourceCr, source.cr);
    Fixture::Put(c, c.sourceCb, source.cb);
    Fixture::Put(c, c.workingY, working.y);
    Fixture::Put(c, c.workingCr, working.cr);
    Fixture::Put(c, c.workingCb, working.cb);
  }

  // Returns a copy of the whole buffer. The buffer is not cleared between calls, so a second write
  // lands on top of the first.
  std::vector<TSample> Write(ESampleLayout layout = ESampleLayout::kPlanar) {
    CLevelContext& c = f.Level(0);
    WriteLevelOutput<TDepth>(c, SampleOffsetsFor(layout, c.width, c.height, c.gray));
    return samples;
  }
  // The first pixel of a planar tile.
  CRgb First() {
    // Writes afresh on each call, so a test can call Set again and read the new result. The
    // channels are width x height samples apart, which holds for the planar layout only.
    Write();
    const std::size_t plane = static_cast<std::size_t>(f.Level(0).width) * f.Level(0).height;
    return {samples[0], samples[plane], samples[2 * plane]};
  }

  Fixture f;
  std::vector<TSample> samples;
};

// Several tests expect exactly 10, 20, 30 and 200, 100, 50 back, so both colours have to survive
// the trip through YCC and back without rounding loss.
const CYcc kSource = RgbToYcc<CDepth8>(10, 20, 30);
const CYcc kFiltered = RgbToYcc<CDepth8>(200, 100, 50);

// Takes the expected colour through the library's own conversion and clamp, so the tests that use
// it check the blend in YCC and not the conversion.
CRgb Converted8(const CYcc& c) {
  const CRgb v = YccToRgbUnclamped<CDepth8>(c);
  return {ClampOutput<CDepth8>(v.r), ClampOutput<CDepth8>(v.g), ClampOutput<CDepth8>(v.b)};
}

TEST(LevelOutput, TheToneCurveBlendsFilteredAndUnfilteredValues) {
  struct Case {
    uint8_t curve;
    CRgb expected;
  };
  // A curve value of 64 is half of the full 128. The shift rounds a negative difference down, so
  // the blend has to round the same way to match.
  const CYcc half{kSource.y + ((kFiltered.y - kSource.y) >> 1),
                  kSource.cr + ((kFiltered.cr - kSource.cr) >> 1),
                  kSource.cb + ((kFiltered.cb - kSource.cb) >> 1)};
  const Case cases[] = {{128, {200, 100, 50}}, {0, {10, 20, 30}}, {64, Converted8(half)}};
  for (const Case& c : cases) {
    COutputRun<CDepth8> run(3, 2);
    run.Set(kSource, kFiltered);
    for (auto& curve : run.f.table.curves) std::fill(std::begin(curve), std::end(curve), c.curve);
    EXPECT_EQ(run.First(), c.expected) << int{c.curve};
  }
}

TEST(LevelOutput, TheToneComesFromTheCoarserLevel) {
  for (int32_t levels : {1, 2}) {
    COutputRun<CDepth8> run(4, 4, levels);
    run.Set(kSource, kFiltered);  // the filtered tone lies in segment 5
    // With one level the pixel's own filtered tone picks segment 5, whose curve is now 0, and the
    // source comes out. With two levels the coarse luminance 2148 / 2048 picks segment 1, whose
    // curve is untouched, and the filtered colour stays.
    for (auto& curve : run.f.table.curves) curve[5] = 0;
    if (levels == 2) Fixture::SetColour(run.f.Level(1), 1 * 2048 + 100, 0, 0);
    EXPECT_EQ(run.First(), (levels == 2 ? CRgb{200, 100, 50} : CRgb{10, 20, 30}));
  }
}

TEST(LevelOutput, UnselectedPixelsKeepTheirSourceColour) {
  COutputRun<CDepth8> run(2, 2);
  run.Set({21906, 3, 3}, {0, 0, 0});  // white, filtered to black
  // Only the second pixel is selected, so the second sample of each plane turns to 0 and the other
  // nine stay 255. The level holds a pointer to the mask, which must outlive the write.
  std::vector<uint8_t> mask{0, 255, 0, 0};
  run.f.Level(0).selectionMask = mask.data();
  EXPECT_EQ(run.Write(),
            (std::vector<uint8_t>{255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255}));
}

TEST(LevelOutput, SelectionAndTransparencyBlendWithTheSourceColour) {
  struct Case {
    uint8_t mask, transparency;
    CRgb expected;
  };
  // R0 + ((R - R0) x m) >> 8, m the smaller of the two.
  const Case cases[] = {
      {255, 255, {200, 100, 50}}, {128, 255, {105, 60, 40}}, {255, 64, {57, 40, 35}},
      {100, 200, {84, 51, 37}},   {255, 0, {10, 20, 30}},    {0, 255, {10, 20, 30}},
  };
  // For mask 100 and transparency 200, m = 100 and red is 10 + (190 x 100 >> 8) = 84. Full
  // coverage is a case of its own: m = 255 in the formula would give 199, yet 200 is expected.
  for (const Case& c : cases) {
    COutputRun<CDepth8> run(1, 1, 1, /*transparent=*/true);
    run.Set(kSource, kFiltered);
    std::vector<uint8_t> mask{c.mask};
    run.f.Level(0).selectionMask = mask.data();
    run.f.Level(0).transparency[0] = c.transparency;
    EXPECT_EQ(run.First(), c.expected) << int{c.mask} << " " << int{c.transparency};
  }
}

TEST(LevelOutput, SixteenBitTilesStoreTwiceTheRoundedValue) {
  COutputRun<CDepth16> run(1, 1);
  run.Set({21992, 4, 4}, {21992, 4, 4});
  EXPECT_EQ(run.First(), (CRgb{32782, 32768, 32784}));
  run.Set({0, 0, 0}, {60000, 0, 0});  // brighter than any sample: clamped to 32767
  EXPECT_EQ(run.First(), (CRgb{65534, 65534, 65534}));
}

TEST(LevelOutput, GrayTilesStoreTheMeanOfTheThreeChannels) {
  COutputRun<CDepth8> narrow(2, 1, 1, false, /*gray=*/true);
  narrow.Set(RgbToYcc<CDepth8>(90, 90, 90), {RgbToYcc<CDepth8>(150, 150, 150).y, 999, 999});
  EXPECT_EQ(narrow.Write(), (std::vector<uint8_t>{150, 150, 0, 0, 0, 0}));
  // 14902, 14902 and 14904 before the store: (2 R + 2 G + 2 B) / 3, not 2 x the mean.
  COutputRun<CDepth16> wide(2, 1, 1, false, /*gray=*/true);
  // The working chroma of 999 must leave no trace in a gray tile. The sum is 29804 + 29804 + 29808
  // = 89416, and a third of it is 29805; doubling the truncated mean 14902 would give 29804.
  wide.Set({20000, 0, 1}, {20000, 999, 999});
  EXPECT_EQ(wide.Write(), (std::vector<uint16_t>{29805, 29805, 0, 0, 0, 0}));
}

TEST(LevelOutput, SamplesGoWhereTheLayoutPutsThem) {
  struct Case {
    ESampleLayout layout;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {ESampleLayout::kPlanar, {10, 200, 20, 100, 30, 50}},
      {ESampleLayout::kInterleavedRgb, {10, 20, 30, 200, 100, 50}},
      {ESampleLayout::kInterleavedBgr, {30, 20, 10, 50, 100, 200}},
  };
  for (const Case& c : cases) {
    COutputRun<CDepth8> run(2, 1);
    // Set fills both pixels, so it has to come before the second one is overwritten. Source and
    // working values are equal in each pixel, which leaves the blend nothing to change and only
    // the sample positions to check.
    run.Set(kSource, kSource);
    CLevelContext& level = run.f.Level(0);
    level.sourceY[1] = level.workingY[1] = kFiltered.y;
    level.sourceCr[1] = level.workingCr[1] = kFiltered.cr;
    level.sourceCb[1] = level.workingCb[1] = kFiltered.cb;
    EXPECT_EQ(run.Write(c.layout), c.expected) << static_cast<int>(c.layout);
  }
}

struct CProtectionCase {
  const char* what;
  int32_t cr, cb, toneWeight;
  std::vector<int> ranges;  // the ranges whose protection is 128
  int32_t expected;
};

// Ranges not listed keep protection 0. The scale applies to the chroma only; the tone weight is
// passed on as it is.
int32_t Protection8(const CProtectionCase& c, int32_t scale, bool wide) {
  int32_t protections[kColourRangeCount] = {};
  for (int r : c.ranges) protections[r] = 128;
  return wide ? ColourRangeProtection<CDepth16>(protections, c.cr * scale, c.cb * scale,
                                                c.toneWeight)
              : ColourRangeProtection<CDepth8>(protections, c.cr * scale, c.cb * scale,
                                               c.toneWeight);
}

TEST(LevelOutput, ColourRangesProtectByHowFarAColourLiesInsideThem) {
  // Where ranges overlap, the result is the mean of their g weighted by d, with g capped at 128:
  // blues and cyans give (128 x 700 + 84 x 450) / 1150 = 110. At Cr 1023 the neutrals have d = 512
  // and g = 64; 1024 would give the same by the formula, so its 0 comes from the limit of the
  // window.
  const CProtectionCase cases[] = {
      // reds: d = 500 - 200 = 300, g = (128 x 300 x 6) >> 12 = 56
      {"reds", 500, -200, 6, {kRangeReds}, 56},
      // with oranges: d = 350, g = 65; (56 x 300 + 65 x 350) / 650 = 60
      {"reds and oranges", 500, -200, 6, {kRangeReds, kRangeOranges}, 60},
      // neutrals: d = (2048 - 200 - 500) / 2 = 674, g = (128 x 674) >> 10 = 84
      {"neutrals", 500, -200, 6, {kRangeNeutrals}, 84},
      {"neutral window ends", 1024, 0, 6, {kRangeNeutrals}, 0},
      {"neutral window edge", 1023, 0, 6, {kRangeNeutrals}, 64},
      // the tone weight scales every range but the neutrals: g = (128 x 300 x 1) >> 12 = 9
      {"reds in the shadows", 500, -200, 1, {kRangeReds}, 9},
      {"a blue is no red", -100, 800, 6, {kRangeReds, kRangeYellows}, 0},
      // blues d = 700, cyans d = 450: (131 -> 128) and (84)
      {"blues and cyans", -100, 800, 6, {kRangeBlues, kRangeCyans}, 110},
      {"magentas", 300, 300, 6, {kRangeMagentas}, 56},
      // greens d = 500, g = 93; yellow-greens d = 350, g = 65; (93 x 500 + 65 x 350) / 850
      {"greens and yellow-greens", -600, -100, 6, {kRangeGreens, kRangeYellowGreens}, 81},
      {"nothing protected", 500, -200, 6, {}, 0},
  };
  for (const CProtectionCase& c : cases) {
    EXPECT_EQ(Protection8(c, 1, false), c.expected) << c.what;
    // The same colour in 16-bit units (twice as large) is protected the same way.
    EXPECT_EQ(Protection8(c, 2, true), c.expected) << c.what << " (16-bit)";
  }
}

TEST(LevelOutput, ProtectedColoursKeepLessOfTheFiltering) {
  COutputRun<CDepth8> run(2, 2, 2);
  const CYcc source{10000, 0, 0};
  const CYcc working{12000, 0, 0};
  run.Set(source, working);
  Fixture::SetColour(run.f.Level(1), 11000, 500, -200);   // segment 5, a red
  run.f.params.colourRangeProtections[kRangeReds] = 128;  // k = 56
  // The fine pixel has no chroma, so the protection can only come from the red of the coarser
  // level. Of the change of 2000, (128 - 56) / 128 is kept: 1125, which makes the luminance 11125
  // instead of 12000.
  EXPECT_EQ(run.First(), Converted8({10000 + ((2000 * 128 * 72) >> 14), 0, 0}));
}

}  // namespace
