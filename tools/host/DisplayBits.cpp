/*
 * Copies a rectangle of a grey or RGB pixel map into rows of blue, green, red bytes, top row
 * first. All checks on the map and the rectangle come before out is touched, and the copy relies
 * on them for its offsets and sizes.
 */
#include "tools/host/DisplayBits.h"

namespace gm::filterhost {

using namespace gm::host;

bool ComposeDisplayBits(const PSPixelMap& map, const VRect& source, CDisplayBits& out,
                        std::string& error) {
  if (map.version < 1) {
    error = "pixel map version " + std::to_string(map.version);
    return false;
  }
  if (map.baseAddr == nullptr) {
    error = "the pixel map has no pixels (baseAddr is null)";
    return false;
  }
  if (map.imageMode != kModeGrayScale && map.imageMode != kModeRGBColor) {
    error = "pixel map mode " + std::to_string(map.imageMode) + " (this host draws grey and RGB)";
    return false;
  }
  const VRect& b = map.bounds;
  // The size limit also holds for the source, which must lie inside these bounds, and keeps the
  // row size small: 32767 * 3 + 3 is 98304.
  if (b.bottom <= b.top || b.right <= b.left || b.bottom - b.top > 32767 || b.right - b.left > 32767) {
    error = "pixel map bounds are empty or too large";
    return false;
  }
  if (source.top < b.top || source.left < b.left || source.bottom > b.bottom ||
      source.right > b.right || source.bottom <= source.top || source.right <= source.left) {
    error = "the source rectangle is empty or outside the pixel map";
    return false;
  }
  if (map.colBytes < 1 || (map.imageMode == kModeRGBColor && map.planeBytes == 0)) {
    error = "pixel map column or plane bytes are 0";
    return false;
  }
  out.width = source.right - source.left;
  out.height = source.bottom - source.top;
  // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and get 16. The padding stays
  // 0 from the assign.
  out.rowBytes = (out.width * 3 + 3) & ~3;
  out.bgr.assign(size_t(out.rowBytes) * size_t(out.height), 0);
  const auto* base = static_cast<const uint8_t*>(map.baseAddr);
  const int32_t planes = map.imageMode == kModeRGBColor ? 3 : 1;
  for (int32_t y = 0; y < out.height; ++y) {
    uint8_t* row = out.bgr.data() + size_t(y) * size_t(out.rowBytes);
    // Source and bounds share one coordinate system, and baseAddr is the pixel at the top left of
    // the bounds. With bounds.top 10 and source.top 12, the first row starts 2 * rowBytes in.
    const int64_t rowOffset = int64_t(source.top + y - b.top) * map.rowBytes;
    for (int32_t x = 0; x < out.width; ++x) {
      const int64_t at = rowOffset + int64_t(source.left + x - b.left) * map.colBytes;
      uint8_t rgb[3];
      // Grey reads plane 0 three times, so planeBytes has no effect there. For RGB, planeBytes is
      // the distance between the channels of a pixel, which covers both interleaved and separate
      // planes.
      for (int32_t p = 0; p < 3; ++p) rgb[p] = base[at + int64_t(p < planes ? p : 0) * map.planeBytes];
      row[3 * x] = rgb[2];
      row[3 * x + 1] = rgb[1];
      row[3 * x + 2] = rgb[0];
    }
  }
  return true;
}

}  // namespace gm::filterhost
