// Settings record and noise profile to the parameter block.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/EngineFixtures.h"

namespace {

// Checks the arithmetic that turns user settings and measured noise into the integers the kernels
// read, mostly as exact numbers, so a changed rounding or order of operations shows up. In most
// tests a settings record is adjusted, a fixture supplies the tile depth and noise profile, and
// its Block() returns the parameter block to inspect. Thresholds come first, then the tone curves,
// which are read back through thresholds, then reductions and protections, edge modes and level
// limits. The last test covers the profile's own Reset. Noise, settings and depth all feed the
// thresholds, so each test holds the others at values that leave its own subject readable.
struct ThresholdRow {
  int level;
  int channel;
  int segment;
  int32_t narrow;  // 8-bit tiles
  int32_t wide;    // 16-bit tiles
};

TEST(ParameterBlockThresholds, PerLevelAndSegmentForBothDepths) {
  // Default settings, noise Y 10, Cr 20, Cb 30: thresholds are N << 6 (8-bit) or
  // N << 7 (16-bit); from level 3 on, Y is scaled by (48 - i) / 64, Cr and Cb by
  // (11 - i/2) / 11 and 9/10.
  const ThresholdRow rows[] = {
      {0, kChannelY, 0, 640, 1280},     {0, kChannelY, 10, 640, 1280},
      {0, kChannelCr, 5, 1280, 2560},   {2, kChannelCb, 7, 1920, 3840},
      {3, kChannelY, 0, 480, 960},      {3, kChannelY, 10, 380, 760},
      {5, kChannelY, 4, 440, 880},      {3, kChannelCr, 0, 1152, 2304},
      {3, kChannelCr, 3, 1046, 2094},   {4, kChannelCr, 10, 628, 1256},
      {5, kChannelCb, 0, 1728, 3456},   {5, kChannelCb, 10, 942, 1884},
  };
  const CKernelSettings settings = SettingsFrom(DefaultParameters());
  CProcessorFixture narrow(EBitsPerPixel::kRgb24);
  CProcessorFixture wide(EBitsPerPixel::kRgb48);
  const CKernelParams a = narrow.Block(&settings);
  const CKernelParams b = wide.Block(&settings);
  // The chrominance rows at level 3 and above fix the order of the truncating steps. Cr 1280 at
  // segment 3 gives 1280 x 10 / 11 = 1163, then x 9 / 10 = 1046; taking 9/10 first would give
  // 1047. The 16-bit figure is worked out from its own start, 2560 to 2327 to 2094, so it is not
  // simply twice the 8-bit one.
  for (const ThresholdRow& row : rows) {
    EXPECT_EQ(a.noiseThresholds[row.level][row.channel][row.segment], row.narrow)
        << "level " << row.level << " channel " << row.channel << " segment " << row.segment;
    EXPECT_EQ(b.noiseThresholds[row.level][row.channel][row.segment], row.wide)
        << "level " << row.level << " channel " << row.channel << " segment " << row.segment;
  }
}

TEST(ParameterBlockThresholds, NoiseAndFrequencyLevelsScaleThem) {
  // 'stvB' 10 -> Ls 150; 'stvD' -10 -> level 0 at 50 %; 'stvG' 20 -> levels 3..5 at 200 %;
  // 'stvC' -20 -> Cs 0: no chrominance threshold at all.
  const CKernelSettings settings =
      SettingsFrom(ParametersWith({{'stvB', 10}, {'stvD', -10}, {'stvG', 20}, {'stvC', -20}}));
  CProcessorFixture fixture;
  const CKernelParams p = fixture.Block(&settings);
  // The percentage is applied and truncated before the shift: 7.5 becomes 7 and gives 448, where
  // shifting first would give 480.
  EXPECT_EQ(p.noiseThresholds[0][kChannelY][0], 448);   // 75 x 10 / 100 = 7, << 6
  EXPECT_EQ(p.noiseThresholds[1][kChannelY][0], 960);   // 150 x 10 / 100 = 15
  EXPECT_EQ(p.noiseThresholds[3][kChannelY][0], 1440);  // 30 << 6, x 96 >> 7
  // The same 1920 as at segment 0, but with the last segment's factor: 1920 x 76 >> 7 = 1140.
  EXPECT_EQ(p.noiseThresholds[5][kChannelY][10], 1140);
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    EXPECT_EQ(p.noiseThresholds[level][kChannelCr][3], 0);
    EXPECT_EQ(p.noiseThresholds[level][kChannelCb][8], 0);
  }
}

// Four tone points with uneven steps, so that each stretch of a curve has its own slope. The
// expected curves place them at segments 0, 4, 6 and 9, and segment 10 repeats the last one. The
// highlights reduction of 200 lies above the limit of 128 on purpose.
CKernelSettings ToneSettings() {
  CKernelSettings s = SettingsFrom(DefaultParameters());
  s.shadowsLevel = -41;
  s.midtonesLevel = 10;
  s.upperMidtonesLevel = 30;
  s.highlightsLevel = 40;
  s.shadowsReduction = 40;
  s.darkMidtonesReduction = 100;
  s.upperMidtonesReduction = 120;
  s.highlightsReduction = 200;
  return s;
}

TEST(ParameterBlockCurves, InterpolateBetweenTheTonePoints) {
  // With noise 100 a level-0 threshold is (curve + 100) << 6, so it shows the curve.
  const CNoiseProfile profile = MakeProfile([](int, int, int) { return int16_t{100}; });
  // Noise of 100 makes the percentage exact: at segment 0, 100 x (100 - 41) / 100 = 59 with
  // nothing truncated. Smaller noise would hide steps of the curve.
  CProcessorFixture fixture(EBitsPerPixel::kRgb24, false, profile);
  const CKernelSettings settings = ToneSettings();
  const CKernelParams p = fixture.Block(&settings);
  // Straight lines between the points, truncating toward zero (-113 / 4 is -28).
  const int32_t levels[kSegmentCount] = {-41, -28, -15, -2, 10, 20, 30, 33, 36, 40, 40};
  // The same construction, then limited to 128.
  const int32_t reductions[kSegmentCount] = {40, 55, 70, 85, 100, 110, 120, 128, 128, 128, 128};
  // The limit comes after the interpolation. Segment 7 lies a third of the way from 120 to 200,
  // which is 146 and is cut to 128; limiting the end point first would give 122.
  for (int s = 0; s < kSegmentCount; ++s) {
    EXPECT_EQ(p.noiseThresholds[0][kChannelY][s], (levels[s] + 100) << 6) << s;
    // Level 1 and Cr follow the same curve. Both levels read here lie below level 3, where the
    // extra scaling by segment would distort the comparison.
    EXPECT_EQ(p.noiseThresholds[1][kChannelCr][s], (levels[s] + 100) << 6) << s;
    for (int level : {0, 5}) {
      for (int c = 0; c < kChannelCount; ++c) EXPECT_EQ(p.toneCurves[level][c][s], reductions[s]) << s;
    }
  }
}

// Every group gets a value that would show if its flag were ignored, while the plain luminance and
// colour reductions must still come through.
TEST(ParameterBlockCurves, ClearedFlagsSwitchTheGroupsOff) {
  CKernelSettings s = ToneSettings();
  s.flags = 0;
  s.luminanceReduction = 100;
  s.colourReduction = 90;
  s.frequencyReductions[0] = 64;
  s.frequencyLevels[0] = 100;
  s.luminanceDetailProtection = 20;
  s.colourRangeLevels[kRangeReds] = 40;
  s.colourRangeReductions[kRangeReds] = 0;
  CProcessorFixture fixture;
  const CKernelParams p = fixture.Block(&s);
  // The level 0 share of 64 is ignored; applied, it would halve this to 50.
  EXPECT_EQ(p.levelReductions[0][kChannelY], 100);
  EXPECT_EQ(p.levelReductions[0][kChannelCb], 90);
  // Neither the raised level 0 frequency nor the tone curve acts, so both ends of the curve give
  // the plain 10 << 6.
  EXPECT_EQ(p.noiseThresholds[0][kChannelY][0], 640);
  EXPECT_EQ(p.noiseThresholds[0][kChannelY][10], 640);
  // 128 is the full reduction, so a curve that is switched off leaves the reduction unchanged.
  EXPECT_EQ(p.toneCurves[0][kChannelY][0], 128);
  EXPECT_EQ(p.luminanceDetailProtection, 0);
  EXPECT_EQ(p.colourRangeWeights[kRangeReds], 0);
  EXPECT_EQ(p.colourRangeProtections[kRangeReds], 0);
}

TEST(ParameterBlockFields, ReductionsSharpeningProtectionsAndRanges) {
  CKernelSettings s = SettingsFrom(DefaultParameters());
  s.colourReduction = 64;
  s.sharpening = 7;
  s.contrast = 3;
  s.luminanceDetailProtection = 20;
  s.colourDetailProtection = 7;
  s.colourRangeLevels[kRangeReds] = 40;
  s.colourRangeLevels[kRangeBlues] = -40;
  s.colourRangeReductions[kRangeNeutrals] = 100;
  CProcessorFixture fixture;
  const CKernelParams p = fixture.Block(&s);
  // Level 0 takes 124 of 128 of each reduction, levels 1 to 4 all of it, level 5 85.
  EXPECT_EQ(p.levelReductions[0][kChannelY], 124);
  // Colour takes the same share by level: 64 x 124 / 128 = 62 here, and 64 x 85 / 128 = 42.5,
  // truncated to 42, at level 5.
  EXPECT_EQ(p.levelReductions[0][kChannelCr], 62);
  EXPECT_EQ(p.levelReductions[1][kChannelY], 128);
  EXPECT_EQ(p.levelReductions[5][kChannelY], 85);
  EXPECT_EQ(p.levelReductions[5][kChannelCb], 42);
  // Sharpening serves the two finest levels and contrast the next four; the two slots beyond the
  // pyramid stay 0.
  const int32_t sharpening[kLevelSlots] = {7, 7, 3, 3, 3, 3, 0, 0};
  for (int level = 0; level < kLevelSlots; ++level) EXPECT_EQ(p.sharpening[level], sharpening[level]);
  EXPECT_EQ(p.luminanceDetailProtection, 128);
  EXPECT_EQ(p.colourDetailProtection, 44);  // 7 x 128 / 20 = 44.8
  // 40 x 128 / 100 = 51.2. The negative level truncates toward zero as well, giving -51 and not
  // -52.
  EXPECT_EQ(p.colourRangeWeights[kRangeReds], 51);
  EXPECT_EQ(p.colourRangeWeights[kRangeBlues], -51);
  EXPECT_EQ(p.colourRangeProtections[kRangeReds], 0);
  // Protection is what the reduction leaves of 128: 128 - 100 = 28. The reds keep their default
  // reduction and get none.
  EXPECT_EQ(p.colourRangeProtections[kRangeNeutrals], 28);
}

struct EdgeRow {
  int16_t noise;      // level 0 noise of every segment and channel
  int32_t reduction;  // level 0 luminance reduction
  int32_t expected;
};

// Builds a block whose levels 0 and 1 have chosen noise, the same in every segment and channel, so
// the mean threshold is the threshold itself. The fixture is local to this call, so callers read
// only the numbers held in the block, not its pointers to the processor's copies.
CKernelParams AutoEdgeBlock(EBitsPerPixel bits, int16_t level0Noise, int16_t level1Noise,
                            int32_t reduction) {
  const CNoiseProfile profile = MakeProfile([=](int level, int, int) {
    return level == 0 ? level0Noise : (level == 1 ? level1Noise : int16_t{1});
  });
  CProcessorFixture fixture(bits, false, profile);
  CKernelSettings s = SettingsFrom(DefaultParameters());
  s.frequencyReductions[0] = reduction;  // with the full luminance reduction of 128
  s.frequencyReductions[1] = 128;
  return fixture.Block(&s);
}

TEST(ParameterBlockEdgeModes, AutomaticModeOnBothSidesOfItsTests) {
  // At level 0 the mean threshold a is 64 N; mode 0 needs 15 a > 21906 and a
  // reduction above 76; mode 2 follows from 20 a <= 21906 or a reduction of 64 or less.
  const EdgeRow rows[] = {
      {23, 77, kEdgeModeLong},   {23, 76, kEdgeModeMedium}, {22, 128, kEdgeModeMedium},
      {18, 128, kEdgeModeMedium}, {17, 128, kEdgeModeShort}, {18, 65, kEdgeModeMedium},
      {18, 64, kEdgeModeShort},  {40, 64, kEdgeModeShort},
  };
  // Noise 23 gives a = 1472 and 15 a = 22080, just over the limit, while 22 gives 21120. Likewise
  // 18 gives 20 a = 23040 and 17 gives 21760. The last row has ample noise, so only its reduction
  // of 64 can select the short mode. 16-bit thresholds are twice as large, yet the modes must
  // agree at both depths.
  for (EBitsPerPixel bits : {EBitsPerPixel::kRgb24, EBitsPerPixel::kRgb48}) {
    for (const EdgeRow& row : rows) {
      const CKernelParams p = AutoEdgeBlock(bits, row.noise, 1, row.reduction);
      // Confirms that the reduction arrives unscaled; otherwise the rows would not sit on the
      // boundaries they are meant to test.
      EXPECT_EQ(p.levelReductions[0][kChannelY], row.reduction);
      EXPECT_EQ(p.edgeModes[0], row.expected)
          << "noise " << row.noise << " reduction " << row.reduction << " bits "
          << static_cast<int>(bits);
    }
  }
}

TEST(ParameterBlockEdgeModes, AutomaticModeWeighsEachLevelOnItsOwn) {
  // Level 1: a = 2 x 64 x 8 = 1024, so 20 a <= 21906 gives mode 2, whatever level 0 had.
  const CKernelParams p = AutoEdgeBlock(EBitsPerPixel::kRgb24, 30, 8, 128);
  EXPECT_EQ(p.edgeModes[0], kEdgeModeLong);
  EXPECT_EQ(p.edgeModes[1], kEdgeModeShort);
  // Level 1 with noise 12: a = 1536 passes the first test.
  EXPECT_EQ(AutoEdgeBlock(EBitsPerPixel::kRgb24, 1, 12, 128).edgeModes[1], kEdgeModeLong);
}

TEST(ParameterBlockEdgeModes, FixedSettingsGiveOneModeForEveryLevel) {
  // Settings 3 and 4 share the short mode. With the default noise of 10 the automatic choice at
  // level 0 would be short too (20 x 640 = 12800), so settings 1 and 2 show that a fixed setting
  // overrides it.
  const int32_t expected[] = {kEdgeModeLong, kEdgeModeMedium, kEdgeModeShort, kEdgeModeShort};
  for (int32_t setting = 1; setting <= 4; ++setting) {
    CKernelSettings s = SettingsFrom(ParametersWith({{'stvA', setting}}));
    CProcessorFixture fixture;
    const CKernelParams p = fixture.Block(&s);
    for (int level = 0; level < kMaxPyramidLevels; ++level) {
      EXPECT_EQ(p.edgeModes[level], expected[setting - 1]) << setting << " level " << level;
    }
  }
}

TEST(ParameterBlockLevels, CoarsestLevelFollowsTheProfileWithinItsLimits) {
  const CKernelSettings settings = SettingsFrom(DefaultParameters());
  struct Row {
    int32_t levelCount;
    int32_t coarsest;
    int32_t levelsWithParameters;
  };
  // The coarsest level is the count less one, held within 0 to 5. Counts of 0 and 1 therefore both
  // give 0, and only the filled levels tell them apart: none for 0, one for 1. Negative counts act
  // as 0.
  for (const Row& row : {Row{6, 5, 6}, Row{3, 2, 3}, Row{1, 0, 1}, Row{0, 0, 0}, Row{-3, 0, 0},
                         Row{8, 5, 6}, Row{1000, 5, 6}}) {
    CProcessorFixture fixture(EBitsPerPixel::kRgb24, false, FlatProfile(row.levelCount));
    const CKernelParams p = fixture.Block(&settings);
    EXPECT_EQ(p.coarsestLevel, row.coarsest) << row.levelCount;
    for (int level = 0; level < kLevelSlots; ++level) {
      // The default settings give nonzero values at every level in use, so a zero marks a slot
      // that was never filled.
      const bool set = level < row.levelsWithParameters;
      EXPECT_EQ(p.levelReductions[level][kChannelY] != 0, set) << row.levelCount << " " << level;
      EXPECT_EQ(p.noiseThresholds[level][kChannelY][0] != 0, set) << row.levelCount << " " << level;
      EXPECT_EQ(p.toneCurves[level][kChannelY][0] != 0, set) << row.levelCount << " " << level;
    }
  }
}

TEST(ParameterBlockLevels, PointsAtTheProcessorsCopiesAndStopsEarlyWhenMeasuring) {
  const CKernelSettings settings = SettingsFrom(DefaultParameters());
  for (bool measuring : {false, true}) {
    CProcessorFixture fixture(EBitsPerPixel::kRgb24, measuring);
    CGenericFilterProcessor& processor = fixture.Processor();
    processor.SetProfilerBuffers(reinterpret_cast<CProfilerBuffers*>(&fixture));
    const CKernelParams p = fixture.Block(&settings);
    EXPECT_EQ(p.noiseProfile, &processor.GetNoiseProfile().levels[0]);
    EXPECT_EQ(p.input, &processor.GetInput());
    EXPECT_EQ(p.workMemory, &processor.GetWorkMemory());
    // The level count is needed for measuring too, so it is set before the early stop that leaves
    // reductions and thresholds at 0.
    EXPECT_EQ(p.coarsestLevel, 5);
    EXPECT_EQ(p.profilerBuffers != nullptr, measuring);
    EXPECT_EQ(p.levelReductions[0][kChannelY] != 0, !measuring);
    EXPECT_EQ(p.noiseThresholds[0][kChannelY][0] != 0, !measuring);
  }
  // Without a record only the pointers and the level count are set.
  CProcessorFixture fixture;
  const CKernelParams p = fixture.Block(nullptr);
  EXPECT_EQ(p.coarsestLevel, 5);
  EXPECT_EQ(p.levelReductions[0][kChannelY], 0);
  EXPECT_EQ(p.noiseThresholds[0][kChannelY][0], 0);
}

TEST(NoiseProfile, ResetNumbersTheRecordsAndClearsUnlessKept) {
  for (bool keep : {false, true}) {
    CNoiseProfile profile;
    profile.levels[3].noise[4][kChannelCr] = 17;
    profile.levels[7].weights[10][kChannelY] = -3;
    // A wrong index that Reset must correct even when it keeps the measured values.
    profile.levels[2].levelIndex = 9;
    profile.Reset(keep);
    EXPECT_EQ(profile.levelCount, 6);
    // All eight slots are numbered, including the two beyond the level count of 6, and clearing
    // reaches them as well: the weight set at level 7 must go unless it is kept.
    for (int level = 0; level < kLevelSlots; ++level) {
      EXPECT_EQ(profile.levels[level].levelIndex, level);
      EXPECT_EQ(profile.levels[level].segmentCount, 11);
    }
    EXPECT_EQ(profile.levels[3].noise[4][kChannelCr], keep ? 17 : 0);
    EXPECT_EQ(profile.levels[7].weights[10][kChannelY], keep ? -3 : 0);
  }
}

}  // namespace
