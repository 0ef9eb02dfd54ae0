/*
 * Builds the tiled image over the whole filter area and feeds its tiles to a filter.
 */
#include "app/FilterAreaImage.h"

#include "engine/ImageFilter.h"
#include "image/Image.h"
#include "image/ImageDataProvider.h"

std::unique_ptr<CImage> MakeFilterAreaImage(CImageDataProvider& provider, int32_t margin) {
  auto image = std::make_unique<CImage>();
  image->SetSize(provider.GetWidth(), provider.GetHeight());
  image->SetTileLayout(kFilterAreaTileSize, margin);
  image->SetScale(1.0f);
  image->SetReducedDepth(false);
  image->SetTileFactory(&provider);
  // CreateTiles takes no arguments and works from what the setters above left in the image, so it
  // comes last.
  image->CreateTiles();
  return image;
}

void EnqueueAllTiles(CImageFilter& filter, CImage& image, bool handResult) {
  for (int32_t index = 0; index < image.GetTileCount(); ++index) {
    filter.Enqueue(&image.GetTile(index), handResult, nullptr);
  }
}
