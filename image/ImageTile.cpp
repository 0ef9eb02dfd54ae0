/*
 * Derives a tile's channel offsets and buffer sizes from its outer rectangle and format, with
 * do-nothing defaults for loading and releasing.
 */
#include "image/ImageTile.h"

#include <utility>

CImageTile::CImageTile() : mData(std::make_unique<CImageTileData>()) {}

CImageTile::CImageTile(std::unique_ptr<CImageTileData> data) : mData(std::move(data)) {}

CImageTile::~CImageTile() = default;

bool CImageTile::LoadPixels() { return true; }

void CImageTile::ReleasePixels() noexcept {}

CPlaneOffsets CImageTile::GetPlaneOffsets() const {
  switch (mLayout) {
    case ETileLayout::kInterleavedRGB:
      return {0, 1, 2, 3};
    case ETileLayout::kInterleavedBGR:
      return {2, 1, 0, 3};
    case ETileLayout::kPlanar:
      break;
  }
  // A 100 x 50 outer rectangle puts green at sample 5000 and blue at 10000.
  const int64_t plane = static_cast<int64_t>(GetOuterWidth()) * GetOuterHeight();
  return {0, plane, 2 * plane, 1};
}

uint64_t CImageTile::GetColourBufferBytes() const {
  return GetPlaneBytes() * 3u * (IsWideSamples(mBitsPerPixel) ? 2u : 1u);
}

uint64_t CImageTile::GetPlaneBytes() const {
  // Without this, a negative width or height would become a huge unsigned size.
  if (mOuter.IsEmpty()) return 0;
  return static_cast<uint64_t>(GetOuterWidth()) * static_cast<uint64_t>(GetOuterHeight());
}
