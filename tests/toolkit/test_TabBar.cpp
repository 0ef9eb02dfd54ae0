// The tab bar without windows: tab geometry from fixed text widths (the painter's
// estimate of 6 pixels a byte), whether the strip fits with its close crosses, the
// selection bounds and pages, scrolling in steps, and the close cross pressed and
// released inside or outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/FilterParamGroup.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/TabBar.h"
#include "toolkit/ToolkitProbes.h"

namespace {

class CClosingBar : public CTabBar {
 public:
  using CTabBar::CTabBar;
  void OnCloseTab(int32_t index) override { closed.push_back(index); }
  std::vector<int32_t> closed;
};

class CRelayoutDialog : public CProbeDialog {
 public:
  void Relayout(bool /*flag*/) override { ++relayouts; }
  int32_t relayouts = 0;
};

struct CBarFixture {
  explicit CBarFixture(int32_t width, bool closable, std::vector<std::string> texts) {
    bar = dialog.Add<CClosingBar>(&dialog);
    bar->SetClosableTabs(closable);
    for (size_t i = 0; i < texts.size(); ++i) bar->AddTab(texts[i].c_str(), static_cast<uint32_t>(i), "", false);
    bar->SetRect(CRect{0, 0, width, CTabBar::kHeight});
  }
  void Layout() { bar->LayoutTabs(painter); }
  CRect TabRect(int32_t i) { return *bar->GetTab(i)->GetRect(); }
  bool Cross(int32_t i) { return bar->GetTab(i)->GetCloseButton().IsShown(); }

  CRelayoutDialog dialog;
  CClosingBar* bar = nullptr;
  CRecordingPainter painter;  // measures 6 pixels a byte
};

TEST(TabBar, TabsAreSizedFromTheirTextAndStandOnTheBottomEdge) {
  // Not closable: text width + 2 + half the tab height (23 / 2 = 11); 21 pixels high;
  // 3 pixels between tabs; the first one 6 pixels in.
  CBarFixture f(300, false, {"abc", "de"});
  f.Layout();
  EXPECT_EQ(RectText(f.TabRect(0)), "6,5,37,26");   // 18 + 2 + 11 = 31
  EXPECT_EQ(RectText(f.TabRect(1)), "40,5,65,26");  // 12 + 2 + 11 = 25
  EXPECT_FALSE(f.Cross(0));
  EXPECT_FALSE(f.Cross(1));
}

TEST(TabBar, CrossesShowWhenTheStripFitsElseOnlyOnTheCurrentTab) {
  struct Case {
    int32_t width;
    int32_t tabs;
    int32_t current;
    std::vector<bool> crosses;
  };
  // Closable tabs of "abcd": 24 + 11 = 35 wide, 50 with the cross, 53 with the gap.
  const Case cases[] = {
      {300, 3, 0, {true, true, true}},      // 6 + 3 x 53 - 3 = 162 fits
      {162, 3, 1, {true, true, true}},      // exactly at the edge
      {161, 3, 1, {false, true, false}},    // one pixel short: the current tab only
      {300, 1, 0, {false}},                 // a single tab never has a cross
      // Four tabs end at 6 + 4 x 53 - 3 = 215: a count of 17 + w per tab (6 + 4 x 52 =
      // 214) would call 214 a fit and leave the last cross outside the bar.
      {214, 4, 2, {false, false, true, false}},
      {215, 4, 2, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    CBarFixture f(c.width, true, std::vector<std::string>(static_cast<size_t>(c.tabs), "abcd"));
    f.bar->SetCurrentTab(c.current);
    f.Layout();
    for (int32_t i = 0; i < c.tabs; ++i) {
      EXPECT_EQ(f.Cross(i), c.crosses[static_cast<size_t>(i)]) << "width " << c.width << " tab " << i;
      EXPECT_EQ(f.TabRect(i).Width(), 35 + (f.Cross(i) ? 15 : 0));
    }
    const CRect last = f.TabRect(c.tabs - 1);
    if (c.crosses.back()) {
      EXPECT_LE(last.right, c.width);
    }
  }
}

TEST(TabBar, SelectTabAnswersFalseOutsideTheTabsAndShowsOnlyTheCurrentPage) {
  CRelayoutDialog dialog;
  CTabBar* bar = dialog.AddTabBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetParent(), &dialog);
  EXPECT_EQ(bar->GetHeight(), CTabBar::kHeight);
  CTabStrip* first = bar->AddTab("one", 11, "first", true);
  CTabStrip* second = bar->AddTab("two", 12, "second", true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->GetPage(), nullptr);
  EXPECT_EQ(first->GetPage()->GetParent(), bar->GetPageContainer());
  EXPECT_EQ(bar->GetPageContainer()->GetParent(), &dialog);
  EXPECT_FALSE(first->GetPage()->IsFramed());
  EXPECT_EQ(bar->GetPageContainer()->GetLayoutMode(), kLayoutIndependent);

  ASSERT_TRUE(bar->SelectTab(1));
  EXPECT_FALSE(first->GetPage()->IsShown());
  EXPECT_TRUE(second->GetPage()->IsShown());
  for (int32_t index : {-1, 2}) {
    EXPECT_FALSE(bar->SelectTab(index)) << index;
    EXPECT_EQ(bar->GetCurrentTab(), 1);
    EXPECT_FALSE(first->GetPage()->IsShown());
    EXPECT_TRUE(second->GetPage()->IsShown());
  }
  // Showing the bar shows the current tab's page alone.
  bar->Show(false);
  EXPECT_FALSE(second->GetPage()->IsShown());
  bar->Show(true);
  EXPECT_FALSE(first->GetPage()->IsShown());
  EXPECT_TRUE(second->GetPage()->IsShown());
  EXPECT_EQ(bar->GetTabText(0, false), "one");
  EXPECT_EQ(bar->GetTabText(1, true), "12");
}

TEST(TabBar, AFullBarRefusesATabAndMakesNoPageForIt) {
  CRelayoutDialog dialog;
  auto* bar = dialog.Add<CTabBar>(&dialog);
  for (int32_t i = 0; i < CGenericControl::kMaxChildren; ++i) ASSERT_NE(bar->AddTab("t", 0, "", true), nullptr);
  const int32_t pages = bar->GetPageContainer()->GetChildCount();
  EXPECT_EQ(bar->AddTab("one too many", 0, "", true), nullptr);
  EXPECT_EQ(bar->GetTabCount(), CGenericControl::kMaxChildren);
  EXPECT_EQ(bar->GetPageContainer()->GetChildCount(), pages);
}

TEST(TabBar, ScrollsInStepsOfFiftyNeverBelowZero) {
  CBarFixture f(100, false, {"a"});
  f.bar->ScrollBack();
  EXPECT_EQ(f.bar->GetScrollOffset(), 0);
  f.bar->ScrollForward();
  f.bar->ScrollForward();
  EXPECT_EQ(f.bar->GetScrollOffset(), 100);
  f.bar->ScrollBack();
  EXPECT_EQ(f.bar->GetScrollOffset(), 50);
}

TEST(TabBar, SelectingATabBringsItIntoViewAtTheNextLayout) {
  // Ten tabs of "abcdefgh": 48 + 2 + 11 = 61 wide, one every 64 pixels from x = 6.
  CBarFixture f(200, false, std::vector<std::string>(10, "abcdefgh"));
  f.bar->SetKeepCurrentVisible(true);
  f.Layout();
  EXPECT_EQ(f.bar->GetScrollOffset(), 0);
  EXPECT_FALSE(f.bar->CanScrollBack());
  EXPECT_TRUE(f.bar->CanScrollForward());

  ASSERT_TRUE(f.bar->SelectTab(5));  // at 326 ... 387: in view after 200 pixels
  f.Layout();
  EXPECT_EQ(f.bar->GetScrollOffset(), 200);
  EXPECT_TRUE(f.bar->CanScrollBack());
  EXPECT_LE(f.bar->DrawnTabRect(*f.bar->GetTab(5)).right, 200);

  ASSERT_TRUE(f.bar->SelectTab(9));  // the last one, 582 ... 643
  f.Layout();
  EXPECT_EQ(f.bar->GetScrollOffset(), 450);
  EXPECT_FALSE(f.bar->CanScrollForward());

  ASSERT_TRUE(f.bar->SelectTab(1));  // back to 70 ... 131
  f.Layout();
  EXPECT_EQ(f.bar->GetScrollOffset(), 50);

  // A bar that does not keep its current tab in view stays where it is.
  f.bar->SetKeepCurrentVisible(false);
  ASSERT_TRUE(f.bar->SelectTab(9));
  f.Layout();
  EXPECT_EQ(f.bar->GetScrollOffset(), 50);
}

TEST(TabBar, APressOnATabSelectsItAndAsksForARelayout) {
  CBarFixture f(300, false, {"abc", "de", "fgh"});
  f.Layout();
  f.bar->OnLeftButtonDown(CPoint{45, 10});  // inside the second tab
  EXPECT_EQ(f.bar->GetCurrentTab(), 1);
  EXPECT_EQ(f.dialog.relayouts, 1);
  f.bar->OnLeftButtonDown(CPoint{290, 10});  // beyond the tabs
  EXPECT_EQ(f.bar->GetCurrentTab(), 1);
  EXPECT_EQ(f.dialog.relayouts, 1);
  // Under a scrolled strip the tabs are hit where they are drawn.
  f.bar->ScrollForward();
  f.Layout();
  f.bar->OnLeftButtonDown(CPoint{30, 10});  // the third tab drawn at 68 - 50 = 18 ... 49
  EXPECT_EQ(f.bar->GetCurrentTab(), 2);
  EXPECT_STREQ(f.bar->GetToolTipAt(CPoint{30, 10}), "");
}

TEST(TabBar, ACloseCrossClosesOnlyWhenReleasedOverItself) {
  CBarFixture f(300, true, {"abcd", "efgh"});
  f.Layout();
  const CRect cross = *f.bar->GetTab(1)->GetCloseButton().GetRect();
  const CPoint onCross{cross.left + 7, cross.top + 10};
  EXPECT_EQ(cross.right, f.TabRect(1).right);
  EXPECT_EQ(cross.Width(), 15);

  // Pressed, then released outside it: nothing closes, the looks are cleared.
  f.bar->OnLeftButtonDown(onCross);
  EXPECT_TRUE(f.bar->GetTab(1)->GetCloseButton().IsPressed());
  EXPECT_EQ(f.bar->GetCurrentTab(), 0);  // a press on a cross selects nothing
  f.bar->OnLeftButtonUp(CPoint{10, 10});
  EXPECT_TRUE(f.bar->closed.empty());
  EXPECT_FALSE(f.bar->GetTab(1)->GetCloseButton().IsPressed());

  // Released over a cross that was not pressed: nothing closes either.
  f.bar->OnLeftButtonUp(onCross);
  EXPECT_TRUE(f.bar->closed.empty());

  // Pressed and released over it: the tab is asked to close.
  f.bar->OnLeftButtonDown(onCross);
  f.bar->OnLeftButtonUp(onCross);
  EXPECT_EQ(f.bar->closed, std::vector<int32_t>{1});
  EXPECT_FALSE(f.bar->GetTab(1)->GetCloseButton().IsCloseRequested());

  // Hovering lights the cross; moving away or entering the bar clears it.
  f.bar->OnMouseMove(onCross);
  EXPECT_TRUE(f.bar->GetTab(1)->GetCloseButton().IsHovered());
  f.bar->OnMouseMove(CPoint{10, 10});
  EXPECT_FALSE(f.bar->GetTab(1)->GetCloseButton().IsHovered());
  f.bar->OnMouseMove(onCross);
  f.bar->OnMouseEnter();
  EXPECT_FALSE(f.bar->GetTab(1)->GetCloseButton().IsHovered());
}

TEST(TabBar, DrawsTheTabsFromTheLastToTheFirstAndTheCurrentOneAgainOnTop) {
  struct CRecordingBar : CTabBar {
    using CTabBar::CTabBar;
    void DrawTab(ControlDraw& painter, CTabStrip& tab, const char* text, const CRect& rect, bool current,
                 int32_t index) override {
      order.push_back(std::to_string(index) + (current ? "*" : ""));
      CTabBar::DrawTab(painter, tab, text, rect, current, index);
    }
    std::vector<std::string> order;
  };
  CRelayoutDialog dialog;
  auto* bar = dialog.Add<CRecordingBar>(&dialog);
  for (const char* text : {"a", "b", "c"}) bar->AddTab(text, 0, "", false);
  bar->SetRect(CRect{0, 0, 300, CTabBar::kHeight});
  bar->SetCurrentTab(1);
  CRecordingPainter painter;
  bar->Draw(painter);
  EXPECT_EQ(bar->order, (std::vector<std::string>{"2", "1*", "0", "1*"}));
  // The current tab's text is raised one pixel up and left, with a shadow.
  bool raised = false;
  for (const std::string& call : painter.calls) {
    if (call.rfind("text 'b'", 0) == 0 && call.find("shadow") != std::string::npos) raised = true;
  }
  EXPECT_TRUE(raised);
}

}  // namespace
