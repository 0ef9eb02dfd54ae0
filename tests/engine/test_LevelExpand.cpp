// The merge of a coarser level into its finer level, on small hand-set levels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/DepthTraits.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassify.h"
#include "engine/LevelExpand.h"
#include "engine/OutputLevelFixture.h"

namespace {

using Fixture = COutputLevelFixture;

std::vector<int32_t> Plane(const CLevelContext& c, const int32_t* plane) {
  return std::vector<int32_t>(plane, plane + c.width * c.height);
}

TEST(LevelExpand, UpsamplesTheCoarseResultWithFloorAverages) {
  Fixture f(4, 4, 2);
  CLevelContext& fine = f.Level(0);
  CLevelContext& coarse = f.Level(1);
  Fixture::SetColour(fine, 0, 0, 0);
  const int32_t y[] = {1000, 1301, 700, 4};
  const int32_t cr[] = {10, 13, -7, 4};
  for (int i = 0; i < 4; ++i) {
    coarse.workingY[i] = coarse.sourceY[i] = y[i];
    coarse.workingCr[i] = coarse.sourceCr[i] = cr[i];
  }
  ExpandLevel<CDepth8>(coarse);
  // Odd columns and rows average with the next coarse pixel when there is one; the
  // last column and row of an even-sized level repeat the last coarse pixel.
  EXPECT_EQ(Plane(fine, fine.workingY),
            (std::vector<int32_t>{1000, 1150, 1301, 1301, 850, 751, 652, 652,  //
                                  700, 352, 4, 4, 700, 352, 4, 4}));
  EXPECT_EQ(Plane(fine, fine.workingCr), (std::vector<int32_t>{10, 11, 13, 13, 1, 4, 8, 8,  //
                                                               -7, -2, 4, 4, -7, -2, 4, 4}));
}

// F 2 x 2 at level 0 under H 1 x 1 at level 1; H is the coarsest level or not.
struct CMergeCase {
  bool coarsest;
  int32_t classY;
  int32_t expectedY;
};

void SetUpMerge(Fixture& f, int32_t classY) {
  CLevelContext& fine = f.Level(0);
  Fixture::SetColour(fine, 1000, 100, 100);
  Fixture::SetColour(f.Level(1), 1800, 900, 900);
  Fixture::PutMap(fine, fine.classY, classY);
}

TEST(LevelExpand, EdgesTakeLessOfTheCoarseCorrection) {
  const CMergeCase cases[] = {
      {false, kClassFlat, 1800},      {false, kClassStrongEdge, 1100},
      {false, kClassWeakEdge, 1400},  {false, kClassTransition, 1600},
      {false, kClassOuterRing, 1800}, {true, kClassFlat, 1800},
      {true, kClassStrongEdge, 1000}, {true, kClassWeakEdge, 1200},
      {true, kClassTransition, 1400}, {true, kClassOuterRing, 1800},
  };
  for (const CMergeCase& c : cases) {
    Fixture f(2, 2, c.coarsest ? 2 : 3);
    SetUpMerge(f, c.classY);
    ExpandLevel<CDepth8>(f.Level(1));
    EXPECT_EQ(f.Level(0).workingY[3], c.expectedY) << c.coarsest << " class " << c.classY;
  }
}

TEST(LevelExpand, ChromaClassesDampTheChromaCorrection) {
  struct Case {
    bool coarsest;
    int32_t classY, classCr;
    int32_t expectedCr;
  };
  const Case cases[] = {
      {false, 0, kClassFlat, 900},
      {false, 0, kClassStrongEdge, 100},
      {false, 0, kClassWeakEdge, 200},
      {false, 0, kClassTransition, 300},
      {false, 0, kClassOuterRing, 500},
      // Under the coarsest level a chroma class never counts for more than the
      // luminance class of the pixel.
      {true, kClassStrongEdge, kClassTransition, 100},
      {true, kClassTransition, kClassStrongEdge, 100},
      {true, kClassWeakEdge, kClassOuterRing, 200},
      {true, kClassFlat, kClassTransition, 300},
  };
  for (const Case& c : cases) {
    Fixture f(2, 2, c.coarsest ? 2 : 3);
    SetUpMerge(f, c.classY);
    Fixture::PutMap(f.Level(0), f.Level(0).classCr, c.classCr);
    ExpandLevel<CDepth8>(f.Level(1));
    EXPECT_EQ(f.Level(0).workingCr[0], c.expectedCr)
        << c.coarsest << " " << c.classY << "/" << c.classCr;
    EXPECT_EQ(f.Level(0).workingCb[0], 900) << "Cb has its own class map";
  }
}

TEST(LevelExpand, NoReductionGivesBackTheSourceWhateverTheClass) {
  for (bool coarsest : {false, true}) {
    for (int32_t cls = kClassFlat; cls <= kClassOuterRing; ++cls) {
      Fixture f(2, 2, coarsest ? 2 : 3);
      CLevelContext& fine = f.Level(0);
      Fixture::SetColour(fine, 5000, -300, 700);
      Fixture::Put(fine, fine.workingY, 4321);  // as if smoothed along an edge
      Fixture::Put(fine, fine.workingCr, 17);
      Fixture::SetColour(f.Level(1), 9000, 1000, -1000);
      Fixture::PutMap(fine, fine.classY, cls);
      Fixture::PutMap(fine, fine.classCr, cls);
      for (int c = 0; c < kChannelCount; ++c) f.SetReduction(c, 0, 0);
      ExpandLevel<CDepth8>(f.Level(1));
      EXPECT_EQ(fine.workingY[1], 5000) << coarsest << " " << cls;
      EXPECT_EQ(fine.workingCr[1], -300) << coarsest << " " << cls;
      EXPECT_EQ(fine.workingCb[1], 700) << coarsest << " " << cls;
    }
  }
}

TEST(LevelExpand, TheFinerBandLosesWhatTheCoarserLevelRemoved) {
  Fixture f(2, 2, 2);
  CLevelContext& fine = f.Level(0);
  CLevelContext& coarse = f.Level(1);
  Fixture::SetColour(fine, 3000, 200, -200);
  Fixture::SetColour(coarse, 2000, 0, 0);
  coarse.workingY[0] = 2600;  // the coarse level moved up by 600
  coarse.workingCr[0] = -40;
  for (int c = 0; c < kChannelCount; ++c) f.SetReduction(c, 0, 64);
  ExpandLevel<CDepth8>(coarse);
  // U + (s - (S - U) - U) x (128 - r) / 128 = 2600 + (3000 + 600 - 2600) / 2
  EXPECT_EQ(fine.workingY[0], 3100);
  // -40 + (200 - 40 + 40) / 2; Cb: 0 + (-200 - 0) / 2
  EXPECT_EQ(fine.workingCr[0], 60);
  EXPECT_EQ(fine.workingCb[0], -100);
}

TEST(LevelExpand, DetailProtectionLowersTheReductionsOnEdges) {
  struct Case {
    int32_t classY, protection;
    int32_t expectedY, expectedCr;
  };
  // U = 1800, working 1000, source 1200 in Y and Cr, r = 64, strength A = 128 at
  // level 1: edges lower the luminance reduction by A / 2^8 (transitions by A / 2^9)
  // and the chrominance reduction by A / 2^9.
  const Case cases[] = {
      {kClassFlat, 128, 1500, 1500},     {kClassStrongEdge, 128, 1175, 1425},
      {kClassWeakEdge, 128, 1250, 1425}, {kClassTransition, 128, 1350, 1425},
      {kClassStrongEdge, 0, 1150, 1500},
  };
  for (const Case& c : cases) {
    Fixture f(2, 2, 3);
    CLevelContext& fine = f.Level(0);
    CLevelContext& coarse = f.Level(1);
    Fixture::SetColour(fine, 1200, 1200, 0);
    Fixture::Put(fine, fine.workingY, 1000);
    Fixture::Put(fine, fine.workingCr, 1000);
    Fixture::SetColour(coarse, 1800, 1800, 0);
    Fixture::PutMap(fine, fine.classY, c.classY);
    f.SetReduction(kChannelY, 0, 64);
    f.SetReduction(kChannelCr, 0, 64);
    coarse.luminanceDetailProtection = c.protection;
    for (int32_t& a : coarse.strengthA) a = 128;
    ExpandLevel<CDepth8>(coarse);
    EXPECT_EQ(fine.workingY[0], c.expectedY) << c.classY << " " << c.protection;
    EXPECT_EQ(fine.workingCr[0], c.expectedCr) << c.classY << " " << c.protection;
  }
}

TEST(LevelExpand, ColourDetailProtectionDampsChromaOnStrongEdges) {
  struct Case {
    int32_t levels, coarseLevel;
    int32_t expectedCr;
  };
  // dCr = 800: half of it is damped up to level 2, all of it from level 3 on.
  const Case cases[] = {{3, 1, 500}, {5, 3, 100}};
  for (const Case& c : cases) {
    Fixture f(16, 16, c.levels);
    CLevelContext& fine = f.Level(c.coarseLevel - 1);
    CLevelContext& coarse = f.Level(c.coarseLevel);
    Fixture::SetColour(fine, 1000, 100, 100);
    Fixture::SetColour(coarse, 1800, 900, 900);
    Fixture::PutMap(fine, fine.classY, kClassStrongEdge);
    f.SetClampThreshold(c.coarseLevel, kChannelCr, 100000);
    f.SetClampThreshold(c.coarseLevel, kChannelCb, 100000);
    coarse.colourDetailProtection = 128;
    ExpandLevel<CDepth8>(coarse);
    EXPECT_EQ(fine.workingCr[0], c.expectedCr) << c.coarseLevel;
  }
}

// The colour damping on strong edges, worked by hand at the last coarse level that
// damps half the correction (2) and the first that damps all of it (3), with a
// protection K = 100 that is not a power of two and odd corrections, so the order of
// the halving and the shift shows. Every reduction is 128 and the chroma classes are
// flat, so a pixel's chroma becomes its own value plus the damped correction.
//   Cr: fine 100, coarse -701, dCr = -801.
//     Lc 2: dCr -= ((-801 >> 1) x 100) >> 7 = (-401 x 100) >> 7 = -40100 >> 7 = -314,
//           so dCr = -487 and Cr = -387.
//     Lc 3: dCr -= (100 x -801) >> 7 = -80100 >> 7 = -626, so dCr = -175 and Cr = -75.
//   Cb: fine 100, coarse 903, dCb = 803.
//     Lc 2: dCb -= ((803 >> 1) x 100) >> 7 = 40100 >> 7 = 313, so dCb = 490, Cb = 590.
//     Lc 3: dCb -= (100 x 803) >> 7 = 80300 >> 7 = 627, so dCb = 176 and Cb = 276.
TEST(LevelExpand, ColourDampingHalvesTheCorrectionBelowLevelThree) {
  struct Case {
    int32_t coarseLevel;
    int32_t expectedCr, expectedCb;
  };
  const Case cases[] = {{2, -387, 590}, {3, -75, 276}};
  for (EKernelPath path : {EKernelPath::kScalar, EKernelPath::kFast}) {
    SetKernelPath(path);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "level " << c.coarseLevel << ", fast "
                                      << (path == EKernelPath::kFast));
      Fixture f(32, 32, c.coarseLevel + 2);
      CLevelContext& fine = f.Level(c.coarseLevel - 1);
      CLevelContext& coarse = f.Level(c.coarseLevel);
      Fixture::SetColour(fine, 1000, 100, 100);
      Fixture::SetColour(coarse, 1000, -701, 903);
      Fixture::PutMap(fine, fine.classY, kClassStrongEdge);
      f.SetClampThreshold(c.coarseLevel, kChannelCr, 100000);
      f.SetClampThreshold(c.coarseLevel, kChannelCb, 100000);
      coarse.colourDetailProtection = 100;
      ExpandLevel<CDepth8>(coarse);
      EXPECT_EQ(Plane(fine, fine.workingCr), std::vector<int32_t>(fine.width * fine.height, c.expectedCr));
      EXPECT_EQ(Plane(fine, fine.workingCb), std::vector<int32_t>(fine.width * fine.height, c.expectedCb));
    }
  }
  SetKernelPath(EKernelPath::kFast);
}

TEST(LevelExpand, FromLevelTwoChromaMovesAtMostTheNoiseThreshold) {
  Fixture f(4, 4, 3);
  CLevelContext& fine = f.Level(1);
  CLevelContext& coarse = f.Level(2);
  Fixture::SetColour(fine, 3000, 100, 100);  // segment 1 of the pixel's own tone
  Fixture::SetColour(coarse, 0, 900, -700);  // segment 0 of the coarse tone
  f.SetClampThreshold(2, kChannelCr, 9999);
  f.SetClampThreshold(2, kChannelCb, 9999);
  f.params.noiseThresholds[2][kChannelCr][1] = 300;
  f.params.noiseThresholds[2][kChannelCb][1] = 50;
  ExpandLevel<CDepth8>(coarse);
  EXPECT_EQ(fine.workingCr[0], 400);
  EXPECT_EQ(fine.workingCb[0], 50);
}

TEST(LevelExpand, PartlyTransparentPixelsKeepTheirValues) {
  Fixture f(4, 4, 2, /*transparent=*/true);
  CLevelContext& fine = f.Level(0);
  CLevelContext& coarse = f.Level(1);
  Fixture::SetColour(fine, 1000, 0, 0);
  Fixture::SetColour(coarse, 2000, 0, 0);
  fine.transparency[3] = 254;    // (3, 0)
  coarse.transparency[2] = 200;  // (0, 1): the pixels (0..1, 2..3) of the finer level
  ExpandLevel<CDepth8>(coarse);
  EXPECT_EQ(Plane(fine, fine.workingY),
            (std::vector<int32_t>{2000, 2000, 2000, 1000, 2000, 2000, 2000, 2000,  //
                                  1000, 1000, 2000, 2000, 1000, 1000, 2000, 2000}));
}

TEST(LevelExpand, LevelZeroChangesOnlyItsProcessingWindow) {
  Fixture f(4, 4, 2);
  CLevelContext& fine = f.Level(0);
  Fixture::SetColour(fine, 1000, 10, 10);
  Fixture::SetColour(f.Level(1), 2000, 20, 20);
  fine.window = {1, 1, 3, 4};
  ExpandLevel<CDepth8>(f.Level(1));
  EXPECT_EQ(Plane(fine, fine.workingY),
            (std::vector<int32_t>{1000, 1000, 1000, 1000, 1000, 2000, 2000, 1000,  //
                                  1000, 2000, 2000, 1000, 1000, 2000, 2000, 1000}));
}

TEST(LevelExpand, GrayLevelsLeaveChromaAlone) {
  Fixture f(2, 2, 2, false, /*gray=*/true);
  CLevelContext& fine = f.Level(0);
  Fixture::SetColour(fine, 1000, 10, 10);
  Fixture::SetColour(f.Level(1), 2000, 900, 900);
  ExpandLevel<CDepth16>(f.Level(1));
  EXPECT_EQ(fine.workingY[0], 2000);
  EXPECT_EQ(fine.workingCr[0], 10);
  EXPECT_EQ(fine.workingCb[0], 10);
}

// The reductions and strengths are looked up by the tone of the upsampled coarse
// luminance: 2048 units per segment for 8-bit tiles, 4096 for 16-bit tiles, and a
// tone brighter than the last segment uses the last segment.
TEST(LevelExpand, ReductionsFollowTheDepthsSegments) {
  struct Case {
    bool wide;
    int32_t coarseY;
    int32_t segment;
  };
  const Case cases[] = {{false, 12288, 6}, {true, 12288, 3}, {false, 30000, 10}, {true, 60000, 10}};
  for (const Case& c : cases) {
    Fixture f(2, 2, 3);
    CLevelContext& fine = f.Level(0);
    CLevelContext& coarse = f.Level(1);
    Fixture::SetColour(fine, 0, 0, 0);
    Fixture::SetColour(coarse, c.coarseY, 0, 0);
    Fixture::Put(fine, fine.sourceY, c.coarseY + 1280);
    for (int s = 0; s < kSegmentCount; ++s) f.table.reductions[kChannelY][s] = 128;
    f.table.reductions[kChannelY][c.segment] = 0;  // only this segment keeps the band
    Fixture::PutMap(fine, fine.classY, kClassWeakEdge);
    if (c.wide) {
      ExpandLevel<CDepth16>(coarse);
    } else {
      ExpandLevel<CDepth8>(coarse);
    }
    EXPECT_EQ(fine.workingY[0], c.coarseY + 1280) << c.wide << " " << c.coarseY;
  }
}

}  // namespace
