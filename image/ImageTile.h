// One tile of an image: a cell of the image's grid and the larger outer rectangle
// (the cell grown by the margin) whose pixels it holds.
//
// Tiles are created, loaded and released on the host's thread. While a tile's filter
// entry runs, its worker reads and writes the tile's buffers and nothing else.
#pragma once

#include <cstdint>
#include <memory>

#include "image/ImageTileData.h"
#include "model/Geometry.h"

class CImage;

// How the three channels of a colour buffer lie.
enum class ETileLayout : int32_t {
  kPlanar = 0,          // a red plane, then green, then blue
  kInterleavedRGB = 1,  // R, G, B per pixel
  kInterleavedBGR = 2,  // B, G, R per pixel
};

// Where the channels of a colour buffer start and how far apart the samples of one
// channel are; in samples, not bytes.
struct CPlaneOffsets {
  int64_t red = 0;
  int64_t green = 0;
  int64_t blue = 0;
  int64_t step = 1;
};

// Sample formats by bits per pixel: 24 and 48 are three channels, 8 and 16 one; 48 and
// 16 are 16-bit samples.
inline bool IsWideSamples(int32_t bitsPerPixel) {
  return bitsPerPixel == 48 || bitsPerPixel == 16;
}
inline int32_t GetChannelCount(int32_t bitsPerPixel) {
  return (bitsPerPixel == 24 || bitsPerPixel == 48) ? 3 : 1;
}

class CImageTile {
 public:
  // A tile with an empty base pixel record.
  CImageTile();
  // A tile with the given record (a provider's own record type).
  explicit CImageTile(std::unique_ptr<CImageTileData> data);
  CImageTile(const CImageTile&) = delete;
  CImageTile& operator=(const CImageTile&) = delete;
  virtual ~CImageTile();

  CRect GetOuterRect() const { return mOuter; }
  void SetOuterRect(const CRect& rect) { mOuter = rect; }
  CRect GetCellRect() const { return mCell; }
  void SetCellRect(const CRect& rect) { mCell = rect; }
  int32_t GetBitsPerPixel() const { return mBitsPerPixel; }
  void SetBitsPerPixel(int32_t bits) { mBitsPerPixel = bits; }
  CImageTileData* GetData() const { return mData.get(); }
  void SetData(std::unique_ptr<CImageTileData> data) { mData = std::move(data); }
  ETileLayout GetLayout() const { return mLayout; }
  void SetLayout(ETileLayout layout) { mLayout = layout; }
  CImage* GetImage() const { return mImage; }
  void SetImage(CImage* image) { mImage = image; }
  int32_t GetIndex() const { return mIndex; }
  void SetIndex(int32_t index) { mIndex = index; }
  bool GetFlag() const { return mFlag; }
  void SetFlag(bool flag) { mFlag = flag; }

  int32_t GetOuterWidth() const { return mOuter.Width(); }
  int32_t GetOuterHeight() const { return mOuter.Height(); }
  int32_t GetCellWidth() const { return mCell.Width(); }
  int32_t GetCellHeight() const { return mCell.Height(); }

  // [host thread] Fills the tile's buffers; a tile class that holds pixels asks its
  // image's tile factory. The base tile holds none and succeeds.
  virtual bool LoadPixels();
  // [host thread] Frees the tile's pixel buffers. The base tile holds none.
  virtual void ReleasePixels() noexcept;

  CPlaneOffsets GetPlaneOffsets() const;

  // Sizes of the buffers for the outer rectangle, in bytes: the colour buffer always
  // has room for three channels (doubled for 16-bit samples), a plane one byte a pixel.
  uint64_t GetColourBufferBytes() const;
  uint64_t GetPlaneBytes() const;

 private:
  CRect mOuter;
  CRect mCell;
  int32_t mBitsPerPixel = 0;
  std::unique_ptr<CImageTileData> mData;
  ETileLayout mLayout = ETileLayout::kPlanar;
  CImage* mImage = nullptr;  // the owner; not owned
  int32_t mIndex = 0;
  bool mFlag = true;
};

// The tiles of one image, stored by value one after another; made and deleted by the
// image's tile factory, which chooses the tile class.
class CImageTileArray {
 public:
  virtual ~CImageTileArray() = default;
  virtual int32_t GetCount() const noexcept = 0;
  virtual CImageTile& At(int32_t index) noexcept = 0;
};

template <typename TTile>
class TImageTileArray final : public CImageTileArray {
 public:
  explicit TImageTileArray(int32_t count)
      : mCount(count > 0 ? count : 0), mTiles(std::make_unique<TTile[]>(mCount)) {}

  int32_t GetCount() const noexcept override { return mCount; }
  TTile& At(int32_t index) noexcept override { return mTiles[index]; }

 private:
  int32_t mCount;
  std::unique_ptr<TTile[]> mTiles;
};
