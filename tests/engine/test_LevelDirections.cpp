// The edge directions of the smoothing: the search along straight edges, the hand-on
// to the pixels along the found direction, the inheritance from the coarser level and
// the 5 x 5 majority vote.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/LevelDirections.h"
#include "engine/LevelFixture.h"
#include "engine/LevelSmoothing.h"

namespace {

using Picture = std::vector<std::string>;

// Level 1 of 17 x 17 whose only edge pixel is (8, 8). The luminance is a ramp
// 5000 + 64 (a x + b y), constant along the lines of one direction.
struct CRampLevel {
  CRampLevel(int32_t a, int32_t b, int32_t edgeMode) : f(17, 17) {
    CLevelContext& c = f.Level();
    c.level = 1;
    c.edgeMode = edgeMode;
    CLevelFixture::Fill(c, {c.sourceY, c.workingY},
                        [&](int32_t x, int32_t y) { return 5000 + 64 * (a * x + b * y); });
    c.classY[CLevelFixture::Index(c, 8, 8)] = 1;
  }
  CLevelFixture f;
};

// Every direction is found on a ramp along it, and handed on to the pixels one and two
// steps along it on both sides (the half slopes step by their vector halved with an
// arithmetic shift, then by the whole vector).
TEST(LevelDirections, EachDirectionIsFoundAlongItsRampAndHandedOn) {
  struct Row {
    int direction;
    int32_t a, b;
    std::vector<std::pair<int, int>> handedOn;
  };
  const Row rows[] = {
      {0, 1, -1, {{9, 9}, {7, 7}, {10, 10}, {6, 6}}}, {1, 1, 1, {{9, 7}, {7, 9}, {10, 6}, {6, 10}}},
      {2, 0, 1, {{9, 8}, {7, 8}, {10, 8}, {6, 8}}},   {3, 1, 0, {{8, 9}, {8, 7}, {8, 10}, {8, 6}}},
      {4, 1, -2, {{9, 8}, {7, 8}, {10, 9}, {6, 7}}},  {5, 1, 2, {{9, 7}, {7, 9}, {10, 7}, {6, 9}}},
      {6, 2, -1, {{8, 9}, {8, 7}, {9, 10}, {7, 6}}},  {7, 2, 1, {{8, 7}, {8, 9}, {9, 6}, {7, 10}}},
  };
  for (const Row& row : rows) {
    CRampLevel ramp(row.a, row.b, kEdgeModeMedium);
    CLevelContext& c = ramp.f.Level();
    SearchDirections(c);
    Picture expected = Rows(17, std::string(17, '0'));
    const char code = static_cast<char>('1' + row.direction);
    expected[8][8] = code;
    for (const auto& [x, y] : row.handedOn) expected[y][x] = code;
    EXPECT_EQ(CLevelFixture::Picture(c, c.directions1), expected) << row.direction;
    EXPECT_EQ(CLevelFixture::Picture(c, c.directions2), expected) << row.direction;
  }
}

TEST(LevelDirections, TiesGoToTheLowerNumberAndTheShortModeTriesFourDirections) {
  struct Row {
    int32_t a, b;
    int32_t edgeMode;
    uint8_t code;
  };
  const Row rows[] = {
      {0, 0, kEdgeModeLong, 1},    // flat: every direction costs 0
      {1, 2, kEdgeModeLong, 6},    // direction 5 (cost 2)
      {1, 2, kEdgeModeShort, 2},   // without half slopes: directions 1 and 2 tie at 10
      {2, -1, kEdgeModeShort, 1},  // directions 0 and 3 tie at 10
  };
  for (const Row& row : rows) {
    CRampLevel ramp(row.a, row.b, row.edgeMode);
    CLevelContext& c = ramp.f.Level();
    SearchDirections(c);
    EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 8, 8)], row.code) << row.a << " " << row.b;
  }
}

// A vertical step: the edge pixel finds the vertical at cost 0 on either side of it.
TEST(LevelDirections, StepEdgeFindsTheVertical) {
  for (int32_t x : {7, 8}) {
    CLevelFixture f(16, 16);
    CLevelContext& c = f.Level();
    c.level = 2;
    CLevelFixture::Fill(c, {c.sourceY, c.workingY},
                        [](int32_t px, int32_t) { return px < 8 ? 1000 : 3000; });
    c.classY[CLevelFixture::Index(c, x, 8)] = 1;
    SearchDirections(c);
    EXPECT_EQ(c.directions1[CLevelFixture::Index(c, x, 8)], 4) << x;
  }
}

// A pixel that already has a direction is not searched, and hands nothing on; a
// direction handed on never replaces one that is there.
TEST(LevelDirections, PixelsWithADirectionKeepIt) {
  CRampLevel ramp(0, 1, kEdgeModeMedium);  // horizontal
  CLevelContext& c = ramp.f.Level();
  c.directions1[CLevelFixture::Index(c, 8, 8)] = 6;
  c.directions2[CLevelFixture::Index(c, 8, 8)] = 7;
  c.classY[CLevelFixture::Index(c, 12, 8)] = 1;
  c.directions1[CLevelFixture::Index(c, 13, 8)] = 2;
  c.directions2[CLevelFixture::Index(c, 13, 8)] = 5;
  SearchDirections(c);
  Picture first = Rows(17, std::string(17, '0'));
  first[8] = "00000000603332300";
  Picture second = first;
  second[8] = "00000000703335300";
  EXPECT_EQ(CLevelFixture::Picture(c, c.directions1), first);
  EXPECT_EQ(CLevelFixture::Picture(c, c.directions2), second);
}

// Level 0 edge pixels over a coarser edge pixel take its two directions; the others
// are searched afresh.
TEST(LevelDirections, LevelZeroInheritsFromTheCoarserEdge) {
  CLevelFixture f(8, 8, 2);
  CLevelContext& c = f.Level();
  CLevelContext& coarser = f.Level(1);
  CLevelFixture::Fill(c, {c.sourceY, c.workingY}, [](int32_t, int32_t y) { return 64 * y; });
  coarser.classY[CLevelFixture::Index(coarser, 2, 1)] = 2;
  coarser.directions1[CLevelFixture::Index(coarser, 2, 1)] = 4;
  coarser.directions2[CLevelFixture::Index(coarser, 2, 1)] = 7;
  coarser.directions1[CLevelFixture::Index(coarser, 0, 0)] = 5;
  for (auto [x, y] : {std::pair{5, 3}, std::pair{4, 2}, std::pair{0, 0}, std::pair{2, 5}}) {
    c.classY[CLevelFixture::Index(c, x, y)] = 1;
  }
  InheritDirections(c);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 5, 3)], 4);
  EXPECT_EQ(c.directions2[CLevelFixture::Index(c, 5, 3)], 7);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 4, 2)], 4);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 5, 2)], 0);  // not an edge pixel
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 0, 0)], 0);  // over a flat pixel

  // The edge pass inherits, then searches the rest: (2, 5) finds the horizontal; in
  // the corner no sample of direction 1 lies inside the level, so it costs 0 and wins.
  f.SetThreshold(kChannelY, 0, 6400);
  SmoothLumaLevel<CDepth8>(c, kPassEdges);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 5, 3)], 4);
  EXPECT_EQ(c.directions2[CLevelFixture::Index(c, 5, 3)], 7);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 2, 5)], 3);
  EXPECT_EQ(c.directions1[CLevelFixture::Index(c, 0, 0)], 2);
}

// The 5 x 5 square around the one pixel of a 5 x 5 level, counted row by row.
TEST(LevelDirections, MajorityVoteOverTheSquare) {
  struct Row {
    const char* what;
    Picture first;
    uint8_t edgeClass;
    uint8_t second;
  };
  const Row rows[] = {
      {"own value is the majority", {"33333", "33355", "55555", "55000", "00000"}, 1, 9},
      {"a rarer own value", {"33333", "33333", "55500", "00000", "00000"}, 1, 3},
      {"the first to reach a count wins a tie",
       {"77220", "00000", "00100", "00000", "00000"},
       1,
       7},
      {"a sure majority ends the count", {"44444", "44444", "44644", "66666", "66666"}, 1, 4},
      {"flat pixels do not vote", {"33333", "33333", "55500", "00000", "00000"}, 0, 9},
  };
  for (const Row& row : rows) {
    CLevelFixture f(5, 5);
    CLevelContext& c = f.Level();
    c.level = 1;
    CLevelFixture::SetMap(c, c.directions1, row.first);
    CLevelFixture::FillMap(c, c.directions2, [](int32_t, int32_t) { return 9; });
    c.classY[CLevelFixture::Index(c, 2, 2)] = row.edgeClass;
    VoteMajorityDirections(c);
    EXPECT_EQ(c.directions2[CLevelFixture::Index(c, 2, 2)], row.second) << row.what;
    EXPECT_EQ(c.directions2[CLevelFixture::Index(c, 1, 1)], 9) << row.what;
  }
}

}  // namespace
