// CImagePSDataProvider: reading a tile's outer rectangle from the host.
//
// Every plane the tile needs comes in one advanceState call that starts at plane 0:
// the colour planes, then the transparency plane when the layer has one, interleaved
// pixel by pixel; the selection mask comes with them. Some hosts honour only requests
// that start at plane 0 and answer any other with plane 0, so a request per plane would
// read one channel into all three. A grey image (or one targeted channel) fills all
// three planes of the tile with its one plane.
#include <algorithm>
#include <cmath>
#include <new>

#include "image/Image.h"
#include "image/ImagePSDataProvider.h"
#include "image/ImagePSSamples.h"

using namespace gm::host;

namespace {

constexpr int16_t kPadWhite = 255;

Fixed RateForScale(float scale) {
  return static_cast<Fixed>(std::lround(65536.0 / static_cast<double>(scale)));
}

}  // namespace

Rect16 CImagePSDataProvider::ToHostRect(const CRect& rect, Fixed rate) const {
  // A reduced image is read at a rate; the host maps a requested coordinate c to
  // c * rate, so the filter rectangle's origin is asked for divided by the rate.
  const int32_t left = static_cast<int32_t>((int64_t(mRecord->filterRect.left) << 16) / rate);
  const int32_t top = static_cast<int32_t>((int64_t(mRecord->filterRect.top) << 16) / rate);
  return Rect16{static_cast<int16_t>(top + rect.top), static_cast<int16_t>(left + rect.left),
                static_cast<int16_t>(top + rect.bottom), static_cast<int16_t>(left + rect.right)};
}

bool CImagePSDataProvider::LoadTile(CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  const CImage* image = tile.GetImage();
  if (data == nullptr || image == nullptr || tile.GetOuterRect().IsEmpty()) return false;
  Trace("Index=%d, W=%d, H=%d, BPP=%d\r\n", tile.GetIndex(), tile.GetOuterWidth(),
        tile.GetOuterHeight(), tile.GetBitsPerPixel());
  if (mRunState->HasEnded()) return false;

  const bool wide = mRecord->depth == 16 && !image->GetReducedDepth();
  tile.SetBitsPerPixel(wide ? 48 : 24);
  tile.SetLayout(ETileLayout::kPlanar);
  if (!AllocateBuffers(tile, *data)) return false;

  const Fixed rate = RateForScale(image->GetScale());
  const Rect16 rect = ToHostRect(tile.GetOuterRect(), rate);
  mRecord->inRect = rect;
  mRecord->maskRect = mRecord->haveMask ? rect : Rect16{0, 0, 0, 0};
  mRecord->inputRate = mRecord->maskRate = rate;
  mRecord->inputPadding = mRecord->maskPadding = kPadWhite;

  bool loaded = ReadPlanes(tile, *data, wide);
  ClearRequest();
  if (loaded && IsLabImage()) {
    loaded = ConvertLab(tile, CRect{0, 0, tile.GetOuterWidth(), tile.GetOuterHeight()}, true);
  }
  // Samples the host never delivered must not be filtered as if they were its pixels.
  if (!loaded) data->ReleaseBuffers();
  return loaded;
}

bool CImagePSDataProvider::AllocateBuffers(CImageTile& tile, CImagePSTileData& data) {
  CGenericMemoryAllocator& allocator = GetAllocator();
  const uint64_t plane = tile.GetPlaneBytes();
  try {
    data.EnsureBuffer(ETileBuffer::kColour, allocator, tile.GetColourBufferBytes());
    if (mRecord->haveMask) {
      data.EnsureBuffer(ETileBuffer::kSelectionMask, allocator, plane);
    } else {
      data.GetSelectionMask().Reset();
    }
    if (mRecord->inTransparencyMask != 0) {
      data.EnsureBuffer(ETileBuffer::kInputTransparency, allocator, plane);
    } else {
      data.GetInputTransparency().Reset();
    }
    // 255 is never below an input transparency, so a plane that no filter fills
    // writes no transparency back.
    data.EnsureBuffer(ETileBuffer::kAuxiliary, allocator, plane).Fill(255);
  } catch (const std::bad_alloc&) {
    data.ReleaseBuffers();
    return false;
  }
  return true;
}

bool CImagePSDataProvider::ReadPlanes(CImageTile& tile, CImagePSTileData& data, bool wide) {
  const int32_t width = tile.GetOuterWidth();
  const int32_t height = tile.GetOuterHeight();
  const int32_t colourPlanes = GetColourPlanes();
  const bool transparency =
      data.HasBuffer(ETileBuffer::kInputTransparency) && mRecord->inTransparencyMask != 0;
  const int32_t planes = colourPlanes + (transparency ? 1 : 0);
  mRecord->inLoPlane = 0;
  mRecord->inHiPlane = static_cast<int16_t>(planes - 1);
  if (!AdvanceState()) return false;
  const int32_t depth = mRecord->depth;
  if (!CheckDelivery(mRecord->inData, mRecord->inRowBytes, width, planes * (depth == 16 ? 2 : 1))) {
    return false;
  }
  const auto rows = [&](int32_t plane) {
    return image_ps::HostPlaneRows(mRecord->inData, mRecord->inRowBytes, depth, planes, plane);
  };
  const int64_t planeBytes = static_cast<int64_t>(tile.GetPlaneBytes()) * (wide ? 2 : 1);
  uint8_t* colour = data.GetColourBuffer().GetBytes();
  for (int32_t p = 0; p < colourPlanes; ++p) {
    image_ps::LoadPlane(rows(p), width, height, wide, colour + p * planeBytes, width);
  }
  for (int32_t p = colourPlanes; p < 3; ++p) {
    std::copy(colour, colour + planeBytes, colour + p * planeBytes);
  }
  if (transparency) {
    image_ps::LoadPlane(rows(colourPlanes), width, height, false,
                        data.GetInputTransparency().GetBytes(), width);
  }
  if (mRecord->haveMask) ReadMask(tile, data);
  return true;
}

void CImagePSDataProvider::ReadMask(CImageTile& tile, CImagePSTileData& data) {
  const int32_t width = tile.GetOuterWidth();
  CMemoryBlock& mask = data.GetSelectionMask();
  if (mRecord->maskData != nullptr && mRecord->maskRowBytes >= width) {
    image_ps::LoadPlane({static_cast<uint8_t*>(mRecord->maskData), mRecord->maskRowBytes, 8}, width,
                        tile.GetOuterHeight(), false, mask.GetBytes(), width);
  } else {
    mask.Fill(255);  // a host that says it has a mask but sends none: all selected
  }
}
