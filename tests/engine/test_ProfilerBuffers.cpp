// The profiler's buffers and their pool, and its settings builder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/LevelBuilding.h"
#include "engine/NoiseMeter.h"
#include "engine/NoiseProfiler.h"
#include "engine/ProfilerBuffers.h"

namespace {

TEST(ProfilerBuffers, LevelsAreSizedInBlocksWithSlack) {
  // ((((side >> L) + 2^L + 10) >> 3) + 1) blocks along each side.
  EXPECT_EQ(CProfilerBuffers::LevelBlocks(728, 728, 0), 93u * 93u);
  EXPECT_EQ(CProfilerBuffers::LevelBlocks(784, 600, 0), 100u * 77u);
  EXPECT_EQ(CProfilerBuffers::LevelBlocks(784, 784, 5), 9u * 9u);
  // The 2^L term outgrows the halved side on deep levels, so level 7 needs more blocks than level
  // 5: (6 + 128 + 10) >> 3 is 18, plus 1 is 19, against (24 + 32 + 10) >> 3 = 8, plus 1 is 9.
  EXPECT_EQ(CProfilerBuffers::LevelBlocks(784, 784, 7), 19u * 19u);
  std::unique_ptr<CProfilerBuffers> set = CProfilerBuffers::Create(784, 600);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Level(0).capacity, 100 * 77);
  EXPECT_EQ(CProfilerBuffers::Create(0, 10), nullptr);
  EXPECT_EQ(CProfilerBuffers::Create(10, -1), nullptr);
}

// Every level of every tile a set is made for has room for all its blocks.
TEST(ProfilerBuffers, EveryLevelsGridFits) {
  for (int32_t w = 1; w <= 900; w += 7) {
    for (int32_t h : {1, 8, 63, 600, 841, 900}) {
      std::unique_ptr<CProfilerBuffers> set = CProfilerBuffers::Create(w, h);
      ASSERT_TRUE(set);
      CLevelSize size{w, h};
      for (int level = 0; level < kMaxPyramidLevels; ++level) {
        // Level 0 lists every second block in both directions, rounded up: a side of 600 has 75
        // whole blocks, of which 38 are listed. A side below 8 has no whole block, so the expected
        // count is 0.
        const int32_t step = level == 0 ? 2 : 1;
        const int32_t expected = ((size.width / 8 + step - 1) / step) * ((size.height / 8 + step - 1) / step);
        EXPECT_EQ(ListMeasuringBlocks(level, size.width, size.height, set->Level(level)), expected)
            << w << "x" << h << " level " << level;
        size = CoarserLevelSize(size);
      }
    }
  }
}

TEST(ProfilerBufferPool, LastInFirstOutWhenTheSetFitsBothWays) {
  CProfilerBufferPool pool;
  std::unique_ptr<CProfilerBuffers> a = pool.Take(700, 700);
  std::unique_ptr<CProfilerBuffers> b = pool.Take(700, 700);  // prepared before a came back
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  // Plain pointers keep the identities, because a and b are null once they have been moved into
  // the pool.
  const CProfilerBuffers* first = a.get();
  const CProfilerBuffers* second = b.get();
  pool.Give(std::move(a));
  pool.Give(std::move(b));
  ASSERT_EQ(pool.Size(), 2u);

  // A smaller request may take a larger set. Both pooled sets would fit here, so the result shows
  // which end of the pool is tried first.
  std::unique_ptr<CProfilerBuffers> again = pool.Take(600, 700);
  EXPECT_EQ(again.get(), second);  // the one released last
  EXPECT_EQ(pool.Size(), 1u);

  // Wider than the last pooled set: a new set, though its area is smaller.
  std::unique_ptr<CProfilerBuffers> wide = pool.Take(800, 100);
  ASSERT_TRUE(wide);
  EXPECT_NE(wide.get(), first);
  EXPECT_EQ(wide->GetWidth(), 800);
  EXPECT_EQ(wide->GetHeight(), 100);
  // The 700 x 700 set that was too narrow stays in the pool.
  EXPECT_EQ(pool.Size(), 1u);

  // Giving back null adds no entry, so the pool holds no empty pointer.
  pool.Give(nullptr);
  EXPECT_EQ(pool.Size(), 1u);
  pool.Clear();
  EXPECT_EQ(pool.Size(), 0u);
}

TEST(ProfilerSettings, MeasuringBuildsNoRecords) {
  CProcessorFixture fixture(EBitsPerPixel::kRgb24, true);
  const CProfilerSettingsBuilder builder;
  builder.PrepareSettings(50.0f, fixture.Processor(), DefaultParameters());
  EXPECT_TRUE(fixture.Processor().GetSettings().empty());
  CKernelSettings record;
  builder.FillSettings(record, DefaultParameters(), -1);
  EXPECT_EQ(record.luminanceReduction, 0);
}

TEST(ProfilerKernels, CarryOnlyTheMeter) {
  const CEngineKernels kernels = NoiseProfilerKernels();
  EXPECT_EQ(kernels.narrow, nullptr);
  EXPECT_EQ(kernels.wide, nullptr);
  EXPECT_NE(kernels.meter, nullptr);
  // Repeated calls hand out the same meter object.
  EXPECT_EQ(NoiseProfilerKernels().meter, kernels.meter);
}

}  // namespace
