// The preview tabs over a real session: switching stores and loads the live state
// without recording it, closing with and without reselect (the current tab's live
// changes survive when another tab closes), closing the others, adding and inserting
// up to the limit, unique preview ids, captions with their sign rules, the tool-tips
// on the tabs and in the tab list, the context menu's states, and a chosen list row
// acting only after the list's callback has returned.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PreviewFixtures.h"
#include "app/FilterParameterSchema.h"
#include "model/Value.h"
#include "window/PreviewTabBar.h"
#include "window/PreviewTabDropDown.h"
#include "window/PreviewTabTexts.h"

namespace {

constexpr int32_t kLuminance = 'stvB';
constexpr int32_t kColour = 'stvC';

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  if (!text.empty()) lines.push_back(text.substr(start));
  return lines;
}

class PreviewTabs : public CSessionTest {
 protected:
  PreviewTabs() {
    bar = dialog.Add<CPreviewTabBar>();
    bar->SetClosableTabs(true);
    bar->AddPreview();
  }
  // n tabs in all, the last one current.
  void Tabs(int32_t n) {
    while (bar->GetTabCount() < n) ASSERT_TRUE(bar->AddPreview());
  }
  int32_t IdOf(int32_t tab) { return bar->GetTab(tab)->GetPreviewId(); }
  CPreview& PreviewOf(int32_t tab) { return *Session().FindPreview(IdOf(tab)); }
  int32_t StoredValue(int32_t tab, int32_t id) { return FindValueDataById(PreviewOf(tab), id)->GetCurrentValue(); }
  int32_t Live(int32_t id) { return Value(id).GetCurrentValue(); }
  // Makes the preview of the tab differ from the live values in its first n values
  // (the preset selector aside).
  void DifferIn(int32_t tab, int32_t n) {
    for (CValueData& value : PreviewOf(tab)) {
      if (n == 0) break;
      if (value.GetId() == kPresetSelectorId) continue;
      value.SetCurrentValue(value.GetCurrentValue() + 1);
      --n;
    }
  }

  CChangeNotingDialog dialog{&application};
  CPreviewTabBar* bar = nullptr;
};

TEST_F(PreviewTabs, TheFirstTabIsNumberedOneAndAnAddedTabBecomesCurrent) {
  ASSERT_EQ(bar->GetTabCount(), 1);
  EXPECT_EQ(bar->GetCurrentTab(), 0);
  EXPECT_EQ(bar->GetTabText(0, false), "预览1 ");
  EXPECT_EQ(bar->GetTabText(0, true), "1 ");
  EXPECT_STREQ(bar->GetTab(0)->GetText(), "预览1 ");
  EXPECT_EQ(PreviewOf(0).GetName(), "预览 1");
  EXPECT_EQ(IdOf(0), 41);  // the generator's first number

  Value(kLuminance).SetCurrentValue(7);
  ASSERT_TRUE(bar->AddPreview());
  EXPECT_EQ(bar->GetCurrentTab(), 1);
  EXPECT_STREQ(bar->GetTab(1)->GetText(), "预览2 ");
  EXPECT_EQ(PreviewOf(1).GetName(), "预览 2");
  // The first tab's preview got the live state before the new one copied it.
  EXPECT_EQ(StoredValue(0, kLuminance), 7);
  EXPECT_EQ(StoredValue(1, kLuminance), 7);
  EXPECT_TRUE(dialog.reports.empty());  // adding loads nothing
}

TEST_F(PreviewTabs, PreviewIdsStayUniqueWhenTheGeneratorRepeats) {
  GetPreviewIdGenerator().Reset();  // the next draw is 41 again, which the first tab has
  ASSERT_TRUE(bar->AddPreview());
  EXPECT_NE(IdOf(1), IdOf(0));
  EXPECT_EQ(IdOf(1), 18467);
  Tabs(40);
  std::set<int32_t> ids;
  for (int32_t i = 0; i < bar->GetTabCount(); ++i) ids.insert(IdOf(i));
  EXPECT_EQ(ids.size(), 40u);
}

TEST_F(PreviewTabs, SwitchingStoresTheLiveStateAndShowsTheOtherWithoutRecording) {
  Tabs(2);
  Value(kLuminance).SetCurrentValue(5);  // a change in tab 1
  ASSERT_TRUE(bar->SelectTab(0));
  EXPECT_EQ(StoredValue(1, kLuminance), 5);
  EXPECT_EQ(Live(kLuminance), 0);
  ASSERT_EQ(dialog.reports.size(), 1u);
  EXPECT_TRUE(dialog.reports[0].suspended);
  EXPECT_TRUE(dialog.reports[0].immediate);
  EXPECT_TRUE(dialog.reports[0].relayout);
  EXPECT_FALSE(dialog.IsHistorySuspended());

  ASSERT_TRUE(bar->SelectTab(1));
  EXPECT_EQ(Live(kLuminance), 5);
  EXPECT_STREQ(bar->GetTab(1)->GetToolTip(), "预览2 ");

  // Deselecting stores and leaves no tab current; an index past the tabs is refused.
  Value(kColour).SetCurrentValue(3);
  EXPECT_FALSE(bar->SelectTab(-1));
  EXPECT_EQ(bar->GetCurrentTab(), -1);
  EXPECT_EQ(StoredValue(1, kColour), 3);
  EXPECT_FALSE(bar->SelectTab(2));
}

TEST_F(PreviewTabs, ClosingReselectsTheTabThatIsCurrentAfterwards) {
  struct Case {
    int32_t current;
    int32_t closed;
    bool reselect;
    int32_t currentAfter;
    int32_t loadedFrom;  // the former index of the tab whose values are live, -1: none loaded
  };
  const Case cases[] = {
      {2, 2, true, 1, 1},    // the current last tab: its left neighbour becomes live
      {0, 0, true, 0, 1},    // the current first tab: the next one takes its place
      {2, 0, true, 1, 2},    // another tab: the current one stays current, with its changes
      {1, 2, true, 1, 1},
      {2, 0, false, 1, -1},  // without reselect nothing is loaded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("current " + std::to_string(c.current) + " closed " + std::to_string(c.closed));
    while (bar->GetTabCount() > 1) bar->RemoveTab(1, false);
    bar->SelectTab(0);
    for (int32_t i = 0; i < 3; ++i) {
      if (i > 0) {
        ASSERT_TRUE(bar->AddPreview());
      }
      Value(kLuminance).SetCurrentValue(10 + i);  // tab i's own value
    }
    bar->SelectTab(c.current);
    // A change not yet stored in the current tab.
    Value(kColour).SetCurrentValue(c.current + 1);
    const int32_t closedId = IdOf(c.closed);
    dialog.reports.clear();

    ASSERT_TRUE(bar->RemoveTab(c.closed, c.reselect));
    EXPECT_EQ(bar->GetTabCount(), 2);
    EXPECT_EQ(Session().FindPreview(closedId), nullptr);
    EXPECT_EQ(bar->GetCurrentTab(), c.currentAfter);
    EXPECT_EQ(dialog.reports.size(), c.loadedFrom >= 0 ? 1u : 0u);
    if (c.loadedFrom >= 0) {
      EXPECT_EQ(Live(kLuminance), 10 + c.loadedFrom);
      // The live change survives when the tab that was current stays live.
      if (c.loadedFrom == c.current) {
        EXPECT_EQ(Live(kColour), c.current + 1);
      }
    }
    EXPECT_STREQ(bar->GetTab(1)->GetText(), "预览2 ");  // renumbered
  }
}

TEST_F(PreviewTabs, TheLastTabIsNeverClosedAndALoneTabForgetsItsCaption) {
  Tabs(2);
  bar->GetTab(0)->SetCaption("亮度 +5");
  bar->GetTab(0)->SetFirstKey(kLuminance);
  bar->GetTab(0)->SetSecondKey(kColour);
  ASSERT_TRUE(bar->RemoveTab(1, true));
  CPreviewTab* left = bar->GetTab(0);
  EXPECT_EQ(left->GetCaption(), "");
  EXPECT_EQ(left->GetFirstKey(), 0);
  EXPECT_EQ(left->GetSecondKey(), 0);
  EXPECT_STREQ(left->GetText(), "预览1 ");
  EXPECT_FALSE(bar->RemoveTab(0, true));
  EXPECT_FALSE(bar->CloseCurrentTab(true));
  EXPECT_FALSE(bar->RemoveTab(5, true));
  EXPECT_EQ(bar->GetTabCount(), 1);
  EXPECT_EQ(Session().GetPreviews().size(), 1u);
}

TEST_F(PreviewTabs, ClosingTheOthersKeepsTheLiveStateWithoutLoadingAnything) {
  Tabs(4);
  bar->SelectTab(2);
  bar->GetTab(0)->SetCaption("x");
  bar->GetTab(0)->SetFirstKey(kLuminance);
  Value(kLuminance).SetCurrentValue(9);
  dialog.reports.clear();
  EXPECT_TRUE(bar->CloseOtherTabs());
  EXPECT_EQ(bar->GetTabCount(), 1);
  EXPECT_EQ(bar->GetCurrentTab(), 0);
  EXPECT_EQ(Session().GetPreviews().size(), 1u);
  EXPECT_TRUE(dialog.reports.empty());
  EXPECT_EQ(Live(kLuminance), 9);
  EXPECT_EQ(bar->GetTab(0)->GetCaption(), "");
  EXPECT_EQ(bar->GetTab(0)->GetFirstKey(), 0);
  EXPECT_EQ(bar->GetScrollOffset(), 0);
  // The next switch stores the live state into the one tab left.
  bar->SelectTab(-1);
  EXPECT_EQ(StoredValue(0, kLuminance), 9);
}

TEST_F(PreviewTabs, InsertingPutsTheNewTabsInFrontOfTheCurrentOne) {
  const int32_t old = IdOf(0);
  EXPECT_EQ(bar->InsertPreviews(3), 2);
  ASSERT_EQ(bar->GetTabCount(), 3);
  EXPECT_EQ(IdOf(2), old);
  EXPECT_EQ(bar->GetCurrentTab(), 0);  // the second tab inserted
  EXPECT_EQ(Session().GetPreviews().back().GetId(), IdOf(0));

  // From the middle: before the current tab, which moves right.
  const int32_t middle = IdOf(1);
  bar->SelectTab(1);
  EXPECT_EQ(bar->InsertPreviews(2), 1);
  EXPECT_EQ(bar->GetCurrentTab(), 1);
  EXPECT_EQ(IdOf(2), middle);
  EXPECT_EQ(bar->InsertPreviews(1), 0);
  EXPECT_EQ(bar->InsertPreviews(0), 0);
}

TEST_F(PreviewTabs, TheBarHoldsAHundredTabs) {
  Tabs(CPreviewTabBar::kMaxTabs - 2);
  EXPECT_EQ(bar->InsertPreviews(5), 2);  // two of four fit
  EXPECT_EQ(bar->GetTabCount(), CPreviewTabBar::kMaxTabs);
  EXPECT_FALSE(bar->AddPreview());
  EXPECT_EQ(bar->GetTabCount(), CPreviewTabBar::kMaxTabs);
  EXPECT_EQ(Session().GetPreviews().size(), static_cast<size_t>(CPreviewTabBar::kMaxTabs));
  EXPECT_STREQ(bar->GetTab(99)->GetText(), "预览100 ");
}

TEST(PreviewTabCaptions, SignAndUnitFollowTheParameter) {
  struct Case {
    int32_t kind;
    int32_t minimum;
    int32_t value;
    const char* caption;
  };
  const Case cases[] = {
      {CValueKind::kPercent, -100, 20, "Amount +20%"},
      {CValueKind::kPercent, -100, 0, "Amount 0%"},
      {CValueKind::kPercent, -100, -5, "Amount -5%"},
      {CValueKind::kPercent, 0, 20, "Amount 20%"},  // unsigned: no plus
      {CValueKind::kPercentAlt, -100, 20, "Amount +20"},  // only kind 1 shows the unit
      {CValueKind::kLevel, -20, 1, "Amount +1"},
  };
  for (const Case& c : cases) {
    CValue definition('tstA', "Amount", "", "", c.minimum, 100, 0, 1, 1, c.kind, 2, 0, 0, "", false);
    CValueData value('tstA', c.value);
    EXPECT_EQ(BracketedTabCaption(definition, value), c.caption) << c.kind << " " << c.value;
  }
}

TEST_F(PreviewTabs, ABracketedTabIsCaptionedAfterItsParameterAndValue) {
  Tabs(2);
  bar->GetTab(0)->SetFirstKey(kLuminance);
  bar->GetTab(1)->SetFirstKey(kLuminance);
  FindValueDataById(PreviewOf(0), kLuminance)->SetCurrentValue(4);
  Value(kLuminance).SetCurrentValue(-3);  // tab 1 is current: its live value counts
  bar->UpdateCaptions();
  const std::string label = Value(kLuminance).GetLabel();
  EXPECT_EQ(bar->GetTab(0)->GetCaption(), label + " +4");
  EXPECT_EQ(PreviewOf(0).GetName(), label + " +4");
  EXPECT_STREQ(bar->GetTab(0)->GetText(), (label + " +4").c_str());
  EXPECT_EQ(bar->GetTabText(1, false), label + " -3");
}

TEST_F(PreviewTabs, ToolTipsListTheDifferencesUpToTheirLimit) {
  Tabs(2);
  DifferIn(0, 25);
  bar->UpdateCaptions();
  const std::vector<std::string> lines = Lines(bar->GetTab(0)->GetToolTip());
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.back(), "...");
  // Each line names the value by its second long label and shows the preview's value.
  const CValue& first = Session().GetValues()[0].GetId() == kPresetSelectorId ? Session().GetValues()[1]
                                                                                : Session().GetValues()[0];
  std::string expected = first.GetLongLabel2() + " = ";
  FindValueDataById(PreviewOf(0), first.GetId())->GetDisplayText(expected, Session().GetValues());
  EXPECT_EQ(lines[0], expected);

  EXPECT_EQ(Lines(bar->BuildToolTip(PreviewOf(0), CPreviewTabBar::kListToolTipLines)).size(), 7u);
  EXPECT_EQ(Lines(bar->BuildToolTip(PreviewOf(0), 25)).size(), 25u);  // all fit: no "..."
}

TEST_F(PreviewTabs, ADifferenceInThePresetChoiceAloneGivesNoToolTip) {
  Tabs(2);
  FindValueDataById(PreviewOf(0), kPresetSelectorId)->SetCurrentValue(7);
  EXPECT_EQ(bar->BuildToolTip(PreviewOf(0), 20), "");
  bar->UpdateCaptions();
  EXPECT_STREQ(bar->GetTab(0)->GetToolTip(), "预览1 ");
}

TEST_F(PreviewTabs, TheContextMenuFollowsTheTabsAndThePosition) {
  struct Case {
    int32_t tabs;
    int32_t current;
    std::vector<bool> enabled;  // 40004, 40030, 40101, 40102, 40103, 40104, 104
  };
  const Case cases[] = {
      {1, 0, {false, false, false, false, false, false, true}},
      {3, 0, {true, true, false, true, false, true, true}},
      {3, 1, {true, true, true, true, true, true, true}},
      {3, 2, {true, true, true, false, true, false, true}},
  };
  const int32_t commands[] = {40004, 40030, 40101, 40102, 40103, 40104, 104};
  for (const Case& c : cases) {
    Tabs(c.tabs);
    bar->SelectTab(c.current);
    for (size_t k = 0; k < std::size(commands); ++k) {
      EXPECT_EQ(bar->IsContextItemEnabled(commands[k]), c.enabled[k])
          << c.tabs << " tabs, current " << c.current << ", command " << commands[k];
    }
  }
}

// ---- The tab list ------------------------------------------------------------------------------------

class PreviewTabList : public PreviewTabs {
 protected:
  PreviewTabList() {
    dialog.Realize(false);
    EXPECT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
    bar->SetRect(CRect{0, 0, 400, CTabBar::kHeight});
    list = bar->GetPreviewTabDropDown();
  }
  CTreeItem* Row(int32_t i) { return list->GetList()->GetRootItem().GetChild(i); }

  CPreviewTabDropDown* list = nullptr;
};

TEST_F(PreviewTabList, ItOpensOnlyWithSeveralTabsAndRefreshesTheCurrentPreviewFirst) {
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetPopupWidth(), 250);
  EXPECT_FALSE(list->CanOpen());
  bar->UpdateCaptions();
  EXPECT_FALSE(list->GetArrow()->IsEnabled());

  Tabs(3);
  EXPECT_TRUE(list->CanOpen());
  EXPECT_TRUE(list->GetArrow()->IsEnabled());
  DifferIn(0, 8);
  Value(kLuminance).SetCurrentValue(6);  // live in tab 2, not yet stored
  list->ShowPopup(true);
  EXPECT_EQ(StoredValue(2, kLuminance), 6);
  ASSERT_EQ(list->GetList()->GetRootItem().GetChildCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Row(i)->header);
    EXPECT_EQ(Row(i)->text, bar->GetTabText(i, false));
  }
  EXPECT_EQ(Row(2)->description, "");  // the current tab
  EXPECT_EQ(Lines(Row(0)->description).size(), 7u);  // six lines and "..."
  EXPECT_EQ(list->GetSelectedItem(), Row(2));
}

TEST_F(PreviewTabList, AChosenRowSwitchesOnlyAfterTheListsCallbackReturned) {
  Tabs(3);
  list->ShowPopup(true);
  CTreeItem* first = Row(0);
  list->GetList()->SelectItem(first, true, true);
  // The list still holds the rows it notified about; the switch waits for the loop.
  EXPECT_EQ(bar->GetCurrentTab(), 2);
  EXPECT_EQ(Row(0), first);
  RunPosted();
  EXPECT_EQ(bar->GetCurrentTab(), 0);
  // A report without a row moves nothing.
  list->OnItemSelected(nullptr, false);
  RunPosted();
  EXPECT_EQ(bar->GetCurrentTab(), 0);
}

}  // namespace
