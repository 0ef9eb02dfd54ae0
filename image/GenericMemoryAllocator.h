// The allocator of tile buffers, and the block that frees itself through it.
//
// One allocator serves the whole call; every pixel buffer of every tile comes from it.
// Sizes are 64-bit: buffer sizes are products of widths, heights and sample sizes
// that overflow 32 bits long before a 32-bit process runs out of address space, so
// callers multiply in 64 bits and the allocator refuses what the address space cannot
// hold.
#pragma once

#include <cstddef>
#include <cstdint>

class CGenericMemoryAllocator {
 public:
  CGenericMemoryAllocator() = default;
  CGenericMemoryAllocator(const CGenericMemoryAllocator&) = delete;
  CGenericMemoryAllocator& operator=(const CGenericMemoryAllocator&) = delete;
  virtual ~CGenericMemoryAllocator();

  // [any thread] An uninitialised block of `bytes` bytes (a zero-byte request still
  // gives a distinct block). Raises std::bad_alloc when memory is exhausted or the size
  // does not fit the address space; there is no pooling, so worker threads may free
  // blocks while the host's thread allocates.
  virtual void* Allocate(uint64_t bytes);

  // [any thread] Gives a block of Allocate back; null is ignored.
  virtual void Free(void* block) noexcept;

  // Frees the block when there is one and leaves the pointer null.
  template <typename T>
  void FreeAndClear(T*& block) noexcept {
    if (block != nullptr) {
      Free(block);
      block = nullptr;
    }
  }
};

// A block of an allocator that gives itself back when it is destroyed or reset; the
// owner of a tile buffer. Move-only.
class CMemoryBlock {
 public:
  CMemoryBlock() noexcept = default;
  // Allocates `bytes` uninitialised bytes; raises as CGenericMemoryAllocator::Allocate.
  CMemoryBlock(CGenericMemoryAllocator& allocator, uint64_t bytes);
  ~CMemoryBlock() { Reset(); }

  CMemoryBlock(CMemoryBlock&& other) noexcept;
  CMemoryBlock& operator=(CMemoryBlock&& other) noexcept;
  CMemoryBlock(const CMemoryBlock&) = delete;
  CMemoryBlock& operator=(const CMemoryBlock&) = delete;

  uint8_t* GetBytes() const noexcept { return mData; }
  template <typename T>
  T* GetAs() const noexcept {
    return reinterpret_cast<T*>(mData);
  }
  uint64_t GetSize() const noexcept { return mSize; }
  bool IsEmpty() const noexcept { return mData == nullptr; }
  explicit operator bool() const noexcept { return mData != nullptr; }

  // Sets every byte to `value`.
  void Fill(uint8_t value) noexcept;
  // Frees the block through its allocator; the block is empty afterwards.
  void Reset() noexcept;

 private:
  CGenericMemoryAllocator* mAllocator = nullptr;  // not owned
  uint8_t* mData = nullptr;
  uint64_t mSize = 0;
};
