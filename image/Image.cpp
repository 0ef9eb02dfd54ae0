// CImage: geometry, the tile grid and tile lookup.
#include "image/Image.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>
#include <vector>

#include "image/ImageDataProvider.h"

namespace {

// Cuts the scaled image into a row-major grid of cells, each with an overlapping outer rectangle,
// and owns the resulting tiles. CreateTiles needs the size, scale, layout and factory set
// beforehand, since later changes to them leave existing tiles as they were. The factory both
// makes and deletes the tile array, so it must outlive the tiles or be detached from the image
// first. Lookups and maxima scan whatever tiles are present and accept an image without them.
struct CSpan {
  int32_t start;
  int32_t end;
};

// Cuts [0, length) into steps of `size`. A remainder smaller than a quarter step joins
// the last span rather than forming a sliver tile of its own.
std::vector<CSpan> CutSpans(int32_t length, int32_t size) {
  std::vector<CSpan> spans;
  // With size 600 the quarter is 150: a length of 1300 gives [0, 600) and [600, 1300), because the
  // 100 left after 1200 is too little. A last step past the end leaves a negative remainder and is
  // clipped here too. The size must be positive or the loop would not advance.
  const int64_t quarter = size / 4;
  for (int64_t start = 0; start < length;) {
    int64_t end = start + size;
    if (length - end < quarter) end = length;
    spans.push_back({static_cast<int32_t>(start), static_cast<int32_t>(end)});
    start = end;
  }
  return spans;
}

}  // namespace

CImage::~CImage() { ReleaseTiles(); }

void CImage::SetSize(int32_t width, int32_t height) {
  mWidth = width;
  mHeight = height;
}

void CImage::SetTileLayout(int32_t size, int32_t margin) {
  mTileSize = size;
  mTileMargin = margin;
}

void CImage::SetTiles(std::unique_ptr<CImageTileArray> tiles) {
  ReleaseTiles();
  mTiles = std::move(tiles);
  for (int32_t i = 0; i < GetTileCount(); ++i) {
    CImageTile& tile = mTiles->At(i);
    tile.SetImage(this);
    tile.SetIndex(i);
  }
}

CImageTile& CImage::GetTile(int32_t index) const {
  assert(mTiles && index >= 0 && index < mTiles->GetCount());
  return mTiles->At(index);
}

void CImage::SetTileFlag(bool flag) {
  mTileFlag = flag;
  if (!flag) return;
  for (int32_t i = 0; i < GetTileCount(); ++i) mTiles->At(i).SetFlag(true);
}

bool CImage::CreateTiles() {
  ReleaseTiles();
  const int32_t width = GetScaledWidth();
  const int32_t height = GetScaledHeight();
  if (mTileFactory == nullptr || mTileSize <= 0 || width <= 0 || height <= 0) return false;

  const std::vector<CSpan> columns = CutSpans(width, mTileSize);
  const std::vector<CSpan> rows = CutSpans(height, mTileSize);
  const int64_t count = static_cast<int64_t>(columns.size()) * static_cast<int64_t>(rows.size());
  // Tile indices are 32-bit, so the product is formed in 64 bits and checked before it is
  // narrowed.
  if (count > std::numeric_limits<int32_t>::max()) return false;

  std::unique_ptr<CImageTileArray> tiles = mTileFactory->NewTiles(static_cast<int32_t>(count));
  if (!tiles || tiles->GetCount() != count) {
    if (tiles) mTileFactory->DeleteTiles(std::move(tiles));
    return false;
  }
  const int32_t margin = std::max(mTileMargin, 0);
  int32_t index = 0;
  for (const CSpan& row : rows) {
    for (const CSpan& column : columns) {
      CImageTile& tile = tiles->At(index);
      const CRect cell{column.start, row.start, column.end, row.end};
      tile.SetCellRect(cell);
      // The margin stops at the image edge: with width 1300 and margin 92, the cells 0..600 and
      // 600..1300 get outer spans 0..692 and 508..1300.
      tile.SetOuterRect({std::max(cell.left - margin, 0), std::max(cell.top - margin, 0),
                         std::min(cell.right + margin, width),
                         std::min(cell.bottom + margin, height)});
      tile.SetImage(this);
      tile.SetIndex(index);
      ++index;
    }
  }
  mTiles = std::move(tiles);
  return true;
}

void CImage::ReleaseTiles() noexcept {
  if (!mTiles) return;
  for (int32_t i = 0; i < mTiles->GetCount(); ++i) mTiles->At(i).ReleasePixels();
  if (mTileFactory != nullptr) {
    // The move leaves the member null, so the reset below destroys an array only when there is no
    // factory.
    mTileFactory->DeleteTiles(std::move(mTiles));
  }
  mTiles.reset();
}

void CImage::CopyGeometry(const CImage& other) {
  SetSize(other.mWidth, other.mHeight);
  SetTileLayout(other.mTileSize, other.mTileMargin);
  mScale = other.mScale;
  mReducedDepth = other.mReducedDepth;
}

bool CImage::IsSameGeometry(const CImage& other) const {
  // Scales are compared exactly, so even a rounding step makes another geometry.
  return mWidth == other.mWidth && mHeight == other.mHeight &&
         mTileSize == other.mTileSize && mTileMargin == other.mTileMargin &&
         mScale == other.mScale && mReducedDepth == other.mReducedDepth;
}

CImageTile* CImage::FindTileAt(CPoint point, bool alreadyScaled) const {
  if (!alreadyScaled) point = {ScaleLength(point.x, mScale), ScaleLength(point.y, mScale)};
  for (int32_t i = 0; i < GetTileCount(); ++i) {
    CImageTile& tile = mTiles->At(i);
    // Neighbouring cells share an edge here: x = 600 goes to the cell 0..600, not to 600..1300.
    if (tile.GetCellRect().ContainsInclusive(point.x, point.y)) return &tile;
  }
  return nullptr;
}

int32_t CImage::GetMaxTileWidth() const {
  int32_t widest = 0;
  // Measured rather than computed, since a merged last cell can exceed tile size plus both
  // margins: 792 against 784 in the 1300-wide example.
  for (int32_t i = 0; i < GetTileCount(); ++i) widest = std::max(widest, mTiles->At(i).GetOuterWidth());
  return widest;
}

int32_t CImage::GetMaxTileHeight() const {
  int32_t tallest = 0;
  for (int32_t i = 0; i < GetTileCount(); ++i) tallest = std::max(tallest, mTiles->At(i).GetOuterHeight());
  return tallest;
}
