// CImageNavigator: the overview in the side column of the filter window. It shows the
// whole filter area, unfiltered, reduced by a whole factor to fit the control, with a
// red frame around the part the image view's first pane shows. Dragging the frame, or
// pressing elsewhere on the picture (which moves the frame's centre there first),
// scrolls the view; the view redraws the navigator with itself.
//
// The picture is one tile of an image of its own over the window's data provider,
// which caches that image's pixels (point-sampled from the full-size source); its
// display bitmap is made at the first paint and reused until the scale changes or the
// theme marks it stale. The geometry is ImageNavigatorMath.h.
//
//   event \ state   idle                                  dragging
//   ------------------------------------------------------------------------------------
//   press           on the frame: dragging, grab = point  -
//                   - frame corner; on the rest of the
//                   picture: dragging, grab = half the
//                   frame, then a drag to the point
//   drag            cursor only                           view scrolled so that the
//                                                         frame's corner is point - grab
//   release         cursor, view redrawn                  idle, cursor, view redrawn
// [host thread]
#pragma once

#include <cstdint>

#include "image/Image.h"
#include "toolkit/GenericButton.h"

class CImageDataProvider;
class CImageView;

class CImageNavigator : public CGenericButton {
 public:
  static constexpr int32_t kPreferredSize = 220;
  // Cursor resources of the module.
  static constexpr int32_t kCursorPointingHand = 128;
  static constexpr int32_t kCursorOpenHand = 129;
  static constexpr int32_t kCursorClosedHand = 130;

  explicit CImageNavigator(CGenericControl* parent);
  ~CImageNavigator() override;

  // ---- Fields
  virtual CImageView* GetImageView() const { return fImageView; }
  virtual void SetImageView(CImageView* view) { fImageView = view; }
  virtual CImage& GetImage() { return fImage; }
  // Each setter of the picture's image releases its tiles first: they are cut again
  // at the next paint.
  virtual void SetImageSize(int32_t width, int32_t height);
  virtual void SetImageScale(double scale);
  virtual void SetImageTileLayout(int32_t tileSize, int32_t tileMargin);
  virtual void SetImageTileFactory(CImageDataProvider* provider);
  bool IsDragging() const { return fDragging; }
  CPoint GetGrabOffset() const { return fGrab; }

  // ---- Geometry, in the control's client coordinates
  // The picture, centred in the control.
  virtual CRect GetThumbnailRect();
  // What the view's first pane shows, on the picture; the whole picture without a view.
  virtual CRect GetVisibleFrame();
  // Scrolls the view so that the centre of the selection (of the image without one)
  // lies in the middle of its first pane; the view's next paint keeps it in range.
  virtual void CenterOnSelection();

  // ---- The control
  // Also fixes the picture's scale: the largest whole reduction that fits the client
  // area less 4 pixels, so that the picture is a single tile.
  void SetRect(const CRect& rect) override;
  void Draw(ControlDraw& painter) override;
  void MarkStale() override { fStale = true; }
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  bool OnSetCursor(CPoint point) override;
  void OnMouseWheel(CPoint /*point*/, int32_t /*delta*/) override {}
  void OnRightButtonDown(CPoint point) override { CGenericControl::OnRightButtonDown(point); }
  // The navigator is not a push button: a release sends no command.
  void OnClick(CPoint /*point*/) override {}

 private:
  CRect ClientArea();
  // The view's scroll offset changed: kept in range, and everything redrawn.
  void ScrollViewTo(CPoint offset);

  CImage fImage;
  bool fDragging = false;
  CPoint fGrab;
  CImageView* fImageView = nullptr;  // not owned
  bool fStale = false;
};
