// CImageView: zooming about a point, the zoom steps and the best fit, the wheel,
// panning by dragging, Ctrl-click and Alt-click zooming, the cursors and the keys that
// change them. After every change the scroll offset is kept in range and the view, the
// navigator and the zoom bar are redrawn.
//
//   event \ state   idle                              panning
//   ------------------------------------------------------------------------------------
//   press           Ctrl: zoom in; Alt: zoom out;     -
//                   else panning (anchor = point - scroll)
//   drag            cursor only                       scroll = point - anchor, clamped
//   release         cursor, redraw                    idle, cursor, redraw (renders again)
#include <cmath>

#include "image/ImageDataProvider.h"
#include "window/ImageView.h"
#include "window/ImageViewMath.h"

using namespace gm::view;

void CImageView::SetZoom(float zoom, const CPoint* anchor) {
  const CRect first = GetFirstPaneRect();
  CPoint a{(first.right - first.left) / 2, (first.bottom - first.top) / 2};
  if (anchor != nullptr) {
    const CRect pane = first.ContainsInclusive(*anchor) ? first : GetSecondPaneRect();
    a = CPoint{anchor->x - pane.left, anchor->y - pane.top};
  }
  const double before = GetZoom();
  SetZoomValue(zoom);
  if (GetZoom() > kMaxZoom) SetZoomValue(kMaxZoom);
  if (GetZoom() < kMinZoom) SetZoomValue(kMinZoom);
  const double after = GetZoom();
  auto rescale = [before, after](int32_t scroll, int32_t at) {
    return static_cast<int32_t>(after * scroll / before - (at * after / before - at));
  };
  fScroll = CPoint{rescale(fScroll.x, a.x), rescale(fScroll.y, a.y)};
  ClampScroll();
  RefreshAll();
}

void CImageView::ZoomIn(const CPoint* anchor) { SetZoom(NextZoomStep(GetZoom()), anchor); }

void CImageView::ZoomOut(const CPoint* anchor) { SetZoom(PreviousZoomStep(GetZoom()), anchor); }

float CImageView::GetBestFitZoom() {
  const CImageDataProvider* provider = GetOriginalImage().GetTileFactory();
  if (provider == nullptr || provider->GetWidth() <= 0 || provider->GetHeight() <= 0) return 100.0f;
  const CRect pane = GetFirstPaneRect();
  const float fx = static_cast<float>(pane.Width() - 5) * 100.0f / static_cast<float>(provider->GetWidth());
  const float fy = static_cast<float>(pane.Height() - 5) * 100.0f / static_cast<float>(provider->GetHeight());
  return ClampZoom(fx < fy ? fx : fy);
}

void CImageView::OnMouseWheel(CPoint point, int32_t delta) {
  const float zoom = GetZoom();
  const CPoint scroll = fScroll;
  if (IsAltDown()) {
    if (delta != 0) SetZoom(WheelZoom(zoom, delta), &point);
  } else {
    // A notch moves by the zoom times a tenth of the wheel's delta: far at high zooms.
    const double step = static_cast<double>(zoom) * delta / 10.0;
    if (IsCtrlDown()) {
      fScroll.x = static_cast<int32_t>(step + fScroll.x);
    } else {
      fScroll.y = static_cast<int32_t>(step + fScroll.y);
    }
    ClampScroll();
  }
  if (GetZoom() != zoom || fScroll.x != scroll.x || fScroll.y != scroll.y) RefreshAll();
}

void CImageView::OnLeftButtonDown(CPoint point) {
  if (IsCtrlDown()) {
    ZoomIn(&point);
  } else if (IsAltDown()) {
    ZoomOut(&point);
  } else {
    fPanning = true;
    fPanAnchor = CPoint{point.x - fScroll.x, point.y - fScroll.y};
    fPanStartedInFirstPane = fSplitMode > kSplitNone && GetFirstPaneRect().ContainsInclusive(point);
  }
  RefreshAll();
  OnSetCursor(point);
}

void CImageView::OnMouseDrag(CPoint point) {
  if (fPanning) {
    fScroll = CPoint{point.x - fPanAnchor.x, point.y - fPanAnchor.y};
    ClampScroll();
    RefreshAll();
  }
  OnSetCursor(point);
}

void CImageView::OnLeftButtonUp(CPoint point) {
  fPanning = false;
  fPanStartedInFirstPane = false;
  OnSetCursor(point);
  RefreshAll();
}

bool CImageView::OnSetCursor(CPoint /*point*/) {
  if (IsActive()) {
    SetCursorResource(kCursorClosedHand);
  } else if (IsCtrlDown()) {
    SetCursorResource(kCursorZoomIn);
  } else if (IsAltDown()) {
    SetCursorResource(kCursorZoomOut);
  } else {
    SetCursorResource(kCursorOpenHand);
  }
  return true;
}

bool CImageView::OnKeyDown(int32_t /*key*/) {
  if (IsHovered2()) OnSetCursor(CPoint{});
  return false;
}

bool CImageView::OnKeyUp(int32_t /*key*/) {
  if (IsHovered2()) OnSetCursor(CPoint{});
  return false;
}
