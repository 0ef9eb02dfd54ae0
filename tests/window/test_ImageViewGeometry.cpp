// The view's geometry and its zoom and pointer handling, on a view without a window:
// panes and the separator, visibility, the scroll limits, zoom about an anchor, the
// best fit, the wheel, a pan drag and the cursors; the pyramid's layouts and the path
// without a full-size source; and the zoom bar's placement, slider and drop-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "toolkit/HeadlessBackend.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/UiMessage.h"
#include "window/ImageViewZoom.h"
#include "window/ViewFixtures.h"

namespace {

// A view of the client size over an image of the size, without pixels.
struct CGeometryRig : CHeadlessTest {
  // The denial has to be set before SetupImages, because that call makes the trial allocation and
  // decides there whether a full-size source exists.
  CGeometryRig(int32_t width, int32_t height, CRect client, bool denyFullSize = false)
      : provider(allocator, width, height) {
    view.denyTrialAllocation = denyFullSize;
    view.SetRect(client);
    view.SetupImages(width, height, 600, 92, &provider);
    view.SetReady(true);
  }
  // Runs before the members are destroyed, so the provider and the allocator are still alive while
  // the view gives its tiles back.
  ~CGeometryRig() { view.ReleaseImageTiles(); }
  // Declaration order matters: the provider is built on the allocator, and the view, declared
  // last, is destroyed first.
  CCountingAllocator allocator;
  CGeometryProvider provider;
  CTestImageView view{nullptr};
};

}  // namespace

// A split takes a gap of 4 pixels out of the area and halves the rest. Across, (800 - 4) / 2 = 398
// gives 1 to 399 and 403 to 801; down, (500 - 4) / 2 = 248 gives 1 to 249 and 253 to 501. Without
// a split both panes are the whole area.
TEST(ImageViewGeometry, PanesAndSeparatorOfEachSplitMode) {
  // The image area then runs from x = 1 to x = 801.
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503});
  struct Row {
    int32_t mode;
    CRect first, second;
  };
  const Row rows[] = {
      {kSplitNone, {1, 1, 801, 501}, {1, 1, 801, 501}},
      {kSplitVertical, {1, 1, 399, 501}, {403, 1, 801, 501}},
      {kSplitHorizontal, {1, 1, 801, 249}, {1, 253, 801, 501}},
  };
  for (const Row& row : rows) {
    rig.view.SetSplitMode(row.mode);
    EXPECT_EQ(rig.view.GetImageArea(), (CRect{1, 1, 801, 501}));
    EXPECT_EQ(rig.view.GetFirstPaneRect(), row.first) << row.mode;
    EXPECT_EQ(rig.view.GetSecondPaneRect(), row.second) << row.mode;
  }

  rig.view.SetSplitMode(kSplitVertical);
  CRecordingPainter painter;
  rig.view.Draw(painter);
  const ColorRef background = painter.PreviewBackgroundColor();
  // The gap covers columns 399 to 402, and the dark and light lines take the middle two. They end
  // at 500 because the area's bottom edge, 501, is exclusive.
  const std::string dark = "line 400,1-400,500 " + Hex(painter.Darken(background));
  const std::string light = "line 401,1-401,500 " + Hex(painter.Lighten(background));
  EXPECT_NE(std::find(painter.calls.begin(), painter.calls.end(), dark), painter.calls.end());
  EXPECT_NE(std::find(painter.calls.begin(), painter.calls.end(), light), painter.calls.end());

  rig.view.SetSplitMode(kSplitHorizontal);
  CRecordingPainter second;
  rig.view.Draw(second);
  const std::string darkRow = "line 1,250-800,250 " + Hex(second.Darken(background));
  EXPECT_NE(std::find(second.calls.begin(), second.calls.end(), darkRow), second.calls.end());
}

// The first pane, 1 to 399, has its centre at 200, so its box runs from 165 to 235. The second,
// 403 to 801, has its centre at 602, which gives 567 to 637. Both start at 1 + 10 = 11 and end at
// 36.
TEST(ImageViewGeometry, CaptionsAndProgressBoxPlaces) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503});
  rig.view.SetSplitMode(kSplitVertical);
  CRecordingPainter painter;
  rig.view.Draw(painter);
  // Boxes of 70 by 25, centred in each pane, 10 pixels below its top, at opacity 128.
  EXPECT_NE(std::find(painter.calls.begin(), painter.calls.end(), "fill 165,11,235,36 000000"), painter.calls.end());
  // Matches the second pane's caption by its font and rectangle and leaves its wording open, so a
  // changed caption text does not fail a test about placement.
  EXPECT_NE(std::find_if(painter.calls.begin(), painter.calls.end(),
                         [](const std::string& c) { return c.rfind("text '", 0) == 0 && c.find("font9") != std::string::npos && c.find("567,11,637,36") != std::string::npos; }),
            painter.calls.end());
}

// Tile size and margin halve with each level, so a tile covers the same part of the source at each
// of them: 300 pixels at 50 percent and 150 at 25 percent both stand for 600 at full size.
TEST(ImageViewGeometry, PyramidLayoutsAndTrialSize) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503});
  EXPECT_EQ(rig.view.GetResultImageAt(100).GetTileSize(), 600);
  EXPECT_EQ(rig.view.GetResultImageAt(100).GetTileMargin(), 92);
  EXPECT_EQ(rig.view.GetResultImageAt(50).GetTileSize(), 300);
  EXPECT_EQ(rig.view.GetResultImageAt(50).GetTileMargin(), 46);
  EXPECT_EQ(rig.view.GetResultImageAt(25).GetTileSize(), 150);
  EXPECT_EQ(rig.view.GetResultImageAt(25).GetTileMargin(), 23);
  EXPECT_FLOAT_EQ(rig.view.GetResultImageAt(50).GetScale(), 0.5f);
  EXPECT_TRUE(rig.view.HasFullSizeSource());
  // The trial asks for three bytes a pixel: 4000 x 3000 x 3 = 36,000,000.
  EXPECT_EQ(rig.view.lastTrialBytes, 36000000u);
  EXPECT_EQ(rig.provider.removed, 0);
}

// Level and display scale together have to give the zoom: 10 percent from the quarter level is
// drawn at 10 x 100 / 25 = 40. In fast mode a level is used up to and including its own
// percentage, so 50 takes the half level and 51 already the full one. In precise mode these rows
// stay on the full level whatever the zoom.
TEST(ImageViewGeometry, LevelsAndDisplayScales) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503});
  struct Row {
    bool fast;
    float zoom;
    int32_t level;
    float scale;
  };
  const Row rows[] = {{true, 50.0f, 50, 100.0f},    {true, 51.0f, 100, 51.0f}, {true, 25.0f, 25, 100.0f},
                      {true, 10.0f, 25, 40.0f},     {true, 200.0f, 100, 200.0f}, {false, 10.0f, 100, 10.0f},
                      {false, 50.0f, 100, 50.0f}};
  for (const Row& row : rows) {
    rig.view.SetParameters(ViewValues({}), row.fast);
    rig.view.SetZoomValue(row.zoom);
    EXPECT_EQ(rig.view.GetLevelPercent(), row.level) << row.zoom << (row.fast ? " fast" : " precise");
    EXPECT_FLOAT_EQ(rig.view.GetDisplayScale(), row.scale) << row.zoom;
  }
}

// Without a full-size source the view works with the half and quarter levels only.
TEST(ImageViewGeometry, WithoutFullSizeSource) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503}, true);
  EXPECT_FALSE(rig.view.HasFullSizeSource());
  EXPECT_EQ(rig.provider.removed, 1);
  rig.view.SetParameters(ViewValues({}), false);
  // Precise mode would otherwise use the full level, as the table above shows; with no full-size
  // source the view falls back to the reduced levels even here.
  EXPECT_TRUE(rig.view.UsesZoomLevel());
  // The half level is the largest one left and is not enlarged, so 200 is cut to 50 and ZoomIn
  // from 50 changes nothing.
  rig.view.SetZoomValue(200.0f);
  EXPECT_EQ(rig.view.GetZoom(), 50.0f);
  EXPECT_EQ(rig.view.GetLevelPercent(), 50);
  rig.view.SetZoomValue(50.0f);
  rig.view.ZoomIn(nullptr);
  EXPECT_EQ(rig.view.GetZoom(), 50.0f);

  // Too large to try: the source is dropped without an allocation.
  CGeometryRig huge(40000, 40000, CRect{0, 0, 803, 503});
  EXPECT_FALSE(huge.view.HasFullSizeSource());
  // 40000 x 40000 x 3 is more than 32 bits can hold (4,294,967,295 at most), so the byte count has
  // to be worked out in 64 bits; a wrapped product could look small enough to try.
  EXPECT_EQ(huge.view.lastTrialBytes, 4800000000ull);
}

// An image smaller than the pane is centred whatever offset was set; a larger one is held so that
// no empty border shows. The extent used is one pixel less than the scaled size.
TEST(ImageViewGeometry, ScrollClampsOrCentres) {
  // A first pane 600 wide: the client is 603 wide.
  CGeometryRig rig(400, 300, CRect{0, 0, 603, 403});
  rig.view.SetScrollOffset(CPoint{-50, -50});
  rig.view.ClampScroll();
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{100, 50}));  // (600 - 399) / 2, (400 - 299) / 2

  rig.view.SetZoomValue(200.0f);
  // At 200 percent the extent is 2 x 400 - 1 = 799, so x may run from 600 - 799 = -199 to 0. The
  // rows lie above, inside and below that range.
  const std::pair<int32_t, int32_t> rows[] = {{50, 0}, {-100, -100}, {-300, -199}};
  for (const auto& [given, kept] : rows) {
    rig.view.SetScrollOffset(CPoint{given, -10});
    rig.view.ClampScroll();
    EXPECT_EQ(rig.view.GetScrollOffset().x, kept) << given;
  }
}

TEST(ImageViewGeometry, VisibilityFollowsScaleAndScroll) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 603, 403});
  CImage& result = rig.view.GetResultImage();
  // With several tiles the last one lies well away from the first, outside the 600 by 400 pane at
  // 100 percent. At 10 percent the whole image is 400 by 300 and fits, so the same tile becomes
  // visible.
  ASSERT_GT(result.GetTileCount(), 2);
  CImageTile& first = result.GetTile(0);
  CImageTile& last = result.GetTile(result.GetTileCount() - 1);
  rig.view.SetScrollOffset(CPoint{0, 0});
  EXPECT_TRUE(rig.view.IsTileVisible(first));
  EXPECT_FALSE(rig.view.IsTileVisible(last));
  rig.view.SetZoomValue(10.0f);
  EXPECT_TRUE(rig.view.IsTileVisible(last));
  float x = 0.0f;
  float y = 0.0f;
  rig.view.GetResultTileOrigin(last, x, y);
  // The tile's outer left edge is scaled by 10 / 100; the scroll adds 0, and the final 1 is the
  // pane's left edge.
  EXPECT_FLOAT_EQ(x, 10.0f * last.GetOuterRect().left / 100.0f + 1.0f);
}

TEST(ImageViewGeometry, SetZoomKeepsTheAnchoredPoint) {
  // A first pane 400 by 300 pixels; an image large enough that nothing is clamped.
  CGeometryRig rig(4000, 3000, CRect{0, 0, 403, 303});
  rig.view.SetScrollOffset(CPoint{-100, -50});
  // A null anchor means the pane's centre, here (200, 150). It shows image point (300, 200), which
  // lies at (600, 400) after doubling, so the offset becomes 200 - 600 = -400 and 150 - 400 =
  // -250.
  rig.view.SetZoom(200.0f, nullptr);
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{-400, -250}));
  EXPECT_EQ(rig.view.GetZoom(), 200.0f);

  // Requests outside 10 to 800 percent are cut to the nearer limit, not refused.
  rig.view.SetZoom(5000.0f, nullptr);
  EXPECT_EQ(rig.view.GetZoom(), 800.0f);
  rig.view.SetZoom(1.0f, nullptr);
  EXPECT_EQ(rig.view.GetZoom(), 10.0f);

  // About a point: the image point under it stays there.
  rig.view.SetZoom(100.0f, nullptr);
  rig.view.SetScrollOffset(CPoint{-1000, -800});
  const CPoint anchor{51, 31};
  // The anchor is in client coordinates and the pane starts at 1, hence the - 1. That gives 50 +
  // 1000 = 1050 as the image point, and the expected offset is 50 - 2100 = -2050.
  const float imageX = (anchor.x - 1 - rig.view.GetScrollOffset().x) / 1.0f;
  rig.view.SetZoom(200.0f, &anchor);
  EXPECT_EQ(rig.view.GetScrollOffset().x, static_cast<int32_t>(anchor.x - 1 - imageX * 2.0f));
}

TEST(ImageViewGeometry, BestFitDependsOnTheFirstPane) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 603});
  EXPECT_EQ(rig.view.GetBestFitZoom(), 595.0f * 100.0f / 3000.0f);
  EXPECT_NEAR(rig.view.GetBestFitZoom(), 19.8333, 1e-4);
  // A split halves the first pane: 393 / 4000 is below the smallest zoom.
  rig.view.SetSplitMode(kSplitVertical);
  EXPECT_EQ(rig.view.GetBestFitZoom(), 10.0f);
  CGeometryRig small(1000, 600, CRect{0, 0, 803, 603});
  small.view.SetSplitMode(kSplitVertical);
  // Here the width decides: 393 / 1000 gives 39.3 percent, while the height would allow 595 / 600.
  EXPECT_EQ(small.view.GetBestFitZoom(), (398.0f - 5.0f) * 100.0f / 1000.0f);
  CGeometryRig tiny(40, 30, CRect{0, 0, 803, 603});
  // The ratio would be close to 2000 percent, so the upper zoom limit applies.
  EXPECT_EQ(tiny.view.GetBestFitZoom(), 800.0f);
}

TEST(ImageViewGeometry, WheelScrollsOrZooms) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 403, 303});
  rig.view.SetScrollOffset(CPoint{-2000, -2000});
  rig.view.OnMouseWheel(CPoint{100, 100}, 120);  // 1200 pixels down
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{-2000, -800}));
  // With Ctrl the wheel moves x instead of y. The result, -3200, is still inside the lower limit
  // of 400 - 3999 = -3599, so this checks the step and not the clamp.
  rig.backend.keysDown = {kKeyControl};
  rig.view.OnMouseWheel(CPoint{100, 100}, -120);
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{-3200, -800}));
  // Taken before SetScrollOffset, so the comparison below also requires that setting the offset
  // causes no redraw by itself. Ctrl is still down, so the wheel acts on x, which is already at
  // its upper limit.
  const int32_t before = rig.view.invalidations;
  rig.view.SetScrollOffset(CPoint{0, -800});
  rig.view.OnMouseWheel(CPoint{100, 100}, 120);  // clamped at 0: nothing moved, no redraw
  EXPECT_EQ(rig.view.invalidations, before);
  rig.backend.keysDown = {kKeyAlt};
  rig.view.OnMouseWheel(CPoint{100, 100}, 120);
  // Compared as a double to pin the exact float: 100 times 1.2f rounds to the first float above
  // 120. The opposite turn then has to come back to exactly 100, with no drift left over.
  EXPECT_EQ(static_cast<double>(rig.view.GetZoom()), 120.00000762939453);
  rig.view.OnMouseWheel(CPoint{100, 100}, -120);
  EXPECT_EQ(rig.view.GetZoom(), 100.0f);
}

TEST(ImageViewGeometry, PressDragReleasePansAndSetsCursors) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 403, 303});
  rig.view.SetScrollOffset(CPoint{-500, -500});
  rig.view.OnLeftButtonDown(CPoint{200, 150});
  EXPECT_TRUE(rig.view.IsPanning());
  // The offset moves by the pointer's travel from the press: 150 - 200 = -50 and 120 - 150 = -30.
  rig.view.OnMouseDrag(CPoint{150, 120});
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{-550, -530}));
  rig.view.OnLeftButtonUp(CPoint{150, 120});
  EXPECT_FALSE(rig.view.IsPanning());
  EXPECT_EQ(rig.backend.lastCursorResource, CImageView::kCursorOpenHand);

  // With Ctrl or Alt held, a press zooms by a step of two and starts no pan.
  rig.backend.keysDown = {kKeyControl};
  rig.view.OnLeftButtonDown(CPoint{200, 150});
  EXPECT_FALSE(rig.view.IsPanning());
  EXPECT_EQ(rig.view.GetZoom(), 200.0f);
  EXPECT_EQ(rig.backend.lastCursorResource, CImageView::kCursorZoomIn);
  rig.backend.keysDown = {kKeyAlt};
  rig.view.OnLeftButtonDown(CPoint{200, 150});
  EXPECT_EQ(rig.view.GetZoom(), 100.0f);
  EXPECT_EQ(rig.backend.lastCursorResource, CImageView::kCursorZoomOut);

  // Releasing Ctrl over the view turns the magnifier back into the open hand.
  rig.backend.keysDown = {kKeyControl};
  // The view is marked as hovered first because the key alone has to change the cursor here, with
  // no mouse message in between. The key state is cleared before OnKeyUp, as it would be once the
  // key is released.
  rig.view.SetHovered(true);
  rig.view.OnKeyDown(kKeyControl);
  EXPECT_EQ(rig.backend.lastCursorResource, CImageView::kCursorZoomIn);
  rig.backend.keysDown.clear();
  EXPECT_FALSE(rig.view.OnKeyUp(kKeyControl));
  EXPECT_EQ(rig.backend.lastCursorResource, CImageView::kCursorOpenHand);
}

TEST(ImageViewGeometry, ClosedHandWhileTheViewHoldsTheMouse) {
  CHeadlessTest headless;
  CProbeDialog dialog;
  CCountingAllocator allocator;
  CGeometryProvider provider(allocator, 4000, 3000);
  // Made as a child of a dialog, unlike the rig's view, whose parent is null, so that the capture
  // has a dialog to go through.
  auto* view = static_cast<CTestImageView*>(dialog.AddChild(std::make_unique<CTestImageView>(&dialog)));
  view->SetRect(CRect{0, 0, 403, 303});
  view->SetupImages(4000, 3000, 600, 92, &provider);
  view->CaptureMouse();
  view->OnLeftButtonDown(CPoint{100, 100});
  EXPECT_EQ(headless.backend.lastCursorResource, CImageView::kCursorClosedHand);
  // Capture is given up before the button-up handler runs, so the cursor chosen there is the open
  // hand again.
  view->ReleaseMouse();
  view->OnLeftButtonUp(CPoint{100, 100});
  EXPECT_EQ(headless.backend.lastCursorResource, CImageView::kCursorOpenHand);
  // The dialog owns the view and is declared before the provider, so it outlives it. The tiles
  // have to be released by hand while the provider still exists.
  view->ReleaseImageTiles();
}

TEST(ImageViewGeometry, CaptionCounterAndTimer) {
  CFakeTimerBackend timers;
  // The fake is installed before the rig is built, and the inner block destroys the rig before the
  // previous backend returns, so the view's timers start and end on the same backend.
  CTimerBackend* previous = SetTimerBackend(&timers);
  {
    CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 503});
    rig.view.SetParameters(ViewValues({}), false);
    rig.view.SetZoomValue(20.0f);
    rig.view.SetSplitMode(kSplitVertical);
    ASSERT_EQ(timers.GetLive().size(), 1u);
    EXPECT_EQ(timers.GetLive().begin()->second, 1000u);
    std::vector<int32_t> counters;
    // The id goes back to 0 when the fade ends, and the loop depends on that to stop. The counter
    // starts at 10 and loses 4 a tick: 6, 2, then 0, since it does not go below zero.
    while (rig.view.GetId() != 0) {
      CFakeTimerBackend::Fire(rig.view.GetId());
      counters.push_back(rig.view.GetCaptionCounter());
    }
    EXPECT_EQ(counters, (std::vector<int32_t>{6, 2, 0}));
    // Choosing a split mode during a fade restarts it at once.
    rig.view.SetSplitMode(kSplitVertical);
    CFakeTimerBackend::Fire(rig.view.GetId());
    CFakeTimerBackend::Fire(rig.view.GetId());
    // The first wait is 1000 ms; once the fade is running, ticks come every 20 ms. A new split
    // mode during the fade sets the counter back to 10 but keeps the short interval, so the long
    // wait is not repeated.
    EXPECT_EQ(timers.GetLive().begin()->second, 20u);
    rig.view.SetSplitMode(kSplitHorizontal);
    EXPECT_EQ(rig.view.GetCaptionCounter(), 10);
    EXPECT_EQ(timers.GetLive().begin()->second, 20u);
  }
  SetTimerBackend(previous);
}

// ---- The zoom bar ---------------------------------------------------------------------

namespace {

struct CZoomBarRig : CGeometryRig {
  // The two are linked in both directions: the bar reads and sets the view's zoom, and the view
  // knows its bar. The rectangle given here is the space for the children, not the bar's final
  // one.
  CZoomBarRig() : CGeometryRig(4000, 3000, CRect{0, 0, 803, 603}) {
    bar.LinkToView(&view);
    view.SetZoomBar(&bar);
    bar.SetRect(CRect{100, 500, 350, 521});
  }
  CImageViewZoom bar{nullptr};
};

}  // namespace

// The bar widens its 100 to 350 by 5 pixels on each side. Inside, the parts add up to the 250
// given: button 20, slider 140, button 20, gap 10, combo 60. The slider's own bar is in the
// slider's coordinates, 10 pixels in from both ends.
TEST(ImageViewZoomBar, PlacementOfTheBarAndItsChildren) {
  CZoomBarRig rig;
  EXPECT_EQ(*rig.bar.GetRect(), (CRect{95, 500, 355, 521}));
  EXPECT_EQ(*rig.bar.GetZoomOutButton()->GetRect(), (CRect{100, 500, 120, 521}));
  EXPECT_EQ(*rig.bar.GetSlider()->GetRect(), (CRect{120, 500, 260, 521}));
  EXPECT_EQ(*rig.bar.GetZoomInButton()->GetRect(), (CRect{260, 500, 280, 521}));
  EXPECT_EQ(*rig.bar.GetCombo()->GetRect(), (CRect{290, 500, 350, 521}));
  EXPECT_EQ(*rig.bar.GetSlider()->GetBar().GetRect(), (CRect{10, 0, 130, 21}));
  EXPECT_STREQ(rig.bar.GetZoomInButton()->GetText(), "+");
  EXPECT_EQ(rig.bar.GetZoomInButton()->GetCommandId(), 40038);
  EXPECT_EQ(rig.bar.GetZoomOutButton()->GetCommandId(), 40039);
}

TEST(ImageViewZoomBar, ButtonsStepTheZoom) {
  CZoomBarRig rig;
  rig.bar.GetZoomInButton()->OnClick(CPoint{});
  EXPECT_EQ(rig.view.GetZoom(), 200.0f);
  rig.bar.GetZoomOutButton()->OnClick(CPoint{});
  rig.bar.GetZoomOutButton()->OnClick(CPoint{});
  EXPECT_EQ(rig.view.GetZoom(), 50.0f);
}

// Right of the middle a slider step is worth 7 percent, left of it 0.9. One wheel notch moves two
// steps, so 2 gives 100 + 14 = 114, and -70 gives 100 - 63 = 37.
TEST(ImageViewZoomBar, SliderFollowsAndSetsTheZoom) {
  CZoomBarRig rig;
  CImageViewZoomSlider& slider = *rig.bar.GetSlider();
  slider.OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(slider.GetSliderValue(), 2);
  EXPECT_FLOAT_EQ(rig.view.GetZoom(), 114.0f);
  rig.view.SetZoom(100.0f, nullptr);
  rig.backend.keysDown = {kKeyShift};
  slider.OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(rig.view.GetZoom(), 200.0f);
  // With Shift the zoom doubles instead, and the slider follows with the nearest whole step: 100 /
  // 7 = 14.3 becomes 14. The zoom stays at 200 and is not recomputed from the slider, which would
  // give 198.
  EXPECT_EQ(slider.GetSliderValue(), 14);
  rig.backend.keysDown.clear();
  slider.OnDoubleClick(CPoint{});
  EXPECT_EQ(rig.view.GetZoom(), 100.0f);
  rig.view.SetZoom(450.0f, nullptr);
  ControlDraw painter(nullptr);
  // Drawing brings the slider into line with the view: 450 percent is (450 - 100) / 7 = 50. The 60
  // notches below start from there, 50 - 120 = -70.
  slider.Draw(painter);
  EXPECT_EQ(slider.GetSliderValue(), 50);
  for (int32_t i = 0; i < 60; ++i) slider.OnMouseWheel(CPoint{}, -120);
  EXPECT_EQ(slider.GetSliderValue(), -70);
  EXPECT_FLOAT_EQ(rig.view.GetZoom(), 37.0f);
}

TEST(ImageViewZoomBar, ComboValueAndFace) {
  CZoomBarRig rig;
  auto& box = static_cast<CImageViewZoomDropDownBox&>(*rig.bar.GetCombo()->GetBox());
  EXPECT_EQ(rig.bar.GetCombo()->GetItemCount(), 8);
  EXPECT_EQ(box.GetValue(), 100);
  EXPECT_STREQ(box.GetCurrentLabel(), "100%");
  box.SetValue(CImageViewZoomDropDownBox::kBestFitValue);
  EXPECT_EQ(rig.view.GetZoom(), rig.view.GetBestFitZoom());
  EXPECT_EQ(box.GetValue(), 1);
  // The best fit is 19.83 percent and the label drops the fraction. The value stays that of the
  // best-fit entry, not 19.
  EXPECT_STREQ(box.GetCurrentLabel(), "19%");
  box.SetValue(400);
  EXPECT_EQ(rig.view.GetZoom(), 400.0f);
  EXPECT_EQ(box.GetValue(), 400);
  rig.view.SetZoom(100.0f, nullptr);
  rig.backend.keysDown = {kKeyAlt};
  rig.view.OnMouseWheel(CPoint{300, 300}, 120);
  // 120 percent is not among the entries, so the value is 0 while the label still shows the real
  // zoom.
  EXPECT_EQ(box.GetValue(), 0);
  EXPECT_STREQ(box.GetCurrentLabel(), "120%");
}

TEST(ImageViewZoomBar, FaceWithoutFullSizeSource) {
  CGeometryRig rig(4000, 3000, CRect{0, 0, 803, 603}, true);
  CImageViewZoom bar(nullptr);
  bar.LinkToView(&rig.view);
  auto& box = static_cast<CImageViewZoomDropDownBox&>(*bar.GetCombo()->GetBox());
  // The view cuts 800 to 50, and the box shows what the view took, not what was asked for.
  // SetZoomBar is not called here, so the link from bar to view is enough for that.
  box.SetValue(800);
  EXPECT_STREQ(box.GetCurrentLabel(), "50%");
  EXPECT_EQ(box.GetValue(), 50);
}
