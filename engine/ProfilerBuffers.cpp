/*
 * Sizes, allocates and recycles the per-level block arrays used while measuring noise. A pool
 * request reuses the newest set if it is large enough; otherwise it creates one, allocating every
 * level up front. The level records hold raw pointers into arrays the set owns, so they are valid
 * only while the set lives.
 */
#include "engine/ProfilerBuffers.h"

#include <limits>
#include <new>

namespace {

// Blocks are 8 x 8 cells; a level's room is that of its work-memory planes (the 2^L
// term covers the rounding up of every halving, the constant a little slack), counted
// in whole blocks plus one.
constexpr int kBlockShift = 3;
constexpr int64_t kLevelSlack = 10;

template <typename T>
std::unique_ptr<T[]> AllocateZeroed(std::size_t elements) {
  // The trailing parentheses zero the elements; nothrow turns exhausted memory into null, which
  // Allocate checks.
  return std::unique_ptr<T[]>(new (std::nothrow) T[elements]());
}

// A side of 100 at level 3 gives 12 + 8 + 10 = 30, then 30 >> 3 = 3, plus one is 4 blocks; its 13
// cells need 2.
int64_t BlocksAlong(int32_t side, int level) {
  return (((int64_t{side} >> level) + (int64_t{1} << level) + kLevelSlack) >> kBlockShift) + 1;
}

}  // namespace

std::size_t CProfilerBuffers::LevelBlocks(int32_t width, int32_t height, int level) {
  const int64_t blocks = BlocksAlong(width, level) * BlocksAlong(height, level);
  // The count is stored as an int32 capacity.
  if (blocks > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<std::size_t>(blocks);
}

std::unique_ptr<CProfilerBuffers> CProfilerBuffers::Create(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<CProfilerBuffers> set(new (std::nothrow) CProfilerBuffers(width, height));
  if (!set || !set->Allocate()) return nullptr;
  return set;
}

CProfilerBuffers::~CProfilerBuffers() = default;

bool CProfilerBuffers::Allocate() {
  for (int level = 0; level < kLevelSlots; ++level) {
    const std::size_t count = LevelBlocks(mWidth, mHeight, level);
    // Zero can only mean too many blocks: for positive sides BlocksAlong returns at least 2.
    if (count == 0) return false;
    mBlocks[level] = AllocateZeroed<CBlockRect>(count);
    mSortKeys[level] = AllocateZeroed<int64_t>(count);
    if (!mBlocks[level] || !mSortKeys[level]) return false;
    for (auto& array : mArrays[level]) {
      array = AllocateZeroed<int32_t>(count);
      if (!array) return false;
    }
    CProfilerLevelBuffers& buffers = mLevels[level];
    buffers.capacity = static_cast<int32_t>(count);
    buffers.blocks = mBlocks[level].get();
    buffers.sortKeys = mSortKeys[level].get();
    // The level's arrays lie in three runs of kChannelCount: values, then segments, then weights.
    for (int c = 0; c < kChannelCount; ++c) {
      buffers.values[c] = mArrays[level][c].get();
      buffers.segments[c] = mArrays[level][kChannelCount + c].get();
      buffers.weights[c] = mArrays[level][2 * kChannelCount + c].get();
    }
  }
  return true;
}

std::unique_ptr<CProfilerBuffers> CProfilerBufferPool::Take(int32_t width, int32_t height) {
  // Only the newest set is tried; one that is too small stays pooled. A reused set keeps its
  // earlier contents, since only allocation zeroes.
  if (!mSets.empty() && mSets.back()->Fits(width, height)) {
    std::unique_ptr<CProfilerBuffers> set = std::move(mSets.back());
    mSets.pop_back();
    return set;
  }
  return CProfilerBuffers::Create(width, height);
}

void CProfilerBufferPool::Give(std::unique_ptr<CProfilerBuffers> buffers) {
  // Null is dropped, so Take can dereference the last entry unchecked.
  if (buffers) mSets.push_back(std::move(buffers));
}
