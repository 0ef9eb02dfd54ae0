// The one place where pixels enter and leave the image layer.
//
// A data provider is the tile factory of every image: it creates the tile objects of
// its own class, fills their buffers, writes finished tiles back, paints tiles for the
// window and answers questions about the source. Only the host's thread calls a
// provider: pixels are fetched when the scheduler starts an entry, before the entry's
// worker exists, and written back when it collects one.
#pragma once

#include <cstdint>
#include <memory>

#include "image/ImageTile.h"
#include "model/Geometry.h"

class CImage;
class ControlDraw;

class CImageDataProvider {
 public:
  CImageDataProvider() = default;
  CImageDataProvider(const CImageDataProvider&) = delete;
  CImageDataProvider& operator=(const CImageDataProvider&) = delete;
  virtual ~CImageDataProvider();

  // An array of `count` tiles of the provider's own class, each with an empty record.
  virtual std::unique_ptr<CImageTileArray> NewTiles(int32_t count) = 0;
  // Frees what each tile holds for display, then destroys the array.
  virtual void DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept = 0;

  // Builds the full-size source image (scale 1.0, the provider's size, tiles of 600
  // with a margin of 92, reduced depth) and caches it; false when it cannot be filled.
  virtual bool CacheSourceImage() = 0;
  // Caches an image of the argument's geometry with filled tiles; true when one is
  // cached afterwards.
  virtual bool AddImage(const CImage& image) = 0;
  // Removes the cached image of the argument's geometry, or with null every one.
  virtual bool RemoveImage(const CImage* image) = 0;
  // Releases the tiles of every cached image; the entries stay, without pixels.
  virtual void ReleaseAllTiles() = 0;
  // A filled image of the argument's geometry is cached.
  virtual bool ContainsImage(const CImage& image) const = 0;

  // Fills the tile's buffers; false when the pixels cannot be had.
  virtual bool GetTilePixels(CImageTile& tile) = 0;
  // Writes the tile's cell back to the destination; false when that failed.
  virtual bool WriteTile(CImageTile& tile) = 0;

  // Paints the tile's cell, scaled by `zoomPercent` / 100, with the tile's outer
  // top-left corner at `origin`, through the painter (the host draws the pixels). With
  // `redraw` the tile's display bitmap is rebuilt from its pixels. `painted`, when
  // given, receives the destination rectangle.
  virtual void PaintRegion(ControlDraw& painter, CImageTile& tile, float originX,
                           float originY, double zoomPercent, bool redraw,
                           CRect* painted) = 0;
  virtual bool HasTileBitmap(const CImageTile& tile) const = 0;
  virtual void DeleteTileBitmap(ControlDraw& painter, CImageTile& tile) = 0;

  // Sample offsets of the three planes of a planar tile.
  virtual int64_t GetRedOffset(const CImageTile& tile) const = 0;
  virtual int64_t GetGreenOffset(const CImageTile& tile) const = 0;
  virtual int64_t GetBlueOffset(const CImageTile& tile) const = 0;
  // The colour of one pixel (in the tile's image coordinates) as 0x00BBGGRR from the
  // high bytes of its samples, loading the tile when needed.
  virtual uint32_t GetPixel(CImageTile& tile, CPoint point) = 0;

  // Size of the filter area at scale 1.0, and 24 or 48 bits per pixel.
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  virtual int32_t GetBitsPerPixel() const = 0;
  // The destination takes a transparency plane back with the colour planes.
  virtual bool WantsOutputTransparency() const = 0;
  // A point, not a box: the centre of the fully selected pixels of the image's tiles
  // in full-size coordinates, or the centre of the image without a selection mask.
  virtual CPoint GetSelectionBounds(const CImage& image) const = 0;
};
