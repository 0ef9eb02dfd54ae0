// CImagePSDataProvider: construction, the record's checks, geometry, queries and tiles.
#include "image/ImagePSDataProvider.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "host/HostError.h"
#include "image/Image.h"

using namespace gm::host;

namespace {

// The colour planes that a mode is filtered with: three channels, or one targeted
// channel (which a Lab image may also give), filtered as grey.
bool ModeTakesPlanes(int32_t mode, int32_t planes) {
  // A mode not listed here takes no plane count at all, so CheckRecord refuses the image. CMYK and
  // multichannel images pass only with one targeted channel: a CMYK record with four planes is
  // refused.
  switch (mode) {
    case kModeGrayScale:
    case kModeGray16:
    case kModeCMYKColor:
    case kModeCMYK64:
    case kModeMultichannel:
    case kModeDeepMultichannel:
      return planes == 1;
    case kModeRGBColor:
    case kModeRGB48:
      return planes == 3;
    case kModeLabColor:
    case kModeLab48:
      return planes == 1 || planes == 3;
    default:
      return false;
  }
}

[[noreturn]] void Refuse(int32_t code) { throw CHostError(CHostError::EKind::kHostCode, code); }

}  // namespace

CImagePSDataProvider::CImagePSDataProvider(CGenericMemoryAllocator& allocator,
                                           CImageHostRunState& runState,
                                           const CImagePSHostLinks& links)
    : CImageCacheableDataProvider(allocator),
      mRecord(links.record),
      mRunState(&runState),
      mColorSpace(links.colorSpace),
      mDisplay(links.display),
      mTrace(links.trace) {
  // The check comes first because it can throw, and then no pixel has been asked for. Caching runs
  // in this constructor's body, where virtual calls already reach this class's overrides; from the
  // base constructor they would not.
  CheckRecord();
  CacheSourceImage();
}

// Clearing here, not in the base destructor, keeps this class's overrides and mDisplay usable for
// any tile that is still to be deleted.
CImagePSDataProvider::~CImagePSDataProvider() { ClearCache(); }

void CImagePSDataProvider::CheckRecord() const {
  // This test must stay first: every later one, GetColourPlanes and IsLabImage included, reads
  // through mRecord.
  if (mRecord == nullptr || mRecord->advanceState == nullptr) Refuse(kErrPlugInHostInsufficient);
  // A plane count that the mode does not define would read past the three planes of a
  // tile, or leave some of them unset: nothing is asked of such a host.
  if (mRecord->depth != 8 && mRecord->depth != 16) Refuse(kFilterBadParameters);
  // Planes read and planes written must agree in number as well as suit the mode. An RGB record
  // with inLayerPlanes 3 and outLayerPlanes 1 is refused, although each count is above zero.
  if (GetColourPlanes() != GetOutputPlanes() ||
      !ModeTakesPlanes(mRecord->imageMode, GetColourPlanes())) {
    Refuse(kFilterBadParameters);
  }
  // A Lab image with a single targeted channel is not a Lab image by this test, so it passes
  // without the colour-space suite.
  if (IsLabImage()) {
    if (mColorSpace == nullptr) {
      throw CHostError(CHostError::EKind::kSuiteUnavailable, kErrPlugInHostInsufficient);
    }
    // Without the conversions no Lab pixel could be read or written: the call ends
    // here, before the host is asked for any.
    mColorSpace->Require();
  }
}

int32_t CImagePSDataProvider::GetColourPlanes() const {
  return mRecord->inLayerPlanes != 0 ? mRecord->inLayerPlanes : mRecord->planes;
}

int32_t CImagePSDataProvider::GetOutputPlanes() const {
  return mRecord->outLayerPlanes != 0 ? mRecord->outLayerPlanes : mRecord->planes;
}

bool CImagePSDataProvider::IsLabImage() const {
  return (mRecord->imageMode == kModeLabColor || mRecord->imageMode == kModeLab48) &&
         GetColourPlanes() == 3;
}

// The caller sets the rectangles, planes and rates in the record before this call. A refusal is
// stored in the run state, so HasEnded turns true and later calls return false without reaching
// the host.
bool CImagePSDataProvider::AdvanceState() {
  if (mRunState->HasEnded()) return false;
  const OSErr answer = mRecord->advanceState();
  if (answer == kNoErr) return true;
  if (answer == kUserCanceledErr) {
    mRunState->SetCancelled();
  } else {
    mRunState->KeepHostError(answer);
  }
  return false;
}

// LoadTile calls this whether or not the read worked, so one tile's rectangles are not left
// standing in the record for a later advanceState call.
void CImagePSDataProvider::ClearRequest() {
  mRecord->inRect = Rect16{0, 0, 0, 0};
  mRecord->outRect = Rect16{0, 0, 0, 0};
  mRecord->maskRect = Rect16{0, 0, 0, 0};
}

// For interleaved data, sampleBytes covers all planes of one pixel. RGB with transparency at 16
// bits gives 4 * 2 = 8, so a tile 100 pixels wide needs rows of at least 800 bytes.
bool CImagePSDataProvider::CheckDelivery(const void* data, int32_t rowBytes, int32_t width,
                                         int32_t sampleBytes) {
  if (data != nullptr && rowBytes >= width * sampleBytes) return true;
  // The host said yes but handed over no rows to read or write.
  mRunState->KeepHostError(kErrPlugInHostInsufficient);
  return false;
}

// Text beyond 127 characters is cut off. The buffer lives on this stack frame, so a sink that
// keeps the line must copy it.
void CImagePSDataProvider::Trace(const char* format, ...) const {
  if (mTrace == nullptr) return;
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  mTrace(text);
}

// ---- Geometry and queries ---------------------------------------------------------

int32_t CImagePSDataProvider::GetWidth() const {
  return mRecord->filterRect.right - mRecord->filterRect.left;
}

int32_t CImagePSDataProvider::GetHeight() const {
  return mRecord->filterRect.bottom - mRecord->filterRect.top;
}

// Three planes are counted even for a grey image, since ReadPlanes copies its one plane into the
// other two: depth 8 gives 24, depth 16 gives 48.
int32_t CImagePSDataProvider::GetBitsPerPixel() const { return mRecord->depth * 3; }

bool CImagePSDataProvider::WantsOutputTransparency() const {
  return mRecord->outTransparencyMask == 1;
}

int64_t CImagePSDataProvider::GetRedOffset(const CImageTile&) const { return 0; }

// Offsets count samples, not bytes, and cover the margins too. An outer rectangle of 256 by 100
// puts green at 25600 and blue at 51200, at either depth.
int64_t CImagePSDataProvider::GetGreenOffset(const CImageTile& tile) const {
  return static_cast<int64_t>(tile.GetOuterWidth()) * tile.GetOuterHeight();
}

int64_t CImagePSDataProvider::GetBlueOffset(const CImageTile& tile) const {
  return 2 * GetGreenOffset(tile);
}

uint32_t CImagePSDataProvider::GetPixel(CImageTile& tile, CPoint point) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr) return 0;
  // The colour buffer may be gone because PaintTile frees it once the display bitmap exists, so
  // the pixels are fetched again. A failure returns 0, which is also the value of a black pixel.
  if (!data->HasBuffer(ETileBuffer::kColour) && !GetTilePixels(tile)) return 0;
  const CRect outer = tile.GetOuterRect();
  if (!outer.Contains(point.x, point.y)) return 0;
  // The point is in the image's coordinates. With outer left 100, top 50 and width 200, point
  // (103, 52) gives 200 * 2 + 3 = 403.
  const int64_t pixel =
      static_cast<int64_t>(outer.Width()) * (point.y - outer.top) + (point.x - outer.left);
  const CPlaneOffsets planes = tile.GetPlaneOffsets();
  const bool three = GetChannelCount(tile.GetBitsPerPixel()) == 3;
  const int64_t offsets[3] = {planes.red, three ? planes.green : planes.red,
                              three ? planes.blue : planes.red};
  const int64_t step = three ? planes.step : 1;
  const CMemoryBlock& colour = data->GetColourBuffer();
  uint32_t result = 0;
  for (int32_t c = 0; c < 3; ++c) {
    const int64_t index = offsets[c] + pixel * step;
    // Wide samples keep only their high byte: 0xABCD becomes 0xAB.
    const uint32_t byte = IsWideSamples(tile.GetBitsPerPixel())
                              ? colour.GetAs<const uint16_t>()[index] >> 8
                              : colour.GetBytes()[index];
    // Red lands in the lowest byte: red 0x10, green 0x20 and blue 0x30 give 0x302010.
    result |= byte << (8 * c);
  }
  return result;
}

CPoint CImagePSDataProvider::GetSelectionBounds(const CImage& image) const {
  const int32_t width = image.GetWidth();
  const int32_t height = image.GetHeight();
  // The result is the middle of the selection's bounding box, not the box itself. If no pixel
  // below counts, the starting values give the same centre as this line: (width + 0) / 2.
  if (mRecord->haveMask == 0) return {width / 2, height / 2};
  int32_t minX = width, minY = height, maxX = 0, maxY = 0;
  const float scale = image.GetScale();
  for (int32_t i = 0; i < image.GetTileCount(); ++i) {
    const CImageTile& tile = image.GetTile(i);
    const CImagePSTileData* data = GetPSTileData(tile);
    // Only masks already in memory are searched; nothing is loaded for this query.
    if (data == nullptr || !data->HasBuffer(ETileBuffer::kSelectionMask)) continue;
    const uint8_t* mask = data->GetBuffer(ETileBuffer::kSelectionMask).GetBytes();
    const CRect outer = tile.GetOuterRect();
    for (int32_t y = 0; y < outer.Height(); ++y) {
      const uint8_t* row = mask + static_cast<int64_t>(y) * outer.Width();
      for (int32_t x = 0; x < outer.Width(); ++x) {
        // Partly selected pixels, 1 to 254, do not widen the bounds.
        if (row[x] != 255) continue;
        // Dividing by the scale leads back to full-size coordinates: column 100 at scale 0.25
        // becomes 400.
        const int32_t fullX = static_cast<int32_t>(static_cast<float>(outer.left + x) / scale);
        const int32_t fullY = static_cast<int32_t>(static_cast<float>(outer.top + y) / scale);
        minX = std::min(minX, fullX);
        maxX = std::max(maxX, fullX);
        minY = std::min(minY, fullY);
        maxY = std::max(maxY, fullY);
      }
    }
  }
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// ---- Tiles ----------------------------------------------------------------------------

std::unique_ptr<CImageTileArray> CImagePSDataProvider::NewTiles(int32_t count) {
  return std::make_unique<TImageTileArray<CImagePSTile>>(count);
}

// Bitmaps are opaque handles held by the tile data, so they are handed back before the tiles that
// hold them are destroyed.
void CImagePSDataProvider::DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept {
  if (!tiles) return;
  for (int32_t i = 0; i < tiles->GetCount(); ++i) {
    CImagePSTileData* data = GetPSTileData(tiles->At(i));
    if (data == nullptr || data->GetDisplayBitmap() == nullptr) continue;
    if (mDisplay != nullptr) mDisplay->DeleteBitmap(data->GetDisplayBitmap());
    data->SetDisplayBitmap(nullptr);
  }
  tiles.reset();
}

bool CImagePSDataProvider::HasTileBitmap(const CImageTile& tile) const {
  const CImagePSTileData* data = GetPSTileData(tile);
  return data != nullptr && data->GetDisplayBitmap() != nullptr;
}

void CImagePSDataProvider::DeleteTileBitmap(ControlDraw& painter, CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr || data->GetDisplayBitmap() == nullptr) return;
  if (mDisplay != nullptr) {
    // During a paint the painter's own canvas deletes the bitmap; the display does it only when
    // the painter has no canvas.
    if (CImageTileCanvas* canvas = mDisplay->GetCanvas(painter)) {
      canvas->DeleteBitmap(data->GetDisplayBitmap());
    } else {
      mDisplay->DeleteBitmap(data->GetDisplayBitmap());
    }
  }
  // With the handle cleared, the next PaintTile builds a new bitmap, loading the pixels again if
  // the colour buffer was freed.
  data->SetDisplayBitmap(nullptr);
}
