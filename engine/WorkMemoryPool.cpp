/*
 * Lends work-memory blocks by moving ownership out in Take and back in Give. Only the newest block
 * is considered: if it is too small, a new one is made even when an older one would fit.
 */
#include "engine/WorkMemoryPool.h"

#include <algorithm>
#include <cstdio>

std::unique_ptr<CWorkMemory> CWorkMemoryPool::Take(const CWorkMemoryRequest& request) {
  if (!mBlocks.empty() && mBlocks.back()->Fits(request.width, request.height)) {
    // The maps are added while the block is still pooled, so a failure leaves it there.
    if (request.transparency && !mBlocks.back()->AddTransparency()) return nullptr;
    std::unique_ptr<CWorkMemory> block = std::move(mBlocks.back());
    mBlocks.pop_back();
    return block;
  }
  return MakeBlock(request);
}

void CWorkMemoryPool::Give(std::unique_ptr<CWorkMemory> block) {
  if (block) mBlocks.push_back(std::move(block));
}

std::unique_ptr<CWorkMemory> CWorkMemoryPool::MakeBlock(const CWorkMemoryRequest& request) const {
  // The maximum makes the block fit its own request even when the allocation size is smaller.
  const int32_t width = std::max(request.width, request.allocationWidth);
  const int32_t height = std::max(request.height, request.allocationHeight);
  std::unique_ptr<CWorkMemory> block = CWorkMemory::Create(width, height, request.transparency);
  if (block && mTrace) {
    char text[64];
    std::snprintf(text, sizeof(text), "GMAllocateFilterMemory: w=%d, h=%d\r\n",
                  static_cast<int>(width), static_cast<int>(height));
    mTrace(text);
  }
  return block;
}
