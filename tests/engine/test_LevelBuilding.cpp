// The rounding rule and the coarser pyramid levels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ColourSpace.h"
#include "engine/EngineFixtures.h"
#include "engine/FixedPoint.h"
#include "engine/LevelBuilding.h"
#include "engine/TestRandom.h"

namespace {

TEST(RoundingRule, RoundsUpOnlyFromThreeQuarters) {
  struct Row {
    int32_t sum, weight, expected;
  };
  const Row rows[] = {
      {10, 4, 2},    // 2.5
      {11, 4, 3},    // 2.75
      {274, 100, 2}, // 2.74
      {-249, 100, -2},  // -2.49
      {-1, 2, -1},   // -0.5
      {7, 3, 2},     // 2.33: v = 9
      {5, 2, 2},     // 2.5
      {8, 4, 2},     // exact
      {-1, 4, 0},    // -0.25: v = -1 has both low bits set
      {-3, 4, -1},   // -0.75
      {-9, 4, -2},   // -2.25
      {-10, 4, -3},  // -2.5
      {-11, 4, -3},  // -2.75
      {-5, 3, -2},   // -1.67: v = -6 truncates toward zero first
      {-5, 2, -3},   // -2.5
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RoundedAverage(row.sum, row.weight), row.expected) << row.sum << " / " << row.weight;
    EXPECT_EQ(RoundedAverage64(row.sum, row.weight), row.expected) << row.sum << " / " << row.weight;
  }
}

// Planes of one level held by the test.
class CTestLevel {
 public:
  explicit CTestLevel(std::size_t elements)
      : mPlanes(7, std::vector<int32_t>(elements, 0)), mTransparency(elements, 0) {
    buffers.sourceY = mPlanes[0].data();
    buffers.sourceCr = mPlanes[1].data();
    buffers.sourceCb = mPlanes[2].data();
    buffers.workingY = mPlanes[3].data();
    buffers.workingCr = mPlanes[4].data();
    buffers.workingCb = mPlanes[5].data();
    buffers.scratch = mPlanes[6].data();
    buffers.transparency = mTransparency.data();
  }
  CLevelBuffers buffers;

 private:
  std::vector<std::vector<int32_t>> mPlanes;
  std::vector<uint8_t> mTransparency;
};

TEST(LevelBuilding, WeightsByTransparencyAndKeepsTheSmallestWeight) {
  // 3 x 2 pixels become 2 x 1; pixel (0, 0) averages the 2 x 2 pixels at the top left,
  // pixel (1, 0) the 2 x 2 at the right.
  CTestLevel fine(6), coarse(2);
  const int32_t y[6] = {10, 20, 30, 40, 50, 60};
  const uint8_t t[6] = {255, 64, 255, 128, 255, 255};
  for (int i = 0; i < 6; ++i) {
    fine.buffers.sourceY[i] = y[i];
    fine.buffers.sourceCr[i] = -y[i];
    fine.buffers.sourceCb[i] = 7;
    fine.buffers.transparency[i] = t[i];
  }
  BuildCoarserLevel(fine.buffers, {3, 2}, coarse.buffers, true);
  // (0, 0): 21700 / 702 = 30.91 -> 31; Cr -30.91 -> -31.
  // (1, 0): 36980 / 829 = 44.61 -> 44; Cr -44.61 -> -45 (v = -178, low bits 10).
  EXPECT_EQ(coarse.buffers.sourceY[0], 31);
  EXPECT_EQ(coarse.buffers.sourceY[1], 44);
  EXPECT_EQ(coarse.buffers.sourceCr[0], -31);
  EXPECT_EQ(coarse.buffers.sourceCr[1], -45);
  EXPECT_EQ(coarse.buffers.sourceCb[0], 7);
  EXPECT_EQ(coarse.buffers.workingY[1], 44);
  EXPECT_EQ(coarse.buffers.workingCr[0], -31);
  EXPECT_EQ(coarse.buffers.transparency[0], 64);
  EXPECT_EQ(coarse.buffers.transparency[1], 64);
}

TEST(LevelBuilding, FullyTransparentNeighbourhoodsBecomeZero) {
  // 6 x 6 pixels, the top-left 2 x 2 clear, become 3 x 3.
  CTestLevel fine(36), coarse(9);
  for (int i = 0; i < 36; ++i) {
    fine.buffers.sourceY[i] = 500;
    fine.buffers.sourceCr[i] = -40;
    fine.buffers.sourceCb[i] = 40;
    fine.buffers.transparency[i] = (i % 6 < 2 && i / 6 < 2) ? 0 : 200;
  }
  for (int i = 0; i < 9; ++i) coarse.buffers.workingY[i] = coarse.buffers.transparency[i] = 99;
  BuildCoarserLevel(fine.buffers, {6, 6}, coarse.buffers, true);
  // (0, 0) sees only clear pixels: everything 0.
  EXPECT_EQ(coarse.buffers.sourceY[0], 0);
  EXPECT_EQ(coarse.buffers.workingY[0], 0);
  EXPECT_EQ(coarse.buffers.sourceCb[0], 0);
  EXPECT_EQ(coarse.buffers.transparency[0], 0);
  // (1, 1) sees one clear pixel among nine: it does not count, but it is the smallest.
  EXPECT_EQ(coarse.buffers.sourceY[4], 500);
  EXPECT_EQ(coarse.buffers.sourceCr[4], -40);
  EXPECT_EQ(coarse.buffers.transparency[4], 0);
  // (2, 2) sees none.
  EXPECT_EQ(coarse.buffers.sourceY[8], 500);
  EXPECT_EQ(coarse.buffers.transparency[8], 200);
}

TEST(LevelBuilding, OpaqueShortcutAgreesWithTheWeightedRule) {
  // Opaque tiles skip the weights; a fully opaque transparency map takes the weighted
  // path. Both must give the same bytes for any plane and size.
  CTestRandom random(2024);
  for (int trial = 0; trial < 60; ++trial) {
    const int32_t w = 1 + random.Below(41);
    const int32_t h = 1 + random.Below(41);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    CTestLevel fine(n), opaque(n), weighted(n);
    for (std::size_t i = 0; i < n; ++i) {
      fine.buffers.sourceY[i] = static_cast<int32_t>(random.Below(43983));
      fine.buffers.sourceCr[i] = static_cast<int32_t>(random.Below(44901)) - 22450;
      fine.buffers.sourceCb[i] = static_cast<int32_t>(random.Below(44901)) - 22450;
      fine.buffers.transparency[i] = 255;
    }
    BuildCoarserLevel(fine.buffers, {w, h}, opaque.buffers, false);
    BuildCoarserLevel(fine.buffers, {w, h}, weighted.buffers, true);
    const CLevelSize size = CoarserLevelSize({w, h});
    for (std::size_t i = 0; i < static_cast<std::size_t>(size.width) * size.height; ++i) {
      ASSERT_EQ(opaque.buffers.sourceY[i], weighted.buffers.sourceY[i]) << w << "x" << h << " " << i;
      ASSERT_EQ(opaque.buffers.sourceCr[i], weighted.buffers.sourceCr[i]) << w << "x" << h << " " << i;
      ASSERT_EQ(opaque.buffers.workingCb[i], weighted.buffers.workingCb[i]) << w << "x" << h << " " << i;
    }
  }
}

// A uniform tile of w x h through the processor: every level is as large as the halving
// says and holds the tile's value everywhere; the element after it is untouched.
void ExpectUniformLevels(int32_t w, int32_t h, const std::vector<CLevelSize>& sizes, bool transparent) {
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(w, h, transparent);
  ASSERT_TRUE(memory);
  std::vector<uint8_t> samples(3 * static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = i < samples.size() / 3 ? 200 : 30;
  std::vector<uint8_t> transparency(static_cast<std::size_t>(w) * h, 90);
  CTileHeader header;
  header.outer = {0, 0, w, h};
  header.colourBuffer = samples.data();
  if (transparent) {
    std::copy(transparency.begin(), transparency.end(), memory->Level(0).transparency);
    header.transparency = memory->Level(0).transparency;
  }
  CGenericFilterProcessor processor(header, FlatProfile(), *memory, EBitsPerPixel::kRgb24, false,
                                    CEngineKernels{});
  processor.BuildLevels(header);
  const CYcc colour = RgbToYcc<CDepth8>(200, 30, 30);
  for (std::size_t level = 1; level <= sizes.size(); ++level) {
    const CLevelBuffers& b = memory->Level(static_cast<int>(level));
    const std::size_t n = static_cast<std::size_t>(sizes[level - 1].width) * sizes[level - 1].height;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(b.sourceY[i], colour.y) << "level " << level << " element " << i;
      ASSERT_EQ(b.workingCr[i], colour.cr) << "level " << level << " element " << i;
      ASSERT_EQ(b.sourceCb[i], colour.cb) << "level " << level << " element " << i;
      if (transparent) {
        ASSERT_EQ(b.transparency[i], 90);
      }
    }
    EXPECT_EQ(b.sourceY[n], 0) << "level " << level;
  }
}

TEST(LevelBuilding, LevelSizesAndUniformValues) {
  ExpectUniformLevels(601, 600, {{301, 300}, {151, 150}, {76, 75}, {38, 38}, {19, 19}}, false);
  ExpectUniformLevels(784, 784, {{392, 392}, {196, 196}, {98, 98}, {49, 49}, {25, 25}}, true);
  ExpectUniformLevels(1, 7, {{1, 4}, {1, 2}, {1, 1}, {1, 1}, {1, 1}}, false);
  ExpectUniformLevels(2, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, true);
}

}  // namespace
