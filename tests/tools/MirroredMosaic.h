// A photograph mirrored into a larger mosaic (each copy flipped against its neighbours,
// so the seams stay smooth): a filter area of many tiles that still looks like a
// photograph, for the runs that scroll a view over it.
#pragma once

#include <cstdint>

#include "tools/host/HostImage.h"

namespace gm::filterhost::testing {

inline CRaster MirroredMosaic(const CRaster& photo, int32_t width, int32_t height) {
  CRaster mosaic;
  if (photo.width <= 0 || photo.height <= 0) return mosaic;
  mosaic.width = width;
  mosaic.height = height;
  mosaic.channels = photo.channels;
  mosaic.bits = photo.bits;
  mosaic.samples.resize(mosaic.SampleCount());
  for (int32_t y = 0; y < mosaic.height; ++y) {
    for (int32_t x = 0; x < mosaic.width; ++x) {
      const int32_t tx = x / photo.width % 2 == 0 ? x % photo.width : photo.width - 1 - x % photo.width;
      const int32_t ty = y / photo.height % 2 == 0 ? y % photo.height : photo.height - 1 - y % photo.height;
      for (int32_t c = 0; c < photo.channels; ++c) {
        mosaic.samples[(size_t(y) * mosaic.width + x) * mosaic.channels + c] =
            photo.samples[(size_t(ty) * photo.width + tx) * photo.channels + c];
      }
    }
  }
  return mosaic;
}

}  // namespace gm::filterhost::testing
