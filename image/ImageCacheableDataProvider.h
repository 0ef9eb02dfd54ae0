// A data provider with an image cache.
//
// The pixels of the filter area are fetched from the source once, into a full-size
// image of the cache; every later image (the preview levels, the thumbnails, the tiles
// of a render of the same geometry) takes its pixels from the cache: a same-geometry
// entry by copying, a smaller one by point sampling a larger entry. A provider for a
// real source derives from this class and implements LoadTile and the operations that
// stay abstract. [host thread]: the cache is touched only there.
#pragma once

#include <cstdint>
#include <list>

#include "image/CacheImage.h"
#include "image/ImageDataProvider.h"

class CGenericMemoryAllocator;

class CImageCacheableDataProvider : public CImageDataProvider {
 public:
  // Grid of the cached full-size source image.
  static constexpr int32_t kSourceTileSize = 600;
  static constexpr int32_t kSourceTileMargin = 92;

  // Tile buffers that the cache fills come from `allocator`, which must outlive the
  // provider.
  explicit CImageCacheableDataProvider(CGenericMemoryAllocator& allocator);
  // A derived provider empties the cache in its own destructor (ClearCache), while its
  // DeleteTiles can still free what the tiles hold for display; entries left here are
  // destroyed without it.
  ~CImageCacheableDataProvider() override;

  bool CacheSourceImage() override;
  bool AddImage(const CImage& image) override;
  bool RemoveImage(const CImage* image) override;
  void ReleaseAllTiles() override;
  bool ContainsImage(const CImage& image) const override;
  // Copies the buffers of the same tile of a cached image of the tile's image's
  // geometry; without one, LoadTile.
  bool GetTilePixels(CImageTile& tile) override;

  // Fetches the tile's pixels from the source itself; false when that fails.
  virtual bool LoadTile(CImageTile& tile) = 0;

  CGenericMemoryAllocator& GetAllocator() const { return mAllocator; }
  // The cache, newest first.
  const std::list<CCacheImage>& GetCache() const { return mCache; }

 protected:
  // Releases the tiles of every cached image, then destroys the entries.
  void ClearCache() noexcept;

 private:
  using CacheIterator = std::list<CCacheImage>::iterator;

  // The cached image of that geometry, filled or not.
  CacheIterator FindEntry(const CImage& image);
  // The cached image of that geometry that still has its tiles.
  const CCacheImage* FindFilled(const CImage& image) const;
  // The entry a new reduced image takes its pixels from, or null.
  const CCacheImage* FindSamplingSource(const CCacheImage& entry) const;
  bool FillEntry(CCacheImage& entry);
  bool CopyCachedPixels(const CImageTile& from, CImageTile& to);

  std::list<CCacheImage> mCache;
  CGenericMemoryAllocator& mAllocator;  // not owned
};
