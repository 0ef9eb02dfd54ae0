// The scrollable view and its bars: the visible area and the bars' places, the bar's
// parts, the line and page steps with their repeat, the thumb drag, the routing of
// mouse events between the bars and the content, and what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "PainterFixtures.h"
#include "toolkit/ScrollableView.h"

namespace {

// A view that records its content events as "Hook x,y" with the content point.
class CProbeView : public CScrollableView {
 public:
  CProbeView() : CScrollableView(nullptr, "view") {}
  void OnContentButtonDown(CPoint, CPoint c) override { Note("Down", c); }
  void OnContentButtonUp(CPoint, CPoint c) override { Note("Up", c); }
  void OnContentMouseMove(CPoint, CPoint c) override { Note("Move", c); }
  void OnContentDrag(CPoint, CPoint c) override { Note("Drag", c); }
  void OnContentDoubleClick(CPoint, CPoint c) override { Note("Double", c); }
  void ResetHover() override { log.push_back("ResetHover"); }
  void OnViewLeave() override { log.push_back("Leave"); }
  void DrawContent(ControlDraw&, int32_t x, int32_t y) override {
    log.push_back("DrawContent " + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> log;

 private:
  void Note(const char* what, CPoint c) {
    log.push_back(std::string(what) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
  }
};

class ScrollView : public ::testing::Test, public CComponentTest {
 protected:
  // A view of the client size with the content size, at the dialog's origin.
  void Make(int32_t width, int32_t height, int32_t contentWidth, int32_t contentHeight) {
    view.SetRect(CRect{0, 0, width, height});
    view.SetContentSize(contentWidth, contentHeight);
  }
  CProbeView view;
};

TEST_F(ScrollView, VisibleAreaAndBars) {
  struct Case {
    int32_t w, h, cw, ch;
    int32_t vw, vh;
    CRect horizontal, vertical;
  };
  const Case cases[] = {
      // Only the horizontal bar: 100 fits the 183 left beside it.
      {200, 200, 300, 100, 200, 183, {0, 183, 200, 200}, {}},
      // The horizontal bar leaves 183 < 190: both bars.
      {200, 200, 300, 190, 183, 183, {0, 183, 183, 200}, {183, 0, 200, 183}},
      // Only the vertical bar.
      {200, 200, 150, 500, 183, 200, {}, {183, 0, 200, 200}},
      // The vertical bar makes the width overflow: the horizontal bar follows.
      {200, 200, 190, 201, 183, 183, {0, 183, 183, 200}, {183, 0, 200, 183}},
      // Content that fits exactly, and none at all.
      {200, 200, 200, 200, 200, 200, {}, {}},
      {200, 200, 0, 0, 200, 200, {}, {}},
      // A client smaller than two bars: nothing visible, never negative.
      {10, 10, 100, 100, 0, 0, {0, 0, 0, 10}, {0, 0, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch));
    Make(c.w, c.h, c.cw, c.ch);
    int32_t vw = -1;
    int32_t vh = -1;
    view.GetViewSize(vw, vh);
    EXPECT_EQ(vw, c.vw);
    EXPECT_EQ(vh, c.vh);
    EXPECT_EQ(*view.GetHorizontalBar().GetRect(), c.horizontal);
    EXPECT_EQ(*view.GetVerticalBar().GetRect(), c.vertical);
    EXPECT_EQ(view.GetMaxScrollX(), std::max(c.cw - c.vw, 0));
    EXPECT_EQ(view.GetMaxScrollY(), std::max(c.ch - c.vh, 0));
  }
}

TEST_F(ScrollView, BarGeometry) {
  struct Case {
    int32_t length, maximum, value;
    int32_t arrow, track;
    bool thumb;
    int32_t thumbLength, thumbStart;
  };
  const Case cases[] = {
      {30, 100, 0, 15, 0, false, 0, 0},          // 15-pixel arrows, no thumb
      {35, 100, 0, 17, 1, false, 0, 0},          // half of 35 is below 18: 17
      {51, 100, 0, 17, 17, false, 0, 0},         // a track of 17 still has no thumb
      {52, 100, 0, 17, 18, true, 8, 0},          // 52 × 18 / 152 is 6: raised to 8
      {200, 100, 0, 17, 166, true, 110, 0},      // 200 × 166 / 300
      {200, 100, 100, 17, 166, true, 110, 56},   // at the end: T - t
      {200, 100, 50, 17, 166, true, 110, 28},
      {200, 100000, 50000, 17, 166, true, 8, 79},  // the thumb keeps 8 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.maximum) + "/" + std::to_string(c.value));
    const CScrollBarGeometry g = ComputeScrollBarGeometry(c.length, c.maximum, c.value);
    EXPECT_EQ(g.arrow, c.arrow);
    EXPECT_EQ(g.track, c.track);
    EXPECT_EQ(g.hasThumb, c.thumb);
    EXPECT_EQ(g.thumbLength, c.thumbLength);
    EXPECT_EQ(g.thumbStart, c.thumbStart);
  }
  // The thumb's track position maps back to the value across 0 ... T - t.
  const CScrollBarGeometry g = ComputeScrollBarGeometry(200, 100, 0);
  EXPECT_EQ(ScrollValueAtThumb(g, 100, 0), 0);
  EXPECT_EQ(ScrollValueAtThumb(g, 100, 28), 50);
  EXPECT_EQ(ScrollValueAtThumb(g, 100, 56), 100);
  EXPECT_EQ(ScrollValueAtThumb(g, 100, 500), 100);
  EXPECT_EQ(ScrollValueAtThumb(g, 100, -5), 0);
}

TEST_F(ScrollView, PartsOfAVerticalBar) {
  // 200 × 200 with content 150 × 1000: the vertical bar (183, 0, 200, 200), maximum 800.
  Make(200, 200, 150, 1000);
  CScrollBar& bar = view.GetVerticalBar();
  ASSERT_EQ(bar.GetMaximum(), 800);
  // L 200, T 166, t = 200 × 166 / 1000 = 33.
  EXPECT_EQ(bar.GetPartRect(CScrollBar::kFirstArrow), (CRect{183, 0, 200, 17}));
  EXPECT_EQ(bar.GetPartRect(CScrollBar::kSecondArrow), (CRect{183, 183, 200, 200}));
  EXPECT_EQ(bar.GetPartRect(CScrollBar::kFirstTrack), CRect{});
  EXPECT_EQ(bar.GetPartRect(CScrollBar::kThumb), (CRect{183, 17, 200, 50}));
  EXPECT_EQ(bar.GetPartRect(CScrollBar::kSecondTrack), (CRect{183, 50, 200, 183}));
  // Half-open: the thumb's last row is 49, row 50 is the track.
  EXPECT_EQ(bar.PartAt(CPoint{190, 49}), CScrollBar::kThumb);
  EXPECT_EQ(bar.PartAt(CPoint{190, 50}), CScrollBar::kSecondTrack);
  EXPECT_EQ(bar.PartAt(CPoint{200, 100}), CScrollBar::kNoPart);
}

TEST_F(ScrollView, LineAndPageStepsRepeatWhileHeld) {
  Make(200, 200, 150, 1000);  // page 200, line 50, maximum 800
  CScrollBar& bar = view.GetVerticalBar();
  EXPECT_EQ(bar.GetPageStep(), 200);
  EXPECT_EQ(bar.GetLineStep(), 50);
  struct Step {
    CPoint at;
    int32_t expected;
  };
  const Step steps[] = {
      {{190, 190}, 50},   // second arrow: a line down
      {{190, 150}, 250},  // second track part: a page down
      {{190, 5}, 200},    // first arrow: a line up
      {{190, 18}, 0},     // first track part (the thumb moved down): a page up, clamped
  };
  for (const Step& s : steps) {
    view.OnLeftButtonDown(s.at);
    EXPECT_EQ(view.GetScrollPosition().y, s.expected) << s.at.y;
    view.OnLeftButtonUp(s.at);
    EXPECT_FALSE(bar.IsActive());
  }
  // Held on the second track part: the first repeat after 500 ms, then every 100 ms,
  // each tick a page further, until the button comes up.
  view.OnLeftButtonDown(CPoint{190, 150});
  EXPECT_EQ(view.GetScrollPosition().y, 200);
  ASSERT_EQ(timers.GetLive().size(), 1u);
  const uint32_t id = timers.GetLive().begin()->first;
  EXPECT_EQ(timers.GetLive().begin()->second, 500u);
  CFakeTimerBackend::Fire(id);
  EXPECT_EQ(view.GetScrollPosition().y, 400);
  ASSERT_EQ(timers.GetLive().size(), 1u);
  EXPECT_EQ(timers.GetLive().begin()->second, 100u);
  CFakeTimerBackend::Fire(timers.GetLive().begin()->first);
  CFakeTimerBackend::Fire(timers.GetLive().begin()->first);
  CFakeTimerBackend::Fire(timers.GetLive().begin()->first);
  EXPECT_EQ(view.GetScrollPosition().y, 800);  // clamped at the maximum
  view.OnLeftButtonUp(CPoint{0, 0});           // released anywhere: the bar takes it
  EXPECT_TRUE(timers.GetLive().empty());
  EXPECT_FALSE(bar.IsPartPressed(CScrollBar::kSecondTrack));
  EXPECT_TRUE(view.log.empty());  // nothing reached the content
}

TEST_F(ScrollView, ThumbDragMapsThePointerToTheValue) {
  Make(200, 200, 150, 1000);  // thumb 33 long at 17, T - t = 133, maximum 800
  CScrollBar& bar = view.GetVerticalBar();
  view.OnLeftButtonDown(CPoint{190, 22});
  EXPECT_TRUE(bar.IsDragging());
  EXPECT_EQ(bar.GetGrabOffset(), 5);
  EXPECT_TRUE(timers.GetLive().empty());  // a thumb does not repeat
  view.OnMouseDrag(CPoint{190, 22 + 66});   // position 66: 800 × 66 / 133
  EXPECT_EQ(view.GetScrollPosition().y, 396);
  view.OnMouseDrag(CPoint{0, 5000});  // off the bar: still dragging, clamped
  EXPECT_EQ(view.GetScrollPosition().y, 800);
  view.OnMouseDrag(CPoint{190, -300});
  EXPECT_EQ(view.GetScrollPosition().y, 0);
  view.OnLeftButtonUp(CPoint{0, 0});
  EXPECT_FALSE(bar.IsDragging());
  EXPECT_TRUE(view.log.empty());
}

TEST_F(ScrollView, PositionsClampAndFollowTheContent) {
  Make(200, 200, 1000, 1000);  // both bars: visible 183 × 183
  view.SetScrollPosition(5000, -20);
  EXPECT_EQ(view.GetScrollPosition(), (CPoint{817, 0}));
  view.SetScrollPosition(300, 400);
  // Shrinking the content below the position moves it to the new maximum.
  view.SetContentSize(400, 500);
  EXPECT_EQ(view.GetScrollPosition(), (CPoint{217, 317}));
  view.SetContentSize(100, 100);
  EXPECT_EQ(view.GetScrollPosition(), (CPoint{0, 0}));
  // A bar whose maximum is 0 does nothing.
  view.GetVerticalBar().OnLeftButtonDown(CPoint{190, 190});
  EXPECT_FALSE(view.GetVerticalBar().IsActive());
}

TEST_F(ScrollView, MouseEventsOutsideTheBarsReachTheContentMapped) {
  Make(200, 200, 1000, 1000);
  view.SetScrollPosition(10, 20);
  view.OnLeftButtonDown(CPoint{50, 60});
  view.OnMouseDrag(CPoint{51, 61});
  view.OnLeftButtonUp(CPoint{52, 62});
  view.OnMouseMove(CPoint{53, 63});
  view.OnDoubleClick(CPoint{54, 64});
  view.OnMouseMove(CPoint{190, 50});  // over the vertical bar: only the hover goes
  view.OnMouseEnter();
  view.OnMouseLeave();
  const std::vector<std::string> expected{"Down 60,80", "Drag 61,81",  "Up 62,82",   "Move 63,83",
                                          "Double 64,84", "ResetHover", "ResetHover", "Leave"};
  EXPECT_EQ(view.log, expected);
  EXPECT_EQ(view.GetMappedPoint(), (CPoint{64, 84}));
  // A double click on a bar presses it like a click.
  view.OnDoubleClick(CPoint{190, 178});  // the vertical bar's second arrow
  EXPECT_EQ(view.GetScrollPosition().y, 20 + 45);
  view.OnLeftButtonUp(CPoint{190, 178});
  EXPECT_EQ(view.log.size(), expected.size());
}

TEST_F(ScrollView, DrawsContentBarsAndTheCorner) {
  Make(200, 200, 300, 190);
  view.SetScrollPosition(7, 3);
  CRecordingPainter painter;
  painter.SetTheme(kThemeSilver);
  view.Draw(painter);
  EXPECT_EQ(view.log, std::vector<std::string>{"DrawContent 7,3"});
  const std::vector<std::string>& calls = painter.calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "begin");
  EXPECT_EQ(calls.back(), "end");
  auto at = [&](const std::string& entry) {
    const auto found = std::find(calls.begin(), calls.end(), entry);
    EXPECT_NE(found, calls.end()) << entry;
    return found - calls.begin();
  };
  // Each bar starts with its black fill, and the corner between them takes role
  // colour 9 (silver: 160) after both.
  const auto horizontal = at("fill 0,183,183,200 000000");
  const auto vertical = at("fill 183,0,200,183 000000");
  const auto corner = at("fill 183,183,200,200 A0A0A0");
  EXPECT_LT(horizontal, vertical);
  EXPECT_LT(vertical, corner);
  // The horizontal bar's first arrow points left, the vertical bar's up.
  at("polygon 10,187 10,195 6,191 10,187 000000");
  at("polygon 187,10 195,10 191,6 187,10 000000");

  // Content that fits: no bar, no corner, only the content.
  Make(200, 200, 100, 100);
  CRecordingPainter plain;
  view.Draw(plain);
  EXPECT_EQ(plain.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(ScrollArrow, TrianglesByAngleAndSize) {
  struct Case {
    CRect rect;
    int32_t angle;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 0, 17, 17}, 0, "polygon 6,4 6,12 10,8 6,4 0000FF"},
      {{0, 0, 17, 17}, 180, "polygon 10,4 10,12 6,8 10,4 0000FF"},
      {{0, 0, 17, 17}, 90, "polygon 4,6 12,6 8,10 4,6 0000FF"},
      {{0, 0, 17, 17}, 270, "polygon 4,10 12,10 8,6 4,10 0000FF"},
      // Any other size: thirds and quarters, moved to the rectangle.
      {{100, 50, 112, 62}, 0, "polygon 104,53 104,58 107,56 104,53 0000FF"},
      {{100, 50, 112, 62}, 180, "polygon 107,53 107,58 104,56 107,53 0000FF"},
      {{0, 0, 15, 15}, 90, "polygon 3,5 11,5 7,9 3,5 0000FF"},
      {{0, 0, 15, 15}, 270, "polygon 3,9 11,9 7,5 3,9 0000FF"},
  };
  for (const Case& c : cases) {
    CRecordingPainter painter;
    DrawArrow(painter, c.rect, c.angle, 0x0000FF, 0x00FF00);
    ASSERT_EQ(painter.calls.size(), 1u);  // the outline is a polyline, not recorded
    EXPECT_EQ(painter.calls[0], c.expected) << c.angle;
  }
}

}  // namespace
