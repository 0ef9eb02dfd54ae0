// The noise meter's per-entry buffers, and the profiler's pool of them.
//
// For each pyramid level the meter lists its measuring blocks (8 x 8 cells) and keeps,
// per block and channel, the measured value, the block's luminance segment and its
// weight. A set of buffers is sized for the largest outer tile W x H of the image the
// profiler runs over: level L has room for
//   ((((H >> L) + 2^L + 10) >> 3) + 1) x ((((W >> L) + 2^L + 10) >> 3) + 1)
// blocks, enough for every 8 x 8 block of a level of ceil(W / 2^L) x ceil(H / 2^L).
//
// [host thread: the pool; worker: the buffers attached to its running entry]
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EngineTypes.h"

// A measuring block in level coordinates: the block's cells start at (left, top);
// right and bottom are where its samples stop (exclusive).
struct CBlockRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const CBlockRect&) const = default;
};

// The buffers of one level. The set owns them; these only point.
struct CProfilerLevelBuffers {
  int32_t capacity = 0;    // blocks there is room for
  int32_t blockCount = 0;  // blocks the meter listed for the level it measures
  CBlockRect* blocks = nullptr;
  // Per block, for Y, Cr and Cb.
  int32_t* values[kChannelCount] = {};
  int32_t* segments[kChannelCount] = {};  // -1 until the block is measured
  int32_t* weights[kChannelCount] = {};
  // Room to order one channel's blocks by value; the meter's own scratch.
  int64_t* sortKeys = nullptr;
};

struct CProfilerBuffers {
  // A set for tiles up to width x height; null when the sizes are not positive or the
  // memory is not there.
  static std::unique_ptr<CProfilerBuffers> Create(int32_t width, int32_t height);
  // Blocks of a level of a set made for width x height.
  static std::size_t LevelBlocks(int32_t width, int32_t height, int level);

  CProfilerBuffers(const CProfilerBuffers&) = delete;
  CProfilerBuffers& operator=(const CProfilerBuffers&) = delete;
  ~CProfilerBuffers();

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  bool Fits(int32_t width, int32_t height) const { return width <= mWidth && height <= mHeight; }

  CProfilerLevelBuffers& Level(int level) { return mLevels[level]; }
  const CProfilerLevelBuffers& Level(int level) const { return mLevels[level]; }

 private:
  static constexpr int kArraysPerLevel = 3 * kChannelCount;

  CProfilerBuffers(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}
  bool Allocate();

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  CProfilerLevelBuffers mLevels[kLevelSlots];
  std::unique_ptr<CBlockRect[]> mBlocks[kLevelSlots];
  std::unique_ptr<int32_t[]> mArrays[kLevelSlots][kArraysPerLevel];
  std::unique_ptr<int64_t[]> mSortKeys[kLevelSlots];
};

// The profiler's pool, used last in, first out. A run over one image reuses the sets
// of its finished tiles; the profiler empties the pool when it falls idle, so a set
// never outlives the run it was sized for.
//
// [host thread only]: the scheduler's prepare, release and idle hooks are the only
// callers. A worker owns the set of its running tile.
class CProfilerBufferPool {
 public:
  CProfilerBufferPool() = default;
  CProfilerBufferPool(const CProfilerBufferPool&) = delete;
  CProfilerBufferPool& operator=(const CProfilerBufferPool&) = delete;

  // The last pooled set when it fits the largest outer tile of the tile's image
  // (width x height) in both directions, else a new set of that size. Null when the
  // memory is not there; the pool is then as it was.
  std::unique_ptr<CProfilerBuffers> Take(int32_t width, int32_t height);
  // A released tile's set goes to the end of the pool.
  void Give(std::unique_ptr<CProfilerBuffers> buffers);
  // Frees every pooled set.
  void Clear() { mSets.clear(); }

  std::size_t Size() const { return mSets.size(); }
  // The pooled set at position i (0 is the oldest), for inspection.
  const CProfilerBuffers* At(std::size_t i) const { return mSets[i].get(); }

 private:
  std::vector<std::unique_ptr<CProfilerBuffers>> mSets;
};
