// The value holder and the parameter controls: binding, range and tool-tip texts; the
// report-once rule; check boxes and radio groups; drop-down stepping through items;
// track-bar steps and resets; the slider row's geometry, mouse and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ComponentFixtures.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterSlider.h"

namespace {

class ParameterControls : public ::testing::Test, public CComponentTest {
 protected:
  void Shift(bool down) {
    if (down) {
      backend.keysDown.insert(kKeyShift);
    } else {
      backend.keysDown.erase(kKeyShift);
    }
  }
};

TEST_F(ParameterControls, HolderBindings) {
  CValueHolder unbound;
  unbound.SetValue(7);
  EXPECT_EQ(unbound.GetValue(), 0);
  EXPECT_EQ(unbound.GetMinimum(), 0);
  EXPECT_EQ(unbound.GetMaximum(), 0);
  unbound.SetMinimumField(-3);
  EXPECT_EQ(unbound.GetMinimum(), -3);

  int32_t variable = 4;
  CValueHolder onVariable(&variable, -1);
  EXPECT_EQ(onVariable.GetDisplayKind(), 0);
  onVariable.SetValue(9);
  EXPECT_EQ(variable, 9);

  // A value object wins over the variable, and keeps its value in a variable bound later.
  CValue value = MakeValue('abcd', -100, 100, 2);
  value.SetCurrentValue(12);
  CValueHolder onValue(&value, -1);
  EXPECT_EQ(onValue.GetDisplayKind(), 2);
  EXPECT_EQ(onValue.GetMinimum(), -100);
  EXPECT_EQ(onValue.GetMaximum(), 100);
  int32_t kept = 33;
  onValue.BindVariable(&kept);
  EXPECT_EQ(onValue.GetValue(), 33);
  onValue.SetValue(-5);
  EXPECT_EQ(kept, -5);
  value.SetBinding(nullptr);
}

TEST_F(ParameterControls, ToolTipTexts) {
  const struct {
    int32_t minimum, maximum, kind, step;
    const char* text;
  } cases[] = {
      {0, 1, 0, 1, "Amount"},
      {0, 100, 1, 1, "Amount (0%...100%)"},
      {0, 1, 1, 1, "Amount (0%...1%)"},
      {-10, 10, 2, 5, "Amount (-50...50)"},
      {0, 50, 3, 2, "Amount (0%...100%)"},
  };
  for (const auto& c : cases) {
    CValue value = MakeValue('tipv', c.minimum, c.maximum, c.kind, "Amount", c.step);
    CValueHolder holder(&value, -1);
    char text[300];
    holder.FormatToolTip(text, sizeof text);
    EXPECT_STREQ(text, c.text);
    CFilterTrackBar bar(&dialog, "text", &value, -1);
    EXPECT_STREQ(bar.GetToolTip(), c.text);
  }
  // Small buffers get the start; without a value the text is empty.
  CValue value = MakeValue('tipv', 0, 100, 1);
  CValueHolder holder(&value, -1);
  char small[5] = "xxxx";
  holder.FormatToolTip(small, sizeof small);
  EXPECT_STREQ(small, "Amou");
  CValueHolder unbound;
  unbound.FormatToolTip(small, sizeof small);
  EXPECT_STREQ(small, "");
  // A value without a label: the control's text.
  CValue unlabelled = MakeValue('tipv', 0, 1, 0, "");
  CFilterTrackBar bar(&dialog, "caption", &unlabelled, -1);
  EXPECT_STREQ(bar.GetToolTip(), "caption");
  int32_t variable = 0;
  CFilterCheckbox box(&dialog, "check", &variable);
  EXPECT_STREQ(box.GetToolTip(), "check");
}

TEST_F(ParameterControls, ReportsOncePerChange) {
  CValue value = MakeValue('rptv', 0, 10);
  auto* bar = dialog.Add<CFilterTrackBar>(&dialog, "bar", &value, -1);
  // The first report after construction always goes out.
  bar->OnValueChanged();
  EXPECT_EQ(dialog.reports, 1);
  EXPECT_EQ(dialog.lastSource, nullptr);
  EXPECT_TRUE(dialog.lastRelayout);
  // Nothing stored, nothing changed: no report.
  bar->OnValueChanged();
  EXPECT_EQ(dialog.reports, 1);
  // The same value stored again reports once.
  bar->SetValue(bar->GetValue());
  bar->OnValueChanged();
  bar->OnValueChanged();
  EXPECT_EQ(dialog.reports, 2);
  // A change from outside (undo, a preset) is a real difference.
  value.SetCurrentValue(4);
  bar->OnValueChanged();
  EXPECT_EQ(dialog.reports, 3);
  EXPECT_EQ(bar->GetLastNotified(), 4);
  // The immediate flag goes with the report; notifying off reports nothing.
  bar->SetImmediate(true);
  bar->StepValue(1);
  bar->OnValueChanged();
  EXPECT_TRUE(dialog.lastImmediate);
  bar->SetNotify(false);
  bar->StepValue(1);
  bar->OnValueChanged();
  EXPECT_EQ(dialog.reports, 4);
  // Controls bound to a variable never report.
  int32_t variable = 0;
  auto* box = dialog.Add<CFilterCheckbox>(&dialog, "box", &variable);
  box->OnClick(CPoint{});
  EXPECT_EQ(variable, 1);
  EXPECT_EQ(dialog.reports, 4);
}

TEST_F(ParameterControls, CheckBoxesAndRadioGroups) {
  int32_t flag = 5;
  auto* box = dialog.Add<CFilterCheckbox>(&dialog, "box", &flag);
  EXPECT_FALSE(box->IsChecked());  // 5 is not the on value 1
  box->OnClick(CPoint{});
  EXPECT_EQ(flag, 0);
  box->OnClick(CPoint{});
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(box->GetHeight(), 16);
  EXPECT_TRUE(box->HasTextShadow());

  // Three radio buttons on one variable, then a control that starts the next group.
  int32_t choice = 2;
  auto* first = dialog.Add<CFilterRadioButton>(&dialog, "one", &choice);
  auto* second = dialog.Add<CFilterRadioButton>(&dialog, "two", &choice);
  auto* third = dialog.Add<CFilterRadioButton>(&dialog, "three", &choice);
  auto* next = dialog.Add<CFilterCheckbox>(&dialog, "next", &flag);
  auto* after = dialog.Add<CFilterCheckbox>(&dialog, "after", &flag);
  first->SetGroupStart(true);
  next->SetGroupStart(true);
  first->SetOnValue(1);
  second->SetOnValue(2);
  third->SetOnValue(3);
  for (CGenericControl* c : {static_cast<CGenericControl*>(first), static_cast<CGenericControl*>(second),
                             static_cast<CGenericControl*>(third), static_cast<CGenericControl*>(next),
                             static_cast<CGenericControl*>(after)}) {
    c->SetRect(CRect{0, 0, 50, 14});
  }
  ASSERT_TRUE(Open());
  auto invalidations = [&](CGenericControl* c) { return backend.Find(c->GetWindow())->invalidations; };
  const int32_t startFirst = invalidations(first);
  const int32_t startNext = invalidations(next);
  const int32_t startAfter = invalidations(after);
  // Already on: nothing stored, but the group is redrawn (the next group's start too).
  second->OnClick(CPoint{});
  EXPECT_EQ(choice, 2);
  EXPECT_GT(invalidations(first), startFirst);
  EXPECT_GT(invalidations(next), startNext);
  EXPECT_EQ(invalidations(after), startAfter);
  third->OnClick(CPoint{});
  EXPECT_EQ(choice, 3);
  EXPECT_TRUE(third->IsChecked());
  EXPECT_FALSE(second->IsChecked());
}

TEST_F(ParameterControls, DropDownStepsThroughItems) {
  CValue value = MakeValue('ddvl', 0, 30);
  auto* drop = dialog.Add<CFilterDropDown>(&dialog, "Mode", &value);
  drop->AddItemWithValue("low", 0);
  drop->AddSeparator();
  drop->AddItemWithValue("mid", 10);
  drop->AddItemWithValue("high", 30);
  drop->OnValueChanged();
  const int32_t reports = dialog.reports;
  // Wheel up at the first item stays there and still reports once.
  drop->OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(value.GetCurrentValue(), 0);
  EXPECT_EQ(dialog.reports, reports + 1);
  // Down skips the separator; End and Home go to the ends.
  EXPECT_TRUE(drop->OnKeyDown(kKeyDown));
  EXPECT_EQ(value.GetCurrentValue(), 10);
  drop->OnMouseWheel(CPoint{}, -120);
  EXPECT_EQ(value.GetCurrentValue(), 30);
  drop->OnKeyDown(kKeyDown);
  EXPECT_EQ(value.GetCurrentValue(), 30);
  EXPECT_TRUE(drop->OnKeyDown(kKeyHome));
  EXPECT_EQ(value.GetCurrentValue(), 0);
  EXPECT_TRUE(drop->OnKeyDown(kKeyEnd));
  EXPECT_EQ(value.GetCurrentValue(), 30);
  EXPECT_FALSE(drop->OnKeyDown(kKeyLeft));
  // The dialog's own setting is not reported.
  const int32_t before = dialog.reports;
  drop->SetSelectedValue(10);
  drop->OnValueChanged();
  EXPECT_EQ(value.GetCurrentValue(), 10);
  EXPECT_EQ(dialog.reports, before);
  // Geometry: label then box, in the control's own coordinates.
  drop->SetRect(CRect{20, 40, 220, 63});
  EXPECT_EQ(*drop->GetLabel()->GetRect(), (CRect{0, 0, 80, 23}));
  EXPECT_EQ(*drop->GetBox()->GetRect(), (CRect{80, 0, 200, 23}));
  EXPECT_EQ(drop->GetHeight(), 23);
}

TEST_F(ParameterControls, DropDownFillsEnumerationsAndChoosesFromTheMenu) {
  CValue value = MakeValue('enum', 0, 2, 4);
  value.AddLabel("zero");
  value.AddLabel("one");
  value.AddLabel("two");
  auto* drop = dialog.Add<CFilterDropDown>(&dialog, "", &value);
  EXPECT_EQ(drop->GetLabel(), nullptr);  // no text: no label
  ASSERT_EQ(drop->GetItemCount(), 3);
  EXPECT_STREQ(drop->GetBox()->GetItemLabel(2), "two");
  drop->SetRect(CRect{0, 0, 200, 23});
  ASSERT_TRUE(Open());
  menus.choice = 3;
  drop->OnClick(CPoint{150, 10});
  EXPECT_EQ(value.GetCurrentValue(), 2);
  EXPECT_EQ(dialog.reports, 1);
  drop->OnClick(CPoint{10, 10});  // on the label: no menu
  EXPECT_EQ(menus.tracked.size(), 1u);
  // A variable-bound drop-down with no own range still steps through its items.
  int32_t variable = 0;
  auto* plain = dialog.Add<CFilterDropDown>(&dialog, "Plain", &variable);
  ASSERT_NE(plain->GetLabel(), nullptr);
  plain->AddItem("a");
  plain->AddItem("b");
  plain->OnKeyDown(kKeyDown);
  EXPECT_EQ(variable, 1);
}

TEST_F(ParameterControls, TrackBarStepsAndResets) {
  CValue value = MakeValue('trkv', 10, 200);
  auto* bar = dialog.Add<CFilterTrackBar>(&dialog, "bar", &value, -1);
  value.SetCurrentValue(50);
  bar->OnDoubleClick(CPoint{});
  EXPECT_EQ(value.GetCurrentValue(), 10);
  CValue signedValue = MakeValue('trks', -100, 100);
  auto* signedBar = dialog.Add<CFilterTrackBar>(&dialog, "signed", &signedValue, -1);
  signedValue.SetCurrentValue(40);
  signedBar->OnDoubleClick(CPoint{});
  EXPECT_EQ(signedValue.GetCurrentValue(), 0);
  // Wheel and keys: one step, ten with Shift, within the range.
  signedBar->OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(signedValue.GetCurrentValue(), 1);
  Shift(true);
  signedBar->OnMouseWheel(CPoint{}, -120);
  EXPECT_EQ(signedValue.GetCurrentValue(), -9);
  EXPECT_TRUE(signedBar->OnKeyDown(kKeyDown));
  EXPECT_EQ(signedValue.GetCurrentValue(), -19);
  Shift(false);
  EXPECT_TRUE(signedBar->OnKeyDown(kKeyUp));
  EXPECT_EQ(signedValue.GetCurrentValue(), -18);
  EXPECT_FALSE(signedBar->OnKeyDown(kKeyLeft));
  signedBar->OnMouseWheelScroll(CPoint{}, -1);
  EXPECT_EQ(signedValue.GetCurrentValue(), -28);
  signedBar->StepValue(-1000);
  EXPECT_EQ(signedValue.GetCurrentValue(), -100);
  // Undo and redo ask the dialog; other items are enabled.
  EXPECT_FALSE(bar->IsContextItemEnabled(104));
  EXPECT_TRUE(bar->IsContextItemEnabled(105));
  EXPECT_TRUE(bar->IsContextItemEnabled(7));
}

TEST_F(ParameterControls, SliderRowGeometryAndInput) {
  CValue percent = MakeValue('sldp', 0, 100, 1);
  auto* slider = dialog.Add<CFilterSlider>(&dialog, "Amount", &percent, -1);
  slider->SetRect(CRect{10, 10, 310, 30});
  EXPECT_EQ(*slider->GetNameLabel()->GetRect(), (CRect{0, 0, 80, 20}));
  ASSERT_NE(slider->GetSuffixLabel(), nullptr);
  EXPECT_STREQ(slider->GetSuffixLabel()->GetText(), "%");
  EXPECT_EQ(*slider->GetSuffixLabel()->GetRect(), (CRect{288, 0, 300, 20}));
  EXPECT_EQ(*slider->GetEditBox()->GetRect(), (CRect{241, 0, 281, 20}));
  EXPECT_EQ(*slider->GetSliderBar()->GetRect(), (CRect{80, 0, 234, 20}));
  CValue plain = MakeValue('sldn', -5, 5, 2);
  auto* plainSlider = dialog.Add<CFilterSlider>(&dialog, "Level", &plain, -1);
  EXPECT_EQ(plainSlider->GetSuffixLabel(), nullptr);
  // A narrow row: the bar has no width, and the mapping stays at the minimum.
  plainSlider->SetRect(CRect{0, 0, 100, 20});
  EXPECT_EQ(plainSlider->GetSliderBar()->PositionToValue(90), -5);
  ASSERT_TRUE(Open());

  // Press on the bar, drag, release: the value follows and each change is reported.
  slider->OnLeftButtonDown(CPoint{157, 10});  // the middle of 80 ... 234
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_EQ(percent.GetCurrentValue(), 50);
  EXPECT_EQ(dialog.reports, 1);
  slider->OnMouseDrag(CPoint{234, 10});
  EXPECT_EQ(percent.GetCurrentValue(), 100);
  EXPECT_EQ(dialog.reports, 2);
  slider->OnMouseDrag(CPoint{400, 10});
  EXPECT_EQ(dialog.reports, 2);  // no change: no report
  slider->OnLeftButtonUp(CPoint{400, 10});
  EXPECT_FALSE(slider->IsDragging());
  // Keys: Up and Down step; digits go to the edit box.
  Focus(*slider);
  EXPECT_TRUE(slider->OnKeyDown(kKeyDown));
  EXPECT_EQ(percent.GetCurrentValue(), 99);
  slider->GetEditBox()->SetCaret(2);
  slider->GetEditBox()->SetAnchor(0);
  EXPECT_TRUE(slider->OnKeyDown('7'));
  EXPECT_EQ(percent.GetCurrentValue(), 7);
  EXPECT_EQ(dialog.reports, 4);
  EXPECT_FALSE(slider->OnKeyDown('A'));
  // Enabling is refused while it is not allowed.
  slider->SetEnableAllowed(false);
  slider->Enable(true);
  EXPECT_FALSE(slider->IsEnabled());
  slider->SetEnableAllowed(true);
  slider->Enable(true);
  EXPECT_TRUE(slider->IsEnabled());
}

}  // namespace
