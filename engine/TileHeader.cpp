/*
 * Describes a tile's buffers to the engine in coordinates local to its outer rectangle. The sample
 * and mask pointers are passed on as they are, so the caller's buffers must outlive the header.
 * Only transparency is copied, into the work memory.
 */
#include "engine/TileHeader.h"

#include <cstring>

#include "engine/WorkMemory.h"

EBitsPerPixel CTileBufferView::GetBitsPerPixel() const {
  // Any channel count but 1 reads as RGB and any depth but 16 as 8 bits, so the answer is
  // meaningful only for a view that passes IsValid.
  if (channels == 1) return bitsPerSample == 16 ? EBitsPerPixel::kGray16 : EBitsPerPixel::kGray8;
  return bitsPerSample == 16 ? EBitsPerPixel::kRgb48 : EBitsPerPixel::kRgb24;
}

bool CTileBufferView::IsValid() const {
  return samples != nullptr && width > 0 && height > 0 && (channels == 1 || channels == 3) &&
         (bitsPerSample == 8 || bitsPerSample == 16);
}

bool MakeTileHeader(const CTileBufferView& pixels, const CRect& cellInImage,
                    const CRect& outerInImage, CWorkMemory& memory, CTileHeader& header) {
  if (!pixels.IsValid() || outerInImage.Width() != pixels.width ||
      outerInImage.Height() != pixels.height || !memory.Fits(pixels.width, pixels.height) ||
      (pixels.transparency && !memory.HasTransparency())) {
    return false;
  }
  // With outer left 100, a cell spanning 116 to 228 becomes 16 to 128.
  const int32_t dx = outerInImage.left;
  const int32_t dy = outerInImage.top;
  header = CTileHeader{};
  header.cell = {cellInImage.left - dx, cellInImage.top - dy, cellInImage.right - dx,
                 cellInImage.bottom - dy};
  header.outer = {0, 0, pixels.width, pixels.height};
  header.originX = dx;
  header.originY = dy;
  header.colourBuffer = pixels.samples;
  header.selectionMask = pixels.selectionMask;
  header.auxiliaryPlane = pixels.auxiliaryPlane;
  header.layout = pixels.layout;
  if (pixels.transparency) {
    uint8_t* copy = memory.Level(0).transparency;
    // Rows have no padding, so one copy covers the plane; widening before multiplying avoids
    // 32-bit overflow.
    std::memcpy(copy, pixels.transparency,
                static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    header.transparency = copy;
  }
  return true;
}
