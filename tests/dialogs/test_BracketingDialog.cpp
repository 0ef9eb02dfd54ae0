// The bracketing dialog over the headless backend: what it opens with (a stored count
// that is not offered, a stale parameter), the parameter list, the step list by the
// chosen parameter's kind, OK storing and saving the four choices; and the filter
// window's command 136 running it through the installed runner, then the series.
#include <string>
#include <vector>

#include "WindowFixtures.h"
#include "dialogs/BracketingDialog.h"
#include "dialogs/DialogFixtures.h"
#include "dialogs/ProductDialogs.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/UiMessage.h"
#include "window/PreviewTabBar.h"

namespace {

// Checks that the bracketing dialog opens with four stored choices, fits its lists to the chosen
// parameter and writes the choices back on OK. A test sets the preferences, then runs the dialog
// modally with scripted actions; what is expected of the open dialog therefore stands inside the
// actions, and what is expected of the preferences after the run. Dialog and preferences share the
// fixture's application, which also counts the saves. The last test enters through the filter
// window's command instead, so the product's dialog runner has to be installed before the window
// runs.
constexpr int32_t kParameter = 'prBp';
constexpr int32_t kCount = 'prBr';
constexpr int32_t kStep = 'prBs';
constexpr int32_t kReplace = 'prBc';
// The ids from here on are session values, the possible contents of the parameter preference
// above. They cover three kinds: kLevel steps in plain numbers, kReduction in per cent, and kEdges
// is an enumeration without steps.
constexpr int32_t kLevel = 'stvB';
constexpr int32_t kReduction = 'stvK';
constexpr int32_t kEdges = 'stvA';

std::vector<std::string> ItemTexts(const CFilterDropDown& dropDown) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < dropDown.GetItemCount(); ++i) {
    // Separators are items of the box and count in GetItemCount, so they are told apart by their
    // value and left out of the labels.
    if (dropDown.GetBox()->GetItemValue(i) == CValueDropDownBox::kSeparatorValue) continue;
    texts.push_back(dropDown.GetBox()->GetItemLabel(i));
  }
  return texts;
}

// As the user does with the keyboard: Down (or Up) until the drop-down shows the value.
void Choose(CFilterDropDown& dropDown, int32_t value) {
  // Sixty tries are more than the 37 parameters of the long list, and they end the loop when the
  // value is not offered at all. Up is tried second, for a value that lies above the starting one.
  for (int32_t tries = 0; tries < 60 && dropDown.GetValue() != value; ++tries) dropDown.OnKeyDown(kKeyDown);
  for (int32_t tries = 0; tries < 60 && dropDown.GetValue() != value; ++tries) dropDown.OnKeyDown(kKeyUp);
  // A fatal assertion leaves this helper alone, so the steps of the calling action still run after
  // a failed choice.
  ASSERT_EQ(dropDown.GetValue(), value);
}

class BracketingDialogTest : public CDialogTest {
 protected:
  // True when the dialog ended with OK (command 1), false after Cancel (command 2). Actions that
  // close nothing leave the run to end as cancelled.
  bool RunDialog(std::vector<std::function<void()>> actions) {
    Script(std::move(actions));
    return dialog.DoModal(owner.get(), CBracketingDialog::kTitle, false);
  }
  CSession& Session() { return application.GetSession(); }
  // Constructed before the test body runs, so the choices a test stores must be read when the
  // dialog opens, not in its constructor.
  CBracketingDialog dialog{&application};
};

// The stored 4 is not among 3, 5 and 7 and gives way to 3, while the reduction, its step of 10 and
// the cleared checkbox are taken as stored.
TEST_F(BracketingDialogTest, ItOpensWithTheStoredChoicesAndACountItDoesNotOfferBecomesThree) {
  SetPreference(kParameter, kReduction);
  SetPreference(kCount, 4);
  SetPreference(kStep, 10);
  SetPreference(kReplace, 0);
  RunDialog({[&] {
    CRect client;
    dialog.GetClientRectAtOrigin(client);
    EXPECT_EQ(client.Width(), 410);
    EXPECT_EQ(client.Height(), 360);
    EXPECT_EQ(dialog.GetCount(), 3);
    EXPECT_EQ(dialog.GetParameter(), kReduction);
    EXPECT_EQ(dialog.GetStep(), 10);
    EXPECT_EQ(dialog.GetReplacePreviews(), 0);
    EXPECT_FALSE(dialog.GetReplaceCheckbox()->IsChecked());
    EXPECT_EQ(ItemTexts(*dialog.GetCountDropDown()), (std::vector<std::string>{"3", "5", "7"}));
    EXPECT_STREQ(dialog.GetCountDropDown()->GetToolTip(), "选择生成的预览预览");
    EXPECT_STREQ(dialog.GetStepDropDown()->GetToolTip(), "选择暴光步骤");
    EXPECT_STREQ(dialog.GetParameterDropDown()->GetToolTip(), "选择参数");
    EXPECT_STREQ(dialog.GetReplaceCheckbox()->GetText(), "取代公开预览");
    EXPECT_EQ(dialog.GetCountDropDown()->GetRect()->Width(), 250);
    EXPECT_EQ(dialog.GetStepDropDown()->GetRect()->Width(), 250);
    // A reduction steps in per cent.
    EXPECT_EQ(ItemTexts(*dialog.GetStepDropDown()),
              (std::vector<std::string>{"5%", "10%", "15%", "20%", "25%", "30%"}));
  }});
}

TEST_F(BracketingDialogTest, TheParameterListHoldsTheControlledParametersInTheirGroups) {
  SetPreference(kParameter, 'zzzz');  // a parameter this version does not have
  RunDialog({[&] {
    const CFilterDropDown& parameters = *dialog.GetParameterDropDown();
    const std::vector<std::string> texts = ItemTexts(parameters);
    // Fatal, because texts[0] below would be undefined on an empty list.
    ASSERT_EQ(texts.size(), 37u);
    EXPECT_EQ(texts[0], FindValueById(Session().GetValues(), kLevel)->GetLongLabel2());
    // A separator stands between two groups, never first.
    int32_t separators = 0;
    // Counted on the box itself, since ItemTexts has dropped the separators.
    for (int32_t i = 0; i < parameters.GetItemCount(); ++i) {
      if (parameters.GetBox()->GetItemValue(i) == CValueDropDownBox::kSeparatorValue) ++separators;
    }
    EXPECT_GT(separators, 0);
    EXPECT_NE(parameters.GetBox()->GetItemValue(0), CValueDropDownBox::kSeparatorValue);
    // The stale choice became the first parameter, whose step list shows.
    EXPECT_EQ(dialog.GetParameter(), kLevel);
    // Plain numbers here, where the reduction showed 5% to 30%: the fallback to the first
    // parameter also filled the list for that parameter's kind.
    EXPECT_EQ(ItemTexts(*dialog.GetStepDropDown()), (std::vector<std::string>{"2", "4", "6", "8", "10"}));
  }});
}

// Starting from kLevel, with both lists enabled, shows that the change of parameter is what
// disables them.
TEST_F(BracketingDialogTest, AnEnumerationEmptiesAndDisablesTheStepListAndDisablesTheCount) {
  SetPreference(kParameter, kLevel);
  RunDialog({[&] {
    EXPECT_TRUE(dialog.GetStepDropDown()->IsEnabled());
    EXPECT_TRUE(dialog.GetCountDropDown()->IsEnabled());
    Choose(*dialog.GetParameterDropDown(), kEdges);
    EXPECT_EQ(dialog.GetStepDropDown()->GetItemCount(), 0);
    EXPECT_FALSE(dialog.GetStepDropDown()->IsEnabled());
    EXPECT_FALSE(dialog.GetCountDropDown()->IsEnabled());
    // Another parameter brings them back.
    Choose(*dialog.GetParameterDropDown(), kReduction);
    // Six items are 5% to 30%, so the list was refilled for the new parameter and not merely
    // enabled again.
    EXPECT_EQ(dialog.GetStepDropDown()->GetItemCount(), 6);
    EXPECT_TRUE(dialog.GetStepDropDown()->IsEnabled());
    EXPECT_TRUE(dialog.GetCountDropDown()->IsEnabled());
  }});
}

// The four stored values differ from those chosen, so a choice that was not written back would
// show: the count goes from 3 to 7, the step from 2 to 15, replacing from 1 to 0.
TEST_F(BracketingDialogTest, OkStoresTheFourChoicesAndSavesThePreferences) {
  SetPreference(kParameter, kLevel);
  SetPreference(kCount, 3);
  SetPreference(kStep, 2);
  SetPreference(kReplace, 1);
  const bool ok = RunDialog({[&] {
    // The parameter has to come first, as changing it refills the step list: 15 is among the
    // reduction's steps but not among kLevel's 2 to 10.
    Choose(*dialog.GetParameterDropDown(), kReduction);
    Choose(*dialog.GetCountDropDown(), 7);
    Choose(*dialog.GetStepDropDown(), 15);
    // The stored 1 opens the box checked, so one click clears it.
    dialog.GetReplaceCheckbox()->OnClick(CPoint{});
    EXPECT_EQ(application.saves, 0);
    dialog.HandleCommandId(1);
  }});
  EXPECT_TRUE(ok);
  EXPECT_EQ(application.saves, 1);
  EXPECT_EQ(Preference(kParameter), kReduction);
  EXPECT_EQ(Preference(kCount), 7);
  EXPECT_EQ(Preference(kStep), 15);
  EXPECT_EQ(Preference(kReplace), 0);
}

// The chosen 7 stays in the dialog until OK, so command 2 leaves the stored 5 alone.
TEST_F(BracketingDialogTest, CancelStoresNothing) {
  SetPreference(kCount, 5);
  const bool ok = RunDialog({[&] {
    Choose(*dialog.GetCountDropDown(), 7);
    dialog.HandleCommandId(2);
  }});
  EXPECT_FALSE(ok);
  EXPECT_EQ(application.saves, 0);
  EXPECT_EQ(Preference(kCount), 5);
}

// The filter window, noting the series it is asked for.
class CSeriesNotingWindow : public CRecordingFilter {
 public:
  using CRecordingFilter::CRecordingFilter;
  struct CSeries {
    int32_t id, count, step;
    bool replace;
  };
  // Notes the arguments and still passes the call on, so that the tabs the series creates can be
  // counted too.
  void GenerateBracketing(int32_t id, int32_t count, int32_t step, bool replace) override {
    series.push_back({id, count, step, replace});
    CRecordingFilter::GenerateBracketing(id, count, step, replace);
  }
  std::vector<CSeries> series;
};

TEST_F(BracketingDialogTest, CommandBracketingRunsTheDialogThenTheSeriesItStored) {
  InstallProductDialogs();
  CopyValueDataFromValues(Session().GetStartValues(), Session().GetValues());
  SetPreference(kParameter, kLevel);
  SetPreference(kReplace, 1);
  CSeriesNotingWindow window(&application);
  // The command opens the dialog modally inside the window's own run, so the second action plays
  // in the dialog. Once command 1 has closed it, the third action sees the window with its series
  // made.
  Script({[&] { window.OnCommand(nullptr, CPoint{}, kCommandBracketing); },
          [&] {
            // The newest live dialog is the last in the list, above the filter window.
            auto* opened = dynamic_cast<CBracketingDialog*>(CGenericDialog::LiveDialogs().back());
            ASSERT_NE(opened, nullptr);
            Choose(*opened->GetCountDropDown(), 5);
            Choose(*opened->GetStepDropDown(), 4);
            // Replacing was stored as 1, so this click turns it off; it reaches the series as
            // false and the window state as 0.
            opened->GetReplaceCheckbox()->OnClick(CPoint{});
            opened->HandleCommandId(1);
          },
          [&] {
            ASSERT_EQ(window.series.size(), 1u);
            EXPECT_EQ(window.series[0].id, kLevel);
            EXPECT_EQ(window.series[0].count, 5);
            EXPECT_EQ(window.series[0].step, 4);
            EXPECT_FALSE(window.series[0].replace);
            EXPECT_EQ(window.GetWindowState().replacePreviews, 0);
            ASSERT_NE(window.GetPreviewTabBar(), nullptr);
            EXPECT_EQ(window.GetPreviewTabBar()->GetTabCount(), 5);
          },
          // Cancelled: nothing more.
          [&] { window.OnCommand(nullptr, CPoint{}, kCommandBracketing); },
          [&] { CGenericDialog::LiveDialogs().back()->HandleCommandId(2); },
          [&] { EXPECT_EQ(window.series.size(), 1u); }});
  window.DoModal(nullptr, "Grainmend", true);
  // The runner is set through a static function and would outlast this test's window, so it is
  // taken out again.
  CGenericFilterDlg::SetBracketingDialogRunner(nullptr);
}

}  // namespace
