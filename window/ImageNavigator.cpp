// CImageNavigator: the picture's image and scale, the paint, the pointer and the
// centring on the selection.
#include "window/ImageNavigator.h"

#include "host/Platform.h"
#include "image/ImageDataProvider.h"
#include "toolkit/ControlDraw.h"
#include "window/ImageNavigatorMath.h"
#include "window/ImageView.h"

using namespace gm::navigator;

CImageNavigator::CImageNavigator(CGenericControl* parent) : CGenericButton(parent, "") {
  SetWidth(kPreferredSize);
  SetHeight(kPreferredSize);
  fImage.SetReducedDepth(true);
}

// The body runs while fImage is still alive; members are destroyed only after it.
CImageNavigator::~CImageNavigator() { fImage.ReleaseTiles(); }

// ---- The picture's image ----------------------------------------------------------------

void CImageNavigator::SetImageSize(int32_t width, int32_t height) {
  fImage.ReleaseTiles();
  fImage.SetSize(width, height);
}

void CImageNavigator::SetImageScale(double scale) {
  fImage.ReleaseTiles();
  fImage.SetScale(static_cast<float>(scale));
}

void CImageNavigator::SetImageTileLayout(int32_t tileSize, int32_t tileMargin) {
  fImage.ReleaseTiles();
  fImage.SetTileLayout(tileSize, tileMargin);
}

void CImageNavigator::SetImageTileFactory(CImageDataProvider* provider) {
  fImage.ReleaseTiles();
  fImage.SetTileFactory(provider);
}

// ---- Placement and geometry -------------------------------------------------------------

CRect CImageNavigator::ClientArea() {
  CRect client;
  GetClientRectAtOrigin(client);
  return client;
}

// Without a tile factory the scale is left alone, so the factory has to be set before the layout
// that is to fit the picture. The base class goes first because ClientArea reads the control's new
// placement.
void CImageNavigator::SetRect(const CRect& rect) {
  CGenericButton::SetRect(rect);
  if (CImageDataProvider* provider = fImage.GetTileFactory()) {
    const CRect client = ClientArea();
    // For a 2000 by 1000 area in a 220 by 220 client, the room is 216, 2000 / 216 rounds up to 10,
    // and the picture becomes 200 by 100 at scale 0.1.
    const std::optional<int32_t> n =
        ReductionFor(provider->GetWidth(), provider->GetHeight(), client.Width(), client.Height());
    if (n.has_value()) {
      const double scale = 1.0 / *n;
      // Compared as float, the type the scale was set in: 0.1 as a double differs from 0.1f, and
      // without the cast an unchanged scale would drop the tiles at every layout.
      if (fImage.GetScale() != static_cast<float>(scale)) SetImageScale(scale);
      provider->AddImage(fImage);
    }
  }
  DebugTrace("SetRect(%d,%d,%d,%d)\r\n", static_cast<int>(rect.left), static_cast<int>(rect.top),
             static_cast<int>(rect.right), static_cast<int>(rect.bottom));
}

// Computed anew on each call from the client area and the image, so it follows a resize or a new
// scale without any cached rectangle to update.
CRect CImageNavigator::GetThumbnailRect() {
  return ThumbnailRect(ClientArea(), fImage.GetWidth(), fImage.GetHeight(), fImage.GetScale());
}

CRect CImageNavigator::GetVisibleFrame() {
  const CRect thumbnail = GetThumbnailRect();
  if (fImageView == nullptr) return thumbnail;
  const CRect pane = fImageView->GetFirstPaneRect();
  return VisibleFrame(thumbnail, fImage.GetScale(), fImageView->GetZoom(), fImageView->GetScrollOffset(),
                      pane.Width(), pane.Height());
}

void CImageNavigator::CenterOnSelection() {
  CImageDataProvider* provider = fImage.GetTileFactory();
  if (provider == nullptr || fImageView == nullptr) return;
  // Before the first paint there may be no tile yet, so it is cut and its pixels loaded ahead of
  // the bounds query on the same image. If cutting fails, tile 0 is not touched.
  if (fImage.GetTileCount() == 0 && fImage.CreateTiles()) fImage.GetTile(0).LoadPixels();
  const CPoint centre = provider->GetSelectionBounds(fImage);
  const CRect pane = fImageView->GetFirstPaneRect();
  fImageView->SetScrollOffset(CentringScrollOffset(centre, pane.Width(), pane.Height(), fImageView->GetZoom()));
}

// ---- Paint ----------------------------------------------------------------------------------

void CImageNavigator::Draw(ControlDraw& painter) {
  CImageDataProvider* provider = fImage.GetTileFactory();
  // The setters only release tiles; this is where they are cut again, before anything below asks
  // for tile 0.
  if (provider != nullptr && fImage.GetTileCount() == 0) fImage.CreateTiles();
  // Deleting display bitmaps takes a painter, which MarkStale does not have, so it only sets the
  // flag and the work waits for the next paint. The tiles themselves stay.
  if (fStale) {
    fStale = false;
    if (provider != nullptr) {
      for (int32_t i = 0; i < fImage.GetTileCount(); ++i) provider->DeleteTileBitmap(painter, fImage.GetTile(i));
    }
  }
  painter.BeginBuffer();
  CRect client = ClientArea();
  painter.FillRect(client, painter.ThumbnailBackgroundColor());
  const CRect thumbnail = GetThumbnailRect();
  if (provider != nullptr && fImage.GetTileCount() > 0) {
    // Painting tile 0 alone is enough because SetRect reduces the picture until it is a single
    // tile.
    provider->PaintRegion(painter, fImage.GetTile(0), static_cast<float>(thumbnail.left),
                          static_cast<float>(thumbnail.top), 100.0, false, nullptr);
  }
  CRect frame = GetVisibleFrame();
  painter.DrawFrame(frame, painter.Red());
  // A second frame one pixel further in makes the outline thicker.
  frame = CRect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  painter.DrawFrame(frame, painter.Red());
  // The thumbnail background stands in when there is no parent to supply a colour.
  ColorRef parentBackground = painter.ThumbnailBackgroundColor();
  if (GetParent() != nullptr) GetParent()->GetBackgroundColor(parentBackground, painter);
  painter.DrawButtonFrame(client, true, true, &parentBackground);
  painter.EndBuffer();
}

// ---- Pointer --------------------------------------------------------------------------------

void CImageNavigator::OnLeftButtonDown(CPoint point) {
  // The frame lies on the picture, so it is tested first. With a frame from (60,40) to (100,80), a
  // press at (70,50) grabs at (10,10) and moves nothing; a press at (150,120) grabs at (20,20) and
  // asks for the corner at (130,100).
  const CRect frame = GetVisibleFrame();
  if (frame.ContainsInclusive(point)) {
    fDragging = true;
    fGrab = CPoint{point.x - frame.left, point.y - frame.top};
  } else if (GetThumbnailRect().ContainsInclusive(point)) {
    fGrab = CentreGrab(frame);
    // Must be set before the call below, since OnMouseDrag scrolls only while dragging.
    fDragging = true;
    OnMouseDrag(point);
  }
  OnSetCursor(point);
}

void CImageNavigator::OnMouseDrag(CPoint point) {
  if (fDragging && fImageView != nullptr) {
    ScrollViewTo(DragScrollOffset(fGrab, point, GetThumbnailRect(), fImage.GetScale(), fImageView->GetZoom()));
  }
  OnSetCursor(point);
}

void CImageNavigator::OnLeftButtonUp(CPoint point) {
  fDragging = false;
  OnSetCursor(point);
  if (fImageView != nullptr) fImageView->RefreshAll();
}

// Needs a view; OnMouseDrag checks for one before calling. The clamp comes before the redraw so
// that the view and the navigator's frame are both drawn from the offset in range.
void CImageNavigator::ScrollViewTo(CPoint offset) {
  fImageView->SetScrollOffset(offset);
  fImageView->ClampScroll();
  fImageView->RefreshAll();
}

bool CImageNavigator::OnSetCursor(CPoint point) {
  // An active control keeps the closed hand even when the pointer has left the frame or the
  // picture. The frame is tested before the picture that contains it.
  if (IsActive()) {
    SetCursorResource(kCursorClosedHand);
  } else if (GetVisibleFrame().ContainsInclusive(point)) {
    SetCursorResource(kCursorOpenHand);
  } else if (GetThumbnailRect().ContainsInclusive(point)) {
    SetCursorResource(kCursorPointingHand);
  } else {
    SetArrowCursor();
  }
  return true;
}
