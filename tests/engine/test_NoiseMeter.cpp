// The noise meter on hand-filled levels: the block grid, the flat-block tests and
// their passes, the value each channel reads from a block, and the per-segment
// medians a tile keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/LevelFixture.h"
#include "engine/NoiseMeter.h"
#include "engine/NoiseMeterBlock.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TestRandom.h"
#include "engine/TileStatistics.h"

namespace {

// A level fixture whose parameter block carries profiler buffers for its size.
class CMeterFixture {
 public:
  CMeterFixture(int32_t width, int32_t height, int levels = 1)
      : pyramid(width, height, levels), buffers(CProfilerBuffers::Create(width, height)) {
    pyramid.params.profilerBuffers = buffers.get();
  }

  CLevelContext& Level(int L = 0) { return pyramid.Level(L); }
  CProfilerLevelBuffers& Blocks(int L = 0) { return buffers->Level(L); }

  // Lists and measures one level as the pyramid walk does.
  void Measure(int L = 0) {
    CLevelContext& level = pyramid.Level(L);
    if (meter.BuildBlockGrid(level) > 0) meter.MeasureNoise(level, &statistics);
  }
  // A level shown as one Y, Cr and Cb value everywhere.
  void Fill(int L, int32_t y, int32_t cr, int32_t cb) {
    CLevelContext& c = pyramid.Level(L);
    CLevelFixture::Fill(c, {c.sourceY}, [=](int32_t, int32_t) { return y; });
    CLevelFixture::Fill(c, {c.sourceCr}, [=](int32_t, int32_t) { return cr; });
    CLevelFixture::Fill(c, {c.sourceCb}, [=](int32_t, int32_t) { return cb; });
  }

  CLevelFixture pyramid;
  std::unique_ptr<CProfilerBuffers> buffers;
  CNoiseMeter meter;
  CTileStatistics statistics;
};

TEST(NoiseMeterGrid, Level0TakesEverySecondBlockAndTheLastBlockStopsShortOfTheEdge) {
  struct Row {
    int level;
    int32_t width, height;
    std::vector<CBlockRect> blocks;
  };
  const Row rows[] = {
      {0, 40, 17, {{0, 0, 8, 8}, {16, 0, 24, 8}, {32, 0, 39, 8}}},
      {0, 33, 24, {{0, 0, 8, 8}, {16, 0, 24, 8}, {0, 16, 8, 23}, {16, 16, 24, 23}}},
      {1, 24, 9, {{0, 0, 8, 8}, {8, 0, 16, 8}, {16, 0, 23, 8}}},
      {2, 16, 16, {{0, 0, 8, 8}, {8, 0, 15, 8}, {0, 8, 8, 15}, {8, 8, 15, 15}}},
      {1, 8, 8, {{0, 0, 7, 7}}},
      {1, 7, 30, {}},
      {0, 30, 7, {}},
  };
  for (const Row& row : rows) {
    std::unique_ptr<CProfilerBuffers> set = CProfilerBuffers::Create(64, 64);
    CProfilerLevelBuffers& b = set->Level(row.level);
    const int32_t n = ListMeasuringBlocks(row.level, row.width, row.height, b);
    ASSERT_EQ(n, static_cast<int32_t>(row.blocks.size())) << row.level << " " << row.width << "x" << row.height;
    EXPECT_EQ(b.blockCount, n);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(b.blocks[i], row.blocks[i]) << i;
  }
}

TEST(NoiseMeterGrid, ListsNothingWithoutBuffersOrRoom) {
  CMeterFixture fixture(64, 64);
  fixture.pyramid.params.profilerBuffers = nullptr;
  EXPECT_EQ(fixture.meter.BuildBlockGrid(fixture.Level()), 0);
  fixture.meter.MeasureNoise(fixture.Level(), &fixture.statistics);  // must not touch anything

  // Buffers made for a smaller tile have no room for this level's blocks.
  std::unique_ptr<CProfilerBuffers> small = CProfilerBuffers::Create(16, 16);
  CProfilerLevelBuffers& b = small->Level(1);
  EXPECT_EQ(ListMeasuringBlocks(1, 200, 200, b), 0);
  EXPECT_EQ(b.blockCount, 0);
}

TEST(NoiseMeter, UniformLevelAcceptsEveryBlockWithValueZero) {
  CMeterFixture fixture(48, 48);
  fixture.Fill(0, 9000, -300, 250);  // Y 9000: segment 4
  fixture.Measure();
  const CProfilerLevelBuffers& b = fixture.Blocks();
  ASSERT_EQ(b.blockCount, 9);
  for (int32_t i = 0; i < b.blockCount; ++i) {
    for (int c = 0; c < kChannelCount; ++c) {
      EXPECT_EQ(b.segments[c][i], 4);
      EXPECT_EQ(b.values[c][i], 0);
    }
    // Pass 1 at level 0: (192 - 0) x 4 for luminance, 256 >> 4 for chrominance.
    EXPECT_EQ(b.weights[kChannelY][i], 768);
    EXPECT_EQ(b.weights[kChannelCr][i], 16);
    EXPECT_EQ(b.weights[kChannelCb][i], 16);
  }
  const CTileLevelStatistics& s = fixture.statistics.levels[0];
  // Nine blocks: c = (9 x 768) >> 8 = 27 for Y, max(1, 144 >> 8) = 1 for Cr and Cb.
  EXPECT_EQ(s.weights[4][kChannelY], 27);
  EXPECT_EQ(s.counts[4][kChannelY], 27);
  EXPECT_EQ(s.weights[4][kChannelCr], 1);
  EXPECT_EQ(s.counts[4][kChannelCb], 1);
  EXPECT_EQ(s.valueSums[4][kChannelY], 0);
  for (int seg = 0; seg < kSegmentCount; ++seg) {
    if (seg == 4) continue;
    EXPECT_EQ(s.weights[seg][kChannelY], 0) << seg;
    EXPECT_EQ(s.counts[seg][kChannelCr], 0) << seg;
  }
}

// A checkerboard of 40 luminance units at level 1: every sample's peak is 40; the
// samples on the block's top and left edge have fewer neighbours, so the spreads are
// 18 (corner), 19 (edges) and 20 (inside), whose deviation truncates to 0; the
// brightnesses deviate by 22 / 9 = 2.
TEST(NoiseMeter, CheckerboardBlockGivesItsPeakWithTheFullFirstPassWeight) {
  CMeterFixture fixture(8, 8, 2);
  CLevelContext& level = fixture.Level(1);
  level.width = level.height = 8;
  fixture.Fill(1, 0, 0, 0);
  CLevelFixture::Fill(level, {level.sourceY}, [](int32_t x, int32_t y) { return 10000 + 40 * ((x + y) % 2); });
  fixture.Measure(1);
  const CProfilerLevelBuffers& b = fixture.Blocks(1);
  ASSERT_EQ(b.blockCount, 1);
  EXPECT_EQ(b.segments[kChannelY][0], 4);  // mean 10020
  EXPECT_EQ(b.values[kChannelY][0], 40);
  EXPECT_EQ(b.weights[kChannelY][0], 192);  // (192 >> 2) x 4
  EXPECT_EQ(b.weights[kChannelCr][0], 16);
  const CTileLevelStatistics& s = fixture.statistics.levels[1];
  EXPECT_EQ(s.valueSums[4][kChannelY], 40);
  EXPECT_EQ(s.counts[4][kChannelY], 1);
  EXPECT_EQ(s.weights[4][kChannelY], 1);
}

// Single-pixel spikes on the sample lattice of an 8 x 8 level. A Y spike's eight
// differences (distance 1) are all equal, so its spread is 0; the Cb spike at (6, 6)
// reaches four of the nine samples (distance 3).
TEST(NoiseMeter, ChannelsReadTheMedianLuminancePeakAndTheMeanChromaPeak) {
  struct Row {
    int level;
    int32_t luminance;  // selects the segment
    int32_t y, cr, cb;  // expected values
  };
  const Row rows[] = {
      // Y: peaks {0, 0, 0, 0, 10, 20, 30, 40, 50}, median 10 (the mean would be 16).
      // Cr and Cb: peaks of 100 at four samples, mean 400 / 9 = 44; from level 1 on,
      // segment 0 takes the third largest Cb peak and segment 1 the midpoint of it and
      // the mean.
      {0, 500, 10, 44, 44},
      {1, 500, 10, 44, 100},
      {1, 2048 + 500, 10, 44, 72},
      {1, 4096 + 500, 10, 44, 44},
      {2, 500, 10, 44, 100},
  };
  for (const Row& row : rows) {
    CMeterFixture fixture(32, 32, 3);
    CLevelContext& level = fixture.Level(row.level);
    level.width = level.height = 8;
    fixture.Fill(row.level, row.luminance, 0, 0);
    const int32_t spikes[5][3] = {{0, 0, 10}, {3, 0, 20}, {6, 0, 30}, {0, 3, 40}, {3, 3, 50}};
    for (const auto& s : spikes) level.sourceY[s[1] * 8 + s[0]] += s[2];
    level.sourceCr[6 * 8 + 6] = 100;
    level.sourceCb[6 * 8 + 6] = 100;
    fixture.Measure(row.level);
    const CProfilerLevelBuffers& b = fixture.Blocks(row.level);
    ASSERT_EQ(b.blockCount, 1);
    EXPECT_EQ(b.values[kChannelY][0], row.y) << row.level << " " << row.luminance;
    EXPECT_EQ(b.values[kChannelCr][0], row.cr) << row.level << " " << row.luminance;
    EXPECT_EQ(b.values[kChannelCb][0], row.cb) << row.level << " " << row.luminance;
  }
}

// A luminance ramp of 400 units per pixel at level 0: inside the level every sample
// sees the same differences (spread deviation 0) and the brightnesses of its three
// sample columns deviate by 2 x 400 = 800, above the first pass's 512 and below the
// second's 1024. So the second pass accepts the block, with half the weight.
TEST(NoiseMeter, LaterPassesRelaxTheLimitsAndHalveTheWeights) {
  CMeterFixture fixture(48, 48);
  fixture.Fill(0, 0, 0, 0);
  CLevelContext& level = fixture.Level();
  CLevelFixture::Fill(level, {level.sourceY}, [](int32_t x, int32_t) { return 400 * x; });
  fixture.Measure();
  const CProfilerLevelBuffers& b = fixture.Blocks();
  ASSERT_EQ(b.blockCount, 9);
  const int32_t inside = 4;  // the block at (16, 16)
  EXPECT_EQ(b.values[kChannelY][inside], 800);
  EXPECT_EQ(b.weights[kChannelY][inside], 440);  // ((220 - 0) x 4) >> 1
  EXPECT_EQ(b.segments[kChannelY][inside], 3);    // mean of 400 x (15..23) = 7600
  // Chrominance is flat but shares the brightness test (below 512 in the first
  // pass, 1024 in the second): max(1, 384 >> 4) >> 1.
  EXPECT_EQ(b.weights[kChannelCr][inside], 12);
  EXPECT_EQ(b.weights[kChannelCb][inside], 12);
}

TEST(NoiseMeter, GrayLevelsMeasureOnlyLuminance) {
  CMeterFixture fixture(48, 48);
  fixture.pyramid.SetGray(true);
  fixture.Fill(0, 9000, 0, 0);
  fixture.Measure();
  const CProfilerLevelBuffers& b = fixture.Blocks();
  ASSERT_EQ(b.blockCount, 9);
  EXPECT_EQ(b.weights[kChannelY][0], 768);
  EXPECT_EQ(b.weights[kChannelCr][0], 0);
  EXPECT_EQ(b.weights[kChannelCb][0], 0);
  EXPECT_EQ(fixture.statistics.levels[0].weights[4][kChannelY], 27);
  EXPECT_EQ(fixture.statistics.levels[0].weights[4][kChannelCr], 0);
  EXPECT_EQ(fixture.statistics.levels[0].counts[4][kChannelCb], 0);
}

// The meter's fast forms (samples away from the edge without bounds tests, divisions
// by constants) against the plain form, on random planes of many sizes.
TEST(NoiseMeter, FastBlockMeasureMatchesThePlainOne) {
  CTestRandom random(2024);
  int compared = 0;
  for (int round = 0; round < 60; ++round) {
    const int32_t w = 8 + static_cast<int32_t>(random.Below(41));
    const int32_t h = 8 + static_cast<int32_t>(random.Below(41));
    CMeterFixture fixture(w, h);
    CLevelContext& level = fixture.Level();
    // Smooth tones with noise of a random strength (flat and busy blocks alike).
    const int32_t base = static_cast<int32_t>(random.Below(20000));
    const int32_t spread = 1 + static_cast<int32_t>(random.Below(round % 3 == 0 ? 4000 : 300));
    auto noisy = [&](int32_t centre) {
      return centre + static_cast<int32_t>(random.Below(2 * spread + 1)) - spread;
    };
    CLevelFixture::Fill(level, {level.sourceY}, [&](int32_t x, int32_t y) {
      return std::clamp(noisy(base + 7 * x - 5 * y), 0, 21906);
    });
    CLevelFixture::Fill(level, {level.sourceCr}, [&](int32_t, int32_t) { return noisy(-3000); });
    CLevelFixture::Fill(level, {level.sourceCb}, [&](int32_t x, int32_t) { return noisy(2000 + 11 * x); });
    // Every block of the level, as listed at the coarser levels.
    std::unique_ptr<CProfilerBuffers> grid = CProfilerBuffers::Create(128, 128);
    const int32_t blocks = ListMeasuringBlocks(1, w, h, grid->Level(1));
    ASSERT_EQ(blocks, (w / 8) * (h / 8));
    for (int32_t i = 0; i < blocks; ++i) {
      for (int32_t distance : {1, 2}) {
        for (bool chroma : {false, true}) {
          CBlockMeasure fast, plain;
          const CBlockRect& block = grid->Level(1).blocks[i];
          ASSERT_EQ(MeasureBlock(level, block, distance, chroma, fast),
                    MeasureBlockPlain(level, block, distance, chroma, plain));
          EXPECT_EQ(fast.segment, plain.segment);
          ASSERT_EQ(fast.sampleCount, plain.sampleCount);
          EXPECT_EQ(fast.brightnessDeviation, plain.brightnessDeviation);
          for (int c = 0; c < kChannelCount; ++c) {
            EXPECT_EQ(fast.spreadDeviation[c], plain.spreadDeviation[c]) << w << "x" << h << " block " << i;
            for (int k = 0; k < fast.sampleCount; ++k) EXPECT_EQ(fast.peaks[c][k], plain.peaks[c][k]);
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 2000);
}

// GatherSegmentMedians on hand-set blocks: the weighted median from the largest value
// down, where the running weight reaches half the segment's total.
TEST(NoiseMeterSegments, WeightedMedianPerSegment) {
  struct Block {
    int32_t value, weight, segment;
  };
  struct Row {
    const char* what;
    std::vector<Block> blocks;
    int segment;
    int64_t valueSum, count;
  };
  const Row rows[] = {
      // Running weight 10 reaches 21 >> 1 = 10 at the first block.
      {"reaching half is enough", {{100, 10, 2}, {50, 10, 2}, {30, 1, 2}}, 2, 100, 1},
      {"the median passes the lighter end", {{100, 3, 2}, {50, 10, 2}, {30, 9, 2}}, 2, 50, 1},
      {"other segments do not count", {{100, 3, 2}, {90, 50, 3}, {30, 9, 2}}, 2, 30, 1},
      // Blocks of weight 0 are walked too: where half the total (1 >> 1) is 0, the
      // first value reached decides, whatever its weight.
      {"half of 0 takes the first value", {{80, 0, 5}, {20, 1, 5}}, 5, 80, 1},
      {"half of 0 takes the first value of its own segment",
       {{95, 0, 4}, {80, 0, 5}, {20, 1, 5}}, 5, 80, 1},
      // Where half the total is 2, a block of weight 0 adds nothing to the run.
      {"weight 0 adds nothing to the run", {{90, 0, 4}, {40, 2, 4}, {10, 2, 4}}, 4, 40, 1},
      // c = total >> 8: 600 >> 8 = 2.
      {"count from the total weight", {{70, 300, 7}, {60, 300, 7}}, 7, 140, 2},
      {"unmeasured blocks are ignored", {{0, 0, -1}, {45, 8, 0}}, 0, 45, 1},
  };
  for (const Row& row : rows) {
    std::unique_ptr<CProfilerBuffers> set = CProfilerBuffers::Create(64, 64);
    CProfilerLevelBuffers& b = set->Level(1);
    b.blockCount = static_cast<int32_t>(row.blocks.size());
    for (int32_t i = 0; i < b.blockCount; ++i) {
      b.values[kChannelCr][i] = row.blocks[i].value;
      b.weights[kChannelCr][i] = row.blocks[i].weight;
      b.segments[kChannelCr][i] = row.blocks[i].segment;
    }
    CTileLevelStatistics s;
    GatherSegmentMedians(b, false, s);
    EXPECT_EQ(s.valueSums[row.segment][kChannelCr], row.valueSum) << row.what;
    EXPECT_EQ(s.counts[row.segment][kChannelCr], row.count) << row.what;
    EXPECT_EQ(s.weights[row.segment][kChannelCr], row.count) << row.what;
    EXPECT_EQ(s.counts[row.segment][kChannelY], 0) << row.what;
  }
}

// Many heavy blocks: the count c is not capped, the tile's weight is (Y lower).
TEST(NoiseMeterSegments, TileWeightsAreCappedButCountsAreNot) {
  std::unique_ptr<CProfilerBuffers> set = CProfilerBuffers::Create(800, 800);
  CProfilerLevelBuffers& b = set->Level(0);
  b.blockCount = 3000;
  for (int c = 0; c < kChannelCount; ++c) {
    for (int32_t i = 0; i < b.blockCount; ++i) {
      b.values[c][i] = 1000;
      b.weights[c][i] = 2048;
      b.segments[c][i] = 6;
    }
  }
  CTileLevelStatistics s;
  GatherSegmentMedians(b, false, s);
  const int64_t c = (int64_t{3000} * 2048) >> 8;  // 24000
  EXPECT_EQ(s.counts[6][kChannelY], c);
  EXPECT_EQ(s.valueSums[6][kChannelY], 1000 * c);
  EXPECT_EQ(s.weights[6][kChannelY], kTileWeightCapY);
  EXPECT_EQ(s.weights[6][kChannelCr], c);  // below the chrominance cap of 32767
  GatherSegmentMedians(b, true, s);  // a second gathering adds up to the caps
  EXPECT_EQ(s.weights[6][kChannelCr], c);
  EXPECT_EQ(s.weights[6][kChannelY], kTileWeightCapY);
  EXPECT_EQ(s.counts[6][kChannelY], 2 * c);
}

}  // namespace
