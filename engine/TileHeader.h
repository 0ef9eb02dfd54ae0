// What the engine knows of one tile: its pixel buffers and its rectangles.
//
// The engine does not depend on the image library: the filter's hooks describe a
// tile's pixel record with a CTileBufferView, and MakeTileHeader turns it into the
// header that the processor and its kernels read.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

class CWorkMemory;

// A tile's pixel buffers, all covering its outer rectangle without row padding.
struct CTileBufferView {
  // width x height pixels of 1 (gray) or 3 channels; 8-bit samples, or 16-bit samples
  // in the machine's byte order spanning 0..65535.
  void* samples = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 3;
  int32_t bitsPerSample = 8;
  ESampleLayout layout = ESampleLayout::kPlanar;
  uint8_t* selectionMask = nullptr;       // one byte per pixel, or null (all selected)
  const uint8_t* transparency = nullptr;  // the input transparency, or null (opaque)
  uint8_t* auxiliaryPlane = nullptr;      // one byte per pixel, or null

  EBitsPerPixel GetBitsPerPixel() const;
  // True for a buffer the engine can read: positive size, 1 or 3 channels of 8 or 16 bits.
  bool IsValid() const;
};

// One tile as the processor sees it. Every rectangle is in the tile's outer
// coordinates: the outer rectangle starts at (0, 0).
struct CTileHeader {
  CRect cell;   // the part the tile owns and writes back
  CRect outer;  // (0, 0, outer width, outer height)
  int32_t originX = 0;  // the outer rectangle's origin in the image
  int32_t originY = 0;
  void* colourBuffer = nullptr;
  uint8_t* transparency = nullptr;  // the copy in level 0's transparency map, or null
  uint8_t* selectionMask = nullptr;
  uint8_t* auxiliaryPlane = nullptr;  // not used by the engine; cleared on the way in
  ESampleLayout layout = ESampleLayout::kPlanar;
};

// The header of a tile whose rectangles are given in image coordinates. The input
// transparency is copied into level 0's transparency map of the block, so the levels
// built from it live beside it. False, with the block untouched, when the buffers are
// not valid, the outer rectangle does not match them, the tile does not fit the block
// or the block lacks the transparency maps the tile needs.
bool MakeTileHeader(const CTileBufferView& pixels, const CRect& cellInImage,
                    const CRect& outerInImage, CWorkMemory& memory, CTileHeader& header);
