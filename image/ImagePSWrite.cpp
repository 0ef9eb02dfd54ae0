// CImagePSDataProvider: writing a filtered tile's cell back to the host.
//
// One advanceState call from plane 0 hands out every plane the cell goes back to,
// interleaved: the colour planes the host takes, then, when the tile still carries its
// auxiliary plane and the host takes a transparency back, the transparency. The host
// fills the output rows with what it holds and commits them at the next call; only the
// cell's rows and columns are written.
#include <algorithm>

#include "image/Image.h"
#include "image/ImagePSDataProvider.h"
#include "image/ImagePSSamples.h"

using namespace gm::host;

namespace {

constexpr Fixed kFullRate = 0x10000;
constexpr int16_t kPadWhite = 255;

}  // namespace

bool CImagePSDataProvider::WriteTile(CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr || tile.GetImage() == nullptr || !data->HasBuffer(ETileBuffer::kColour)) {
    return false;
  }
  bool written = !mRunState->HasEnded();
  if (written && IsLabImage()) {
    const CRect outer = tile.GetOuterRect();
    const CRect cell = tile.GetCellRect();
    written = ConvertLab(tile,
                         CRect{cell.left - outer.left, cell.top - outer.top,
                                    cell.right - outer.left, cell.bottom - outer.top},
                         false);
  }
  if (written) written = WriteCell(tile, *data);
  if (written) ReportProgress(tile);
  tile.ReleasePixels();
  ClearRequest();
  return written;
}

bool CImagePSDataProvider::WriteCell(CImageTile& tile, CImagePSTileData& data) {
  const bool wide = IsWideSamples(tile.GetBitsPerPixel());
  // A wide tile carries 16-bit samples that an 8-bit host has no room for.
  if (wide && mRecord->depth != 16) return false;
  const CRect outer = tile.GetOuterRect();
  const CRect cell = tile.GetCellRect();
  const Rect16 rect = ToHostRect(cell, kFullRate);
  mRecord->outRect = rect;
  // The host is not asked to read what the write never looks at.
  mRecord->inRect = Rect16{0, 0, 0, 0};
  mRecord->maskRect = mRecord->haveMask ? rect : Rect16{0, 0, 0, 0};
  mRecord->inputRate = mRecord->maskRate = kFullRate;
  mRecord->inputPadding = mRecord->maskPadding = kPadWhite;

  const int32_t colourPlanes = GetOutputPlanes();
  const bool transparency =
      data.HasBuffer(ETileBuffer::kAuxiliary) && mRecord->outTransparencyMask == 1;
  const int32_t planes = colourPlanes + (transparency ? 1 : 0);
  const int32_t width = cell.Width();
  const int32_t height = cell.Height();
  const int64_t stride = outer.Width();
  const int64_t cellStart = (cell.top - outer.top) * stride + (cell.left - outer.left);
  const int64_t planeSamples = static_cast<int64_t>(tile.GetPlaneBytes());
  const int32_t sampleBytes = wide ? 2 : 1;
  const int32_t hostSample = mRecord->depth == 16 ? 2 : 1;
  const uint8_t* colour = data.GetColourBuffer().GetBytes();

  mRecord->outLoPlane = 0;
  mRecord->outHiPlane = static_cast<int16_t>(planes - 1);
  if (!AdvanceState()) return false;
  if (!CheckDelivery(mRecord->outData, mRecord->outRowBytes, width, planes * hostSample)) {
    return false;
  }
  const auto rows = [&](int32_t plane) {
    return image_ps::HostPlaneRows(mRecord->outData, mRecord->outRowBytes, mRecord->depth, planes,
                                   plane);
  };
  for (int32_t p = 0; p < colourPlanes; ++p) {
    const int64_t first = (p * planeSamples + cellStart) * sampleBytes;
    image_ps::StorePlane(colour + first, stride, wide, width, height, rows(p));
  }
  if (transparency) {
    const CMemoryBlock& input = data.GetInputTransparency();
    image_ps::StoreTransparency(data.GetAuxiliaryPlane().GetBytes() + cellStart,
                                input.IsEmpty() ? nullptr : input.GetBytes() + cellStart, stride,
                                width, height, rows(colourPlanes));
  }
  return true;
}

void CImagePSDataProvider::ReportProgress(const CImageTile& tile) {
  ++mWrittenTiles;
  const int32_t total = tile.GetImage()->GetTileCount();
  const int32_t done = std::min(mWrittenTiles, total);
  if (mRecord->progressProc != nullptr && (done % 2 == 0 || done == total)) {
    mRecord->progressProc(done, total);
  }
}
