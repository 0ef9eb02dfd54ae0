// Bracketing in the filter window over the headless backend with the product's
// session: the tabs it makes and their captions, the tab left selected, each preview's
// value and its own history step (never joined to the slider change before it),
// replacing the open previews, an enumeration, a stale parameter, and the messages at
// the tab limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixtures.h"
#include "host/Platform.h"
#include "model/Value.h"
#include "window/PreviewTabBar.h"

namespace {

constexpr int32_t kLevel = 'stvB';      // -20 to 20
constexpr int32_t kReduction = 'stvK';  // 0 to 100 %
constexpr int32_t kEdges = 'stvA';      // an enumeration, 0 to 4

// Notes the message boxes.
class CBoxPlatform : public CPlatform {
 public:
  std::u16string AnsiToUtf16(std::string_view text) const override { return {text.begin(), text.end()}; }
  int32_t GetProcessorCount() const override { return 1; }
  void WriteDebugTrace(const char*) const override {}
  void ShowExclamationBox(const char* text, const char* caption) const override {
    boxes.push_back(std::string("! ") + caption + ": " + text);
  }
  void ShowStopBox(const char* text, const char* caption) const override {
    boxes.push_back(std::string("stop ") + caption + ": " + text);
  }
  mutable std::vector<std::string> boxes;
};

class FilterWindowBracketing : public CWindowTest {
 protected:
  FilterWindowBracketing() { SetPlatform(&platform); }
  ~FilterWindowBracketing() override { SetPlatform(nullptr); }

  CPreviewTabBar& Bar() { return *window->GetPreviewTabBar(); }
  CPreview& PreviewOf(int32_t tab) { return *Session().FindPreview(Bar().GetTab(tab)->GetPreviewId()); }
  int32_t StoredValue(int32_t tab, int32_t id) { return FindValueDataById(PreviewOf(tab), id)->GetCurrentValue(); }
  // What each tab holds: the live value for the current one.
  std::vector<int32_t> TabValues(int32_t id) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < Bar().GetTabCount(); ++i) {
      values.push_back(i == Bar().GetCurrentTab() ? Value(id).GetCurrentValue() : StoredValue(i, id));
    }
    return values;
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < Bar().GetTabCount(); ++i) texts.push_back(Bar().GetTabText(i, false));
    return texts;
  }
  std::string Label(int32_t id) { return Value(id).GetLabel(); }
  void Tabs(int32_t n) {
    while (Bar().GetTabCount() < n) ASSERT_TRUE(Bar().AddPreview());
  }

  CBoxPlatform platform;
};

TEST_F(FilterWindowBracketing, ALevelAtZeroMakesThreeTabsAroundItWithTheMiddleOneSelected) {
  Run({[&] {
    window->GenerateBracketing(kLevel, 3, 2, false);
    ASSERT_EQ(Bar().GetTabCount(), 3);
    EXPECT_EQ(Bar().GetCurrentTab(), 1);
    const std::string label = Label(kLevel);
    EXPECT_EQ(Captions(), (std::vector<std::string>{label + " -2", label + " 0", label + " +2"}));
    EXPECT_EQ(TabValues(kLevel), (std::vector<int32_t>{-2, 0, 2}));
    EXPECT_EQ(Value(kLevel).GetCurrentValue(), 0);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Bar().GetTab(i)->GetFirstKey(), kLevel) << i;
      EXPECT_EQ(Bar().GetTab(i)->GetSecondKey(), 0) << i;
      EXPECT_EQ(PreviewOf(i).GetName(), Captions()[static_cast<size_t>(i)]) << i;
    }
    EXPECT_TRUE(platform.boxes.empty());
  }});
}

TEST_F(FilterWindowBracketing, EachSteppedPreviewGetsAStepOfItsOwnAfterTheSliderChange) {
  Run({[&] {
    clock.AdvanceMs(1000);
    Change(kLevel, 4);  // a slider step just before: the bracketing must not join it
    window->GenerateBracketing(kLevel, 3, 2, false);
    ASSERT_EQ(Bar().GetTabCount(), 3);
    EXPECT_EQ(TabValues(kLevel), (std::vector<int32_t>{2, 4, 6}));
    for (int32_t tab : {0, 2}) {
      SCOPED_TRACE(tab);
      const CHistory& history = PreviewOf(tab).GetHistory();
      ASSERT_EQ(history.GetCount(), 2u);
      EXPECT_EQ(history.GetCurrentIndex(), 1);
      const CHistoryEntry& step = history[1];
      ASSERT_EQ(step.GetChangedValues().size(), 1u);
      const CHistoryValueData& change = step.GetChangedValues()[0];
      EXPECT_EQ(change.GetId(), kLevel);
      EXPECT_EQ(change.GetNumber(), 4);
      EXPECT_EQ(change.GetCurrentValue(), tab == 0 ? 2 : 6);
      EXPECT_EQ(change.GetText1(), Label(kLevel));
      EXPECT_EQ(change.GetText2(), Value(Value(kLevel).GetGroup()).GetLabel());
      EXPECT_EQ(FindValueDataById(step.GetSnapshot(), kLevel)->GetCurrentValue(), tab == 0 ? 2 : 6);
      // The slider's step is still there below it.
      EXPECT_EQ(FindValueDataById(history[0].GetSnapshot(), kLevel)->GetCurrentValue(), 4);
    }
    // The selected tab kept its value and has no bracketing step; it is live.
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);

    // Undo in another tab takes back the bracketing alone.
    ASSERT_TRUE(Bar().SelectTab(0));
    window->Undo();
    EXPECT_EQ(Value(kLevel).GetCurrentValue(), 4);
  }});
}

TEST_F(FilterWindowBracketing, AReductionAtItsMaximumEndsTheSeriesThereAndSelectsTheLastTab) {
  Run({[&] {
    Change(kReduction, 100);
    window->GenerateBracketing(kReduction, 5, 5, false);
    ASSERT_EQ(Bar().GetTabCount(), 5);
    EXPECT_EQ(Bar().GetCurrentTab(), 4);
    EXPECT_EQ(TabValues(kReduction), (std::vector<int32_t>{80, 85, 90, 95, 100}));
    EXPECT_EQ(Captions().front(), Label(kReduction) + " 80%");
    EXPECT_EQ(Captions().back(), Label(kReduction) + " 100%");
  }});
}

TEST_F(FilterWindowBracketing, AnEnumerationGoesThroughItsValuesOneByOne) {
  Run({[&] {
    Change(kEdges, 2);
    window->GenerateBracketing(kEdges, 5, 6, false);  // a step left over from another parameter
    EXPECT_EQ(TabValues(kEdges), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Bar().GetCurrentTab(), 2);
  }});
}

TEST_F(FilterWindowBracketing, ReplacingKeepsTheCurrentTabsStateAndRunsTheSeriesToTheOldTab) {
  Run({[&] {
    Tabs(4);
    for (int32_t tab = 0; tab < 4; ++tab) {
      ASSERT_TRUE(Bar().SelectTab(tab));
      Change(kLevel, tab + 1);
    }
    ASSERT_TRUE(Bar().SelectTab(2));  // live: 3
    const int32_t firstId = Bar().GetTab(0)->GetPreviewId();
    window->GenerateBracketing(kLevel, 5, 2, true);
    ASSERT_EQ(Bar().GetTabCount(), 5);
    EXPECT_EQ(Session().GetPreviews().size(), 5u);
    // The remaining old tab is the first one's, with the third's values, now last.
    EXPECT_EQ(Bar().GetTab(4)->GetPreviewId(), firstId);
    EXPECT_EQ(TabValues(kLevel), (std::vector<int32_t>{-1, 1, 3, 5, 7}));
    EXPECT_EQ(Bar().GetCurrentTab(), 2);
    EXPECT_EQ(Value(kLevel).GetCurrentValue(), 3);
  }});
}

TEST_F(FilterWindowBracketing, AStaleParameterMakesTheCopiesAndStepsNothing) {
  Run({[&] {
    Change(kLevel, 5);
    window->GenerateBracketing('zzzz', 3, 2, false);
    ASSERT_EQ(Bar().GetTabCount(), 3);
    EXPECT_EQ(TabValues(kLevel), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"预览1 ", "预览2 ", "预览3 "}));
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Bar().GetTab(i)->GetFirstKey(), 0);
    EXPECT_TRUE(platform.boxes.empty());
  }});
}

TEST_F(FilterWindowBracketing, AFullBarStopsWithAMessageAndAFewerSeriesWarnsAndGoesOn) {
  Run({[&] {
    Tabs(CPreviewTabBar::kMaxTabs);
    const int32_t current = Bar().GetCurrentTab();
    window->GenerateBracketing(kLevel, 3, 2, false);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], "stop Grainmend: 你已经达到了最大数量的预览。请继续关闭一些预览.");
    EXPECT_EQ(Bar().GetTabCount(), CPreviewTabBar::kMaxTabs);
    EXPECT_EQ(Bar().GetCurrentTab(), current);
    EXPECT_EQ(Bar().GetTab(0)->GetFirstKey(), 0);

    // Two tabs closed: of four copies two fit; the series of three is centred still.
    Bar().RemoveTab(0, true);
    Bar().RemoveTab(0, true);
    platform.boxes.clear();
    Change(kLevel, 0);
    window->GenerateBracketing(kLevel, 5, 2, false);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], "! Grainmend: 并非所有的预览创建的。你已经达到了最大数量的预览.");
    ASSERT_EQ(Bar().GetTabCount(), CPreviewTabBar::kMaxTabs);
    const int32_t first = Bar().GetCurrentTab() - 1;
    EXPECT_EQ(StoredValue(first, kLevel), -2);
    EXPECT_EQ(Value(kLevel).GetCurrentValue(), 0);
    EXPECT_EQ(StoredValue(first + 2, kLevel), 2);
  }});
}

}  // namespace
