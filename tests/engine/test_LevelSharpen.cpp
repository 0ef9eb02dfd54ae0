// The unsharp mask of the edge pixels, on small hand-set levels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/LevelClassify.h"
#include "engine/LevelSharpen.h"
#include "engine/OutputLevelFixture.h"

namespace {

using Fixture = COutputLevelFixture;

TEST(LevelSharpen, ConstantsFollowTheExponentialGain) {
  for (int32_t x = 0; x <= kMaxSharpeningAmount; ++x) {
    const double exact = 4096.0 - std::exp2((70.0 - x) * 12.0 / 70.0);
    const CSharpeningConstants k = SharpeningConstants(x);
    EXPECT_EQ(k.a, static_cast<int32_t>(exact)) << x;
    EXPECT_EQ(k.divisor, 4096 - k.a) << x;
  }
  EXPECT_EQ(SharpeningConstants(20).a, 3715);
  EXPECT_EQ(SharpeningConstants(20).divisor, 381);
  EXPECT_EQ(SharpeningConstants(0).a, 0);
  EXPECT_EQ(SharpeningConstants(0).divisor, 4096);
  // Only a hand-edited setting leaves the slider's range; it takes the nearer end.
  EXPECT_EQ(SharpeningConstants(75).a, 3715);
  EXPECT_EQ(SharpeningConstants(-3).a, 0);
}

// A vertical step from 1000 to 2000 between columns 1 and 2 of a 5 x 3 level.
void SetUpStep(Fixture& f, int level, int32_t amount) {
  CLevelContext& c = f.Level(level);
  Fixture::Fill(c, {c.workingY}, [](int32_t x, int32_t) { return x < 2 ? 1000 : 2000; });
  c.classY[1 * c.width + 1] = kClassStrongEdge;
  c.classY[1 * c.width + 2] = kClassWeakEdge;
  c.classY[1 * c.width + 3] = kClassTransition;
  c.classY[0 * c.width + 2] = kClassStrongEdge;  // on the border: never touched
  c.sharpening = amount;
}

std::vector<int32_t> Row(const CLevelContext& c, int32_t y) {
  return std::vector<int32_t>(c.workingY + y * c.width, c.workingY + (y + 1) * c.width);
}

TEST(LevelSharpen, SharpensStrongEdgesByHalfAndWeakOnesByAQuarter) {
  Fixture f(5, 3, 1);
  SetUpStep(f, 0, 20);
  SharpenLevel<CDepth8>(f.Level(0));
  // (1, 1): blur (4 x 1000 + 9 x 1000 + 4 x 2000) / 17 = 1235, the mask goes below 0
  // and is held at 0, half of the change is kept: 500. (2, 1): blur 1764, mask 4301,
  // a quarter of the change (rounded down) is kept: 2576.
  EXPECT_EQ(Row(f.Level(0), 1), (std::vector<int32_t>{1000, 500, 2576, 2000, 2000}));
  EXPECT_EQ(Row(f.Level(0), 0), (std::vector<int32_t>{1000, 1000, 2000, 2000, 2000}));
}

TEST(LevelSharpen, ActsOnlyWithAnAmountAndOnlyUpToLevelTwo) {
  struct Case {
    int32_t levels, level, amount;
    bool changes;
  };
  const Case cases[] = {{1, 0, 0, false}, {2, 1, 5, true}, {3, 2, 5, true}, {4, 3, 20, false}};
  for (const Case& c : cases) {
    Fixture f(40, 24, c.levels);
    SetUpStep(f, c.level, c.amount);
    const std::vector<int32_t> before = Row(f.Level(c.level), 1);
    SharpenLevel<CDepth8>(f.Level(c.level));
    EXPECT_EQ(Row(f.Level(c.level), 1) != before, c.changes) << c.level << " " << c.amount;
  }
}

TEST(LevelSharpen, LuminanceStaysInsideTheDepthsRange) {
  struct Case {
    bool wide;
    int32_t centre, around;
    int32_t expected;
  };
  // A bright speck on a strong edge: the mask gives 58857 before the clamp. A dark
  // one: the mask is held at 0 and the pixel keeps half of its value.
  const Case cases[] = {{false, 21000, 10000, 21906},
                        {true, 21000, 10000, 43982},
                        {false, 500, 9000, 250},
                        {true, 500, 9000, 250}};
  for (const Case& c : cases) {
    Fixture f(3, 3, 1);
    CLevelContext& level = f.Level(0);
    Fixture::Put(level, level.workingY, c.around);
    level.workingY[4] = c.centre;
    level.classY[4] = kClassStrongEdge;
    level.sharpening = 20;
    if (c.wide) {
      SharpenLevel<CDepth16>(level);
    } else {
      SharpenLevel<CDepth8>(level);
    }
    EXPECT_EQ(level.workingY[4], c.expected) << c.wide << " " << c.centre;
  }
}

TEST(LevelSharpen, PixelsNearTransparencyAreLeftAlone) {
  Fixture f(5, 3, 1, /*transparent=*/true);
  SetUpStep(f, 0, 20);
  CLevelContext& level = f.Level(0);
  level.transparency[0 * 5 + 0] = 254;  // a corner of (1, 1)'s square
  level.transparency[1 * 5 + 3] = 0;    // a side of (2, 1)'s square
  SharpenLevel<CDepth8>(level);
  EXPECT_EQ(Row(level, 1), (std::vector<int32_t>{1000, 1000, 2000, 2000, 2000}));
}

TEST(LevelSharpen, AFlatLevelIsUnchanged) {
  Fixture f(16, 16, 1);
  CLevelContext& level = f.Level(0);
  Fixture::Put(level, level.workingY, 12345);
  Fixture::PutMap(level, level.classY, kClassStrongEdge);
  level.sharpening = 13;
  SharpenLevel<CDepth8>(level);
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(level.workingY[i], 12345) << i;
}

}  // namespace
