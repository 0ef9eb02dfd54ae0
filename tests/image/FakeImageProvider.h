// A cacheable data provider over a synthetic source image, standing in for the host's
// pixels: every full-size pixel has a fixed pseudo-random value per channel, so a
// sample taken from the wrong position shows. It counts what the image layer asks of
// it and can be told to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "image/ImageCacheableDataProvider.h"
#include "image/ImageTile.h"

// A tile that holds pixels: it loads through its image's factory and frees its buffers
// when released, as a provider's own tile class does.
class CFakeImageTile : public CImageTile {
 public:
  bool LoadPixels() override;
  void ReleasePixels() noexcept override;
};

struct CFakeSourceOptions {
  int32_t depth = 8;  // bits per channel of the source
  bool grey = false;  // one channel: tiles of 8 or 16 bits per pixel
  ETileLayout layout = ETileLayout::kPlanar;
  bool selectionMask = false;
  bool inputTransparency = false;
  bool auxiliaryPlane = true;
};

class CFakeImageProvider : public CImageCacheableDataProvider {
 public:
  CFakeImageProvider(CGenericMemoryAllocator& allocator, int32_t width, int32_t height,
                     CFakeSourceOptions options = {});
  ~CFakeImageProvider() override;

  // The source's full-size samples: 16-bit values for a 16-bit source; an 8-bit load
  // of a 16-bit source keeps the high byte.
  static uint16_t SourceSample(int32_t x, int32_t y, int32_t channel, int32_t depth);
  // The value of a single-channel plane at a full-size pixel.
  static uint8_t PlaneSample(int32_t x, int32_t y, ETileBuffer plane);

  // LoadTile answers false from the n-th call on (counted from now; 0: never).
  void FailLoadsFrom(int32_t fromNow) { mFailFrom = fromNow == 0 ? 0 : mLoads + fromNow; }
  // Called at every load before anything else; may throw.
  std::function<void(const CImageTile&)> onLoad;
  // Whether the destructor empties the cache itself, as a provider should.
  bool clearCacheOnDestruction = true;

  int32_t GetLoadCount() const { return mLoads; }
  int32_t GetNewTilesCount() const { return mNewTiles; }
  int32_t GetDeleteTilesCount() const { return mDeleteTiles; }
  int32_t GetWriteCount() const { return mWrites; }

  bool LoadTile(CImageTile& tile) override;

  std::unique_ptr<CImageTileArray> NewTiles(int32_t count) override;
  void DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept override;
  bool WriteTile(CImageTile& tile) override;
  void PaintRegion(ControlDraw& painter, CImageTile& tile, float originX, float originY,
                   double zoomPercent, bool redraw, CRect* painted) override;
  bool HasTileBitmap(const CImageTile& tile) const override;
  void DeleteTileBitmap(ControlDraw& painter, CImageTile& tile) override;
  int64_t GetRedOffset(const CImageTile& tile) const override;
  int64_t GetGreenOffset(const CImageTile& tile) const override;
  int64_t GetBlueOffset(const CImageTile& tile) const override;
  uint32_t GetPixel(CImageTile& tile, CPoint point) override;
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  int32_t GetBitsPerPixel() const override { return mOptions.depth * 3; }
  bool WantsOutputTransparency() const override { return false; }
  CPoint GetSelectionBounds(const CImage& image) const override;

 private:
  int32_t mWidth;
  int32_t mHeight;
  CFakeSourceOptions mOptions;
  int32_t mLoads = 0;
  int32_t mFailFrom = 0;
  int32_t mNewTiles = 0;
  int32_t mDeleteTiles = 0;
  int32_t mWrites = 0;
};
