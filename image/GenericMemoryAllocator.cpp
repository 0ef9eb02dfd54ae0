/*
 * Hands out uninitialised heap bytes and ties each allocation to a CMemoryBlock, which remembers
 * its allocator and gives the bytes back through it, so the allocator must outlive the block.
 */
#include "image/GenericMemoryAllocator.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

CGenericMemoryAllocator::~CGenericMemoryAllocator() = default;

void* CGenericMemoryAllocator::Allocate(uint64_t bytes) {
  // A 32-bit process cannot hold a block of half its address space or more; asking
  // the runtime for it would only wrap the size.
  if (bytes > static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())) {
    throw std::bad_alloc();
  }
  // The check above keeps this cast lossless: with a 32-bit size_t, 0x100000010 bytes would
  // otherwise become a request for 16.
  return ::operator new(static_cast<std::size_t>(bytes));
}

void CGenericMemoryAllocator::Free(void* block) noexcept { ::operator delete(block); }

CMemoryBlock::CMemoryBlock(CGenericMemoryAllocator& allocator, uint64_t bytes)
    : mAllocator(&allocator),
      mData(static_cast<uint8_t*>(allocator.Allocate(bytes))),
      mSize(bytes) {}

// The source is left null with size 0, so just one block frees the bytes.
CMemoryBlock::CMemoryBlock(CMemoryBlock&& other) noexcept
    : mAllocator(std::exchange(other.mAllocator, nullptr)),
      mData(std::exchange(other.mData, nullptr)),
      mSize(std::exchange(other.mSize, 0)) {}

CMemoryBlock& CMemoryBlock::operator=(CMemoryBlock&& other) noexcept {
  if (this != &other) {
    // The old bytes go first, while mAllocator still names the allocator they came from.
    Reset();
    mAllocator = std::exchange(other.mAllocator, nullptr);
    mData = std::exchange(other.mData, nullptr);
    mSize = std::exchange(other.mSize, 0);
  }
  return *this;
}

void CMemoryBlock::Fill(uint8_t value) noexcept {
  if (mData != nullptr) std::memset(mData, value, static_cast<std::size_t>(mSize));
}

void CMemoryBlock::Reset() noexcept {
  // A null allocator marks an empty or moved-from block, which makes a repeated Reset harmless.
  if (mAllocator != nullptr) mAllocator->FreeAndClear(mData);
  mAllocator = nullptr;
  mData = nullptr;
  mSize = 0;
}
