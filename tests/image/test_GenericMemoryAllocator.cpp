// The tile-buffer allocator, its self-freeing blocks and the tile record's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <utility>

#include "CountingAllocator.h"
#include "image/GenericMemoryAllocator.h"
#include "image/ImageTileData.h"

namespace {

TEST(GenericMemoryAllocator, AllocatesFreesAndClears) {
  CGenericMemoryAllocator allocator;
  auto* block = static_cast<uint8_t*>(allocator.Allocate(4096));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x7F, 4096);
  allocator.FreeAndClear(block);
  EXPECT_EQ(block, nullptr);
  allocator.FreeAndClear(block);  // a null pointer is left alone
  allocator.Free(nullptr);
  // A request for zero bytes still has to give a pointer that can be freed, so callers need not
  // treat null as an empty block.
  void* empty = allocator.Allocate(0);
  EXPECT_NE(empty, nullptr);
  allocator.Free(empty);
}

// A size beyond the address space is refused rather than wrapped to a small block.
TEST(GenericMemoryAllocator, RefusesSizesTheAddressSpaceCannotHold) {
  CGenericMemoryAllocator allocator;
  EXPECT_THROW(allocator.Allocate(uint64_t{1} << 63), std::bad_alloc);
  if constexpr (sizeof(void*) == 4) {
    // Cut to 32 bits, this size would be 16, and a tiny block would pass for a huge one.
    EXPECT_THROW(allocator.Allocate((uint64_t{1} << 32) + 16), std::bad_alloc);
    // This is 2,304,000,000 bytes, which fits an unsigned 32-bit size but exceeds 2,147,483,647,
    // so it must be refused although nothing wraps.
    EXPECT_THROW(allocator.Allocate(uint64_t{6000} * 4000 * 3 * 2 * 16), std::bad_alloc);
  }
}

// The live count shows ownership at each step: a move leaves it at 1, and a missed or doubled free
// would shift it. The allocator is declared outside the block scope because the blocks free
// through it.
TEST(MemoryBlock, FreesThroughItsAllocatorWhenResetMovedOrDestroyed) {
  CCountingAllocator allocator;
  {
    CMemoryBlock first(allocator, 100);
    EXPECT_EQ(first.GetSize(), 100u);
    EXPECT_EQ(allocator.GetLive(), 1);
    CMemoryBlock second(std::move(first));
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(allocator.GetLive(), 1);
    CMemoryBlock third(allocator, 8);
    third = std::move(second);  // the 8-byte block goes
    EXPECT_EQ(allocator.GetLive(), 1);
    EXPECT_EQ(third.GetSize(), 100u);
    third.Fill(0xAB);
    EXPECT_EQ(third.GetBytes()[99], 0xAB);
    third.Reset();
    EXPECT_TRUE(third.IsEmpty());
    EXPECT_EQ(third.GetSize(), 0u);
    EXPECT_EQ(allocator.GetLive(), 0);
    // Left without a Reset, so that only the destructor can bring the count back to 0.
    CMemoryBlock fourth(allocator, 5);
  }
  EXPECT_EQ(allocator.GetLive(), 0);
}

TEST(ImageTileData, EnsureBufferKeepsAFittingBlockAndReplacesOthers) {
  CCountingAllocator allocator;
  CImageTileData data;
  EXPECT_FALSE(data.HasBuffer(ETileBuffer::kColour));
  uint8_t* colour = data.EnsureBuffer(ETileBuffer::kColour, allocator, 300).GetBytes();
  // The same size must return the same memory with no second allocation, while 600 bytes below
  // replace the 300 and still leave one live block.
  EXPECT_EQ(data.EnsureBuffer(ETileBuffer::kColour, allocator, 300).GetBytes(), colour);
  EXPECT_EQ(allocator.GetAllocations(), 1);
  EXPECT_EQ(data.EnsureBuffer(ETileBuffer::kColour, allocator, 600).GetSize(), 600u);
  EXPECT_EQ(allocator.GetLive(), 1);
  data.EnsureBuffer(ETileBuffer::kAuxiliary, allocator, 100);
  // Storing an empty block is how a single buffer is dropped.
  data.SetBuffer(ETileBuffer::kAuxiliary, CMemoryBlock());
  EXPECT_FALSE(data.HasBuffer(ETileBuffer::kAuxiliary));
  data.EnsureBuffer(ETileBuffer::kSelectionMask, allocator, 100);
  // The 600-byte colour buffer and the selection mask are both still held here, so one call has to
  // free two blocks.
  data.ReleaseBuffers();
  EXPECT_EQ(allocator.GetLive(), 0);
}

}  // namespace
