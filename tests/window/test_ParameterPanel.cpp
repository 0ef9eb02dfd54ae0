// The parameter panel of the filter window over the headless backend: its 37 controls
// in their groups and pages with their captions, kinds and menus, the first page shown,
// the range page's switch holding across page changes, and a missing value leaving
// only its own slider out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/PainterFixtures.h"
#include "WindowFixtures.h"
#include "toolkit/ContextMenu.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/TabBar.h"
#include "toolkit/UiMessage.h"

namespace {

// Every descendant of a control of one type, in the order of the tree.
template <typename T>
void CollectInto(CGenericControl* control, std::vector<T*>& found) {
  // The starting control itself is not tested. A match is added before its own descendants, which
  // are searched as well, and hidden controls count like shown ones, so the pages behind the
  // current tab are included.
  for (CGenericControl* c = control->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
    CollectInto(c, found);
  }
}
template <typename T>
std::vector<T*> Collect(CGenericControl* control) {
  std::vector<T*> found;
  // A null control gives an empty list, so a missing parent shows up as a wrong count in the test
  // instead of a crash.
  if (control != nullptr) CollectInto(control, found);
  return found;
}

std::vector<int32_t> IdsOf(const std::vector<CFilterSlider*>& sliders) {
  std::vector<int32_t> ids;
  // Each slider must have a bound value, as the pointer is used unchecked.
  for (CFilterSlider* slider : sliders) ids.push_back(slider->GetBoundValue()->GetId());
  return ids;
}

// The caption of the nearest captioned group above a control.
std::string GroupCaptionOf(CGenericControl* control) {
  // The search starts at the parent, so a control's own text is never taken for its group's
  // caption. Groups with an empty text are passed over, and without any captioned group the result
  // is an empty string.
  for (CGenericControl* c = control->GetParent(); c != nullptr; c = c->GetParent()) {
    if (dynamic_cast<CFilterParamGroup*>(c) != nullptr && c->GetText()[0] != 0) return c->GetText();
  }
  return std::string();
}

// The tests compare only this provider's address and reference count, so the menu can stay empty.
class StandInMenu : public CContextMenuProvider {
 public:
  void FillMenu(CContextMenu& /*menu*/) override {}
};

class ParameterPanel : public CWindowTest {
 protected:
  CTabBar* Tabs() { return window->GetParameterTabBar(); }
  CFilterParamGroup* Page(int32_t index) { return Tabs()->GetTab(index)->GetPage(); }
  // A press on the tab, as the user selects a page.
  // The tabs are placed as the bar's paint places them (the points are the bar's own).
  void ClickTab(int32_t index) {
    CRecordingPainter painter(Tabs());
    // The layout has to come before the rectangle is read, since the press is aimed at the middle
    // of the tab as it was last placed.
    Tabs()->LayoutTabs(painter);
    const CRect tab = Tabs()->DrawnTabRect(*Tabs()->GetTab(index));
    Tabs()->OnLeftButtonDown(CPoint{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  }
  // Range groups 0 and 2 are the two level sets, 1 and 3 the two reduction sets; the switch shows
  // one pair and hides the other.
  bool Shown(int32_t rangeGroup) { return window->GetRangeGroup(rangeGroup)->IsShown(); }
};

}  // namespace

TEST_F(ParameterPanel, HoldsEveryParameterInItsGroupAndPageUnderItsShortLabel) {
  Run({[&] {
    CFilterParamGroup* settings = window->GetSettingsGroup();
    const std::vector<CFilterSlider*> sliders = Collect<CFilterSlider>(settings);
    // The order matters, because the checks below pick sliders by their index in this list: 0 to 3
    // are in the fixed groups, 4 to 7 on the first page, 8 to 15 on the second and the rest on the
    // third. These 36 sliders and the one drop-down make up the 37 controls.
    const std::vector<int32_t> expected = {
        'stvB', 'stvC', 'stvK', 'stvL',                                          // fixed groups
        'st4S', 'st4T', 'stvH', 'stvU',                                          // details
        'stvD', 'stvE', 'stvF', 'stvG', 'stvM', 'stvN', 'stvO', 'stvP',          // frequencies
        'stvQ', 'stvR', 'stvT', 'st4B', 'st4C', 'st4E',                          // tone range
        'st4F', 'st4H', 'st4J', 'st4K', 'st4L', 'st4M', 'st4N',                  // colour range
        'st41', 'st43', 'st45', 'st46', 'st47', 'st48', 'st49'};
    EXPECT_EQ(IdsOf(sliders), expected);
    const std::vector<CFilterDropDown*> dropDowns = Collect<CFilterDropDown>(settings);
    // Asserted rather than expected, because the checks after it index the first drop-down.
    ASSERT_EQ(dropDowns.size(), 1u);
    EXPECT_EQ(dropDowns[0]->GetBoundValue()->GetId(), static_cast<int32_t>('stvA'));
    EXPECT_STREQ(dropDowns[0]->GetText(), "边缘平滑");
    EXPECT_EQ(dropDowns[0]->GetItemCount(), 4);
    // Indented by 15 under the sliders, reaching their right edge.
    EXPECT_EQ(dropDowns[0]->GetRect()->left, sliders[6]->GetRect()->left + 15);
    EXPECT_EQ(dropDowns[0]->GetRect()->right, sliders[6]->GetRect()->right);
    EXPECT_EQ(GroupCaptionOf(dropDowns[0]), "细节增强");

    for (CFilterSlider* slider : sliders) {
      const CValue& value = *slider->GetBoundValue();
      EXPECT_EQ(std::string(slider->GetText()), value.GetLabel());
      // Reductions show percentages; the others plain or signed numbers.
      const bool reduction = value.GetKind() == CValueKind::kPercent;
      const int32_t kind = slider->GetDisplayKind();
      // Comparing the two conditions checks both directions: a reduction without a percentage
      // display fails, and so does a percentage display on any other value.
      EXPECT_EQ(kind == kDisplayPercent || kind == kDisplaySignedPercent, reduction) << value.GetLabel();
      if (!reduction) {
        // The sign is shown exactly when the value's range goes below zero.
        EXPECT_EQ(kind, value.GetMin() < 0 ? kDisplaySigned : kDisplayPlain);
      }
    }
    // The same caption can stand over sliders in different places: indexes 0 and 8 share one, and
    // so do 2 and 12, one of each pair in the fixed groups and one on the frequency page. The
    // index tells them apart, not the text.
    EXPECT_EQ(GroupCaptionOf(sliders[0]), "降噪程度");
    EXPECT_EQ(GroupCaptionOf(sliders[2]), "噪点减少");
    EXPECT_EQ(GroupCaptionOf(sliders[4]), "细节保护");
    EXPECT_EQ(GroupCaptionOf(sliders[8]), "降噪程度");
    EXPECT_EQ(GroupCaptionOf(sliders[12]), "噪点减少");
    EXPECT_EQ(GroupCaptionOf(sliders[16]), "色调范围");
    EXPECT_EQ(GroupCaptionOf(sliders[22]), "色彩范围");

    // The tab count is asserted first because the texts and tooltips are then read by index.
    ASSERT_EQ(Tabs()->GetTabCount(), 3);
    EXPECT_EQ(Tabs()->GetTabText(0, false), "细节");
    EXPECT_EQ(Tabs()->GetTabText(1, false), "频率");
    EXPECT_EQ(Tabs()->GetTabText(2, false), "色调色和彩范围");
    EXPECT_STREQ(Tabs()->GetTab(0)->GetToolTip(), "细节保护和加强");
    EXPECT_STREQ(Tabs()->GetTab(1)->GetToolTip(), "噪点频率调整参数");
    EXPECT_STREQ(Tabs()->GetTab(2)->GetToolTip(), "色调和色彩范围调整参数");
    EXPECT_EQ(Tabs()->GetPageContainer()->GetLayoutHeight(), 350);
    // The panel stays inside the settings column, the tab bar below the fixed groups.
    EXPECT_GT(Tabs()->GetRect()->top, sliders[3]->GetRect()->bottom);
    EXPECT_LE(Page(0)->GetRect()->right, settings->GetRect()->right);
    EXPECT_LE(Tabs()->GetPageContainer()->GetRect()->bottom, settings->GetRect()->bottom);
  }});
}

TEST_F(ParameterPanel, StartsOnTheDetailPageAndTheRangeSwitchHoldsAcrossPages) {
  Run({[&] {
    EXPECT_EQ(Tabs()->GetCurrentTab(), 0);
    EXPECT_TRUE(Page(0)->IsShown());
    EXPECT_FALSE(Page(1)->IsShown());
    EXPECT_FALSE(Page(2)->IsShown());

    ClickTab(2);
    EXPECT_EQ(Tabs()->GetCurrentTab(), 2);
    EXPECT_FALSE(Page(0)->IsShown());
    EXPECT_TRUE(Page(2)->IsShown());
    // The levels first: both level sets shown, both reduction sets hidden.
    EXPECT_TRUE(Shown(0) && Shown(2));
    // Written with "or" so that one reduction set left visible is enough to fail; "and" would let
    // it pass.
    EXPECT_FALSE(Shown(1) || Shown(3));
    EXPECT_TRUE(window->GetRangeButton(0)->IsChecked());
    EXPECT_FALSE(window->GetRangeButton(1)->IsChecked());
    // The sets share one place.
    EXPECT_EQ(window->GetRangeGroup(0)->GetRect()->top, window->GetRangeGroup(1)->GetRect()->top);

    // The click on the second button must change three things together: the two page flags, the
    // visibility of all four groups and the checked state of both buttons.
    window->GetRangeButton(1)->OnClick(CPoint{});
    EXPECT_EQ(window->GetLevelsPageOn(), 0);
    EXPECT_EQ(window->GetReductionsPageOn(), 1);
    EXPECT_FALSE(Shown(0) || Shown(2));
    EXPECT_TRUE(Shown(1) && Shown(3));
    EXPECT_FALSE(window->GetRangeButton(0)->IsChecked());
    EXPECT_TRUE(window->GetRangeButton(1)->IsChecked());

    // Leaving the range page and returning must not put the levels back: the reductions chosen
    // above are still the shown pair.
    ClickTab(1);
    EXPECT_TRUE(Page(1)->IsShown());
    EXPECT_FALSE(Page(2)->IsShown());
    ClickTab(2);
    EXPECT_FALSE(Shown(0) || Shown(2));
    EXPECT_TRUE(Shown(1) && Shown(3));

    // The switch also works through the command alone, with no sending control. The buttons have
    // to follow, although neither was clicked.
    window->OnCommand(nullptr, CPoint{}, kCommandLevelsPage);
    EXPECT_TRUE(Shown(0) && Shown(2));
    EXPECT_FALSE(Shown(1) || Shown(3));
    EXPECT_TRUE(window->GetRangeButton(0)->IsChecked());
  }});
}

TEST_F(ParameterPanel, AMovedSliderWritesItsValueAndReportsTheChange) {
  Run({[&] {
    const std::vector<CFilterSlider*> sliders = Collect<CFilterSlider>(window->GetSettingsGroup());
    CFilterSlider* luminance = sliders[2];  // 'stvK', 100 at the start
    ASSERT_EQ(luminance->GetBoundValue()->GetId(), static_cast<int32_t>('stvK'));
    // The count is taken before the key press, so values handed over while the window opened do
    // not matter; only the difference of one is checked.
    const size_t handed = window->handed.size();
    // One key press lowers the value by one, from 100 to 99.
    EXPECT_TRUE(luminance->OnKeyDown(kKeyDown));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 99);
    // A single press records a single history step.
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    ASSERT_EQ(window->handed.size(), handed + 1);
    // The newest hand-over already carries 99, so the slider's value is written before the change
    // is passed on.
    EXPECT_EQ(FindValueDataById(window->handed.back().values, 'stvK')->GetCurrentValue(), 99);
  }});
}

TEST_F(ParameterPanel, SlidersTakeTheMenuOfTheirKindOnceItIsRegistered) {
  // Both providers are registered before the window builds its sliders. Acquiring gives the test
  // one reference of its own, the 1 in the counts below.
  CContextMenuProvider* levels = AcquireContextMenuProvider<StandInMenu>("C1239ContextMenuProvider");
  CContextMenuProvider* reductions = AcquireContextMenuProvider<StandInMenu>("C1240ContextMenuProvider");
  Run({[&] {
    for (CFilterSlider* slider : Collect<CFilterSlider>(window->GetSettingsGroup())) {
      const bool reduction = slider->GetBoundValue()->GetKind() == CValueKind::kPercent;
      EXPECT_EQ(slider->GetContextMenuProvider(), reduction ? reductions : levels);
    }
    // Each slider holds one reference to its menu: 20 levels and 16 reductions, together the 36
    // sliders.
    EXPECT_EQ(levels->GetReferenceCount(), 1u + 20u);
    EXPECT_EQ(reductions->GetReferenceCount(), 1u + 16u);
  }});
  // Destroying the window must give back every slider's reference, leaving just the test's own.
  window.reset();
  EXPECT_EQ(levels->GetReferenceCount(), 1u);
  // These releases drop the last references and empty the registry, so the names do not stay
  // registered for later tests. Neither pointer may be used afterwards.
  levels->Release();
  reductions->Release();
  EXPECT_EQ(GetContextMenuProviderCount(), 0u);
}

TEST_F(ParameterPanel, AMissingValueLeavesOutItsSliderAlone) {
  CValueList& values = Session().GetValues();
  for (size_t i = 0; i < values.GetCount(); ++i) {
    // Stepping back after a removal keeps the entry that moved into this place from being skipped.
    // At index 0 the unsigned index wraps around and the loop's increment brings it back to 0.
    if (values[i].GetId() == 'stvC' || values[i].GetId() == 'stvA') values.RemoveAt(i--);
  }
  Run({[&] {
    // 'stvC' belongs to a slider and 'stvA' to the only drop-down, so 36 sliders become 35 and no
    // drop-down is left, while the pages stay.
    EXPECT_EQ(Collect<CFilterSlider>(window->GetSettingsGroup()).size(), 35u);
    EXPECT_TRUE(Collect<CFilterDropDown>(window->GetSettingsGroup()).empty());
    EXPECT_EQ(Tabs()->GetTabCount(), 3);
  }});
}
