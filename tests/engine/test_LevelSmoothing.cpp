// Edge-directed smoothing: the range-weighted luminance mean, the chrominance mean,
// their stopping rules and their transparency rules, on small planes worked by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/LevelFixture.h"
#include "engine/LevelSmoothing.h"

namespace {

constexpr int32_t kMarker = 7;  // a working value no smoothing of these planes gives

// Level 1 of 11 x 11 around p = (5, 5), the coarsest level, keeping the whole of the
// smoothing (reductions 128). Luminance threshold 6400: T = 100, floor 25.
class CSmoothingLevel {
 public:
  explicit CSmoothingLevel(int32_t level = 1, bool transparent = false)
      : f(11, 11, 1, transparent) {
    CLevelContext& c = f.Level();
    c.level = level;
    for (int channel = 0; channel < kChannelCount; ++channel) f.SetReduction(channel, level, 128);
    f.SetThreshold(kChannelY, level, 6400);
    f.SetThreshold(kChannelCr, level, 1000);
    f.SetThreshold(kChannelCb, level, 1000);
    if (transparent)
      CLevelFixture::FillMap(c, c.transparency, [](int32_t, int32_t) { return 255; });
  }
  CLevelContext& Level() { return f.Level(); }
  void SetY(int32_t value, std::initializer_list<std::pair<int, int>> at = {}) {
    CLevelContext& c = Level();
    if (at.size() == 0) {
      CLevelFixture::Fill(c, {c.sourceY, c.workingY}, [&](int32_t, int32_t) { return value; });
    }
    for (const auto& [x, y] : at) c.sourceY[CLevelFixture::Index(c, x, y)] = value;
  }
  int32_t& At(int32_t* plane, int32_t x, int32_t y) {
    return plane[CLevelFixture::Index(Level(), x, y)];
  }
  uint8_t& At(uint8_t* map, int32_t x, int32_t y) {
    return map[CLevelFixture::Index(Level(), x, y)];
  }

  CLevelFixture f;
};

int32_t SmoothedCentre(CSmoothingLevel& s, ESmoothingPass pass) {
  SmoothLumaLevel<CDepth8>(s.Level(), pass);
  return s.At(s.Level().workingY, 5, 5);
}

TEST(LevelSmoothing, LumaRangeWeightedMean) {
  struct Row {
    const char* what;
    std::function<void(CSmoothingLevel&)> setUp;
    int32_t expected;
  };
  const Row rows[] = {
      {"uniform", [](CSmoothingLevel&) {}, 1000},
      // 39 samples at 1000 with weight 100, one at 1640 with weight 90
      {"one brighter sample",
       [](CSmoothingLevel& s) {
         s.SetY(1640, {{6, 6}});
       },
       1014},
      // The run stops at (5, 4), the fourth -1 sample, before any of the 2000s
      {"a sample far off ends the run",
       [](CSmoothingLevel& s) {
         s.SetY(2000);
         s.SetY(1000, {{5, 5}, {4, 4}, {4, 6}, {4, 5}});
         s.SetY(1064, {{6, 6}, {6, 4}, {6, 5}, {5, 6}});
         s.SetY(6120, {{5, 4}});
       },
       1032},
      // Weight 90 x 128 / 255 = 45
      {"a partly transparent sample",
       [](CSmoothingLevel& s) {
         s.SetY(1640, {{6, 6}});
         s.At(s.Level().transparency, 6, 6) = 128;
       },
       1007},
      {"a transparent sample neither counts nor stops the run",
       [](CSmoothingLevel& s) {
         s.SetY(6120, {{6, 6}});
         s.At(s.Level().transparency, 6, 6) = 0;
         s.SetY(1640, {{5, 4}});
       },
       1014},
      // ((255 - 51) x 1000 + 51 x 1014) / 255
      {"a partly transparent pixel keeps its share",
       [](CSmoothingLevel& s) {
         s.SetY(1640, {{6, 6}});
         s.At(s.Level().transparency, 5, 5) = 51;
       },
       1002},
      {"a transparent pixel is left alone",
       [](CSmoothingLevel& s) {
         s.SetY(1640, {{6, 6}});
         s.At(s.Level().transparency, 5, 5) = 0;
         s.At(s.Level().workingY, 5, 5) = kMarker;
       },
       kMarker},
      // T = 63 >> 6 = 0: no weight at all, the pixel keeps its value
      {"a threshold below one step",
       [](CSmoothingLevel& s) {
         s.f.SetThreshold(kChannelY, 1, 63);
         s.SetY(1030, {{6, 6}});
         s.SetY(2000, {{5, 6}});
         s.At(s.Level().workingY, 5, 5) = kMarker;
       },
       1000},
      {"the coarsest level keeps half with reduction 64",
       [](CSmoothingLevel& s) {
         s.f.SetReduction(kChannelY, 1, 64);
         s.SetY(1640, {{6, 6}});
       },
       1007},
  };
  for (const Row& row : rows) {
    CSmoothingLevel s(1, true);
    s.SetY(1000);
    row.setUp(s);
    EXPECT_EQ(SmoothedCentre(s, kPassAllPixels), row.expected) << row.what;
  }
}

// Level 0 ends a run only below an eighth of T: the same plane as "a sample far off
// ends the run" takes every sample.
TEST(LevelSmoothing, LevelZeroRunsFurther) {
  CSmoothingLevel s(0);
  s.SetY(2000);
  s.SetY(1000, {{5, 5}, {4, 4}, {4, 6}, {4, 5}});
  s.SetY(1064, {{6, 6}, {6, 4}, {6, 5}, {5, 6}});
  s.SetY(6120, {{5, 4}});
  EXPECT_EQ(SmoothedCentre(s, kPassAllPixels), 1805);
}

// A vertical step (1000 left of column 6, 3000 from it) with a brighter pixel above
// p: p finds the vertical and, in the edge pass, is averaged only with the pixels
// above and below it, as many on each side as the edge mode and its class allow.
TEST(LevelSmoothing, EdgePixelsAreSmoothedAlongTheirDirection) {
  struct Row {
    int32_t edgeMode;
    uint8_t edgeClass;
    int32_t expected;
  };
  const Row rows[] = {
      {kEdgeModeLong, 1, 1011},    // five steps
      {kEdgeModeLong, 3, 1018},    // three
      {kEdgeModeMedium, 1, 1025},  // two
      {kEdgeModeShort, 2, 1025},   // two above level 0
      {kEdgeModeMedium, 3, 1042},  // one: (1000 x 100 + 1128 x 98 + 1000 x 100) / 298
  };
  for (const Row& row : rows) {
    CSmoothingLevel s;
    CLevelContext& c = s.Level();
    c.edgeMode = row.edgeMode;
    CLevelFixture::Fill(c, {c.sourceY, c.workingY},
                        [](int32_t x, int32_t) { return x < 6 ? 1000 : 3000; });
    s.At(c.sourceY, 5, 4) = s.At(c.workingY, 5, 4) = 1128;
    s.At(c.classY, 5, 5) = row.edgeClass;
    EXPECT_EQ(SmoothedCentre(s, kPassEdges), row.expected)
        << row.edgeMode << " " << int(row.edgeClass);
    EXPECT_EQ(s.At(c.directions2, 5, 5), 4);
    EXPECT_EQ(s.At(c.workingY, 6, 5), 3000);  // flat pixels wait for the expansion
  }
}

// A half-slope sample on the negative side left of column 0 does not count, though
// its element (the last pixel of the row above) lies inside the plane.
TEST(LevelSmoothing, HalfSlopeSamplesStopAtTheLeftBorder) {
  CSmoothingLevel s;
  CLevelContext& c = s.Level();
  s.SetY(1000);
  s.SetY(1640, {{10, 4}, {9, 3}, {8, 3}, {7, 2}, {6, 2}});
  s.At(c.classY, 0, 5) = 1;
  s.At(c.directions1, 0, 5) = s.At(c.directions2, 0, 5) = 5;  // direction 4, (2, 1)
  SmoothLumaLevel<CDepth8>(c, kPassEdges);
  EXPECT_EQ(s.At(c.workingY, 0, 5), 1000);
}

TEST(LevelSmoothing, EdgePixelWithoutADirectionIsLeftAlone) {
  CSmoothingLevel s;
  CLevelContext& c = s.Level();
  s.SetY(1000);
  s.SetY(1640, {{5, 4}, {5, 6}});
  s.At(c.classY, 5, 5) = 1;
  s.At(c.directions1, 5, 5) = 4;
  s.At(c.workingY, 5, 5) = kMarker;
  SmoothLumaLevel<CDepth8>(c, kPassEdges);
  EXPECT_EQ(s.At(c.workingY, 5, 5), kMarker);
}

// Level 0 smooths luminance only inside its window, chrominance everywhere.
TEST(LevelSmoothing, LevelZeroLumaStaysInsideTheWindow) {
  CSmoothingLevel s(0);
  CLevelContext& c = s.Level();
  c.window = {3, 3, 8, 8};
  CLevelFixture::Fill(c, {c.sourceY},
                      [](int32_t x, int32_t y) { return 1000 + 64 * ((x * 7 + y * 3) % 5); });
  CLevelFixture::Fill(c, {c.sourceCr}, [](int32_t x, int32_t y) { return 64 * ((x * 3 + y) % 4); });
  CLevelFixture::Fill(c, {c.workingY, c.workingCr}, [](int32_t, int32_t) { return kMarker; });
  SmoothLumaLevel<CDepth8>(c, kPassAllPixels);
  SmoothChromaLevel<CDepth8>(c, kPassAllPixels);
  for (int32_t y = 0; y < c.height; ++y) {
    for (int32_t x = 0; x < c.width; ++x) {
      const bool inside = x >= 3 && x < 8 && y >= 3 && y < 8;
      EXPECT_EQ(s.At(c.workingY, x, y) != kMarker, inside) << x << "," << y;
      EXPECT_NE(s.At(c.workingCr, x, y), kMarker) << x << "," << y;
    }
  }
}

// Chrominance at level 1: the centre and one sample on each side of directions 0 to
// 3 (the eight neighbours) on flat ground. The centre is Cr 100, Cb -100, every other
// pixel 0, and TCr = TCb = 1000 (floor 125), unless a row says otherwise.
TEST(LevelSmoothing, ChromaMean) {
  struct Row {
    const char* what;
    std::function<void(CSmoothingLevel&)> setUp;
    ESmoothingPass pass;
    int32_t cr;
    int32_t cb;
  };
  const auto neighbours = [](CSmoothingLevel& s, int32_t minus, int32_t plus) {
    CLevelContext& c = s.Level();
    for (auto [x, y] : {std::pair{4, 4}, {4, 6}, {4, 5}, {5, 4}}) s.At(c.sourceCr, x, y) = minus;
    for (auto [x, y] : {std::pair{6, 6}, {6, 4}, {6, 5}, {5, 6}}) s.At(c.sourceCr, x, y) = plus;
    for (auto [x, y] : {std::pair{4, 4}, {4, 6}, {4, 5}, {5, 4}}) s.At(c.sourceCb, x, y) = -minus;
    for (auto [x, y] : {std::pair{6, 6}, {6, 4}, {6, 5}, {5, 6}}) s.At(c.sourceCb, x, y) = -plus;
  };
  const Row rows[] = {
      // (100 + 4 x 100 + 4 x 164) / 9 = 128.4; the negative mean rounds to -128
      {"eight neighbours", [&](CSmoothingLevel& s) { neighbours(s, 100, 164); }, kPassAllPixels,
       128, -128},
      {"the coarsest level keeps half with reduction 64",
       [&](CSmoothingLevel& s) {
         neighbours(s, 100, 164);
         s.f.SetReduction(kChannelCr, 1, 64);
       },
       kPassAllPixels, 114, -128},
      // TCr 40, floor 5, centre 0: 640 weighs 30, 2304 weighs 4 (taken, then closes),
      // the rest is not looked at: (0 + 640 + 2304) / 3 = 981.3. Cb takes all eight:
      // (-100 + 0 - 7 x 5000) / 9 = -3900.
      {"a weight below the floor closes the channel after taking it",
       [&](CSmoothingLevel& s) {
         neighbours(s, 5000, 5000);
         s.f.SetThreshold(kChannelCr, 1, 40);
         s.At(s.Level().sourceCr, 5, 5) = 0;
         s.At(s.Level().sourceCr, 4, 4) = 640;
         s.At(s.Level().sourceCr, 4, 6) = 2304;
         s.At(s.Level().sourceCb, 4, 4) = 0;
       },
       kPassAllPixels, 981, -3900},
      // 2560 weighs 0: Cr keeps only its centre and is not written; Cb: -100 / 9.
      {"a weight below 1 closes without taking",
       [&](CSmoothingLevel& s) {
         s.f.SetThreshold(kChannelCr, 1, 40);
         s.At(s.Level().sourceCr, 5, 5) = 0;
         s.At(s.Level().sourceCr, 4, 4) = 2560;
       },
       kPassAllPixels, kMarker, -11},
      // One partly transparent neighbour cancels the pixel, both channels.
      {"a partly transparent neighbour",
       [&](CSmoothingLevel& s) {
         neighbours(s, 100, 164);
         s.At(s.Level().transparency, 6, 6) = 200;
       },
       kPassAllPixels, kMarker, kMarker},
      {"a partly transparent pixel",
       [&](CSmoothingLevel& s) {
         neighbours(s, 100, 164);
         s.At(s.Level().transparency, 5, 5) = 254;
       },
       kPassAllPixels, kMarker, kMarker},
      {"the edge pass skips flat pixels", [&](CSmoothingLevel& s) { neighbours(s, 100, 164); },
       kPassEdges, kMarker, kMarker},
      // Only Cr is marked: Cb takes no samples, so once Cr has closed at its first
      // sample nothing more is looked at and the transparent (6, 6) is never reached.
      {"a channel that is not marked does not keep the pixel open",
       [&](CSmoothingLevel& s) {
         neighbours(s, 100, 164);
         s.f.SetThreshold(kChannelCr, 1, 40);
         s.At(s.Level().sourceCr, 5, 5) = 0;
         s.At(s.Level().sourceCr, 4, 4) = 2304;
         s.At(s.Level().classCr, 5, 5) = 1;
         s.At(s.Level().transparency, 6, 6) = 128;
       },
       kPassEdges, 1152, kMarker},
  };
  for (const Row& row : rows) {
    CSmoothingLevel s(1, true);
    CLevelContext& c = s.Level();
    c.edgeMode = kEdgeModeMedium;
    CLevelFixture::Fill(c, {c.workingCr, c.workingCb}, [](int32_t, int32_t) { return kMarker; });
    s.At(c.sourceCr, 5, 5) = 100;
    s.At(c.sourceCb, 5, 5) = -100;
    row.setUp(s);
    SmoothChromaLevel<CDepth8>(c, row.pass);
    EXPECT_EQ(s.At(c.workingCr, 5, 5), row.cr) << row.what;
    EXPECT_EQ(s.At(c.workingCb, 5, 5), row.cb) << row.what;
  }
}

// Above level 0 in the long edge mode chrominance follows a luminance edge: one step
// along the second-map direction. Direction 4 halves its vector with an arithmetic
// shift, so its samples are (-1, -1) and (1, 0).
TEST(LevelSmoothing, ChromaFollowsTheLumaEdgeDirection) {
  CSmoothingLevel s(1, true);
  CLevelContext& c = s.Level();
  c.edgeMode = kEdgeModeLong;
  CLevelFixture::Fill(c, {c.sourceCr, c.sourceCb}, [](int32_t, int32_t) { return 5000; });
  CLevelFixture::Fill(c, {c.workingCr, c.workingCb}, [](int32_t, int32_t) { return kMarker; });
  s.At(c.sourceCr, 5, 5) = s.At(c.sourceCb, 5, 5) = 0;
  s.At(c.sourceCr, 4, 4) = s.At(c.sourceCb, 4, 4) = 640;
  s.At(c.sourceCr, 6, 5) = s.At(c.sourceCb, 6, 5) = 1280;
  s.At(c.classY, 5, 5) = 1;
  s.At(c.classCr, 5, 5) = s.At(c.classCb, 5, 5) = 1;
  s.At(c.directions2, 5, 5) = 5;
  SmoothChromaLevel<CDepth8>(c, kPassEdges);
  EXPECT_EQ(s.At(c.workingCr, 5, 5), 640);
  EXPECT_EQ(s.At(c.workingCb, 5, 5), 640);
}

// At the border the samples are clamped into the level: in the corner the centre
// counts four times, (0, 1) and (1, 0) twice, (1, 1) once.
TEST(LevelSmoothing, ChromaSamplesAreClampedIntoTheLevel) {
  CSmoothingLevel s;
  CLevelContext& c = s.Level();
  s.At(c.sourceCr, 0, 1) = 90;
  s.At(c.sourceCr, 1, 0) = 180;
  s.At(c.sourceCr, 1, 1) = 270;
  SmoothChromaLevel<CDepth8>(c, kPassAllPixels);
  EXPECT_EQ(s.At(c.workingCr, 0, 0), 90);
}

TEST(LevelSmoothing, UniformLevelsStayAsTheyAre) {
  for (bool wide : {false, true}) {
    for (ESmoothingPass pass : {kPassAllPixels, kPassEdges}) {
      CLevelFixture f(13, 9, 2, true);
      for (int L = 0; L < 2; ++L) {
        CLevelContext& c = f.Level(L);
        c.edgeMode = kEdgeModeLong;
        for (int channel = 0; channel < kChannelCount; ++channel) {
          f.SetThreshold(channel, L, 3000);
          f.SetReduction(channel, L, 128);
        }
        CLevelFixture::Fill(c, {c.sourceY, c.workingY}, [](int32_t, int32_t) { return 12345; });
        CLevelFixture::Fill(c, {c.sourceCr, c.workingCr}, [](int32_t, int32_t) { return -321; });
        CLevelFixture::Fill(c, {c.sourceCb, c.workingCb}, [](int32_t, int32_t) { return 456; });
        CLevelFixture::FillMap(c, c.classY, [](int32_t x, int32_t y) { return (x + y) % 5; });
        CLevelFixture::FillMap(c, c.classCr, [](int32_t x, int32_t) { return x % 3; });
        CLevelFixture::FillMap(c, c.transparency,
                               [](int32_t x, int32_t y) { return (x * y) % 7 == 1 ? 77 : 255; });
      }
      for (int L : {1, 0}) {
        CLevelContext& c = f.Level(L);
        if (wide) {
          SmoothLumaLevel<CDepth16>(c, pass);
          SmoothChromaLevel<CDepth16>(c, pass);
        } else {
          SmoothLumaLevel<CDepth8>(c, pass);
          SmoothChromaLevel<CDepth8>(c, pass);
        }
        for (int32_t i = 0; i < c.width * c.height; ++i) {
          ASSERT_EQ(c.workingY[i], 12345) << L << " " << i;
          ASSERT_EQ(c.workingCr[i], -321) << L << " " << i;
          ASSERT_EQ(c.workingCb[i], 456) << L << " " << i;
        }
      }
    }
  }
}

// The widest range (T = 1023) over the brightest 16-bit luminance: the 41 weighted
// samples of the first pass sum to nearly 2^31, four times that to 2^33.
TEST(LevelSmoothing, WidestThresholdsOnTheBrightestValues) {
  CSmoothingLevel s;
  CLevelContext& c = s.Level();
  s.f.SetThreshold(kChannelY, 1, 65535);
  s.SetY(43982);
  s.SetY(43982 - 640, {{6, 6}});
  SmoothLumaLevel<CDepth16>(c, kPassAllPixels);
  // (40 x 1023 x 43982 + 1013 x 43342) / 41933 = 43966.54
  EXPECT_EQ(s.At(c.workingY, 5, 5), 43966);
  EXPECT_EQ(s.At(c.workingY, 0, 0), 43982);
}

TEST(LevelSmoothing, GrayLevelsHaveNoChroma) {
  CSmoothingLevel s;
  CLevelContext& c = s.Level();
  c.gray = true;
  s.At(c.sourceCr, 4, 4) = 640;
  CLevelFixture::Fill(c, {c.workingCr}, [](int32_t, int32_t) { return kMarker; });
  SmoothChromaLevel<CDepth8>(c, kPassAllPixels);
  EXPECT_EQ(s.At(c.workingCr, 5, 5), kMarker);
}

}  // namespace
