#include "image/ImageTileData.h"

#include <utility>

CImageTileData::~CImageTileData() = default;

void CImageTileData::SetBuffer(ETileBuffer which, CMemoryBlock block) noexcept {
  mBuffers[Slot(which)] = std::move(block);
}

CMemoryBlock& CImageTileData::EnsureBuffer(ETileBuffer which,
                                           CGenericMemoryAllocator& allocator,
                                           uint64_t bytes) {
  CMemoryBlock& buffer = mBuffers[Slot(which)];
  if (buffer.IsEmpty() || buffer.GetSize() != bytes) {
    // The old block goes first, so that replacing a buffer never needs both at once.
    buffer.Reset();
    buffer = CMemoryBlock(allocator, bytes);
  }
  return buffer;
}

void CImageTileData::ReleaseBuffers() noexcept {
  for (CMemoryBlock& buffer : mBuffers) buffer.Reset();
}
