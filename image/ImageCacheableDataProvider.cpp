#include "image/ImageCacheableDataProvider.h"

#include <cstring>
#include <new>

#include "image/GenericMemoryAllocator.h"

CImageCacheableDataProvider::CImageCacheableDataProvider(CGenericMemoryAllocator& allocator)
    : mAllocator(allocator) {}

CImageCacheableDataProvider::~CImageCacheableDataProvider() {
  // The derived part is gone: DeleteTiles would no longer be its own, so the entries
  // destroy their tile arrays themselves.
  for (CCacheImage& entry : mCache) entry.SetTileFactory(nullptr);
  mCache.clear();
}

void CImageCacheableDataProvider::ClearCache() noexcept {
  for (CCacheImage& entry : mCache) entry.ReleaseTiles();
  mCache.clear();
}

bool CImageCacheableDataProvider::CacheSourceImage() {
  CImage source;
  source.SetSize(GetWidth(), GetHeight());
  source.SetScale(1.0f);
  source.SetTileLayout(kSourceTileSize, kSourceTileMargin);
  source.SetReducedDepth(true);
  source.SetTileFactory(this);
  return AddImage(source);
}

CImageCacheableDataProvider::CacheIterator CImageCacheableDataProvider::FindEntry(
    const CImage& image) {
  for (auto it = mCache.begin(); it != mCache.end(); ++it) {
    if (it->IsSameGeometry(image)) return it;
  }
  return mCache.end();
}

const CCacheImage* CImageCacheableDataProvider::FindFilled(const CImage& image) const {
  for (const CCacheImage& entry : mCache) {
    // An entry whose tiles were released holds no pixels: it is as good as absent.
    if (entry.IsSameGeometry(image)) return entry.GetTileCount() > 0 ? &entry : nullptr;
  }
  return nullptr;
}

const CCacheImage* CImageCacheableDataProvider::FindSamplingSource(
    const CCacheImage& entry) const {
  auto usable = [&](const CCacheImage& candidate) {
    return &candidate != &entry && candidate.GetTileCount() > 0 &&
           candidate.GetReducedDepth() == entry.GetReducedDepth();
  };
  for (const CCacheImage& candidate : mCache) {
    if (usable(candidate) && candidate.GetScale() == 1.0f) return &candidate;
  }
  for (const CCacheImage& candidate : mCache) {
    if (usable(candidate) && candidate.GetScale() > entry.GetScale()) return &candidate;
  }
  return nullptr;
}

bool CImageCacheableDataProvider::FillEntry(CCacheImage& entry) {
  if (!entry.CreateTiles()) return false;
  if (entry.GetScale() < 1.0f) {
    if (const CCacheImage* source = FindSamplingSource(entry)) {
      return entry.CopyTilesFrom(*source, mAllocator);
    }
  }
  for (int32_t i = 0; i < entry.GetTileCount(); ++i) {
    if (!LoadTile(entry.GetTile(i))) return false;
  }
  return true;
}

bool CImageCacheableDataProvider::AddImage(const CImage& image) {
  const CacheIterator existing = FindEntry(image);
  if (existing != mCache.end()) {
    if (existing->GetTileCount() > 0) return true;
    mCache.erase(existing);  // released earlier: fill it afresh
  }
  mCache.emplace_front();
  const CacheIterator entry = mCache.begin();
  entry->CopyGeometry(image);
  entry->SetTileFactory(this);
  // A half-filled entry would serve null or stale buffers later, so every way out
  // other than success removes it again.
  try {
    if (FillEntry(*entry)) return true;
  } catch (const std::bad_alloc&) {
    // Out of memory while filling: the image is not cached.
  } catch (...) {
    mCache.erase(entry);
    throw;
  }
  mCache.erase(entry);
  return false;
}

bool CImageCacheableDataProvider::RemoveImage(const CImage* image) {
  if (image == nullptr) {
    ClearCache();
    return true;
  }
  const CacheIterator entry = FindEntry(*image);
  if (entry == mCache.end()) return false;
  entry->ReleaseTiles();
  mCache.erase(entry);
  return true;
}

void CImageCacheableDataProvider::ReleaseAllTiles() {
  for (CCacheImage& entry : mCache) entry.ReleaseTiles();
}

bool CImageCacheableDataProvider::ContainsImage(const CImage& image) const {
  return FindFilled(image) != nullptr;
}

bool CImageCacheableDataProvider::GetTilePixels(CImageTile& tile) {
  const CImage* image = tile.GetImage();
  const CCacheImage* cached = image != nullptr ? FindFilled(*image) : nullptr;
  if (cached == nullptr || tile.GetIndex() < 0 || tile.GetIndex() >= cached->GetTileCount()) {
    return LoadTile(tile);
  }
  const CImageTile& from = cached->GetTile(tile.GetIndex());
  const CImageTileData* fromData = from.GetData();
  // A tile of the cached image itself is its own source: freeing its buffers before
  // copying would copy from freed memory.
  if (&from == &tile || fromData == nullptr || !fromData->HasBuffer(ETileBuffer::kColour)) {
    const CImageTileData* own = tile.GetData();
    if (&from == &tile && own != nullptr && own->HasBuffer(ETileBuffer::kColour)) return true;
    return LoadTile(tile);
  }
  return CopyCachedPixels(from, tile);
}

bool CImageCacheableDataProvider::CopyCachedPixels(const CImageTile& from, CImageTile& to) {
  CImageTileData* target = to.GetData();
  if (target == nullptr) return false;
  const CImageTileData& source = *from.GetData();
  // The auxiliary plane is kept and reused; the other buffers go first, so that the
  // copy never needs old and new at once.
  constexpr ETileBuffer kFreedFirst[] = {ETileBuffer::kColour, ETileBuffer::kSelectionMask,
                                         ETileBuffer::kInputTransparency};
  for (ETileBuffer which : kFreedFirst) target->GetBuffer(which).Reset();
  constexpr ETileBuffer kCopied[] = {ETileBuffer::kColour, ETileBuffer::kSelectionMask,
                                     ETileBuffer::kInputTransparency, ETileBuffer::kAuxiliary};
  try {
    for (ETileBuffer which : kCopied) {
      const CMemoryBlock& block = source.GetBuffer(which);
      if (block.IsEmpty()) continue;
      CMemoryBlock& copy = target->EnsureBuffer(which, mAllocator, block.GetSize());
      std::memcpy(copy.GetBytes(), block.GetBytes(), static_cast<size_t>(block.GetSize()));
    }
  } catch (const std::bad_alloc&) {
    // Partial pixels would be filtered as if they were whole.
    for (ETileBuffer which : kFreedFirst) target->GetBuffer(which).Reset();
    return false;
  }
  to.SetBitsPerPixel(from.GetBitsPerPixel());
  to.SetLayout(from.GetLayout());
  return true;
}
