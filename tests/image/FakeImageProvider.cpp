/*
 * Supplies image tiles whose samples are computed from their position, so a test can work out the
 * expected value of any pixel without a source picture. A tile asked for its pixels passes the
 * request to its image's tile factory, and LoadTile then fills the colour buffer and whichever
 * extra planes the options ask for. GetPixel reads one pixel back and loads the tile first if it
 * has no colour yet. Loads, writes and tile arrays are counted along the way, and loads can be
 * made to fail from a chosen one on. Painting and tile bitmaps do nothing here.
 */
#include "FakeImageProvider.h"

#include <algorithm>

#include "image/Image.h"

namespace {

// A cheap hash of a position: neighbouring pixels and channels get unrelated values.
uint32_t Hash(int32_t x, int32_t y, int32_t salt) {
  // Unsigned arithmetic, because these products overflow and only unsigned overflow is defined to
  // wrap. With x, y and salt all 0 the hash is 0, which is why the callers' salts start above 0.
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
               static_cast<uint32_t>(salt) * 0xC2B2AE3Du;
  // Folds the high bits into the low ones, which matters because the callers keep only the lowest
  // 16 or 8 bits.
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 13;
  return h;
}

}  // namespace

bool CFakeImageTile::LoadPixels() {
  CImage* image = GetImage();
  if (image == nullptr || image->GetTileFactory() == nullptr) return false;
  return image->GetTileFactory()->GetTilePixels(*this);
}

// Drops only the buffers. The data object stays, so the tile can be loaded again.
void CFakeImageTile::ReleasePixels() noexcept {
  if (GetData() != nullptr) GetData()->ReleaseBuffers();
}

CFakeImageProvider::CFakeImageProvider(CGenericMemoryAllocator& allocator, int32_t width,
                                       int32_t height, CFakeSourceOptions options)
    : CImageCacheableDataProvider(allocator), mWidth(width), mHeight(height), mOptions(options) {}

CFakeImageProvider::~CFakeImageProvider() {
  // Done here and not left to the base destructor, because by then this class's members and
  // overrides would be gone.
  if (clearCacheOnDestruction) ClearCache();
}

uint16_t CFakeImageProvider::SourceSample(int32_t x, int32_t y, int32_t channel, int32_t depth) {
  // The 8-bit sample is the high byte of the 16-bit one, so 0xABCD becomes 0xAB and both depths
  // describe the same picture.
  const uint16_t wide = static_cast<uint16_t>(Hash(x, y, channel + 1));
  return depth == 16 ? wide : static_cast<uint16_t>(wide >> 8);
}

uint8_t CFakeImageProvider::PlaneSample(int32_t x, int32_t y, ETileBuffer plane) {
  // Planes are numbered from 1 beside the colour, so their salts begin at 11 and stay clear of the
  // 1 to 3 used by the colour channels.
  return static_cast<uint8_t>(Hash(x, y, 10 + static_cast<int32_t>(plane)));
}

bool CFakeImageProvider::LoadTile(CImageTile& tile) {
  // Counted before anything can fail, so failed loads count too. With mFailFrom at 3, the first
  // two loads work and every later one fails; 0 turns this off.
  ++mLoads;
  if (onLoad) onLoad(tile);
  if (mFailFrom != 0 && mLoads >= mFailFrom) return false;
  const CImage* image = tile.GetImage();
  CImageTileData* data = tile.GetData();
  if (image == nullptr || data == nullptr) return false;

  // A 16-bit source still gives 8-bit tiles when the image asks for reduced depth.
  const bool wide = mOptions.depth == 16 && !image->GetReducedDepth();
  const int32_t channels = mOptions.grey ? 1 : 3;
  // Gives 48 or 24 bits for colour and 16 or 8 for grey. Depth and layout must be set before the
  // tile is asked for its buffer size and plane offsets below.
  tile.SetBitsPerPixel((wide ? 16 : 8) * channels);
  tile.SetLayout(mOptions.layout);
  CGenericMemoryAllocator& allocator = GetAllocator();
  CMemoryBlock& colour = data->EnsureBuffer(ETileBuffer::kColour, allocator, tile.GetColourBufferBytes());
  const CPlaneOffsets planes = tile.GetPlaneOffsets();
  const int64_t offsets[3] = {planes.red, planes.green, planes.blue};
  const int64_t step = channels == 3 ? planes.step : 1;

  uint8_t* planeBytes[kTileBufferCount] = {};
  // Indexed like ETileBuffer. The first entry is the colour, which already has its buffer, so the
  // loops start at 1. A plane that is not wanted keeps a null pointer and is skipped later.
  const bool wanted[kTileBufferCount] = {false, mOptions.selectionMask, mOptions.inputTransparency,
                                         mOptions.auxiliaryPlane};
  for (int32_t plane = 1; plane < kTileBufferCount; ++plane) {
    if (!wanted[plane]) continue;
    planeBytes[plane] =
        data->EnsureBuffer(static_cast<ETileBuffer>(plane), allocator, tile.GetPlaneBytes()).GetBytes();
  }

  const CRect outer = tile.GetOuterRect();
  const float scale = image->GetScale();
  for (int32_t y = outer.top; y < outer.bottom; ++y) {
    // Maps a row of the scaled image back to the full-size one. At scale 0.5 row 10 reads row 20,
    // and if the source has only 20 rows the limit brings it back to 19.
    const int32_t fullY = std::min(static_cast<int32_t>(y / scale), mHeight - 1);
    for (int32_t x = outer.left; x < outer.right; ++x) {
      const int32_t fullX = std::min(static_cast<int32_t>(x / scale), mWidth - 1);
      // Counts pixels from the corner of the outer rectangle. With left 4, top 2 and width 10, the
      // pixel at (6, 3) is number 12.
      const int64_t pixel = static_cast<int64_t>(y - outer.top) * outer.Width() + (x - outer.left);
      for (int32_t c = 0; c < channels; ++c) {
        // Offset and step count samples, not bytes, so the same index serves both depths.
        const int64_t index = offsets[c] + pixel * step;
        const uint16_t value = SourceSample(fullX, fullY, c, wide ? 16 : 8);
        if (wide) {
          colour.GetAs<uint16_t>()[index] = value;
        } else {
          colour.GetBytes()[index] = static_cast<uint8_t>(value);
        }
      }
      for (int32_t plane = 1; plane < kTileBufferCount; ++plane) {
        if (planeBytes[plane] != nullptr) {
          // Planes hold one byte per pixel, so the pixel number is the index and the colour step
          // plays no part.
          planeBytes[plane][pixel] = PlaneSample(fullX, fullY, static_cast<ETileBuffer>(plane));
        }
      }
    }
  }
  return true;
}

std::unique_ptr<CImageTileArray> CFakeImageProvider::NewTiles(int32_t count) {
  ++mNewTiles;
  // The array is made of CFakeImageTile, so its tiles load through LoadPixels above.
  return std::make_unique<TImageTileArray<CFakeImageTile>>(count);
}

void CFakeImageProvider::DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept {
  ++mDeleteTiles;
  tiles.reset();
}

bool CFakeImageProvider::WriteTile(CImageTile&) {
  ++mWrites;
  return true;
}

void CFakeImageProvider::PaintRegion(ControlDraw&, CImageTile&, float, float, double, bool,
                                     CRect*) {}

bool CFakeImageProvider::HasTileBitmap(const CImageTile&) const { return false; }

void CFakeImageProvider::DeleteTileBitmap(ControlDraw&, CImageTile&) {}

int64_t CFakeImageProvider::GetRedOffset(const CImageTile&) const { return 0; }

int64_t CFakeImageProvider::GetGreenOffset(const CImageTile& tile) const {
  return tile.GetPlaneOffsets().green;
}

int64_t CFakeImageProvider::GetBlueOffset(const CImageTile& tile) const {
  return tile.GetPlaneOffsets().blue;
}

uint32_t CFakeImageProvider::GetPixel(CImageTile& tile, CPoint point) {
  if (tile.GetData() == nullptr) return 0;
  // Loads on demand. A failed load returns 0, which a caller cannot tell from a black pixel.
  if (!tile.GetData()->HasBuffer(ETileBuffer::kColour) && !GetTilePixels(tile)) return 0;
  const CRect outer = tile.GetOuterRect();
  const int64_t pixel = static_cast<int64_t>(point.y - outer.top) * outer.Width() + (point.x - outer.left);
  const CPlaneOffsets planes = tile.GetPlaneOffsets();
  const CMemoryBlock& colour = tile.GetData()->GetBuffer(ETileBuffer::kColour);
  uint32_t result = 0;
  const int64_t offsets[3] = {planes.red, planes.green, planes.blue};
  for (int32_t c = 0; c < 3; ++c) {
    const int64_t index = offsets[c] + pixel * planes.step;
    // Wide samples are cut to their high byte, which equals what SourceSample gives for 8 bits, so
    // one expected value fits both depths.
    const uint32_t value = IsWideSamples(tile.GetBitsPerPixel())
                               ? colour.GetAs<uint16_t>()[index] >> 8u
                               : colour.GetBytes()[index];
    // Red goes into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    result |= value << (8 * c);
  }
  return result;
}

CPoint CFakeImageProvider::GetSelectionBounds(const CImage&) const {
  // Depends only on the source size, not on the image passed in. Halves are rounded down, so 101
  // by 50 gives (50, 25).
  return {mWidth / 2, mHeight / 2};
}
