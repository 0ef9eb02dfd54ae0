// The preview tabs and the undo list in the filter window over the headless backend:
// where they sit, adding previews up to the limit and the add button, switching tabs
// with their own histories, the undo list's rows and spin buttons, a chosen row that
// moves the history only after the list's callback returned, and OK storing the
// current tab's state.
#include <gtest/gtest.h>

#include "WindowFixtures.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/TabDropDown.h"
#include "toolkit/PushButtons.h"
#include "window/PreviewTabBar.h"
#include "window/UndoRedoDropDown.h"

namespace {

class FilterWindowPreviews : public CWindowTest {
 protected:
  CPreviewTabBar& Bar() { return *window->GetPreviewTabBar(); }
  CUndoRedoDropDown& UndoList() { return *window->GetUndoDropDown(); }
  CTreeItem& Root() { return UndoList().GetList()->GetRootItem(); }
  int32_t Rows() { return Root().GetChildCount(); }
  int32_t SelectedRow() {
    for (int32_t i = 0; i < Rows(); ++i) {
      if (Root().GetChild(i) == UndoList().GetSelectedItem()) return i;
    }
    return -1;
  }
  // n steps, each changing the luminance level to 1, 2, ... n.
  void Steps(int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
      clock.AdvanceMs(1000);
      Change('stvB', i);
    }
    window->RefreshUndoList();
  }
  void FirePostedActions() {
    const auto live = timers.GetLive();
    for (const auto& [id, period] : live) CFakeTimerBackend::Fire(id);
  }
};

TEST_F(FilterWindowPreviews, TheTabBarAndTheUndoListSitWhereTheWindowPutsThem) {
  Run({[&] {
    ASSERT_NE(window->GetPreviewTabBar(), nullptr);
    ASSERT_NE(window->GetUndoDropDown(), nullptr);
    EXPECT_EQ(Bar().GetParent(), window->GetPreviewGroup());
    EXPECT_TRUE(Bar().GetClosableTabs());
    EXPECT_STREQ(Bar().GetToolTip(), "预览");
    EXPECT_STREQ(Bar().GetTab(0)->GetText(), "预览1 ");
    const CRect bar = ClientRectOf(&Bar());
    const CRect group = ClientRectOf(window->GetPreviewGroup());
    EXPECT_EQ(bar.Height(), CTabBar::kHeight);
    EXPECT_GT(bar.top, group.top);
    EXPECT_LT(bar.left - group.left, 12);
    // The tab list takes the bar's right end.
    EXPECT_EQ(ClientRectOf(Bar().GetTabDropDown()).Width(), 61);

    const CRect undo = ClientRectOf(&UndoList());
    EXPECT_EQ(undo.Width(), 80);
    EXPECT_EQ(UndoList().GetParent(), window->GetSettingsGroup()->GetCaptionBar());
    // As high as the caption's "预设" button (the caption bar lines both up from its
    // right end).
    CGenericControl* presets = nullptr;
    for (CGenericControl* c = UndoList().GetParent()->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
      if (std::string(c->GetText()) == "预设") presets = c;
    }
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(undo.Height(), ClientRectOf(presets).Height());
    EXPECT_EQ(UndoList().GetFirstButton()->GetFrameStyle(), CGenericButton::kFrameOnHover);
    EXPECT_STREQ(UndoList().GetFirstButton()->GetToolTip(), "Redo");
    EXPECT_STREQ(UndoList().GetSecondButton()->GetToolTip(), "Undo");
    // Undo on the left half, redo on the right.
    EXPECT_LT(ClientRectOf(UndoList().GetSecondButton()).left, ClientRectOf(UndoList().GetFirstButton()).left);
  }});
}

TEST_F(FilterWindowPreviews, PreviewsAreAddedUpToTheLimitThenTheButtonIsDisabled) {
  Run({[&] {
    for (int32_t i = 1; i < CPreviewTabBar::kMaxTabs; ++i) window->OnCommand(nullptr, CPoint{}, kCommandAddPreview);
    EXPECT_EQ(Bar().GetTabCount(), CPreviewTabBar::kMaxTabs);
    EXPECT_EQ(Bar().GetCurrentTab(), CPreviewTabBar::kMaxTabs - 1);
    EXPECT_FALSE(window->GetAddPreviewButton()->IsEnabled());
    window->OnCommand(nullptr, CPoint{}, kCommandAddPreview);
    EXPECT_EQ(Bar().GetTabCount(), CPreviewTabBar::kMaxTabs);
    // Closing one makes room again; closing the others leaves one tab.
    window->OnCommand(nullptr, CPoint{}, kCommandClosePreview);
    EXPECT_EQ(Bar().GetTabCount(), CPreviewTabBar::kMaxTabs - 1);
    EXPECT_TRUE(window->GetAddPreviewButton()->IsEnabled());
    window->OnCommand(nullptr, CPoint{}, kCommandCloseOtherPreviews);
    EXPECT_EQ(Bar().GetTabCount(), 1);
    EXPECT_EQ(Session().GetPreviews().size(), 1u);
  }});
}

TEST_F(FilterWindowPreviews, EachTabKeepsItsValuesAndItsHistory) {
  Run({[&] {
    Steps(2);
    window->OnCommand(nullptr, CPoint{}, kCommandAddPreview);
    clock.AdvanceMs(1000);
    Change('stvK', 30);  // the second tab's own step
    ASSERT_EQ(Session().GetHistory().GetCount(), 3u);
    const size_t handed = window->handed.size();
    ASSERT_TRUE(Bar().SelectTab(0));
    // The first tab's values and history are live again, shown but not recorded.
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
    EXPECT_EQ(Session().GetHistory().GetCount(), 2u);
    EXPECT_EQ(window->handed.size(), handed + 1);
    EXPECT_EQ(Rows(), 3);  // the undo list follows at once
    ASSERT_TRUE(Bar().SelectTab(1));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 30);
    EXPECT_EQ(Session().GetHistory().GetCount(), 3u);
    // The first tab's tool-tip says how it differs from what is live.
    EXPECT_NE(std::string(Bar().GetTab(0)->GetToolTip()).find(" = 100%"), std::string::npos);
  }});
}

TEST_F(FilterWindowPreviews, TheUndoListShowsEveryStepAndItsSpinButtonsStep) {
  Run({[&] {
    window->RefreshUndoList();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Root().GetChild(0)->text, "<initial settings>");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_FALSE(UndoList().GetFirstButton()->IsEnabled());
    EXPECT_FALSE(UndoList().GetSecondButton()->IsEnabled());
    EXPECT_FALSE(UndoList().GetArrow()->IsEnabled());

    Steps(5);
    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), 4);
    EXPECT_EQ(SelectedRow(), 5);
    EXPECT_TRUE(Root().GetChild(3)->header);
    EXPECT_EQ(Root().GetChild(1)->text, Value(2).GetLabel());  // the group header's label
    EXPECT_EQ(Root().GetChild(1)->description, Value('stvB').GetLabel() + " from 0 to +1");
    EXPECT_TRUE(UndoList().GetSecondButton()->IsEnabled());
    EXPECT_FALSE(UndoList().GetFirstButton()->IsEnabled());

    UndoList().GetSecondButton()->OnClick(CPoint{});
    UndoList().GetSecondButton()->OnClick(CPoint{});
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), 2);
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 3);
    EXPECT_TRUE(UndoList().GetFirstButton()->IsEnabled());
    UndoList().GetFirstButton()->OnClick(CPoint{});
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), 3);
    EXPECT_EQ(SelectedRow(), 4);
  }});
}

TEST_F(FilterWindowPreviews, AChosenRowMovesTheHistoryOnlyAfterTheListsCallbackReturned) {
  Run({[&] {
    Steps(3);
    UndoList().ShowPopup(true);
    CTreeItem* first = Root().GetChild(0);
    CTreeItem* last = Root().GetChild(3);
    UndoList().GetList()->SelectItem(first, true, true);
    // The list keeps the rows it told about while its callback ran.
    EXPECT_EQ(Root().GetChild(0), first);
    EXPECT_EQ(Root().GetChild(3), last);
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), 2);
    FirePostedActions();
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), -1);
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 0);  // the base values
    EXPECT_EQ(SelectedRow(), 0);
    // A report without a row moves nothing.
    UndoList().OnItemSelected(nullptr, true);
    FirePostedActions();
    EXPECT_EQ(Session().GetHistory().GetCurrentIndex(), -1);
  }});
}

TEST_F(FilterWindowPreviews, AStepOfTwoGroupsIsDrawnLineByLineCentredInItsRow) {
  Run({[&] {
    clock.AdvanceMs(1000);
    Change('stvK', 50);  // 噪点减少
    Change('stvB', 3);   // 降噪程度, within the same step
    window->RefreshUndoList();
    ASSERT_EQ(Rows(), 2);
    CTreeItem& row = *Root().GetChild(1);
    EXPECT_EQ(row.text, "多组更改");
    ASSERT_EQ(row.drawer, &UndoList().GetHistoryDrawer());
    EXPECT_EQ(Root().GetChild(0)->drawer, &UndoList().GetDrawer());

    // Without a device a line of text measures 14 pixels: a group's name takes 20, a
    // change 14 + 4.
    int32_t width = 0, height = 0;
    UndoList().GetHistoryDrawer().Measure(*UndoList().GetList(), row, 200, width, height);
    EXPECT_EQ(height, 76);
    const CHistoryLines& lines = *UndoList().GetLines(row);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, Value(2).GetLabel());  // 降噪程度 sorts before 噪点减少 in GBK
    EXPECT_TRUE(lines[0].header);
    EXPECT_EQ(lines[1].text, Value('stvB').GetLabel() + " from 0 to +3");
    EXPECT_EQ(lines[2].text, Value(3).GetLabel());
    EXPECT_EQ(lines[3].text, Value('stvK').GetLabel() + " from 100% to 50%");
    EXPECT_EQ(lines[3].top, 58);
    EXPECT_EQ(lines[3].bottom, 76);

    CRecordingPainter painter;
    UndoList().GetHistoryDrawer().Draw(*UndoList().GetList(), row, painter, CRect{0, 100, 250, 200}, 0x111111,
                                       0x222222, 0x333333);
    // Centred: (200 - 76 - 100) / 2 = 12 below the row's top; text 24 pixels in.
    ASSERT_EQ(painter.calls.size(), 4u);
    EXPECT_EQ(painter.calls[0], "text '" + lines[0].text + "' font3 align0 24,112,250,132 111111 shadow");
    EXPECT_EQ(painter.calls[1], "text '" + lines[1].text + "' font7 align0 24,132,250,150 333333 wrap");
    EXPECT_EQ(painter.calls[3], "text '" + lines[3].text + "' font7 align0 24,170,250,188 333333 wrap");
  }});
}

TEST_F(FilterWindowPreviews, OKStoresTheCurrentTabsStateIntoItsPreview) {
  const bool ok = Run({[&] {
    window->OnCommand(nullptr, CPoint{}, kCommandAddPreview);
    clock.AdvanceMs(1000);
    Change('stvL', 25);
    window->GetOKButton()->OnClick(CPoint{});
  }});
  EXPECT_TRUE(ok);
  ASSERT_EQ(Session().GetPreviews().size(), 2u);
  EXPECT_EQ(FindValueDataById(Session().GetPreviews()[1], 'stvL')->GetCurrentValue(), 25);
  EXPECT_EQ(Session().GetPreviews()[1].GetHistory().GetCount(), 1u);
  EXPECT_EQ(FindValueDataById(Session().GetPreviews()[0], 'stvL')->GetCurrentValue(), 100);
}

}  // namespace
