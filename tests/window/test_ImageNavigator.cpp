// The navigator: its geometry as tables (the whole reduction, the centred picture, the
// visible frame, the drag and the centring), and the control over a view without a
// window: placement and its guard, the paint, press, drag and release scrolling the
// view, the cursors, the wheel, and the centring on the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/Platform.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/ToolkitProbes.h"
#include "window/ImageNavigator.h"
#include "window/ImageNavigatorMath.h"
#include "window/ViewFixtures.h"

using namespace gm::navigator;

namespace {

constexpr CRect kClient{0, 0, 220, 220};

// ---- Geometry tables --------------------------------------------------------------------

TEST(NavigatorGeometry, TheReductionFitsTheLongerSideIntoTheClientLessFourPixels) {
  struct Row {
    const char* name;
    int32_t width, height, clientWidth, clientHeight;
    std::optional<int32_t> n;
  };
  const Row rows[] = {
      {"landscape", 4000, 3000, 220, 220, 19},  // ceil(4000 / 216)
      {"portrait", 3000, 4000, 220, 220, 19},   // the height decides
      {"square uses the height", 3000, 3000, 220, 120, 26},
      {"smaller than the room", 200, 150, 220, 220, 1},
      {"exactly the room", 216, 100, 220, 220, 1},
      {"a pixel more", 217, 100, 220, 220, 2},
      {"no image", 0, 0, 220, 220, 1},
      {"no room across", 4000, 3000, 4, 220, std::nullopt},
      {"no room down", 4000, 3000, 220, 3, std::nullopt},
      {"before the layout", 4000, 3000, 0, 0, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReductionFor(row.width, row.height, row.clientWidth, row.clientHeight), row.n) << row.name;
  }
}

TEST(NavigatorGeometry, ThePictureIsCentredInTheControl) {
  struct Row {
    const char* name;
    int32_t width, height;
    float scale;
    CRect client, expected;
  };
  const Row rows[] = {
      // About 210 by 157.
      {"landscape 1/19", 4000, 3000, 1.0f / 19.0f, kClient, {4, 31, 215, 188}},
      {"portrait 1/19", 3000, 4000, 1.0f / 19.0f, kClient, {31, 4, 188, 215}},
      {"full size", 200, 150, 1.0f, kClient, {10, 35, 210, 185}},
      {"offset client", 200, 150, 1.0f, {10, 20, 230, 240}, {20, 55, 220, 205}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ThumbnailRect(row.client, row.width, row.height, row.scale), row.expected) << row.name;
  }
}

TEST(NavigatorGeometry, TheFrameShowsWhatTheFirstPaneShowsCutAtThePicture) {
  const CRect landscape{4, 31, 215, 188};
  struct Row {
    const char* name;
    CRect thumbnail;
    float scale, zoom;
    CPoint scroll;
    int32_t paneWidth, paneHeight;
    CRect expected;
  };
  const Row rows[] = {
      // 800 / 19 = 42.1 and 500 / 19 = 26.3, rounded up.
      {"top-left at 100 %", landscape, 1.0f / 19.0f, 100.0f, {0, 0}, 800, 500, {4, 31, 47, 58}},
      {"scrolled at 100 %", landscape, 1.0f / 19.0f, 100.0f, {-1900, -950}, 800, 500, {104, 81, 147, 108}},
      {"scrolled at 200 %", landscape, 1.0f / 19.0f, 200.0f, {-3800, -1900}, 800, 500, {104, 81, 126, 95}},
      {"scrolled to the far corner", landscape, 1.0f / 19.0f, 100.0f, {-3200, -2500}, 800, 500, {172, 162, 215, 188}},
      // The whole image in the view: it is centred (positive offsets) and the frame is
      // the picture.
      {"whole image visible", {10, 35, 210, 185}, 1.0f, 100.0f, {300, 175}, 800, 500, {10, 35, 210, 185}},
      {"best fit of 4000 x 3000", landscape, 1.0f / 19.0f, 19.8333f, {0, 2}, 800, 595, {4, 31, 215, 188}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(VisibleFrame(row.thumbnail, row.scale, row.zoom, row.scroll, row.paneWidth, row.paneHeight),
              row.expected)
        << row.name;
  }
}

// Dragging maps the frame's corner (the pointer less the grab) back to a scroll offset
// that puts the frame there again, to the pixel the truncations allow.
TEST(NavigatorGeometry, ADragPutsTheFrameWhereThePointerTakesIt) {
  const CRect thumbnail{4, 31, 215, 188};
  struct Row {
    float scale, zoom;
    CPoint grab, point;
  };
  const Row rows[] = {
      {1.0f / 19.0f, 100.0f, {21, 13}, {125, 94}},  {1.0f / 19.0f, 100.0f, {0, 0}, {4, 31}},
      {1.0f / 19.0f, 200.0f, {10, 6}, {60, 100}},   {1.0f / 19.0f, 50.0f, {40, 30}, {150, 120}},
      {1.0f / 19.0f, 800.0f, {2, 1}, {200, 180}},   {1.0f, 100.0f, {5, 5}, {100, 100}},
  };
  for (const Row& row : rows) {
    const CPoint scroll = DragScrollOffset(row.grab, row.point, thumbnail, row.scale, row.zoom);
    const CRect frame = VisibleFrame(thumbnail, row.scale, row.zoom, scroll, 10000, 10000);
    EXPECT_NEAR(frame.left, row.point.x - row.grab.x, 1) << row.zoom << " " << row.point.x;
    EXPECT_NEAR(frame.top, row.point.y - row.grab.y, 1) << row.zoom << " " << row.point.y;
  }
  // The exact figures at 100 %: (21 - 125 + 4) / (1/19 x 100) = -1900.
  EXPECT_NEAR(DragScrollOffset({21, 13}, {125, 94}, thumbnail, 1.0f / 19.0f, 100.0f).x, -1900, 1);
  EXPECT_EQ(DragScrollOffset({0, 0}, {4, 31}, thumbnail, 1.0f / 19.0f, 100.0f), (CPoint{0, 0}));
  EXPECT_EQ(CentreGrab(CRect{4, 31, 47, 58}), (CPoint{21, 13}));
  EXPECT_EQ(CentreGrab(CRect{4, 31, 48, 59}), (CPoint{22, 14}));
}

TEST(NavigatorGeometry, CentringPutsThePointInTheMiddleOfThePane) {
  struct Row {
    CPoint centre;
    int32_t paneWidth, paneHeight;
    float zoom;
    CPoint expected;
  };
  const Row rows[] = {
      {{2000, 1500}, 800, 500, 100.0f, {-1600, -1250}},
      {{2000, 1500}, 801, 501, 100.0f, {-1600, -1250}},  // integer halves
      {{100, 75}, 800, 500, 100.0f, {300, 175}},         // a small image: positive, unclamped
      {{2000, 1500}, 800, 500, 50.0f, {-800, -625}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CentringScrollOffset(row.centre, row.paneWidth, row.paneHeight, row.zoom), row.expected);
  }
}

// ---- The control ----------------------------------------------------------------------------

// A provider for geometry that records what the navigator asks of it.
class CNavigatorProvider : public CGeometryProvider {
 public:
  using CGeometryProvider::CGeometryProvider;
  bool AddImage(const CImage& image) override {
    addedScales.push_back(image.GetScale());
    return true;
  }
  void PaintRegion(ControlDraw&, CImageTile& tile, float x, float y, double zoom, bool redraw, CRect*) override {
    paints.push_back({&tile, x, y, zoom, redraw, 0});
  }
  void DeleteTileBitmap(ControlDraw&, CImageTile& tile) override { deletedBitmaps.push_back(&tile); }
  CPoint GetSelectionBounds(const CImage& image) const override {
    selectionAskedWithTiles = image.GetTileCount();
    return selection.value_or(CGeometryProvider::GetSelectionBounds(image));
  }
  std::optional<CPoint> selection;
  mutable int32_t selectionAskedWithTiles = -1;
  std::vector<float> addedScales;
  std::vector<CPaintCall> paints;
  std::vector<const CImageTile*> deletedBitmaps;
};

class CTracePlatform : public CPlatform {
 public:
  std::u16string AnsiToUtf16(std::string_view text) const override { return std::u16string(text.begin(), text.end()); }
  int32_t GetProcessorCount() const override { return 1; }
  void WriteDebugTrace(const char* text) const override { traces.emplace_back(text); }
  void ShowExclamationBox(const char*, const char*) const override {}
  void ShowStopBox(const char*, const char*) const override {}
  mutable std::vector<std::string> traces;
};

// A navigator of 220 x 220 set up as the window sets it up, over a view of 803 x 503
// (a first pane of 800 x 500) at 100 %, on an image of the size.
struct CNavigatorRig : CHeadlessTest {
  CNavigatorRig(int32_t width, int32_t height) : provider(allocator, width, height) {
    SetPlatform(&platform);
    view.SetRect(CRect{0, 0, 803, 503});
    view.SetupImages(width, height, 600, 92, &provider);
    view.SetReady(true);
    navigator.SetImageTileFactory(&provider);
    navigator.SetImageSize(width, height);
    navigator.SetImageScale(220.0 / width);
    navigator.SetImageTileLayout(600, 32);
    navigator.SetImageView(&view);
    view.SetNavigator(&navigator);
    provider.addedScales.clear();  // the view's pyramid
  }
  ~CNavigatorRig() {
    navigator.GetImage().ReleaseTiles();
    view.ReleaseImageTiles();
    SetPlatform(nullptr);
  }
  CTracePlatform platform;
  CCountingAllocator allocator;
  CNavigatorProvider provider;
  CTestImageView view{nullptr};
  CImageNavigator navigator{nullptr};
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(ImageNavigator, PlacementFixesAWholeReductionAndATinyRectangleKeepsIt) {
  CNavigatorRig rig(4000, 3000);
  EXPECT_EQ(rig.navigator.GetWidth(), 220);
  EXPECT_EQ(rig.navigator.GetHeight(), 220);
  // Before its size, the layout places it in a rectangle without room: the scale the
  // window gave stays, and nothing is cached.
  rig.navigator.SetRect(CRect{0, 0, 2, 2});
  EXPECT_EQ(rig.navigator.GetImage().GetScale(), static_cast<float>(220.0 / 4000));
  EXPECT_TRUE(rig.provider.addedScales.empty());

  rig.navigator.SetRect(CRect{815, 500, 1035, 720});
  EXPECT_EQ(rig.navigator.GetImage().GetScale(), 1.0f / 19.0f);
  ASSERT_EQ(rig.provider.addedScales.size(), 1u);
  EXPECT_EQ(rig.provider.addedScales[0], 1.0f / 19.0f);
  EXPECT_EQ(rig.navigator.GetThumbnailRect(), (CRect{4, 31, 215, 188}));

  rig.navigator.SetRect(CRect{0, 0, 3, 4});
  EXPECT_EQ(rig.navigator.GetImage().GetScale(), 1.0f / 19.0f);
  EXPECT_EQ(rig.platform.traces,
            (std::vector<std::string>{"SetRect(0,0,2,2)\r\n", "SetRect(815,500,1035,720)\r\n", "SetRect(0,0,3,4)\r\n"}));

  // A scale change lets go of the picture's tiles; the next paint cuts them again.
  CRecordingPainter painter;
  rig.navigator.Draw(painter);
  EXPECT_EQ(rig.navigator.GetImage().GetTileCount(), 1);
  rig.navigator.SetImageScale(0.5);
  EXPECT_EQ(rig.navigator.GetImage().GetTileCount(), 0);

  CNavigatorRig small(200, 150);
  small.navigator.SetRect(kClient);
  EXPECT_EQ(small.navigator.GetImage().GetScale(), 1.0f);
  EXPECT_EQ(small.navigator.GetThumbnailRect(), (CRect{10, 35, 210, 185}));
}

TEST(ImageNavigator, PaintShowsThePictureTheRedFrameAndTheButtonFrame) {
  CNavigatorRig rig(4000, 3000);
  rig.navigator.SetRect(kClient);
  CRecordingPainter painter;
  rig.navigator.Draw(painter);
  ASSERT_EQ(rig.navigator.GetImage().GetTileCount(), 1);
  ASSERT_EQ(rig.provider.paints.size(), 1u);
  const CPaintCall& paint = rig.provider.paints[0];
  EXPECT_EQ(paint.tile, &rig.navigator.GetImage().GetTile(0));
  EXPECT_EQ(paint.x, 4.0f);
  EXPECT_EQ(paint.y, 31.0f);
  EXPECT_EQ(paint.scale, 100.0);
  EXPECT_FALSE(paint.redraw);
  ASSERT_GE(painter.calls.size(), 4u);
  EXPECT_EQ(painter.calls[0], "begin");
  EXPECT_EQ(painter.calls[1], "fill 0,0,220,220 " + Hex(painter.ThumbnailBackgroundColor()));
  // Two pixels wide, the outer edge on the frame; the button frame comes last.
  const auto outer = std::find(painter.calls.begin(), painter.calls.end(), "frame 4,31,47,58 0000FF");
  ASSERT_NE(outer, painter.calls.end());
  ASSERT_NE(outer + 1, painter.calls.end());
  EXPECT_EQ(*(outer + 1), "frame 5,32,46,57 0000FF");
  EXPECT_EQ(painter.calls.back(), "end");

  // The view scrolled: the frame follows.
  rig.view.SetScrollOffset(CPoint{-1900, -950});
  CRecordingPainter scrolled;
  rig.navigator.Draw(scrolled);
  EXPECT_TRUE(Has(scrolled.calls, "frame 104,81,147,108 0000FF"));

  // Marked stale (a theme change): the next paint lets the display bitmap go first.
  EXPECT_TRUE(rig.provider.deletedBitmaps.empty());
  rig.navigator.MarkStale();
  CRecordingPainter stale;
  rig.navigator.Draw(stale);
  EXPECT_EQ(rig.provider.deletedBitmaps.size(), 1u);
  rig.navigator.Draw(stale);
  EXPECT_EQ(rig.provider.deletedBitmaps.size(), 1u);
}

TEST(ImageNavigator, TheWholeImageVisibleGivesAFrameOverThePicture) {
  CNavigatorRig rig(200, 150);
  rig.navigator.SetRect(kClient);
  rig.view.ClampScroll();  // centred in the larger pane: positive offsets
  EXPECT_GT(rig.view.GetScrollOffset().x, 0);
  EXPECT_EQ(rig.navigator.GetVisibleFrame(), rig.navigator.GetThumbnailRect());

  CNavigatorRig large(4000, 3000);
  large.navigator.SetRect(kClient);
  large.view.SetZoom(large.view.GetBestFitZoom(), nullptr);
  EXPECT_EQ(large.navigator.GetVisibleFrame(), large.navigator.GetThumbnailRect());
}

TEST(ImageNavigator, DraggingTheFrameScrollsTheView) {
  CNavigatorRig rig(4000, 3000);
  rig.navigator.SetRect(kClient);
  // Frame 4,31,47,58: grab it 10, 5 in from its corner and move it 100, 50 further.
  rig.navigator.OnLeftButtonDown(CPoint{14, 36});
  EXPECT_TRUE(rig.navigator.IsDragging());
  EXPECT_EQ(rig.navigator.GetGrabOffset(), (CPoint{10, 5}));
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{0, 0}));  // a press on the frame does not move it
  const int32_t before = rig.view.invalidations;
  rig.navigator.OnMouseDrag(CPoint{114, 86});
  EXPECT_NEAR(rig.view.GetScrollOffset().x, -1900, 1);
  EXPECT_NEAR(rig.view.GetScrollOffset().y, -950, 1);
  EXPECT_GT(rig.view.invalidations, before);
  EXPECT_NEAR(rig.navigator.GetVisibleFrame().left, 104, 1);
  // Beyond the picture the view keeps the image inside its pane.
  rig.navigator.OnMouseDrag(CPoint{400, 400});
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{800 - 3999, 500 - 2999}));
  rig.navigator.OnLeftButtonUp(CPoint{400, 400});
  EXPECT_FALSE(rig.navigator.IsDragging());
  // Without a press a drag does nothing.
  rig.navigator.OnMouseDrag(CPoint{14, 36});
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{800 - 3999, 500 - 2999}));
}

TEST(ImageNavigator, APressOnThePictureOutsideTheFrameCentresTheFrameOnIt) {
  CNavigatorRig rig(4000, 3000);
  rig.navigator.SetRect(kClient);
  const CPoint click{150, 120};
  rig.navigator.OnLeftButtonDown(click);
  EXPECT_TRUE(rig.navigator.IsDragging());
  EXPECT_EQ(rig.navigator.GetGrabOffset(), (CPoint{21, 13}));
  const CRect frame = rig.navigator.GetVisibleFrame();
  EXPECT_NEAR((frame.left + frame.right) / 2, click.x, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, click.y, 1);
  // The drag goes on from there.
  rig.navigator.OnMouseDrag(CPoint{click.x - 19, click.y});
  EXPECT_NEAR(rig.navigator.GetVisibleFrame().left, frame.left - 19, 1);
  rig.navigator.OnLeftButtonUp(click);

  // A press beside the picture (the margin above it) starts nothing.
  CNavigatorRig other(4000, 3000);
  other.navigator.SetRect(kClient);
  other.navigator.OnLeftButtonDown(CPoint{100, 10});
  EXPECT_FALSE(other.navigator.IsDragging());
  EXPECT_EQ(other.view.GetScrollOffset(), (CPoint{0, 0}));
}

TEST(ImageNavigator, CursorsTellFramePictureAndTheRestApart) {
  CNavigatorRig rig(4000, 3000);
  rig.navigator.SetRect(kClient);
  EXPECT_TRUE(rig.navigator.OnSetCursor(CPoint{20, 40}));
  EXPECT_EQ(rig.backend.lastCursorResource, CImageNavigator::kCursorOpenHand);
  EXPECT_TRUE(rig.navigator.OnSetCursor(CPoint{150, 120}));
  EXPECT_EQ(rig.backend.lastCursorResource, CImageNavigator::kCursorPointingHand);
  rig.backend.lastSystemCursor = ESystemCursor::kWait;
  EXPECT_TRUE(rig.navigator.OnSetCursor(CPoint{100, 10}));
  EXPECT_EQ(rig.backend.lastSystemCursor, ESystemCursor::kArrow);
  // The wheel does nothing.
  rig.navigator.OnMouseWheel(CPoint{150, 120}, 120);
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{0, 0}));
  EXPECT_EQ(rig.view.GetZoom(), 100.0f);
}

TEST(ImageNavigator, ClosedHandWhileItHoldsTheMouse) {
  CHeadlessTest headless;
  CProbeDialog dialog;
  CCountingAllocator allocator;
  CNavigatorProvider provider(allocator, 4000, 3000);
  auto* navigator = static_cast<CImageNavigator*>(dialog.AddChild(std::make_unique<CImageNavigator>(&dialog)));
  navigator->SetImageTileFactory(&provider);
  navigator->SetImageSize(4000, 3000);
  navigator->SetRect(kClient);
  navigator->CaptureMouse();
  navigator->OnLeftButtonDown(CPoint{150, 120});
  EXPECT_EQ(headless.backend.lastCursorResource, CImageNavigator::kCursorClosedHand);
  navigator->ReleaseMouse();
  navigator->OnLeftButtonUp(CPoint{150, 120});
  // Without a view the frame is the whole picture.
  EXPECT_EQ(headless.backend.lastCursorResource, CImageNavigator::kCursorOpenHand);
}

TEST(ImageNavigator, CentringOnTheSelectionOrTheWholeImage) {
  // Without a selection: the image's centre in the middle of the 800 x 500 pane.
  CNavigatorRig rig(4000, 3000);
  rig.navigator.SetRect(kClient);
  rig.navigator.CenterOnSelection();
  EXPECT_EQ(rig.provider.selectionAskedWithTiles, 1);  // the picture's tile was cut first
  EXPECT_EQ(rig.view.GetScrollOffset(), (CPoint{400 - 2000, 250 - 1500}));
  const CRect frame = rig.navigator.GetVisibleFrame();
  const CRect thumbnail = rig.navigator.GetThumbnailRect();
  EXPECT_NEAR(frame.left + frame.right, thumbnail.left + thumbnail.right, 2);
  EXPECT_NEAR(frame.top + frame.bottom, thumbnail.top + thumbnail.bottom, 2);

  // A selection near the top-left corner: the offset is left for the view's paint to
  // clamp.
  CNavigatorRig selected(4000, 3000);
  selected.provider.selection = CPoint{100, 80};
  selected.navigator.SetRect(kClient);
  selected.navigator.CenterOnSelection();
  EXPECT_EQ(selected.view.GetScrollOffset(), (CPoint{300, 170}));
  selected.view.ClampScroll();
  EXPECT_EQ(selected.view.GetScrollOffset(), (CPoint{0, 0}));
}

}  // namespace
