/*
 * Gives host tiles their pixel record, routes loading through the image's tile factory and finds
 * the record on any tile.
 */
#include "image/ImagePSTile.h"

#include <memory>

#include "image/Image.h"
#include "image/ImageDataProvider.h"

CImagePSTile::CImagePSTile() : CImageTile(std::make_unique<CImagePSTileData>()) {}

bool CImagePSTile::LoadPixels() {
  CImage* image = GetImage();
  if (image == nullptr || image->GetTileFactory() == nullptr) return false;
  return image->GetTileFactory()->GetTilePixels(*this);
}

void CImagePSTile::ReleasePixels() noexcept { GetPSData().ReleaseBuffers(); }

// The cast also yields null for a tile that holds no record at all.
CImagePSTileData* GetPSTileData(CImageTile& tile) {
  return dynamic_cast<CImagePSTileData*>(tile.GetData());
}

const CImagePSTileData* GetPSTileData(const CImageTile& tile) {
  return dynamic_cast<const CImagePSTileData*>(tile.GetData());
}
