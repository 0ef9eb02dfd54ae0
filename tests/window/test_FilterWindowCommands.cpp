// The filter window's commands and shortcuts over the headless backend: each shortcut
// row acting on the window (history, split mode, zoom, the commands of absent targets
// taken without effect), the negative rows, the zoom items about no anchor, the
// source slider's value commands, bracketing needing a bound source, and the view's
// menu states through the window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowFixtures.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/PushButtons.h"
#include "window/ImageView.h"
#include "window/ImageViewMath.h"
#include "window/PreviewTabBar.h"

namespace {

// The zoom expected after a best-fit command. The tests compare it with exact float equality, so
// it has to match the value the view computes to the last bit.
constexpr float kBestFit = kFittedBestFit;

// Stands in for the filter window and notes the arguments of each bracketing request instead of
// carrying it out, so a test can check what a menu item asked for without any tabs being made.
class CCommandWindow : public CFittedViewFilter {
 public:
  // The fields stand in the order of GenerateBracketing's parameters, because the override fills
  // them by position. Swapping two of the integers would still compile and mix up the recorded
  // values.
  struct CBracketing {
    int32_t valueId, count, step;
    bool replace;
  };
  using CFittedViewFilter::CFittedViewFilter;
  // The base method is deliberately not called: a bracketing item here leaves tabs, values and
  // history as they were.
  void GenerateBracketing(int32_t valueId, int32_t count, int32_t step, bool replace) override {
    bracketing.push_back({valueId, count, step, replace});
  }
  // One entry per call, in call order, which is how the bracketing test matches entries to its
  // commands.
  std::vector<CBracketing> bracketing;
};

class FilterWindowCommands : public CWindowTest {
 protected:
  // Replaces the window the base fixture holds, before any Run uses it. The base class is complete
  // by now, so its application can be passed on.
  FilterWindowCommands() { window = std::make_unique<CCommandWindow>(&application); }
  // The cast is unchecked and holds only because the constructor put a CCommandWindow into window.
  // A test that stores another type there must not call this.
  CCommandWindow& Window() { return static_cast<CCommandWindow&>(*window); }
  float Zoom() { return window->GetImageView()->GetZoom(); }
  bool Key(bool ctrl, bool shift, bool alt, int32_t key) { return window->OnShortcutKey(ctrl, shift, alt, key); }
  // Searches the control tree below the settings group with an explicit stack and returns the
  // first slider bound to the given id, or nullptr when there is none. Each slider it meets must
  // already have a bound value, since that is dereferenced before the ids are compared.
  CFilterSlider* Slider(int32_t id) {
    std::vector<CGenericControl*> stack{window->GetSettingsGroup()};
    while (!stack.empty()) {
      CGenericControl* c = stack.back();
      stack.pop_back();
      auto* slider = dynamic_cast<CFilterSlider*>(c);
      if (slider != nullptr && slider->GetBoundValue()->GetId() == id) return slider;
      // Children are pushed whether or not the control was a slider, so nested groups are searched
      // too. The last sibling is looked at first, which matters only if two sliders share an id.
      for (CGenericControl* child = c->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        stack.push_back(child);
      }
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(FilterWindowCommands, HistoryShortcutsUndoAndRedoAndCountAsHandledWithNothingToDo) {
  Run({[&] {
    // Nothing to undo or redo: handled all the same, and nothing changes.
    EXPECT_TRUE(Key(true, false, false, 'Z'));
    EXPECT_TRUE(Key(true, false, false, 'Y'));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);

    // One recorded step, 100 to 60, which the key pairs below take back and restore twice.
    Change('stvK', 60);
    EXPECT_TRUE(Key(true, false, false, 'Z'));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
    EXPECT_TRUE(Key(true, false, false, 'Y'));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 60);
    // The second codes of the rows: F11 undoes, F10 redoes.
    EXPECT_TRUE(Key(true, false, false, 122));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
    EXPECT_TRUE(Key(true, false, false, 121));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 60);
    // The sliders show the restored values.
    EXPECT_EQ(Slider('stvK')->GetValue(), 60);

    // Ctrl+Shift+Z is no shortcut: the key goes on, the value stays.
    EXPECT_FALSE(Key(true, true, false, 'Z'));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 60);
    EXPECT_FALSE(Key(false, false, false, 'Z'));
    EXPECT_FALSE(Key(true, false, false, 'Q'));
  }});
}

TEST_F(FilterWindowCommands, SplitShortcutsSetTheModeTheButtonsAndTheView) {
  Run({[&] {
    struct CCase {
      int32_t key;
      int32_t mode;
    };
    // Each key follows one for a different mode, so a key that did nothing would leave the wrong
    // mode behind. The last case ends in mode 0, which the check after the loop relies on.
    for (const CCase& c : {CCase{'H', 1}, CCase{'V', 2}, CCase{'F', 0}, CCase{104, 1}, CCase{118, 2}, CCase{102, 0}}) {
      EXPECT_TRUE(Key(true, false, true, c.key)) << c.key;
      EXPECT_EQ(window->GetSplitMode(), c.mode) << c.key;
      EXPECT_EQ(window->GetImageView()->GetSplitMode(), c.mode) << c.key;
      // Going through all three modes proves that exactly one button and one menu item are
      // checked. Adding the mode to kCommandFullView needs the three command ids to be consecutive
      // and in mode order.
      for (int32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(window->GetSplitButton(mode)->IsChecked(), mode == c.mode) << c.key;
        EXPECT_EQ(window->IsCommandChecked(kCommandFullView + mode), mode == c.mode) << c.key;
      }
    }
    // Without Alt, Ctrl+H is nothing.
    EXPECT_FALSE(Key(true, false, false, 'H'));
    EXPECT_EQ(window->GetSplitMode(), 0);
  }});
}

TEST_F(FilterWindowCommands, ZoomShortcutsStepFitAndShowActualSize) {
  Run({[&] {
    // Asserted because the steps below start from 100: each zoom in goes to the next step and each
    // zoom out has to land on exactly 100 again.
    ASSERT_EQ(Zoom(), 100.0f);
    EXPECT_TRUE(Key(true, false, false, 187));
    EXPECT_EQ(Zoom(), gm::view::NextZoomStep(100.0f));
    EXPECT_TRUE(Key(true, false, false, 189));
    EXPECT_EQ(Zoom(), 100.0f);
    EXPECT_TRUE(Key(true, false, false, 107));
    EXPECT_EQ(Zoom(), gm::view::NextZoomStep(100.0f));
    EXPECT_TRUE(Key(true, false, false, 109));
    EXPECT_EQ(Zoom(), 100.0f);
    EXPECT_TRUE(Key(true, false, false, '0'));
    EXPECT_EQ(Zoom(), kBestFit);
    EXPECT_TRUE(window->IsCommandChecked(kCommandBestFit));
    EXPECT_TRUE(Key(true, false, true, '0'));
    EXPECT_EQ(Zoom(), 100.0f);
    EXPECT_TRUE(Key(true, false, false, 96));
    EXPECT_EQ(Zoom(), kBestFit);
    EXPECT_TRUE(Key(true, false, true, 96));  // AltGr+pad 0 as well
    EXPECT_EQ(Zoom(), 100.0f);
    EXPECT_FALSE(Key(true, true, false, '0'));
    EXPECT_FALSE(Key(true, true, true, '0'));
    EXPECT_EQ(Zoom(), 100.0f);
  }});
}

TEST_F(FilterWindowCommands, SavePresetShortcutsAreTakenAndChangeNothing) {
  Run({[&] {
    Change('stvL', 40);
    // Both counts are taken after the change, so they already include its effects and any later
    // difference comes from the shortcut.
    const size_t steps = Session().GetHistory().GetCount();
    const size_t handed = window->handed.size();
    // The cast gives both list elements one type; a char next to an int would not deduce.
    for (int32_t key : {int32_t('S'), 115}) EXPECT_TRUE(Key(true, false, false, key)) << key;
    EXPECT_EQ(Session().GetHistory().GetCount(), steps);
    EXPECT_EQ(window->handed.size(), handed);
    EXPECT_EQ(Value('stvL').GetCurrentValue(), 40);
    EXPECT_EQ(Zoom(), 100.0f);
  }});
}

TEST_F(FilterWindowCommands, PreviewShortcutsAddTabsAndMoveBetweenThem) {
  Run({[&] {
    CPreviewTabBar* tabs = window->GetPreviewTabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 1);
    // Ctrl+N and Ctrl+Num. each add a preview, which becomes current.
    EXPECT_TRUE(Key(true, false, false, 'N'));
    EXPECT_TRUE(Key(true, false, false, 110));
    ASSERT_EQ(tabs->GetTabCount(), 3);
    // The moves start from the last tab, 2. Code 188 jumps to 0, and 219 stays there, as the ends
    // do not wrap; 221 steps to 1, 190 goes to 2, 221 stays at that end, and 219 steps back to 1.
    struct {
      int32_t key;
      int32_t current;  // after the key
    } moves[] = {{188, 0}, {219, 0}, {221, 1}, {190, 2}, {221, 2}, {219, 1}};  // , [ ] . ] [
    for (const auto& m : moves) {
      EXPECT_TRUE(Key(false, false, true, m.key)) << m.key;
      EXPECT_EQ(tabs->GetCurrentTab(), m.current) << m.key;
    }
  }});
}

TEST_F(FilterWindowCommands, ZoomItemsSetTheirZoomsAndTheMenuStatesFollow) {
  Run({[&] {
    const float zooms[] = {25.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f};
    // The six ids follow the order of the zooms, so 40032 gives 25 and 40034 gives 100. The inner
    // loop checks that the previous item loses its mark.
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, 40032 + i));
      EXPECT_EQ(Zoom(), zooms[i]);
      for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(window->IsCommandChecked(40032 + j), i == j);
    }
    // At either end of the range the item is disabled, yet the command still counts as handled and
    // leaves the zoom alone.
    EXPECT_FALSE(window->IsCommandEnabled(kCommandZoomIn));
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandZoomIn));
    EXPECT_EQ(Zoom(), 800.0f);
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandZoom10));
    EXPECT_EQ(Zoom(), 10.0f);
    EXPECT_TRUE(window->IsCommandChecked(kCommandZoom10));
    EXPECT_FALSE(window->IsCommandEnabled(kCommandZoomOut));
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandZoomOut));
    EXPECT_EQ(Zoom(), 10.0f);
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandZoomIn));
    EXPECT_EQ(Zoom(), gm::view::NextZoomStep(10.0f));
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandBestFit));
    EXPECT_EQ(Zoom(), kBestFit);
    EXPECT_TRUE(window->IsCommandChecked(kCommandBestFit));
    EXPECT_FALSE(window->IsCommandChecked(40034));
    // Ids outside the table go unanswered.
    EXPECT_FALSE(window->OnCommand(nullptr, CPoint{}, 40031));
    EXPECT_FALSE(window->OnCommand(nullptr, CPoint{}, 0));
  }});
}

TEST_F(FilterWindowCommands, ValueItemsActOnTheSourceSliderAndAreRecorded) {
  Run({[&] {
    CFilterSlider* colour = Slider('stvL');  // 0 ... 100, 100 at the start
    ASSERT_NE(colour, nullptr);
    // 100 less 10 gives 90, recorded as a single history step and handed on with the new value.
    EXPECT_TRUE(window->OnCommand(colour, CPoint{}, kCommandValueMinus10));
    EXPECT_EQ(Value('stvL').GetCurrentValue(), 90);
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    EXPECT_EQ(FindValueDataById(window->handed.back().values, 'stvL')->GetCurrentValue(), 90);
    // The first brings 90 back to 100; the second would make 110 and shows the clamp.
    EXPECT_TRUE(window->OnCommand(colour, CPoint{}, kCommandValuePlus10));
    EXPECT_TRUE(window->OnCommand(colour, CPoint{}, kCommandValuePlus10));
    EXPECT_EQ(Value('stvL').GetCurrentValue(), 100);  // clamped to the range
    EXPECT_TRUE(window->OnCommand(colour, CPoint{}, kCommandValueToZero));
    EXPECT_EQ(Value('stvL').GetCurrentValue(), 0);

    CFilterSlider* level = Slider('stvB');  // -20 ... 20
    ASSERT_NE(level, nullptr);
    // From 0 the three steps give -10, -20 and again -20, as -30 is below the range.
    EXPECT_TRUE(window->OnCommand(level, CPoint{}, kCommandValueMinus10));
    EXPECT_TRUE(window->OnCommand(level, CPoint{}, kCommandValueMinus10));
    EXPECT_TRUE(window->OnCommand(level, CPoint{}, kCommandValueMinus10));
    EXPECT_EQ(Value('stvB').GetCurrentValue(), -20);
    EXPECT_TRUE(window->OnCommand(level, CPoint{}, kCommandValueToZero));
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 0);

    // Without a slider as the source nothing moves.
    const CValueDataList before = window->GetLastAppliedValues();
    // The commands are still taken without a slider. Both values are 0 at this point, so a plus 10
    // that reached either of them would show.
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandValuePlus10));
    EXPECT_TRUE(window->OnCommand(window->GetAddPreviewButton(), CPoint{}, kCommandValueToZero));
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 0);
    EXPECT_EQ(Value('stvL').GetCurrentValue(), 0);
  }});
}

TEST_F(FilterWindowCommands, BracketingItemsNeedASourceBoundToAValue) {
  // Set before Run so that it is in place when the commands arrive; the recorded replace flag is
  // expected to be true with it.
  SetPreference('prBc', 1);
  Run({[&] {
    EXPECT_TRUE(window->OnCommand(Slider('stvK'), CPoint{}, 40067));
    EXPECT_TRUE(window->OnCommand(Slider('st4S'), CPoint{}, 40072));
    // With no source, or a button that has no value, the item is handled but requests nothing,
    // which is why four commands leave only two entries.
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, 40061));
    EXPECT_TRUE(window->OnCommand(window->GetAddPreviewButton(), CPoint{}, 40061));
    // Asserted, since the checks below index both entries.
    ASSERT_EQ(Window().bracketing.size(), 2u);
    EXPECT_EQ(Window().bracketing[0].valueId, static_cast<int32_t>('stvK'));
    // The count and step differ by item: 40067 asks for 5 previews 4 apart, 40072 for 7 previews 6
    // apart. The value id comes from the source slider.
    EXPECT_EQ(Window().bracketing[0].count, 5);
    EXPECT_EQ(Window().bracketing[0].step, 4);
    EXPECT_TRUE(Window().bracketing[0].replace);
    EXPECT_EQ(Window().bracketing[1].valueId, static_cast<int32_t>('st4S'));
    EXPECT_EQ(Window().bracketing[1].count, 7);
    EXPECT_EQ(Window().bracketing[1].step, 6);
  }});
}
