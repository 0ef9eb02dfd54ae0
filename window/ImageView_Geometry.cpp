// CImageView: the image area and the panes, where tiles are painted, which tiles are
// visible, and the limits of the scroll offset. Rectangles are in the view's client
// coordinates; the scroll offset places the image's top-left corner in each pane.
#include <cmath>

#include "window/ImageView.h"

CRect CImageView::ClientArea() {
  CRect client;
  GetClientRectAtOrigin(client);
  return client;
}

CRect CImageView::GetImageArea() {
  CRect area = ClientArea();
  area.left += 1;
  area.top += 1;
  area.right -= 2;
  area.bottom -= 2;
  return area;
}

CRect CImageView::GetFirstPaneRect() {
  CRect pane = GetImageArea();
  if (fSplitMode == kSplitVertical) {
    pane.right = pane.right - (pane.right - pane.left) / 2 - 2;
  } else if (fSplitMode == kSplitHorizontal) {
    pane.bottom = pane.bottom - (pane.bottom - pane.top) / 2 - 2;
  }
  return pane;
}

CRect CImageView::GetSecondPaneRect() {
  CRect pane = GetImageArea();
  const CRect first = GetFirstPaneRect();
  if (fSplitMode == kSplitVertical) {
    pane.left = first.right + 4;
  } else if (fSplitMode == kSplitHorizontal) {
    pane.top = first.bottom + 4;
  }
  return pane;
}

void CImageView::TileOriginIn(const CRect& pane, const CImageTile& tile, float& x, float& y) {
  const float scale = GetDisplayScale();
  const CRect outer = tile.GetOuterRect();
  x = scale * static_cast<float>(outer.left) / 100.0f + static_cast<float>(pane.left + fScroll.x);
  y = scale * static_cast<float>(outer.top) / 100.0f + static_cast<float>(pane.top + fScroll.y);
}

void CImageView::GetOriginalTileOrigin(const CImageTile& tile, float& x, float& y) {
  TileOriginIn(GetFirstPaneRect(), tile, x, y);
}

void CImageView::GetResultTileOrigin(const CImageTile& tile, float& x, float& y) {
  TileOriginIn(GetSecondPaneRect(), tile, x, y);
}

// Both panes show the same part of the image, so one test serves both.
bool CImageView::IsTileVisible(const CImageTile& tile) {
  const float scale = GetDisplayScale();
  const CRect outer = tile.GetOuterRect();
  const CRect pane = GetFirstPaneRect();
  auto map = [scale](int32_t edge, int32_t offset) {
    return static_cast<int32_t>(static_cast<float>(edge) * scale / 100.0f + static_cast<float>(offset));
  };
  const CRect placed{map(outer.left, pane.left + fScroll.x), map(outer.top, pane.top + fScroll.y),
                     map(outer.right, pane.left + fScroll.x), map(outer.bottom, pane.top + fScroll.y)};
  return placed.left <= pane.right && pane.left <= placed.right && placed.top <= pane.bottom &&
         pane.top <= placed.bottom;
}

namespace {

// The scroll coordinate that keeps an image of `extent` pixels inside a pane of `pane`
// pixels, or centres it when it is smaller.
int32_t ClampScrollAxis(int32_t scroll, int32_t extent, int32_t pane) {
  if (extent < pane) return (pane - extent) / 2;
  if (scroll > 0) return 0;
  if (scroll < pane - extent) return pane - extent;
  return scroll;
}

}  // namespace

void CImageView::ClampScroll() {
  const double zoom = GetZoom();
  const int32_t width = fFullResult.GetWidth();
  const int32_t height = fFullResult.GetHeight();
  const int32_t wz = static_cast<int32_t>(std::floor(width * zoom / 100.0)) - 1;
  const int32_t hz = static_cast<int32_t>(std::floor(height * zoom / 100.0)) - 1;
  const CRect pane = GetFirstPaneRect();
  fScroll.x = ClampScrollAxis(fScroll.x, wz, pane.Width());
  fScroll.y = ClampScrollAxis(fScroll.y, hz, pane.Height());
}
