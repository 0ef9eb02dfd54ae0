// Helpers shared by the image tests: reading one sample of a tile, and an image set up
// over a provider in one call.
#pragma once

#include <cstdint>
#include <memory>

#include "image/Image.h"
#include "image/ImageDataProvider.h"

// The sample of `channel` at the image pixel (x, y) of the tile, read through the
// tile's own layout and format.
inline uint32_t ReadSample(const CImageTile& tile, ETileBuffer which, int32_t x, int32_t y,
                           int32_t channel = 0) {
  const CMemoryBlock& block = tile.GetData()->GetBuffer(which);
  const CRect outer = tile.GetOuterRect();
  const int64_t pixel = static_cast<int64_t>(y - outer.top) * outer.Width() + (x - outer.left);
  if (which != ETileBuffer::kColour) return block.GetBytes()[pixel];
  int64_t index = pixel;
  if (GetChannelCount(tile.GetBitsPerPixel()) == 3) {
    const CPlaneOffsets planes = tile.GetPlaneOffsets();
    const int64_t offsets[3] = {planes.red, planes.green, planes.blue};
    index = offsets[channel] + pixel * planes.step;
  }
  return IsWideSamples(tile.GetBitsPerPixel()) ? block.GetAs<uint16_t>()[index]
                                               : block.GetBytes()[index];
}

struct CImageSpec {
  int32_t width;
  int32_t height;
  float scale;
  int32_t tileSize;
  int32_t margin;
  bool reducedDepth = true;
};

// An image of that geometry over the provider, its tiles cut.
inline std::unique_ptr<CImage> MakeImage(CImageDataProvider& provider, const CImageSpec& spec,
                                         bool cut = true) {
  auto image = std::make_unique<CImage>();
  image->SetSize(spec.width, spec.height);
  image->SetScale(spec.scale);
  image->SetTileLayout(spec.tileSize, spec.margin);
  image->SetReducedDepth(spec.reducedDepth);
  image->SetTileFactory(&provider);
  if (cut) image->CreateTiles();
  return image;
}
