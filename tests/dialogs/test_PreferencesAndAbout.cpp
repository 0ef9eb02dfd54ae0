// The preferences dialog and the about boxes over the headless backend.
#include "dialogs/AboutDialog.h"
#include "dialogs/AutoUpdateAgent.h"
#include "dialogs/DialogFixtures.h"
#include "dialogs/GMPreferencesDialog.h"
#include "dialogs/ProductDialogs.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/TabBar.h"

namespace {

// Checks the preferences dialog and the about boxes, both over a main window and without one. The
// preference tests change the application's preferences while the dialog is open, tell the dialog
// through OnParameterChanged, and watch its controls and the window's redraws; OK saves once, and
// Cancel puts the old values back. In the about tests a button opens a nested modal dialog, so the
// actions queued after the click play inside that dialog. Main dialog and update agent are handed
// to the application for a run and cleared afterwards, before those objects are destroyed.
constexpr int32_t kTheme = 'prTm';
constexpr int32_t kBrightness = 'prBl';
constexpr int32_t kGrey = 'prPb';
constexpr int32_t kThreads = 'prTc';

// A main window that counts how often it is redrawn with erasing.
class CCountingOwner : public COwnerDialog {
 public:
  using COwnerDialog::COwnerDialog;
  // Counts the calls that ask for both an immediate update and erasing; other calls reach the base
  // uncounted.
  void Invalidate(bool updateNow, bool erase) override {
    if (updateNow && erase) ++redraws;
    COwnerDialog::Invalidate(updateNow, erase);
  }
  int redraws = 0;
};

// Searches depth first: a child is tried before its own descendants, and those before the next
// sibling. A null text accepts any control of the type and is passed down unchanged. The result is
// null when nothing matches.
template <typename T>
T* FindControl(CGenericControl& root, const char* text = nullptr) {
  for (int32_t i = 0; i < root.GetChildCount(); ++i) {
    CGenericControl* child = root.GetChild(i);
    // The null test has to come before the comparison, because comparing a std::string with a null
    // pointer is undefined.
    if (auto* found = dynamic_cast<T*>(child); found && (text == nullptr || std::string(child->GetText()) == text)) {
      return found;
    }
    if (T* deeper = FindControl<T>(*child, text)) return deeper;
  }
  return nullptr;
}

class PreferencesTest : public CDialogTest {
 protected:
  // Runs the dialog with the window as the main dialog (or none) and the actions.
  bool RunPreferences(bool withMainWindow, std::vector<std::function<void()>> actions) {
    // The window is both the application's main dialog and the owner of the run. It is cleared
    // after the run so that the application keeps no pointer to a window that ends with the
    // fixture.
    application.SetMainDialog(withMainWindow ? &main : nullptr);
    Script(std::move(actions));
    const bool ok = dialog.DoModal(withMainWindow ? &main : nullptr, "首选项", false);
    application.SetMainDialog(nullptr);
    return ok;
  }
  // Both members are built on the base fixture's application and are destroyed before it, as
  // members of a derived class go first.
  CCountingOwner main{&application};
  CGMPreferencesDialog dialog{&application};
};

// The rows hold both ends of the seven bands: 5 is still black and 6 already very dark grey, 95 is
// still very light grey and 96 already white.
TEST(PreferencesNames, TheBackgroundLabelNamesTheGrey) {
  const std::pair<int32_t, const char*> rows[] = {
      {0, "黑色"},          {5, "黑色"},          {6, "非常深灰"},     {20, "非常深灰"},
      {21, "深灰"},         {40, "深灰"},         {41, "中灰"},        {60, "中灰"},
      {61, "浅灰色"},       {80, "浅灰色"},       {81, "非常浅的灰色"}, {95, "非常浅的灰色"},
      {96, "白色"},         {100, "白色"}};
  for (const auto& [grey, name] : rows) EXPECT_STREQ(PreviewBackgroundName(grey), name) << grey;
}

TEST_F(PreferencesTest, TheTwoTabsHoldTheFourControlsAndTheFirstIsShown) {
  RunPreferences(false, {[&] {
    CTabBar* bar = dialog.GetTabBar();
    // This and the count below are fatal, since the pointer and both tab indices are used right
    // after.
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetTabCount(), 2);
    EXPECT_EQ(bar->GetTabText(0, false), "接口");
    EXPECT_EQ(bar->GetTabText(1, false), "性能");
    EXPECT_EQ(bar->GetCurrentTab(), 0);
    EXPECT_TRUE(bar->GetTab(0)->GetPage()->IsShown());
    EXPECT_FALSE(bar->GetTab(1)->GetPage()->IsShown());
    EXPECT_NE(FindControl<CFilterDropDown>(*bar->GetTab(0)->GetPage(), "选择主题"), nullptr);
    // The second page is hidden but already built, so its controls can be found without switching
    // tabs.
    EXPECT_NE(FindControl<CFilterDropDown>(*bar->GetTab(1)->GetPage(), "线程数"), nullptr);
    // The grey is 50 by default, which falls in the band from 41 to 60.
    EXPECT_STREQ(dialog.GetBackgroundLabel()->GetText(), "中灰");
    EXPECT_EQ(dialog.GetLeftSideButtons().size(), 1u);
    EXPECT_STREQ(dialog.GetLeftSideButtons()[0]->GetText(), "复位");
    CRect client;
    dialog.GetClientRectAtOrigin(client);
    EXPECT_EQ(client.right - client.left, 400);
    EXPECT_EQ(client.bottom - client.top, 375);
  }});
}

// The theme is changed in the preferences and the dialog is then told, as after a change in one of
// its controls. The effect on the window comes before OK.
TEST_F(PreferencesTest, TheSilverThemeDisablesTheBrightnessAndRepaintsTheWindowAtOnce) {
  RunPreferences(true, {[&] {
    // Opening the dialog may have redrawn the window already, so the count is taken here; one
    // theme change must add exactly one.
    const int before = main.redraws;
    FindValueById(application.GetPreferences(), kTheme)->SetCurrentValue(1);
    dialog.OnParameterChanged(nullptr, true, true);
    EXPECT_FALSE(dialog.GetBrightnessSlider()->IsEnabled());
    EXPECT_EQ(main.redraws, before + 1);
    FindValueById(application.GetPreferences(), kTheme)->SetCurrentValue(0);
    dialog.OnParameterChanged(nullptr, true, true);
    EXPECT_TRUE(dialog.GetBrightnessSlider()->IsEnabled());
    dialog.HandleCommandId(1);  // OK
  }});
  // Two theme changes and one OK make one save: a change shows at once but is written on OK.
  EXPECT_EQ(application.saves, 1);
}

// Five preferences start away from their defaults, so that both the reset and the restoring can be
// seen. The sixth, 'prU1', does not belong to the dialog and has to stay 0 through the reset.
TEST_F(PreferencesTest, ResetSetsTheDefaultsAndCancelAfterItRestoresWhatWasThere) {
  SetPreference(kTheme, 1);
  SetPreference(kBrightness, 30);
  SetPreference(kGrey, 90);
  SetPreference(kThreads, 4);
  SetPreference('prBo', 1);
  SetPreference('prU1', 0);
  bool stillOpen = false;
  const bool ok = RunPreferences(true, {[&] {
                                          EXPECT_STREQ(dialog.GetBackgroundLabel()->GetText(), "非常浅的灰色");
                                          EXPECT_FALSE(dialog.GetBrightnessSlider()->IsEnabled());
                                          dialog.ResetToDefaults();
                                          EXPECT_EQ(Preference(kTheme), 0);
                                          EXPECT_EQ(Preference(kBrightness), 80);
                                          EXPECT_EQ(Preference(kGrey), 50);
                                          EXPECT_EQ(Preference(kThreads), 0);
                                          EXPECT_EQ(Preference('prBo'), 0);
                                          EXPECT_EQ(Preference('prU1'), 0);  // not the dialog's
                                          EXPECT_STREQ(dialog.GetBackgroundLabel()->GetText(), "中灰");
                                          EXPECT_TRUE(dialog.GetBrightnessSlider()->IsEnabled());
                                          // A dialog has a root window while it is open, so this
                                          // notes that the reset did not end the run.
                                          stillOpen = dialog.GetRootWindow() != nullptr;
                                        },
                                        [&] {
                                          const int before = main.redraws;
                                          // OnCancel puts the earlier values back and tells
                                          // whether the dialog may close; Close then ends the run
                                          // with the cancelled result.
                                          if (dialog.OnCancel(false)) dialog.Close(CGenericDialog::kResultCancel);
                                          // The window has to show the restored values at once.
                                          // How often it is redrawn is left open, unlike for a
                                          // single theme change.
                                          EXPECT_GT(main.redraws, before);
                                        }});
  EXPECT_FALSE(ok);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Preference(kTheme), 1);
  EXPECT_EQ(Preference(kBrightness), 30);
  EXPECT_EQ(Preference(kGrey), 90);
  EXPECT_EQ(Preference(kThreads), 4);
  EXPECT_EQ(Preference('prBo'), 1);
  // Neither the reset nor the cancel writes the preferences.
  EXPECT_EQ(application.saves, 0);
}

// The fixture's window exists but is not set as main dialog, so a count of 0 shows that the dialog
// does not touch it. The label still follows the value: 5 is the upper end of the black band.
TEST_F(PreferencesTest, FromTheAboutCallWithoutAWindowOnlyTheDialogIsRedrawn) {
  RunPreferences(false, {[&] {
    SetPreference(kGrey, 5);
    dialog.OnParameterChanged(nullptr, true, true);
    EXPECT_STREQ(dialog.GetBackgroundLabel()->GetText(), "黑色");
  }});
  EXPECT_EQ(main.redraws, 0);
}

class AboutTest : public CDialogTest {
 protected:
  // Runs before each test body, so the product's dialogs are in place when a button or the
  // application asks for one.
  AboutTest() { InstallProductDialogs(); }
};

TEST_F(AboutTest, TheBoxNamesTheProductAndItsVersion) {
  EXPECT_EQ(AboutVersionText(), "v5.0 (build 5007-01)");
  CAboutDialog about(&application);
  Script({[&] {
    EXPECT_NE(FindControl<CFilterLabel>(about, "Grainmend滤镜"), nullptr);
    EXPECT_NE(FindControl<CFilterLabel>(about, "v5.0 (build 5007-01)"), nullptr);
    EXPECT_NE(FindControl<CUpdatesPushButton>(about, "检查更新"), nullptr);
    EXPECT_NE(FindControl<CPrefPushButton>(about, "首选项"), nullptr);
    EXPECT_NE(about.GetOKButton(), nullptr);
    EXPECT_EQ(about.GetCancelButton(), nullptr);
    // With no text given, the first static box found depth first is taken, and it has to be the
    // picture.
    CStaticBox* picture = FindControl<CStaticBox>(about);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBitmapId(), 203);
    CRect client;
    about.GetClientRectAtOrigin(client);
    EXPECT_EQ(client.right - client.left, 440);
    EXPECT_EQ(client.bottom - client.top, 380);
  }});
  about.DoModal(nullptr, "关于", false);
}

// Over the filter window the box closes before the update dialog opens; as the main
// dialog of the about call it stays open under it.
TEST_F(AboutTest, TheUpdatesButtonShowsTheUpdateDialogAndClosesOnlyTheWindowsBox) {
  for (bool mainBox : {false, true}) {
    std::unique_ptr<CAboutDialog> about = mainBox ? std::make_unique<CMainAboutDialog>(&application)
                                                  : std::make_unique<CAboutDialog>(&application);
    // The main box owns the update dialog itself; for the other box it is the owner window, which
    // remains when the box closes.
    CGenericDialog* agentOwner = mainBox ? static_cast<CGenericDialog*>(about.get()) : owner.get();
    CAutoUpdateAgent agent(agentOwner, nullptr);
    application.SetUpdateAgent(&agent);
    bool aboutOpenUnder = false;
    std::string status;
    // The first box is closed by its own button, so the closing action queued last may be left
    // over. It would otherwise play first in the second pass.
    backend.script.clear();
    Script({[&] { FindControl<CUpdatesPushButton>(*about)->OnClick(CPoint{1, 1}); },
            [&] {
              // Noted while the update dialog is open, because both dialogs are closed by the time
              // the expectations are checked.
              aboutOpenUnder = about->GetRootWindow() != nullptr;
              status = FindControl<CFilterLabel>(agent.GetDialog())->GetText();
              agent.GetDialog().Close(CGenericDialog::kResultCancel);
            },
            [&] { about->Close(CGenericDialog::kResultOK); }});
    about->DoModal(nullptr, "关于", false);
    // The agent lives for one pass of the loop, so the application must let go of it before the
    // pass ends.
    application.SetUpdateAgent(nullptr);
    EXPECT_EQ(aboutOpenUnder, mainBox);
    EXPECT_EQ(status, "更新信息还没有被检查");
  }
}

TEST_F(AboutTest, ThePreferencesButtonOpensThePreferencesWithoutAnOwnerFromTheAboutCall) {
  CMainAboutDialog about(&application);
  application.SetMainDialog(&about);
  bool opened = false;
  Script({[&] { FindControl<CPrefPushButton>(about)->OnClick(CPoint{1, 1}); },
          [&] {
            // The about box is live as well, so the preferences dialog is recognised by its type.
            for (CGenericDialog* dialog : CGenericDialog::LiveDialogs()) {
              if (auto* preferences = dynamic_cast<CGMPreferencesDialog*>(dialog)) {
                opened = preferences->GetRootWindow() != nullptr;
                preferences->Close(CGenericDialog::kResultCancel);
              }
            }
          },
          [&] { about.Close(CGenericDialog::kResultOK); }});
  about.DoModal(nullptr, "关于", false);
  application.SetMainDialog(nullptr);
  EXPECT_TRUE(opened);
}

// The product's about and preferences commands reach the real dialogs, over the
// filter window, not resizable.
TEST_F(AboutTest, TheProductShowsTheRealDialogsOverItsWindow) {
  struct CSeen {
    bool about = false;
    bool preferences = false;
    bool notResizable = false;
  } seen;
  auto closeLive = [&] {
    for (CGenericDialog* dialog : CGenericDialog::LiveDialogs()) {
      // The owner window has to stay open, as closing it would end the run around these actions. A
      // live dialog without a root window is not on screen and is passed over.
      if (dialog == owner.get() || dialog->GetRootWindow() == nullptr) continue;
      // This closure runs once for each of the two dialogs, and the |= keeps what the earlier run
      // saw.
      seen.about |= dynamic_cast<CAboutDialog*>(dialog) != nullptr && !dialog->IsMainDialog();
      seen.preferences |= dynamic_cast<CGMPreferencesDialog*>(dialog) != nullptr;
      seen.notResizable = !dialog->IsResizable();
      dialog->Close(CGenericDialog::kResultCancel);
    }
  };
  RunOwner({[&] {
    application.SetMainDialog(owner.get());
    // Queued just before the call, because ShowAboutBox runs modally and returns once this action
    // has closed the box. The same goes for the preferences below.
    Script({closeLive});
    application.ShowAboutBox();
    Script({closeLive});
    application.ShowPreferencesDialog();
    application.SetMainDialog(nullptr);
  }});
  EXPECT_TRUE(seen.about);
  EXPECT_TRUE(seen.preferences);
  EXPECT_TRUE(seen.notResizable);
}

}  // namespace
