// CImagePSDataProvider: painting tiles into the window through the host.
//
// A tile is drawn once into a bitmap of its outer size by the host's displayPixels and
// then blitted from that bitmap; the bitmap replaces the tile's colour buffer. Only the
// cell is blitted: the margins belong to the neighbouring tiles' cells, whose own
// pixels are the better ones there.
#include <cmath>

#include "image/ImagePSDataProvider.h"

using namespace gm::host;

namespace {

CRect RoundedHalfUp(const CFloatRect& r) {
  auto round = [](float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); };
  return CRect{round(r.left), round(r.top), round(r.right), round(r.bottom)};
}

// The tile's cell in the coordinates of its outer rectangle.
CFloatRect CellInTile(const CImageTile& tile) {
  const CRect outer = tile.GetOuterRect();
  const CRect cell = tile.GetCellRect();
  return CFloatRect{static_cast<float>(cell.left - outer.left), static_cast<float>(cell.top - outer.top),
                    static_cast<float>(cell.right - outer.left),
                    static_cast<float>(cell.bottom - outer.top)};
}

CFloatRect Placed(const CFloatRect& source, float originX, float originY, double zoomPercent) {
  const double f = zoomPercent / 100.0;
  return CFloatRect{static_cast<float>(originX + source.left * f),
                    static_cast<float>(originY + source.top * f),
                    static_cast<float>(originX + source.right * f),
                    static_cast<float>(originY + source.bottom * f)};
}

}  // namespace

void CImagePSDataProvider::PaintRegion(ControlDraw& painter, CImageTile& tile, float originX,
                                       float originY, double zoomPercent, bool redraw,
                                       CRect* painted) {
  CImageTileCanvas* canvas = mDisplay != nullptr ? mDisplay->GetCanvas(painter) : nullptr;
  if (canvas != nullptr) {
    PaintTile(*canvas, tile, originX, originY, zoomPercent, redraw, painted);
  } else if (painted != nullptr) {
    *painted = RoundedHalfUp(Placed(CellInTile(tile), originX, originY, zoomPercent));
  }
}

void CImagePSDataProvider::PaintTile(CImageTileCanvas& canvas, CImageTile& tile, float originX,
                                     float originY, double zoomPercent, bool redraw,
                                     CRect* painted) {
  const CFloatRect source = CellInTile(tile);
  const CFloatRect destination = Placed(source, originX, originY, zoomPercent);
  if (painted != nullptr) *painted = RoundedHalfUp(destination);
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr) return;

  void* bitmap = data->GetDisplayBitmap();
  if (bitmap != nullptr && !redraw) {
    canvas.SelectBitmap(bitmap);
    canvas.Blit(destination, source);
    return;
  }
  if (bitmap != nullptr) {
    canvas.DeleteBitmap(bitmap);
    data->SetDisplayBitmap(nullptr);
  }
  // Without pixels there is nothing to hand the host: the place stays as it is.
  if (!data->HasBuffer(ETileBuffer::kColour) && !GetTilePixels(tile)) return;
  bitmap = canvas.CreateDib(tile.GetOuterWidth(), tile.GetOuterHeight());
  if (bitmap == nullptr) return;
  canvas.SelectBitmap(bitmap);
  const bool drawn = DrawTile(canvas, tile, CPoint{0, 0});
  canvas.Blit(destination, source);
  if (!drawn) {
    canvas.DeleteBitmap(bitmap);
    return;
  }
  data->GetColourBuffer().Reset();
  data->SetDisplayBitmap(bitmap);
}

bool CImagePSDataProvider::DrawTile(CImageTileCanvas& canvas, CImageTile& tile, CPoint at) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr || !data->HasBuffer(ETileBuffer::kColour) || mRecord->displayPixels == nullptr ||
      tile.GetLayout() != ETileLayout::kPlanar) {
    return false;
  }
  const int32_t width = tile.GetOuterWidth();
  const int32_t height = tile.GetOuterHeight();
  const bool wide = IsWideSamples(tile.GetBitsPerPixel());
  const int32_t sampleBytes = wide ? 2 : 1;

  PSPixelMap map{};
  map.version = 1;
  map.bounds = VRect{0, 0, height, width};
  map.imageMode = GetChannelCount(tile.GetBitsPerPixel()) == 3 ? kModeRGBColor : kModeGrayScale;
  map.rowBytes = sampleBytes * width;
  map.colBytes = sampleBytes;
  map.planeBytes = map.rowBytes * height;
  // 16-bit samples are little-endian: one byte on, the host reads each high byte.
  map.baseAddr = data->GetColourBuffer().GetBytes() + (wide ? 1 : 0);
  map.mat = nullptr;
  PSPixelMask mask{};
  if (data->HasBuffer(ETileBuffer::kSelectionMask)) {
    mask = PSPixelMask{nullptr, data->GetSelectionMask().GetBytes(), width, 1, kSimplePSMask};
    map.masks = &mask;
  }
  const VRect source = map.bounds;
  return mRecord->displayPixels(&map, &source, at.y, at.x, canvas.GetDeviceContext()) == kNoErr;
}
