// CImageView: the preview of the filter window. It shows the filter area filtered with
// the current values, rendered tile by tile on the worker threads by the application's
// noise filter, and, in the two split modes, the unfiltered original in a first pane
// beside or above the result.
//
// The view keeps a pyramid of three pairs of images (original and result at full, half
// and quarter size) over the application's data provider and its cache. The zoom and
// the preview quality choose the level it draws; new values mark every result tile
// stale, and the visible stale tiles of the current level are queued. While they are
// computed the view shows the previous results (or the original tiles) under a
// progress box, and it repaints as results arrive.
//
// A result is painted as current only when it was computed with the values the view
// holds: new values wait for and drop every entry of all three levels before the
// filter takes them, so a level that becomes current later never shows a result of
// older values as its own.
//
// [host thread] for everything: paints, the filter's notifications (from its tick on
// that thread) and the caption timer. Worker threads write only the pixels of the
// result tiles they render; the view reads a result tile's pixels only while nothing
// of its image is queued or running.
//
// Files: ImageView.cpp (pyramid, values, levels, progress, notifications, captions'
// fade), ImageView_Geometry.cpp (panes, tile places, visibility, scroll limits),
// ImageView_Paint.cpp (the paint, panes, progress box, captions, display bitmaps),
// ImageView_Zoom.cpp (zoom, wheel, pan, cursors and keys), ImageViewMath.h (the
// arithmetic they share, as pure functions).
#pragma once

#include <cstdint>

#include "engine/ImageFilterHandler.h"
#include "image/Image.h"
#include "model/Timer.h"
#include "model/ValueList.h"
#include "toolkit/GenericButton.h"
#include "window/WindowState.h"

class CImageDataProvider;
class CImageFilter;
class CImageViewZoom;


class CImageView : public CGenericButton, public CImageFilterHandler, public CTimer {
 public:
  static constexpr int32_t kPreferredHeight = 420;
  // Cursor resources of the module.
  static constexpr int32_t kCursorOpenHand = 129;
  static constexpr int32_t kCursorClosedHand = 130;
  static constexpr int32_t kCursorZoomIn = 133;
  static constexpr int32_t kCursorZoomOut = 134;

  explicit CImageView(CGenericControl* parent);
  ~CImageView() override;

  // ---- Fields
  // ESplitMode: the result alone, or the original in a first pane above (1) or at the
  // left of (2) the result.
  virtual int32_t GetSplitMode() const { return fSplitMode; }
  // A split mode shows the pane captions: opaque for a second, then fading out.
  virtual void SetSplitMode(int32_t mode);
  virtual CPoint GetScrollOffset() const { return fScroll; }
  virtual CPoint& GetScrollOffsetRef() { return fScroll; }
  virtual void SetScrollOffset(CPoint offset) { fScroll = offset; }
  // The zoom the view shows: at most 50 without a full-size source.
  virtual float GetZoom() const;
  // Stores the zoom as given, without any check.
  virtual void SetZoomValue(float zoom) { fZoom = zoom; }
  // The navigator is redrawn with the view; any control can stand in that place.
  virtual CGenericControl* GetNavigator() const { return fNavigator; }
  virtual void SetNavigator(CGenericControl* navigator) { fNavigator = navigator; }
  virtual CImageViewZoom* GetZoomBar() const { return fZoomBar; }
  virtual void SetZoomBar(CImageViewZoom* zoomBar) { fZoomBar = zoomBar; }
  virtual CImageFilter* GetImageFilter() const { return fFilter; }
  virtual void SetImageFilter(CImageFilter* filter) { fFilter = filter; }
  virtual bool HasFullSizeSource() const { return fHasFullSizeSource; }
  virtual void SetHasFullSizeSource(bool flag) { fHasFullSizeSource = flag; }
  virtual bool IsReady() const { return fReady; }
  // Before the view is ready a paint draws only the background and the frame.
  virtual void SetReady(bool flag) { fReady = flag; }
  bool IsFastPreview() const { return fFastPreview; }
  const CValueDataList& GetStoredValues() const { return fStoredValues; }
  int32_t GetCaptionCounter() const { return fCaptionCounter; }
  bool IsProgressShown() const { return fProgressShown; }
  int32_t GetLastShownProgress() const { return fLastShownProgress; }

  // ---- Building and feeding (the window)
  // Builds the pyramid over the provider: the filter area's size, the tile size and
  // margin of the full-size level (the smaller levels take a half and a quarter).
  virtual void SetupImages(int32_t width, int32_t height, int32_t tileSize, int32_t tileMargin,
                           CImageDataProvider* provider);
  // The values to render, and the preview quality (fast renders the level of the zoom).
  virtual void SetParameters(const CValueDataList& values, bool fastPreview);
  // Redraws the view, then the navigator and the zoom bar, at once and without erasing.
  virtual void RefreshAll();
  virtual void ReleaseImageTiles() noexcept;

  // ---- Levels and progress
  // The level follows the zoom with fast preview or without a full-size source;
  // otherwise every result is rendered at full size.
  virtual bool UsesZoomLevel() const;
  // 100, 50 or 25: the scale in per cent of the images drawn now.
  virtual int32_t GetLevelPercent() const;
  // The scale in per cent at which the current level's tiles are painted.
  virtual float GetDisplayScale() const;
  virtual CImage& GetResultImage();
  virtual CImage& GetOriginalImage();
  const CImage& GetResultImageAt(int32_t levelPercent) const;
  // The share of visible tiles of the current result image that are not queued or
  // running, in per cent; -1 when no tile is visible.
  virtual int32_t GetVisibleProgress();

  // ---- Geometry, in the view's client coordinates
  virtual CRect GetImageArea();
  virtual CRect GetFirstPaneRect();
  virtual CRect GetSecondPaneRect();
  virtual bool IsTileVisible(const CImageTile& tile);
  virtual void GetOriginalTileOrigin(const CImageTile& tile, float& x, float& y);
  virtual void GetResultTileOrigin(const CImageTile& tile, float& x, float& y);
  // Keeps the image inside the first pane, or centres it when it is smaller.
  virtual void ClampScroll();

  // ---- Zoom and scrolling
  // Sets the zoom (10 to 800), keeping the image point under the anchor (a point of
  // the client area) where it is; without an anchor, the point under the centre of
  // the first pane.
  virtual void SetZoom(float zoom, const CPoint* anchor);
  virtual void ZoomIn(const CPoint* anchor);
  virtual void ZoomOut(const CPoint* anchor);
  // The zoom at which the whole image fits into the first pane with 5 pixels to spare.
  virtual float GetBestFitZoom();

  // ---- Input state
  virtual bool IsCtrlDown() const;
  virtual bool IsAltDown() const;
  virtual bool IsPanning() const { return fPanning; }

  // ---- Drawing
  void Draw(ControlDraw& painter) override;
  void MarkStale() override { fBitmapsStale = true; }
  void GetBackgroundColor(ColorRef& colour, ControlDraw& painter) override;
  bool IsContextItemEnabled(int32_t id) override;
  bool IsContextItemChecked(int32_t id) override;
  virtual void DrawProgress(ControlDraw& painter);
  virtual void DrawCaptions(ControlDraw& painter);
  virtual void ReleaseStaleBitmaps(ControlDraw& painter, bool queuedAny);
  virtual void ReleaseAllBitmaps(ControlDraw& painter);

  // ---- Pointer, wheel, keys
  void OnMouseWheel(CPoint point, int32_t delta) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  bool OnSetCursor(CPoint point) override;
  bool OnKeyDown(int32_t key) override;
  bool OnKeyUp(int32_t key) override;
  // The view is not a push button: a release sends no command.
  void OnClick(CPoint /*point*/) override {}

  // ---- Notifications
  // [host thread, inside the filter's tick] Repaints when the visible progress moved
  // on by 20 points or reached 100.
  void OnFilterNotify() override;
  // The captions' fade.
  void OnTimer() override;

 protected:
  // The trial allocation that tells whether the full-size source can stay cached; a
  // null result or an exception counts as failure.
  virtual bool TryTrialAllocation(uint64_t bytes);

  void DrawResultPane(ControlDraw& painter, bool placeholdersOnly);
  void DrawOriginalPane(ControlDraw& painter);
  void DrawResultTiles(ControlDraw& painter, CRect& bounds, bool collect);
  void DrawPlaceholderTiles(ControlDraw& painter, CRect& bounds);
  // The visible tiles of the current original image at their places in the first pane,
  // or in the second (the placeholders of results not yet rendered).
  void DrawOriginalTiles(ControlDraw& painter, CRect& bounds, bool inFirstPane);
  // Paints one tile of the current level at the origin without redraw and grows the
  // bounds; without a full-size source its display bitmap goes at once.
  void PaintTileAt(ControlDraw& painter, CImageTile& tile, float x, float y, CRect& bounds);
  void DrawSeparator(ControlDraw& painter, ColorRef background);
  void OutlineBounds(ControlDraw& painter, CRect bounds, const CRect& pane);
  // Drops the entries of every tile of the three result images, waiting for those
  // that run.
  void WaitForAllResults();
  // The result and original images of the levels, from the full size down (0 to 2).
  CImage& ResultAt(int32_t index);
  CImage& OriginalAt(int32_t index);

 private:
  CRect ClientArea();
  // Where a tile's outer top-left corner is painted in a pane.
  void TileOriginIn(const CRect& pane, const CImageTile& tile, float& x, float& y);

  bool fPanning = false;
  bool fPanStartedInFirstPane = false;
  CPoint fPanAnchor;
  CImage fFullOriginal;
  CImage fFullResult;
  CImage fHalfOriginal;
  CImage fHalfResult;
  CImage fQuarterOriginal;
  CImage fQuarterResult;
  bool fProgressShown = false;
  int32_t fLastShownProgress = 0;
  bool fFastPreview = false;
  CValueDataList fStoredValues;
  float fZoom = 100.0f;
  bool fBitmapsStale = false;
  int32_t fSplitMode = kSplitNone;
  int32_t fCaptionCounter = 0;
  CPoint fScroll;
  CGenericControl* fNavigator = nullptr;  // not owned
  CImageViewZoom* fZoomBar = nullptr;     // not owned
  CImageFilter* fFilter = nullptr;        // the application's noise filter; not owned
  bool fHasFullSizeSource = true;
  bool fReady = false;
};
