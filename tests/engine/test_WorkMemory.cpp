// Work-memory blocks and their pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorkMemory.h"
#include "engine/WorkMemoryPool.h"

namespace {

// The expected sides follow (side >> level) + 2^level + 10: 784 gives 784 + 1 + 10 = 795 at level
// 0 and 6 + 128 + 10 = 144 at level 7, so the smallest level needs more room than level 5.
TEST(WorkMemory, LevelRoomGrowsWithTheHalvingSlack) {
  EXPECT_EQ(CWorkMemory::LevelElements(784, 784, 0), 795u * 795u);
  EXPECT_EQ(CWorkMemory::LevelElements(784, 784, 1), 404u * 404u);
  EXPECT_EQ(CWorkMemory::LevelElements(784, 784, 5), 66u * 66u);
  EXPECT_EQ(CWorkMemory::LevelElements(784, 784, 7), 144u * 144u);
  EXPECT_EQ(CWorkMemory::LevelElements(601, 600, 2), 164u * 164u);  // (601 >> 2) + 4 + 10
  // Every level holds its ceil-halved size.
  for (int32_t side : {1, 2, 3, 600, 601, 841}) {
    int32_t size = side;
    for (int level = 0; level < kLevelSlots; ++level) {
      EXPECT_GE(CWorkMemory::LevelElements(side, side, level), static_cast<std::size_t>(size) * size);
      // Rounds up, so a side of 1 stays 1 at every level although 1 >> 1 is 0; the slack has to
      // cover that difference.
      size = (size + 1) / 2;
    }
  }
}

// A side of zero or less gives null instead of an empty block. Otherwise every level has all its
// working buffers, and the transparency map alone depends on the flag.
TEST(WorkMemory, BlocksCarryTransparencyMapsOnlyWhenAsked) {
  EXPECT_EQ(CWorkMemory::Create(0, 10, false), nullptr);
  EXPECT_EQ(CWorkMemory::Create(10, -1, false), nullptr);
  for (bool transparency : {false, true}) {
    std::unique_ptr<CWorkMemory> block = CWorkMemory::Create(30, 20, transparency);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetCapacity(), 600);
    EXPECT_EQ(block->HasTransparency(), transparency);
    for (int level = 0; level < kLevelSlots; ++level) {
      const CLevelBuffers& b = block->Level(level);
      EXPECT_TRUE(b.sourceY && b.sourceCr && b.sourceCb && b.workingY && b.scratch && b.workingCr &&
                  b.workingCb && b.classY && b.directions1 && b.directions2 && b.classCr && b.classCb);
      EXPECT_EQ(b.transparency != nullptr, transparency);
    }
  }
}

TEST(WorkMemory, FitsOnlyWhenBothSidesFit) {
  std::unique_ptr<CWorkMemory> block = CWorkMemory::Create(50, 50, false);
  // An exact fit counts as fitting.
  EXPECT_TRUE(block->Fits(50, 50));
  EXPECT_TRUE(block->Fits(10, 50));
  EXPECT_FALSE(block->Fits(200, 12));  // a smaller area, but wider
  EXPECT_FALSE(block->Fits(50, 51));
}

// Gives both sizes of the request the same sides, so a new block comes out at exactly w by h.
CWorkMemoryRequest Request(int32_t w, int32_t h, bool transparency = false) {
  return {w, h, w, h, transparency};
}

// Outlives the tests, so a test that counts traces has to clear it first.
std::vector<std::string> gTraces;
void Trace(const char* text) { gTraces.emplace_back(text); }

TEST(WorkMemoryPool, BlocksComeBackLastInFirstOut) {
  CWorkMemoryPool pool;
  std::unique_ptr<CWorkMemory> first = pool.Take(Request(40, 40));
  std::unique_ptr<CWorkMemory> second = pool.Take(Request(40, 40));
  // Both blocks are held at the same time, so the second Take cannot return the first block again.
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // The addresses are noted before Give takes the blocks over, since a moved-from unique_ptr is
  // null.
  const CWorkMemory* released1 = first.get();
  const CWorkMemory* released2 = second.get();
  pool.Give(std::move(first));
  pool.Give(std::move(second));
  ASSERT_EQ(pool.Size(), 2u);
  std::unique_ptr<CWorkMemory> next = pool.Take(Request(40, 40));
  EXPECT_EQ(next.get(), released2);
  // A block that is handed out leaves the pool and is counted again only once it is given back.
  EXPECT_EQ(pool.Size(), 1u);
  EXPECT_EQ(pool.At(0), released1);
  pool.Give(std::move(next));
  pool.Clear();
  EXPECT_EQ(pool.Size(), 0u);
}

TEST(WorkMemoryPool, OnlyTheLastBlockIsConsidered) {
  CWorkMemoryPool pool;
  pool.Give(CWorkMemory::Create(100, 100, false));
  pool.Give(CWorkMemory::Create(30, 30, false));
  // The last block is too small; the larger one before it is not looked at.
  std::unique_ptr<CWorkMemory> block = pool.Take(Request(60, 60));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->GetWidth(), 60);
  // The block that was too small stays in the pool; the new one belongs to the caller until it is
  // given back.
  EXPECT_EQ(pool.Size(), 2u);
}

TEST(WorkMemoryPool, AWideButShortTileNeedsABlockOfItsOwn) {
  CWorkMemoryPool pool;
  pool.Give(CWorkMemory::Create(50, 50, false));
  const CWorkMemory* pooled = pool.At(0);
  // 200 * 12 = 2400 is less than the pooled 2500, so a test by area alone would hand out a block
  // that is too narrow.
  std::unique_ptr<CWorkMemory> wide = pool.Take(Request(200, 12));
  ASSERT_TRUE(wide);
  EXPECT_NE(wide.get(), pooled);
  EXPECT_TRUE(wide->Fits(200, 12));
  // The refused block was left in place and still serves a tile that fits it.
  std::unique_ptr<CWorkMemory> narrow = pool.Take(Request(40, 50));
  EXPECT_EQ(narrow.get(), pooled);
}

TEST(WorkMemoryPool, AReusedBlockGetsTheTransparencyMapsItLacks) {
  CWorkMemoryPool pool;
  pool.Give(CWorkMemory::Create(50, 50, false));
  const CWorkMemory* pooled = pool.At(0);
  std::unique_ptr<CWorkMemory> block = pool.Take(Request(50, 50, true));
  // The same address shows that the maps were added to the pooled block, not that a new one was
  // made.
  ASSERT_EQ(block.get(), pooled);
  EXPECT_TRUE(block->HasTransparency());
  for (int level = 0; level < kLevelSlots; ++level) EXPECT_NE(block->Level(level).transparency, nullptr);
}

TEST(WorkMemoryPool, NewBlocksServeEveryImageAndAreTraced) {
  gTraces.clear();
  CWorkMemoryPool pool(&Trace);
  // The request carries two sizes, and a new block takes the larger of each side: 70 from the
  // second, 40 from the first. Neither size alone would hold both.
  std::unique_ptr<CWorkMemory> block = pool.Take({60, 40, 70, 30, false});
  ASSERT_TRUE(block);
  EXPECT_EQ(block->GetWidth(), 70);
  EXPECT_EQ(block->GetHeight(), 40);
  ASSERT_EQ(gTraces.size(), 1u);
  EXPECT_EQ(gTraces[0], "GMAllocateFilterMemory: w=70, h=40\r\n");
  pool.Give(std::move(block));
  // The same request fits the 70 by 40 block just given back, so nothing is allocated and no
  // second line is traced.
  block = pool.Take({60, 40, 70, 30, false});
  EXPECT_EQ(gTraces.size(), 1u);  // reused, not made
}

}  // namespace
