// An image at a scale of the host's filter area, cut into overlapping tiles.
//
// The image describes geometry only; its tile factory (a data provider) creates the
// tile objects, fills them and deletes them. Images and their tiles are created, cut
// and released on the host's thread.
//
// Files: Image.cpp (geometry, grid, lookup), ImageTransfer.cpp (filling a reduced
// image from a larger one).
#pragma once

#include <cstdint>
#include <memory>

#include "image/ImageScale.h"
#include "image/ImageTile.h"
#include "model/Geometry.h"

class CGenericMemoryAllocator;
class CImageDataProvider;

class CImage {
 public:
  CImage() = default;
  // Tiles point back at their image, so an image stays where it was made.
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  virtual ~CImage();

  // Size of the filter area at scale 1.0.
  int32_t GetWidth() const { return mWidth; }
  void SetWidth(int32_t width) { mWidth = width; }
  int32_t GetHeight() const { return mHeight; }
  void SetHeight(int32_t height) { mHeight = height; }
  void SetSize(int32_t width, int32_t height);

  int32_t GetTileCount() const { return mTiles ? mTiles->GetCount() : 0; }
  // Step of the grid and the margin added on every side, in pixels of this image.
  int32_t GetTileSize() const { return mTileSize; }
  void SetTileSize(int32_t size) { mTileSize = size; }
  int32_t GetTileMargin() const { return mTileMargin; }
  void SetTileMargin(int32_t margin) { mTileMargin = margin; }
  void SetTileLayout(int32_t size, int32_t margin);

  float GetScale() const { return mScale; }
  void SetScale(float scale) { mScale = scale; }
  float GetScalePercent() const { return mScale * 100.0f; }
  // Samples stay 8-bit even when the host image has 16 bits per channel.
  bool GetReducedDepth() const { return mReducedDepth; }
  void SetReducedDepth(bool reduced) { mReducedDepth = reduced; }

  CImageTileArray* GetTiles() const { return mTiles.get(); }
  // Adopts a tile array (releasing the present one) and binds every tile to this image
  // at its index.
  void SetTiles(std::unique_ptr<CImageTileArray> tiles);
  // The tile of that index; the index must be below the tile count.
  CImageTile& GetTile(int32_t index) const;

  CImageDataProvider* GetTileFactory() const { return mTileFactory; }
  void SetTileFactory(CImageDataProvider* factory) { mTileFactory = factory; }

  bool GetTileFlag() const { return mTileFlag; }
  // Stores the flag; a true flag is also set on every tile (false leaves them alone).
  void SetTileFlag(bool flag);

  // Width and height of this image at its scale: the extent the grid covers.
  int32_t GetScaledWidth() const { return ScaleLength(mWidth, mScale); }
  int32_t GetScaledHeight() const { return ScaleLength(mHeight, mScale); }

  // [host thread] Cuts the grid and has the factory create the tiles; the present
  // tiles are released first. False, with no tiles, when there is no factory, the
  // tile size is not positive or the scaled image is empty.
  bool CreateTiles();
  // [host thread] Releases every tile's pixels and gives the array back to the
  // factory (without a factory the array is destroyed here).
  void ReleaseTiles() noexcept;

  // Width, height, tile size and margin, scale and reduced depth of the other image;
  // neither its tiles, nor its factory, nor its tile flag.
  void CopyGeometry(const CImage& other);
  // The identity by which the image cache recognises an image.
  bool IsSameGeometry(const CImage& other) const;

  // The first tile, in array order, whose cell holds the point with all four edges
  // included; null when none does. The point is in pixels of this image when
  // `alreadyScaled`, otherwise in full-size pixels.
  CImageTile* FindTileAt(CPoint point, bool alreadyScaled) const;

  // The largest outer width and height over the tiles; 0 without tiles.
  int32_t GetMaxTileWidth() const;
  int32_t GetMaxTileHeight() const;

  // [host thread] Fills every tile from a larger image by point sampling: the colour
  // buffer, and each single-channel plane that the source's first tile has; buffers come
  // from `allocator` when a tile lacks them. False, with nothing done, when the source
  // has no tiles. Raises std::bad_alloc.
  bool CopyTilesFrom(const CImage& source, CGenericMemoryAllocator& allocator);

  // [host thread] Point-samples one buffer of a tile of this image from the source, at
  // the ratio of the source's scale to the tile's image's. Nothing happens when the
  // tile lacks that buffer. Samples whose source pixel no source tile holds are left as
  // they are.
  void TransferFrom(CImageTile& tile, const CImage& source, ETileBuffer buffer) const;

 private:
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mTileSize = 0;
  int32_t mTileMargin = 0;
  float mScale = 1.0f;
  bool mReducedDepth = false;
  std::unique_ptr<CImageTileArray> mTiles;
  CImageDataProvider* mTileFactory = nullptr;  // not owned
  bool mTileFlag = false;
};
