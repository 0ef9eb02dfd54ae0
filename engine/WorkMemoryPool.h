// The noise filter's pool of work-memory blocks, used last in, first out.
//
// Blocks are large (about 30 MB for a 784 x 784 tile), so they are made once per size
// and handed from tile to tile. A block goes back into the pool only when its tile is
// released; the pool is emptied whenever the filter falls idle.
//
// [host thread only]: the scheduler's prepare, release and idle hooks are the only
// callers, so the pool needs no lock. A worker owns the block of its running tile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WorkMemory.h"

// What a tile asks of the pool.
struct CWorkMemoryRequest {
  // The largest outer tile of the tile's image: the block must fit it.
  int32_t width = 0;
  int32_t height = 0;
  // The size a new block is made for: the largest outer tile over the tile's image
  // and every other image the filter renders, so one block serves all of them.
  int32_t allocationWidth = 0;
  int32_t allocationHeight = 0;
  bool transparency = false;  // the tile carries an input transparency
};

class CWorkMemoryPool {
 public:
  // Receives the allocation trace ("GMAllocateFilterMemory: w=%d, h=%d\r\n"); may be null.
  using TraceSink = void (*)(const char* text);

  explicit CWorkMemoryPool(TraceSink trace = nullptr) : mTrace(trace) {}
  CWorkMemoryPool(const CWorkMemoryPool&) = delete;
  CWorkMemoryPool& operator=(const CWorkMemoryPool&) = delete;

  // The last pooled block when it fits the request in both width and height (it gets
  // transparency maps if the tile needs them and it has none), else a new block.
  // Null when the memory is not there; the pool is then as it was.
  std::unique_ptr<CWorkMemory> Take(const CWorkMemoryRequest& request);

  // A released tile's block goes to the end of the pool.
  void Give(std::unique_ptr<CWorkMemory> block);

  // Frees every pooled block.
  void Clear() { mBlocks.clear(); }

  std::size_t Size() const { return mBlocks.size(); }
  // The pooled block at position i (0 is the oldest), for inspection.
  const CWorkMemory* At(std::size_t i) const { return mBlocks[i].get(); }

 private:
  std::unique_ptr<CWorkMemory> MakeBlock(const CWorkMemoryRequest& request) const;

  TraceSink mTrace;
  std::vector<std::unique_ptr<CWorkMemory>> mBlocks;
};
