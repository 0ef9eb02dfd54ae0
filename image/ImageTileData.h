// The pixel record of a tile: its colour samples and its three single-channel planes.
//
// Every buffer is empty until something fills it, and each frees itself through the
// allocator it came from. A provider may derive its own record to attach what it keeps
// beside the pixels (display bitmaps, the noise filter's work memory).
#pragma once

#include <array>
#include <cstdint>

#include "image/GenericMemoryAllocator.h"

// The buffers of a record. The numbers are the transfer modes of CImage::TransferFrom.
enum class ETileBuffer : int32_t {
  kColour = 0,             // three channels of 8- or 16-bit samples (see CImageTile)
  kSelectionMask = 1,      // one byte per pixel: 255 fully selected
  kInputTransparency = 2,  // one byte per pixel: the host's transparency
  kAuxiliary = 3,          // one byte per pixel, given to the filter with the tile
};
constexpr int32_t kTileBufferCount = 4;

class CImageTileData {
 public:
  CImageTileData() = default;
  CImageTileData(const CImageTileData&) = delete;
  CImageTileData& operator=(const CImageTileData&) = delete;
  virtual ~CImageTileData();

  CMemoryBlock& GetBuffer(ETileBuffer which) { return mBuffers[Slot(which)]; }
  const CMemoryBlock& GetBuffer(ETileBuffer which) const { return mBuffers[Slot(which)]; }
  bool HasBuffer(ETileBuffer which) const { return !GetBuffer(which).IsEmpty(); }

  // Replaces a buffer; the previous one is freed. An empty block drops it.
  void SetBuffer(ETileBuffer which, CMemoryBlock block) noexcept;

  // The buffer, allocated when it is missing or not of `bytes` bytes. Its contents are
  // undefined when it was allocated here. Raises std::bad_alloc.
  CMemoryBlock& EnsureBuffer(ETileBuffer which, CGenericMemoryAllocator& allocator,
                             uint64_t bytes);

  // Frees every buffer.
  void ReleaseBuffers() noexcept;

 private:
  static int32_t Slot(ETileBuffer which) { return static_cast<int32_t>(which); }

  std::array<CMemoryBlock, kTileBufferCount> mBuffers;
};
