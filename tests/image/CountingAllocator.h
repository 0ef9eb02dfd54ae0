// An allocator for tests: counts live blocks and can fail a chosen allocation.
#pragma once

#include <cstdint>
#include <new>

#include "image/GenericMemoryAllocator.h"

class CCountingAllocator : public CGenericMemoryAllocator {
 public:
  void* Allocate(uint64_t bytes) override {
    ++mAllocations;
    if (mFailAt != 0 && mAllocations == mFailAt) throw std::bad_alloc();
    void* block = CGenericMemoryAllocator::Allocate(bytes);
    ++mLive;
    return block;
  }
  void Free(void* block) noexcept override {
    if (block != nullptr) --mLive;
    CGenericMemoryAllocator::Free(block);
  }

  // Makes the n-th allocation from now on raise std::bad_alloc (0: none).
  void FailAllocation(int64_t fromNow) { mFailAt = fromNow == 0 ? 0 : mAllocations + fromNow; }
  int64_t GetLive() const { return mLive; }
  int64_t GetAllocations() const { return mAllocations; }

 private:
  int64_t mLive = 0;
  int64_t mAllocations = 0;
  int64_t mFailAt = 0;
};
