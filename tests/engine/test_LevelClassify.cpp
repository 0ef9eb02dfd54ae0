// Level classification: the pixel pass, the thresholds and the passes over the maps,
// on small planes whose classes are worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/KernelSettings.h"
#include "engine/LevelClassMaps.h"
#include "engine/LevelClassPixels.h"
#include "engine/LevelClassify.h"
#include "engine/LevelFixture.h"

bool operator==(const CPixelThresholds& a, const CPixelThresholds& b) {
  return a.y == b.y && a.cr == b.cr && a.cb == b.cb;
}

std::ostream& operator<<(std::ostream& out, const CPixelThresholds& t) {
  return out << "{" << t.y << ", " << t.cr << ", " << t.cb << "}";
}

namespace {

using Picture = std::vector<std::string>;

// The tone table of most threshold cases: Y 800, Cr 1000, Cb 1200 in every segment.
void SetPlainThresholds(CLevelFixture& f, int level) {
  f.SetThreshold(kChannelY, level, 800);
  f.SetThreshold(kChannelCr, level, 1000);
  f.SetThreshold(kChannelCb, level, 1200);
}

template <class TTraits>
void Classify(CLevelContext& level) {
  ClassifyLevel<TTraits>(level);
}

TEST(LevelClassify, UniformLevelsHaveNoEdgesAndNoDirections) {
  struct Row {
    int levels;
    int level;
    bool gray;
    bool wide;
  };
  const Row rows[] = {
      {1, 0, false, false}, {2, 0, false, false}, {3, 1, false, false},
      {3, 2, true, false},  {2, 0, false, true},  {3, 1, false, true},
  };
  for (const Row& row : rows) {
    CLevelFixture f(20, 14, row.levels);
    f.SetGray(row.gray);
    for (int L = 0; L < row.levels; ++L) {
      const CLevelContext& c = f.Level(L);
      CLevelFixture::Fill(c, {c.sourceY, c.workingY}, [](int32_t, int32_t) { return 9000; });
      CLevelFixture::Fill(c, {c.sourceCr, c.workingCr}, [](int32_t, int32_t) { return -300; });
      CLevelFixture::Fill(c, {c.sourceCb, c.workingCb}, [](int32_t, int32_t) { return 700; });
      for (uint8_t* map : {c.classY, c.classCr, c.classCb, c.directions1, c.directions2}) {
        CLevelFixture::FillMap(c, map, [](int32_t x, int32_t) { return 1 + x % 4; });
      }
      for (int channel = 0; channel < kChannelCount; ++channel) f.SetThreshold(channel, L, 0);
    }
    CLevelContext& level = f.Level(row.level);
    if (row.wide) {
      Classify<CDepth16>(level);
    } else {
      Classify<CDepth8>(level);
    }
    const Picture flat = Rows(level.height, std::string(level.width, '0'));
    for (const uint8_t* map :
         {level.classY, level.classCr, level.classCb, level.directions1, level.directions2}) {
      EXPECT_EQ(CLevelFixture::Picture(level, map), flat) << row.levels << " " << row.level;
    }
  }
}

// A vertical step from 0 to 1000 between columns 7 and 8, threshold 800, at level 0
// with a window over the whole level. The lattice marks columns 6 to 10 of the even
// rows (every stencil offset that crosses the step spans an even number of rows); the
// clean-up settles them into a strong-edge band over columns 5 to 9, blob removal
// keeps it, and the rings grow around it. The top row lies on the border, where the
// clean-up does not reach: its transition pixels stay.
TEST(LevelClassify, StepEdgeGivesAStrongBandWithItsRings) {
  Picture longRings = {"0043223333334000"};
  for (int y = 1; y <= 13; ++y) longRings.push_back("0043211111234000");
  longRings.push_back("0043222222234000");
  longRings.push_back("0043333333334000");
  // Without the long edge mode level 0 grows only the first ring.
  Picture firstRing = {"0000223333300000"};
  for (int y = 1; y <= 13; ++y) firstRing.push_back("0000211111200000");
  firstRing.push_back("0000222222200000");
  firstRing.push_back("0000000000000000");
  struct Row {
    int32_t edgeMode;
    const Picture* expected;
  };
  for (const Row& row : {Row{kEdgeModeLong, &longRings}, Row{kEdgeModeMedium, &firstRing},
                         Row{kEdgeModeShort, &firstRing}}) {
    CLevelFixture f(16, 16);
    f.SetGray(true);
    f.SetEdgeMode(row.edgeMode);
    f.SetThreshold(kChannelY, 0, 800);
    CLevelContext& level = f.Level();
    CLevelFixture::Fill(level, {level.sourceY, level.workingY},
                        [](int32_t x, int32_t) { return x < 8 ? 0 : 1000; });
    Classify<CDepth8>(level);
    EXPECT_EQ(CLevelFixture::Picture(level, level.classY), *row.expected) << row.edgeMode;
  }
}

// A 2 x 2 speck at level 0: the clean-up leaves a 5 x 3 blob of strong edge, and the
// ring search clears it, since the ring at distance 5 around its first pixel is empty.
TEST(LevelClassify, IsolatedSpeckIsRemoved) {
  CLevelFixture f(16, 16);
  f.SetGray(true);
  f.SetThreshold(kChannelY, 0, 800);
  CLevelContext& level = f.Level();
  CLevelFixture::Fill(level, {level.sourceY, level.workingY}, [](int32_t x, int32_t y) {
    return (x == 6 || x == 7) && (y == 6 || y == 7) ? 1000 : 0;
  });

  MarkLevelPixels<CDepth8>(level);
  CleanUpLumaClasses({level.classY, level.width, level.height}, 1);
  Picture blob = Rows(16, std::string(16, '0'));
  for (int y = 5; y <= 7; ++y) blob[y] = "0000111110000000";
  EXPECT_EQ(CLevelFixture::Picture(level, level.classY), blob);

  Classify<CDepth8>(level);
  EXPECT_EQ(CLevelFixture::Picture(level, level.classY), Rows(16, std::string(16, '0')));
}

// Two pixels compared at level 2 (the full stencil, every pixel tested): luminance
// against 800 (transition below 100 of margin, outer ring below 200), chrominance
// against 2048 (below 2 and below 8).
TEST(LevelClassify, PairsAreMarkedByTheirMarginToTheThreshold) {
  struct Row {
    int channel;
    int32_t difference;
    const char* classes;
  };
  const Row rows[] = {
      {kChannelY, 650, "44"},   {kChannelY, 750, "33"},   {kChannelY, 600, "00"},
      {kChannelY, 701, "33"},   {kChannelY, 700, "44"},   {kChannelY, 601, "44"},
      {kChannelCr, 2047, "33"}, {kChannelCr, 2041, "44"}, {kChannelCr, 2040, "00"},
      {kChannelCb, 2047, "33"}, {kChannelCb, 2041, "44"}, {kChannelCb, 2040, "00"},
  };
  for (const Row& row : rows) {
    CLevelFixture f(2, 1);
    CLevelContext& level = f.Level();
    level.level = 2;
    f.SetThreshold(kChannelY, 2, 800);
    f.SetThreshold(kChannelCr, 2, 2048);
    f.SetThreshold(kChannelCb, 2, 2048);
    int32_t* planes[] = {level.workingY, level.workingCr, level.workingCb};
    planes[row.channel][1] = row.difference;
    MarkLevelPixels<CDepth8>(level);
    const uint8_t* maps[] = {level.classY, level.classCr, level.classCb};
    EXPECT_EQ(CLevelFixture::Picture(level, maps[row.channel])[0], row.classes)
        << row.channel << " " << row.difference;
    for (int other = 0; other < kChannelCount; ++other) {
      if (other == row.channel) continue;
      EXPECT_EQ(CLevelFixture::Picture(level, maps[other])[0], "00");
    }
  }
}

// Three pixels at level 2: the first pair marks transitions, the second pair would
// make outer rings, which never replace a transition. Cr is taken below 0, where the
// red damping of level 2 leaves its threshold alone.
TEST(LevelClassify, OuterRingsNeverReplaceTransitions) {
  struct Row {
    int channel;
    int32_t values[3];
  };
  const Row rows[] = {
      {kChannelY, {0, 750, 100}},
      {kChannelCr, {0, -2047, -6}},
      {kChannelCb, {0, 2047, 6}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(3, 1);
    CLevelContext& level = f.Level();
    level.level = 2;
    f.SetThreshold(kChannelY, 2, 800);
    f.SetThreshold(kChannelCr, 2, 2048);
    f.SetThreshold(kChannelCb, 2, 2048);
    int32_t* planes[] = {level.workingY, level.workingCr, level.workingCb};
    for (int x = 0; x < 3; ++x) planes[row.channel][x] = row.values[x];
    MarkLevelPixels<CDepth8>(level);
    const uint8_t* maps[] = {level.classY, level.classCr, level.classCb};
    EXPECT_EQ(CLevelFixture::Picture(level, maps[row.channel])[0], "334") << row.channel;
  }
}

// Level 0 visits every second pixel of every second row of its window, the start
// column moving by one from row to row, counted from the window's corner. A single
// bright pixel at (8, 8) shows which of the pixels that reach it were visited; once
// marked, a level-0 pixel compares no further, so (8, 8) never marks (8, 5).
TEST(LevelClassify, LevelZeroLatticeFollowsTheWindowCorner) {
  struct Row {
    CRect window;
    std::vector<std::pair<int, int>> marked;
  };
  const Row rows[] = {
      {{0, 0, 16, 16}, {{8, 8}, {7, 6}, {9, 6}, {6, 8}}},
      {{1, 1, 16, 16}, {{8, 8}, {8, 11}}},
      {{0, 1, 16, 16}, {}},
      {{1, 0, 16, 16}, {{8, 8}, {11, 8}, {6, 10}, {10, 10}}},
      {{2, 2, 16, 16}, {{8, 8}, {11, 8}, {6, 10}, {10, 10}}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(16, 16);
    f.SetGray(true);
    f.SetThreshold(kChannelY, 0, 800);
    CLevelContext& level = f.Level();
    level.window = row.window;
    CLevelFixture::Fill(level, {level.sourceY, level.workingY},
                        [](int32_t x, int32_t y) { return x == 8 && y == 8 ? 1000 : 0; });
    MarkLevelPixels<CDepth8>(level);
    Picture expected = Rows(16, std::string(16, '0'));
    for (const auto& [x, y] : row.marked) expected[y][x] = '3';
    EXPECT_EQ(CLevelFixture::Picture(level, level.classY), expected)
        << row.window.left << "," << row.window.top;
  }
}

// Thresholds of a pixel in the middle segment (w = 6) at level 0 without a coarser
// level, the tone table giving Y 800, Cr 1000, Cb 1200, with one colour range at
// +-51 (the ends of the colour-range sliders).
TEST(LevelClassify, ColourRangesRaiseAndLowerTheThresholds) {
  struct Row {
    int range;
    int32_t weight;
    int32_t cr;
    int32_t cb;
    CPixelThresholds expected;
  };
  const Row rows[] = {
      // reds: (51 x (500 - 200) x 6) >> 7 = 717, spread as 717, 358, 358
      {kRangeReds, 51, 500, -200, {1517, 1358, 1558}},
      {kRangeReds, -51, 500, -200, {82, 641, 841}},
      // oranges: (1195 - (-479)) = 1674, half-spread as 837, 418, 418
      {kRangeOranges, 51, 500, -200, {1637, 1418, 1618}},
      // yellows at (500, -200): min(0, 500 - 200) = 0 adds nothing
      {kRangeYellows, 51, 500, -200, {800, 1000, 1200}},
      {kRangeYellows, 51, 100, -500, {1757, 1478, 1678}},
      {kRangeYellowGreens, 51, -500, -200, {1637, 1418, 1618}},
      {kRangeGreens, 51, -500, 200, {1518, 1359, 1559}},
      {kRangeCyans, 51, -500, 200, {1637, 1418, 1618}},
      {kRangeBlues, -51, 200, 500, {82, 641, 841}},
      {kRangeMagentas, 51, 500, 200, {1636, 1418, 1618}},
      // magentas need Cb > 0
      {kRangeMagentas, 51, 500, -200, {800, 1000, 1200}},
      // neutrals: k = ((2048 - 200 - 500) x 51) >> 8 = 268
      {kRangeNeutrals, 51, 500, -200, {1009, 1130, 1357}},
      {kRangeNeutrals, -51, 0, 0, {481, 800, 960}},
      {kRangeNeutrals, 51, 1024, 0, {800, 1000, 1200}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(1, 1);
    CLevelContext& level = f.Level();
    SetPlainThresholds(f, 0);
    f.params.colourRangeWeights[row.range] = row.weight;
    level.workingY[0] = 5 * 2048;
    level.workingCr[0] = row.cr;
    level.workingCb[0] = row.cb;
    const CPixelThresholds t = PixelThresholds<CDepth8>(level, 0, 0);
    EXPECT_EQ(t, row.expected) << row.range << " " << row.weight;
  }
}

// The neutral window of a 16-bit tile spans twice the chrominance, so a colour and
// its 16-bit counterpart take the same neutral weight (k = 258 for both below).
TEST(LevelClassify, NeutralWindowScalesWithTheSampleDepth) {
  struct Row {
    bool wide;
    int32_t cr;
    CPixelThresholds expected;
  };
  const Row rows[] = {
      {false, 750, {1001, 1125, 1351}},
      {true, 1500, {1001, 1125, 1351}},
      {false, 1500, {800, 1000, 1200}},
      {true, 2048, {800, 1000, 1200}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(1, 1);
    CLevelContext& level = f.Level();
    SetPlainThresholds(f, 0);
    f.params.colourRangeWeights[kRangeNeutrals] = 51;
    level.workingY[0] = row.wide ? 5 * 4096 : 5 * 2048;
    level.workingCr[0] = row.cr;
    const CPixelThresholds t =
        row.wide ? PixelThresholds<CDepth16>(level, 0, 0) : PixelThresholds<CDepth8>(level, 0, 0);
    EXPECT_EQ(t, row.expected) << row.wide << " " << row.cr;
  }
}

// With a coarser level the luminance threshold follows the tone between segments;
// the last segment has no neighbour to follow. From level 2 on, red samples lower the
// Cr threshold even with every colour range at 0.
TEST(LevelClassify, ThresholdsFollowTheToneAndTheLevel) {
  struct Row {
    bool wide;
    int level;
    bool coarser;
    int32_t tone;
    int32_t cr;
    CPixelThresholds expected;
  };
  const Row rows[] = {
      // 800 in segment 5, 1824 in segment 6: a quarter of the way gives 1056
      {false, 0, true, 5 * 2048 + 512, 0, {1056, 1000, 1200}},
      {true, 0, true, 5 * 4096 + 1024, 0, {1056, 1000, 1200}},
      {false, 0, false, 5 * 2048 + 512, 0, {800, 1000, 1200}},
      {false, 0, true, 10 * 2048 + 100, 0, {3000, 1000, 1200}},
      // beyond the range: the last segment; below it: the first
      {false, 0, true, 30000, 0, {3000, 1000, 1200}},
      {false, 0, true, -5000, 0, {800, 1000, 1200}},
      // level 2: 1000 - ((500 x 32 x 6) >> 9) = 813
      {false, 2, false, 5 * 2048, 500, {800, 813, 1200}},
      {false, 1, false, 5 * 2048, 500, {800, 1000, 1200}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(2, 2, 2);
    CLevelContext& level = f.Level();
    level.level = row.level;
    if (!row.coarser) level.coarser = nullptr;
    SetPlainThresholds(f, row.level);
    f.table.thresholds[kChannelY][kSegmentCount * row.level + 6] = 1824;
    f.table.thresholds[kChannelY][kSegmentCount * row.level + 10] = 3000;
    // The colour sample of (1, 1): the coarser level's pixel 0, or the pixel itself.
    const std::size_t i = row.coarser ? 0 : CLevelFixture::Index(level, 1, 1);
    (row.coarser ? f.Level(1).sourceY : level.workingY)[i] = row.tone;
    (row.coarser ? f.Level(1).sourceCr : level.workingCr)[i] = row.cr;
    const CPixelThresholds t =
        row.wide ? PixelThresholds<CDepth16>(level, 1, 1) : PixelThresholds<CDepth8>(level, 1, 1);
    EXPECT_EQ(t, row.expected) << row.tone;
  }
}

// Level 0 over a coarser edge, protection 128 (strengths B = 32, A = 128), tone table
// Y 800, Cr 1000, Cb 1200: the closer the coarser class is to a strong edge, the more
// the luminance threshold drops; a coarser chrominance edge alone raises it.
TEST(LevelClassify, DetailProtectionFollowsTheCoarserClasses) {
  struct Row {
    int32_t luminanceProtection;
    int32_t colourProtection;
    uint8_t classY, classCr, classCb;
    CPixelThresholds expected;
  };
  const Row rows[] = {
      {128, 0, 1, 0, 0, {750, 1000, 1200}},
      {128, 0, 2, 0, 0, {787, 1000, 1200}},
      {128, 0, 3, 0, 0, {796, 1000, 1200}},
      {128, 0, 4, 0, 0, {799, 1000, 1200}},
      {128, 0, 0, 1, 0, {1200, 1000, 1200}},
      {128, 0, 0, 0, 0, {800, 1000, 1200}},
      {0, 128, 1, 1, 1, {800, 1000, 1200}},
      // colour: k = 128 - (32 >> 1) = 112, then + (128 x t) >> 9
      {128, 128, 1, 0, 0, {750, 1093, 1312}},
      {128, 128, 0, 0, 0, {800, 1000, 1200}},
  };
  for (const Row& row : rows) {
    CLevelFixture f(4, 4, 2);
    CLevelContext& level = f.Level();
    level.luminanceDetailProtection = row.luminanceProtection;
    level.colourDetailProtection = row.colourProtection;
    for (int s = 0; s < kSegmentCount; ++s) {
      level.strengthB[s] = 32;
      level.strengthA[s] = 128;
    }
    SetPlainThresholds(f, 0);
    CLevelContext& coarser = f.Level(1);
    const std::size_t under = CLevelFixture::Index(coarser, 1, 0);  // under (2, 1) and (3, 0)
    coarser.classY[under] = row.classY;
    coarser.classCr[under] = row.classCr;
    coarser.classCb[under] = row.classCb;
    const CPixelThresholds t = PixelThresholds<CDepth8>(level, 3, 1);
    EXPECT_EQ(t, row.expected) << int(row.classY) << int(row.classCr);
    const CPixelThresholds elsewhere = PixelThresholds<CDepth8>(level, 0, 3);
    EXPECT_EQ(elsewhere.y, 800);
  }
}

struct CMapCase {
  const char* what;
  int32_t parameter;
  Picture before;
  Picture after;
};

void RunMapCases(const std::vector<CMapCase>& cases, void (*pass)(const CClassMap&, int32_t)) {
  for (const CMapCase& c : cases) {
    const int32_t h = static_cast<int32_t>(c.before.size());
    const int32_t w = static_cast<int32_t>(c.before[0].size());
    std::vector<uint8_t> pixels;
    for (const std::string& row : c.before) {
      for (char v : row) pixels.push_back(static_cast<uint8_t>(v - '0'));
    }
    pass({pixels.data(), w, h}, c.parameter);
    Picture result;
    for (int32_t y = 0; y < h; ++y) {
      std::string row;
      for (int32_t x = 0; x < w; ++x) row += static_cast<char>('0' + pixels[y * w + x]);
      result.push_back(row);
    }
    EXPECT_EQ(result, c.after) << c.what;
  }
}

TEST(LevelClassMaps, CleanUpSettlesOrDropsTransitionPixelsInRowOrder) {
  RunMapCases(
      {
          {"a transition beside a weak edge",
           1,
           {"00000", "03200", "00000"},
           {"11100", "11100", "11100"}},
          {"a lone transition", 1, {"000", "030", "000"}, {"000", "000", "000"}},
          {"a strong edge does not count", 1, {"000", "031", "000"}, {"000", "001", "000"}},
          {"an outer ring settles into a weak edge",
           1,
           {"000", "044", "000"},
           {"222", "222", "222"}},
          {"the first square decides the second pixel",
           1,
           {"0000", "0330", "0000"},
           {"1110", "1110", "1110"}},
          {"the border is left alone", 1, {"030", "000", "000"}, {"030", "000", "000"}},
          {"5 x 5 needs three",
           2,
           {"00000", "00000", "00320", "00000", "00000"},
           {"00000", "00000", "00020", "00000", "00000"}},
          {"5 x 5 with three",
           2,
           {"20000", "00000", "00320", "00000", "00000"},
           {"11111", "11111", "11111", "11111", "11111"}},
      },
      CleanUpLumaClasses);
  RunMapCases(
      {
          {"any mark is enough", 1, {"000", "031", "000"}, {"111", "111", "111"}},
          {"a lone mark", 1, {"000", "040", "000"}, {"000", "000", "000"}},
          {"an outer ring with a neighbour", 1, {"400", "040", "000"}, {"222", "222", "222"}},
          {"3 x 3 also at the coarser levels",
           2,
           {"00000", "00000", "00410", "00000", "00000"},
           {"00000", "02220", "02220", "02220", "00000"}},
      },
      CleanUpChromaClasses);
}

TEST(LevelClassMaps, BlobRemovalClearsWhatAnEmptyRingEncloses) {
  RunMapCases(
      {
          {"a lone pixel",
           4,
           {"0000000000", "0100000000", "0000000000"},
           {"0000000000", "0000000000", "0000000000"}},
          // In place: clearing A and B empties C's ring, and clearing C empties D's.
          {"cleared pixels count as cleared", 4, {"101010010000"}, {"000000000000"}},
          {"a limit of 3 looks at one ring only", 3, {"101010010000"}, {"101010000000"}},
          {"a 3 x 3 blob",
           3,
           {"0000000", "0000000", "0011100", "0011100", "0011100", "0000000", "0000000"},
           Rows(7, "0000000")},
          {"a 4 x 4 blob needs a wider ring",
           3,
           {"00000000", "00000000", "00111100", "00111100", "00111100", "00111100", "00000000",
            "00000000"},
           {"00000000", "00000000", "00111100", "00111100", "00111100", "00111100", "00000000",
            "00000000"}},
          {"a 4 x 4 blob within 4",
           4,
           {"00000000", "00000000", "00111100", "00111100", "00111100", "00111100", "00000000",
            "00000000"},
           Rows(8, "00000000")},
          {"a limit of 2 clears nothing", 2, {"0000", "0100", "0000"}, {"0000", "0100", "0000"}},
      },
      RemoveSmallBlobs);
}

TEST(LevelClassMaps, RingsGrowAroundInteriorPixelsOnly) {
  std::vector<uint8_t> map = {
      0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0,  //
      0, 0, 1, 0, 0,  //
      0, 0, 0, 0, 3,  //
      1, 0, 0, 0, 0,  //
  };
  const CClassMap view{map.data(), 5, 5};
  GrowRing(view, kClassStrongEdge, kClassWeakEdge);
  GrowRing(view, kClassWeakEdge, kClassTransition);
  GrowRing(view, kClassTransition, kClassOuterRing);
  const std::vector<uint8_t> expected = {
      3, 3, 3, 3, 3,  //
      3, 2, 2, 2, 3,  //
      3, 2, 1, 2, 3,  //
      3, 2, 2, 2, 3,  //
      1, 3, 3, 3, 3,  //
  };
  EXPECT_EQ(map, expected);
}

}  // namespace
