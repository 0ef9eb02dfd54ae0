// From tile statistics to the profile: the merge, the gap filling, the straightening of
// the full-size luminance curve, the caps between levels and the final smoothing, on
// hand-set numbers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/NoiseProfiler.h"
#include "engine/ProfileReduction.h"

namespace {

using CCurve = std::array<int32_t, kSegmentCount>;

void SetCurve(CNoiseLevelRecord& record, int channel, const CCurve& noise, const CCurve& weights) {
  for (int s = 0; s < kSegmentCount; ++s) {
    record.noise[s][channel] = static_cast<int16_t>(noise[s]);
    record.weights[s][channel] = static_cast<int16_t>(weights[s]);
  }
}

CCurve Curve(const CNoiseLevelRecord& record, int channel) {
  CCurve curve{};
  for (int s = 0; s < kSegmentCount; ++s) curve[s] = record.noise[s][channel];
  return curve;
}

CCurve Same(int32_t v) {
  CCurve curve;
  curve.fill(v);
  return curve;
}

// Weights summed over many tiles would wrap a 16-bit weight negative; value sums of
// a large, noisy image pass 2^31.
TEST(ProfileMerge, WeightsSaturateAndSumsDoNotOverflow) {
  std::vector<CTileStatistics> tiles(3);
  for (CTileStatistics& t : tiles) {
    t.levels[2].weights[7][kChannelCb] = kTileWeightCapChroma;
    t.levels[2].valueSums[7][kChannelCb] = 2000000000;
    t.levels[2].counts[7][kChannelCb] = 1000000;
    t.levels[2].weights[1][kChannelY] = 300;
    t.levels[2].valueSums[1][kChannelY] = 300 * 320;
    t.levels[2].counts[1][kChannelY] = 300;
  }
  CNoiseLevelRecord record;
  MergeLevel(tiles.data(), tiles.size(), 2, record);
  EXPECT_EQ(record.weights[7][kChannelCb], kProfileWeightMax);
  EXPECT_EQ(record.noise[7][kChannelCb], (6000000000LL / 3000000) >> 4);  // 125
  EXPECT_EQ(record.weights[1][kChannelY], 900);
  EXPECT_EQ(record.noise[1][kChannelY], 320 >> 4);
  EXPECT_EQ(record.noise[2][kChannelY], 0);  // nothing measured
  EXPECT_EQ(record.weights[2][kChannelY], 0);
}

TEST(ProfileGaps, UnmeasuredSegmentsTakeTheInverseDistanceMeanOfTheirNeighbours) {
  struct Row {
    const char* what;
    CCurve noise, weights, filled;
  };
  const Row rows[] = {
      // Between measurements the fill is linear; beyond the last measurement on one
      // side the missing side counts as the measurement divided by its distance + 1.
      {"between and beyond",
       {0, 0, 0, 40, 0, 0, 100, 0, 0, 0, 0},
       {0, 0, 0, 5, 0, 0, 5, 0, 0, 0, 0},
       {25, 26, 32, 40, 60, 80, 100, 84, 70, 59, 60}},
      {"nothing measured", Same(0), Same(0), Same(1)},
      {"a measured 0 counts as 0 and is raised to 1",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0},
       Same(1)},
      {"everything measured", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, Same(1), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const Row& row : rows) {
    CNoiseLevelRecord record;
    SetCurve(record, kChannelCr, row.noise, row.weights);
    FillGaps(record);
    EXPECT_EQ(Curve(record, kChannelCr), row.filled) << row.what;
    EXPECT_EQ(Curve(record, kChannelY), Same(1)) << row.what;
  }
}

TEST(ProfileStraightening, WeakSegmentsFollowTheStraightenedCurve) {
  struct Row {
    const char* what;
    CCurve noise, weights, result;
  };
  const Row rows[] = {
      // The second bends average 0 or more: the curve becomes the line of the mean
      // slope (2), which here runs through every measurement but the bump at 5.
      {"an unmeasured bump drops onto the line",
       {10, 12, 14, 16, 18, 40, 22, 24, 26, 28, 30},
       {11, 11, 11, 11, 11, 0, 11, 11, 11, 11, 11},
       {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
      // q = meanN / |20 - meanN| x 11 = 132: (20 x 11 + 40 x 132) / 143 = 38.46.
      {"a measured bump mostly stays",
       {10, 12, 14, 16, 18, 40, 22, 24, 26, 28, 30},
       Same(11),
       {10, 12, 14, 16, 18, 38, 22, 24, 26, 28, 30}},
      // Bending down by k = (d1 + d9) / 10 = -2 per segment, then tilted by 8 per
      // segment to meet segment 9: 100 98 94 88 80 70 58 44 28 10 9. Measured segments
      // never rise above their measurement; unmeasured ones take the curve.
      {"a falling curve bends",
       {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 1},
       {11, 11, 11, 0, 11, 11, 11, 0, 11, 11, 11},
       {100, 90, 80, 88, 60, 50, 40, 44, 20, 10, 1}},
      // The straightened curve (10 everywhere) equals the curve's mean at the two
      // measurements that leave it, where the blend is not defined: they stand.
      {"no blend through the mean",
       {10, 10, 10, 10, 10, 15, 5, 10, 10, 10, 10},
       Same(11),
       {10, 10, 10, 10, 10, 15, 5, 10, 10, 10, 10}},
      {"flat", Same(7), Same(0), Same(7)},
  };
  for (const Row& row : rows) {
    CNoiseLevelRecord record;
    SetCurve(record, kChannelY, row.noise, row.weights);
    SetCurve(record, kChannelCb, row.noise, row.weights);
    StraightenLuminanceCurve(record);
    EXPECT_EQ(Curve(record, kChannelY), row.result) << row.what;
    EXPECT_EQ(Curve(record, kChannelCb), row.noise) << row.what;  // luminance only
  }
}

// The boundary of the bend, worked by hand. The mean bend k = (d1 + d9) / 10 truncates
// toward zero, so a curve bends only from d1 + d9 = -10 on. No segment is measured
// (every weight 0, so the mean weight counts as 1 and each segment takes the
// straightened value, truncated).
//
// d1 + d9 = -9: N = 50 45 45 45 45 45 45 45 45 41 41, d1 = -5, d9 = -4, k = -9 / 10 = 0,
// not below 0: every slope is the mean slope (41 - 50) / 10 = -0.9. N'[i] =
// trunc(N'[i-1] - 0.9): 50 49 48 47 46 45 44 43 42 41 40. Delta = N'[9] - N[9] =
// 41 - 41 = 0: no tilt. (A floored k of -1 would bend the curve instead.)
//
// d1 + d9 = -10: N = 50 45 45 45 45 45 45 45 45 40 40, d1 = d9 = -5, d10 = 0, k = -1:
// slopes d1 = -5, then -6 -7 -8 -9 -10 -11 -12 -13 for segments 2 to 9, and d10 = 0
// for segment 10. N' = 50 45 39 32 24 15 5 -6 -18 -31 -31; Delta = -31 - 40 = -71, so
// N'[i] += 71 i / 9: 52.89 54.78 55.67 55.56 54.44 52.33 49.22 45.11 40 47.89 for
// segments 1 to 10. Segment 9 equals its measurement and stays; the others truncate.
TEST(ProfileStraightening, TheCurveBendsOnlyFromAMeanBendOfMinusOne) {
  struct Row {
    const char* what;
    CCurve noise, result;
  };
  const Row rows[] = {
      {"d1 + d9 = -9: the straight line",
       {50, 45, 45, 45, 45, 45, 45, 45, 45, 41, 41},
       {50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40}},
      {"d1 + d9 = -10: bent and tilted",
       {50, 45, 45, 45, 45, 45, 45, 45, 45, 40, 40},
       {50, 52, 54, 55, 55, 54, 52, 49, 45, 40, 47}},
  };
  for (const Row& row : rows) {
    CNoiseLevelRecord record;
    SetCurve(record, kChannelY, row.noise, Same(0));
    StraightenLuminanceCurve(record);
    EXPECT_EQ(Curve(record, kChannelY), row.result) << row.what;
  }
}

TEST(ProfileLevels, CoarserLevelsStayAtOrBelowTheLevelBeneath) {
  struct Row {
    const char* what;
    int32_t level[3], finer[3], capped[3];
  };
  const Row rows[] = {
      // Cr and Cb by the finer value; Y by the larger of (Cr + Y below) / 2 and
      // (Cb + Y below) / 2, with this level's Cr before its own cap.
      {"capped", {50, 40, 25}, {20, 10, 30}, {30, 10, 25}},
      {"already below", {5, 6, 7}, {20, 10, 30}, {5, 6, 7}},
      {"nothing beneath", {50, 40, 25}, {0, 0, 0}, {50, 40, 25}},
  };
  for (const Row& row : rows) {
    CNoiseLevelRecord record, finer;
    for (int c = 0; c < kChannelCount; ++c) {
      record.noise[3][c] = static_cast<int16_t>(row.level[c]);
      finer.noise[3][c] = static_cast<int16_t>(row.finer[c]);
    }
    CapByFinerLevel(record, finer);
    for (int c = 0; c < kChannelCount; ++c) EXPECT_EQ(record.noise[3][c], row.capped[c]) << row.what << " " << c;
  }
}

// A segment measured by no tile at level 1 is filled from its measured neighbours;
// level 0 lies above everything, so its cap changes nothing.
TEST(ProfileReduce, FillsGapsCapsAndRaisesEveryValueToOne) {
  std::vector<CTileStatistics> tiles(2);
  for (int s = 0; s < kSegmentCount; ++s) {
    tiles[0].levels[0].weights[s][kChannelCr] = 100;
    tiles[0].levels[0].counts[s][kChannelCr] = 1;
    tiles[0].levels[0].valueSums[s][kChannelCr] = 16 * 500;
  }
  tiles[0].levels[1].weights[3][kChannelCr] = 4;
  tiles[0].levels[1].counts[3][kChannelCr] = 1;
  tiles[0].levels[1].valueSums[3][kChannelCr] = 16 * 40;
  tiles[1].levels[1].weights[6][kChannelCr] = 4;
  tiles[1].levels[1].counts[6][kChannelCr] = 1;
  tiles[1].levels[1].valueSums[6][kChannelCr] = 16 * 100;

  CNoiseProfile profile;
  profile.levelCount = 0;
  profile.luminanceOnly = 1;
  profile.levels[7].noise[0][0] = 9;
  ReduceStatistics(tiles.data(), tiles.size(), profile);
  EXPECT_EQ(profile.levelCount, 6);
  EXPECT_EQ(profile.luminanceOnly, 0);
  EXPECT_EQ(Curve(profile.levels[1], kChannelCr), (CCurve{25, 26, 32, 40, 60, 80, 100, 84, 70, 59, 60}));
  EXPECT_EQ(Curve(profile.levels[0], kChannelCr), Same(500));
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    EXPECT_EQ(Curve(profile.levels[level], kChannelY), Same(1)) << level;
    if (level >= 2) {
      EXPECT_EQ(Curve(profile.levels[level], kChannelCr), Same(1)) << level;
    }
  }
  EXPECT_EQ(profile.levels[7].noise[0][0], 9);  // levels beyond the sixth are not touched
}

TEST(ProfileSmoothing, ThreeTapsInSixteenths) {
  struct Row {
    const char* what;
    CCurve before, after;
  };
  const Row rows[] = {
      // Inner segment i: (v[i-1] b + v[i] c + v[i+1] a) / (a + b + c) with a and b the
      // sums with the neighbours; 251 / 16 rounds up (remainder 11), 373 / 16 down.
      {"a spike spreads", {10, 10, 10, 10, 10, 50, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 16, 23, 16, 10, 10, 10, 10}},
      // Segment 2: 288 / 12 = 24 sixteenths, a remainder of exactly half stays down.
      {"half a unit stays down", {1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4}, {1, 1, 1, 3, 4, 4, 4, 4, 4, 4, 4}},
      {"the ends average two", {2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 30}, {5, 6, 9, 9, 9, 9, 9, 9, 9, 13, 19}},
      {"too large", Same(30000), Same(21906)},
      {"nothing to weigh", Same(0), Same(0)},
  };
  for (const Row& row : rows) {
    CNoiseProfile profile;
    profile.Reset(false);
    SetCurve(profile.levels[2], kChannelCb, row.before, Same(0));
    SmoothProfile(profile, 1);
    EXPECT_EQ(Curve(profile.levels[2], kChannelCb), row.after) << row.what;
  }
}

TEST(ProfileSmoothing, PassesRepeatOnTheSmoothedValuesOfTheMeasuredLevels) {
  CNoiseProfile once, twice;
  for (CNoiseProfile* p : {&once, &twice}) {
    p->Reset(false);
    for (int level : {0, 5, 6}) SetCurve(p->levels[level], kChannelY, {10, 10, 10, 10, 10, 50, 10, 10, 10, 10, 10}, Same(0));
  }
  SmoothProfile(once, 1);
  SmoothProfile(once, 1);
  SmoothProfile(twice, 2);
  for (int level : {0, 5}) {
    EXPECT_EQ(Curve(twice.levels[level], kChannelY), Curve(once.levels[level], kChannelY)) << level;
    EXPECT_NE(Curve(twice.levels[level], kChannelY)[5], 23) << level;
  }
  EXPECT_EQ(twice.levels[6].noise[5][kChannelY], 50);  // not a measured level
}

TEST(ProfileRun, BeginsFromAClearedProfileAndFinishesIntoIt) {
  CProfileStatistics run;
  EXPECT_FALSE(run.Begin(nullptr, 4));
  EXPECT_FALSE(run.IsRunning());
  EXPECT_EQ(run.ForTile(0), nullptr);
  EXPECT_FALSE(run.Finish());

  CNoiseProfile profile;
  profile.levels[0].noise[4][kChannelY] = 77;
  ASSERT_TRUE(run.Begin(&profile, 3));
  EXPECT_TRUE(run.IsRunning());
  EXPECT_EQ(profile.levels[0].noise[4][kChannelY], 0);
  EXPECT_EQ(profile.levelCount, 6);
  ASSERT_NE(run.ForTile(2), nullptr);
  EXPECT_EQ(run.ForTile(3), nullptr);
  EXPECT_EQ(run.ForTile(2)->levels[0].counts[0][0], 0);
  CTileLevelStatistics& level0 = run.ForTile(2)->levels[0];
  level0.weights[4][kChannelY] = 50;
  level0.counts[4][kChannelY] = 2;
  level0.valueSums[4][kChannelY] = 2 * 16 * 12;
  EXPECT_TRUE(run.Finish());
  EXPECT_FALSE(run.IsRunning());
  EXPECT_EQ(run.TileCount(), 0u);

  // Merged, filled and smoothed: the measured weight is there and no value is 0.
  EXPECT_EQ(profile.levels[0].weights[4][kChannelY], 50);
  EXPECT_EQ(profile.levelCount, 6);
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    for (int c = 0; c < kChannelCount; ++c) {
      for (int seg = 0; seg < kSegmentCount; ++seg) EXPECT_GE(profile.levels[level].noise[seg][c], 1);
    }
  }
  EXPECT_LE(profile.levels[0].noise[4][kChannelY], 12);
}

}  // namespace
