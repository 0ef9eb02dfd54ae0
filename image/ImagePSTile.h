// The host-pixel provider's tiles and their pixel records.
//
// Besides the pixel buffers of every record, the host's record keeps the tile's display
// bitmap (made when the tile is painted) and two attachments of the noise filter: its
// work memory and the profiler's buffers, attached before the tile's entry starts and
// taken back when it is collected. The provider never touches the attachments.
#pragma once

#include <utility>

#include "image/ImageTile.h"
#include "image/ImageTileData.h"

class CWorkMemory;
struct CProfilerBuffers;

class CImagePSTileData : public CImageTileData {
 public:
  CImagePSTileData() = default;

  CWorkMemory* GetWorkMemory() const { return mWorkMemory; }
  void SetWorkMemory(CWorkMemory* memory) { mWorkMemory = memory; }
  CProfilerBuffers* GetProfilerBuffers() const { return mProfilerBuffers; }
  void SetProfilerBuffers(CProfilerBuffers* buffers) { mProfilerBuffers = buffers; }
  // The platform's bitmap of the tile as last painted; null when it has none.
  void* GetDisplayBitmap() const { return mDisplayBitmap; }
  void SetDisplayBitmap(void* bitmap) { mDisplayBitmap = bitmap; }

  CMemoryBlock& GetColourBuffer() { return GetBuffer(ETileBuffer::kColour); }
  CMemoryBlock& GetSelectionMask() { return GetBuffer(ETileBuffer::kSelectionMask); }
  CMemoryBlock& GetInputTransparency() { return GetBuffer(ETileBuffer::kInputTransparency); }
  CMemoryBlock& GetAuxiliaryPlane() { return GetBuffer(ETileBuffer::kAuxiliary); }

  // [worker of the tile's entry, or host thread] Frees the present auxiliary plane and
  // keeps `block` instead; an empty block drops the plane, and with it the
  // transparency that the write-back would return.
  void ReplaceAuxiliaryPlane(CMemoryBlock block = {}) noexcept {
    SetBuffer(ETileBuffer::kAuxiliary, std::move(block));
  }

 private:
  CWorkMemory* mWorkMemory = nullptr;            // the noise filter's; not owned
  CProfilerBuffers* mProfilerBuffers = nullptr;  // the profiler's; not owned
  void* mDisplayBitmap = nullptr;                // deleted through the provider
};

class CImagePSTile : public CImageTile {
 public:
  // A tile with a new, empty host record.
  CImagePSTile();

  // The tile's host record (every tile of this class has one).
  CImagePSTileData& GetPSData() const { return static_cast<CImagePSTileData&>(*GetData()); }

  // [host thread] Asks the tile factory of the tile's image for the pixels; false
  // without an image or a factory.
  bool LoadPixels() override;
  // [host thread] Frees the colour buffer and the three single-channel planes; the
  // display bitmap stays.
  void ReleasePixels() noexcept override;
};

// The host record of a tile of any class: null unless the tile is a host tile.
CImagePSTileData* GetPSTileData(CImageTile& tile);
const CImagePSTileData* GetPSTileData(const CImageTile& tile);
