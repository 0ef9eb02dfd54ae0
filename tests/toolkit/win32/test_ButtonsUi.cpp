// Buttons and menus in real windows, through the real message loop: a context menu
// chosen with the keyboard while it is tracked, and OK and Cancel placed in the bar
// and clicked.
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "toolkit/ContextMenu.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/ToolkitProbes.h"

namespace {

class CViewMenu : public CContextMenuProvider {
 public:
  // The order matters to the keyboard test: the first Down selects "Undo", the second skips the
  // separator and lands on "Split view", command 105.
  void FillMenu(CContextMenu& menu) override {
    menu.AppendItem("Undo", 104, kMenuCtrl, 'Z', nullptr);
    menu.AppendSeparator();
    menu.AppendItem("Split view", 105, kMenuCtrl | kMenuShift, 'S', nullptr);
    menu.AppendItem("\xC9\xBE\xB3\xFD", 106, 0, 46, nullptr);  // "删除"
  }
};

// Records the commands that reach it and lays its bar out on every size.
class CBarDialog : public CProbeDialog {
 public:
  bool OnCommand(CGenericControl*, CPoint, int32_t id) override {
    commands.push_back(id);
    return true;
  }
  void LayoutControls() override { SetupButtonBar(kLayoutIndependent, 2, nullptr, false); }
  std::vector<int32_t> commands;
};

// Fonts and libraries are made once for the suite by the base class, while each test gets a
// watchdog of its own.
class ButtonsUi : public PainterUi {
 protected:
  void SetUp() override { watchdog = std::make_unique<CWatchdog>(8000); }
  void TearDown() override {
    // Drains what the test left in the queue while the watchdog is still alive, so that nothing
    // leaks into the next test.
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired()) << "a dialog had to be closed by the watchdog";
    watchdog.reset();
  }
  std::unique_ptr<CWatchdog> watchdog;
};

TEST_F(ButtonsUi, AContextMenuIsChosenByKeyboardWhileItIsTracked) {
  CThemeApplication application(kThemeBlack, 80);
  CBarDialog dialog;
  dialog.SetApplication(&application);
  // Filled in by the build callback once the dialog is realised. The script's steps capture it by
  // reference and run only inside DoModal, when it is set.
  CPushButton* button = nullptr;
  dialog.build = [&](CProbeDialog& d) {
    button = d.Add<CPushButton>(&d, "menu");
    button->SetRect(CRect{20, 20, 140, 44});
    button->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenu>("CViewMenu"));
  };
  bool menuOpen = false;
  // Each step only posts input or looks, then returns, so none holds back the next. The menu's own
  // tracking loop dispatches timer messages as well, which is how the later steps reach the open
  // menu.
  CScript script({
      [&] { PostMouse(WM_RBUTTONDOWN, CentreOf(button->GetWindow()), MK_RBUTTON); },
      [&] { menuOpen = FindWindowA("#32768", nullptr) != nullptr; },  // the system's menu class
      [&] { PostKey(WM_KEYDOWN, VK_DOWN); },
      [&] { PostKey(WM_KEYDOWN, VK_DOWN); },  // past the separator
      [&] { PostKey(WM_KEYDOWN, VK_RETURN); },
      [&] { dialog.Close(CGenericDialog::kResultOK); },
  });
  EXPECT_TRUE(dialog.DoModal(nullptr, "menu", false));
  EXPECT_TRUE(menuOpen);
  // Exactly one command: neither the opening click nor the moves through the menu may send
  // another.
  EXPECT_EQ(dialog.commands, (std::vector<int32_t>{105}));
  // The button holds the only reference. Once it lets go, the provider can no longer be found by
  // name.
  EXPECT_EQ(FindContextMenuProvider("CViewMenu")->GetReferenceCount(), 1u);
  button->SetContextMenuProvider(nullptr);
  EXPECT_EQ(FindContextMenuProvider("CViewMenu"), nullptr);
}

TEST_F(ButtonsUi, OKAndCancelStandInTheBottomStripAndClose) {
  CThemeApplication application(kThemeSilver, 80);
  CBarDialog dialog;
  dialog.SetApplication(&application);
  dialog.build = [](CProbeDialog& d) {
    d.AddOKButton();
    d.AddCancelButton();
  };
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  HWND window = ToHwnd(dialog.GetWindow());
  // The new size makes the dialog lay out its button bar, so the places are read only after this
  // and the pump.
  SetWindowPos(window, HWND_TOP, 200, 150, 420, 260, SWP_SHOWWINDOW);
  SetForegroundWindow(window);
  PumpUntilIdle(&dialog);
  RECT client{};
  GetClientRect(window, &client);
  HWND ok = ToHwnd(dialog.GetOKButton()->GetWindow());
  HWND cancel = ToHwnd(dialog.GetCancelButton()->GetWindow());
  ASSERT_TRUE(ok && cancel);
  auto placed = [window](HWND child) {
    RECT r = ScreenRectOf(child);
    // Treats the rectangle as two points and maps both from the screen to the dialog's client
    // area, where the expected places are given.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT okRect = placed(ok);
  const RECT cancelRect = placed(cancel);
  EXPECT_EQ(okRect.right - okRect.left, 90);
  EXPECT_EQ(okRect.bottom - okRect.top, 22);
  EXPECT_EQ(cancelRect.right - cancelRect.left, 90);
  EXPECT_EQ(cancelRect.bottom - cancelRect.top, 22);
  // From the right edge: a margin of 20, Cancel 90 wide, a gap of 5, then OK. In a client area 420
  // wide, Cancel spans 310 to 400 and OK 215 to 305.
  EXPECT_EQ(cancelRect.right, client.right - 20);
  EXPECT_EQ(okRect.right + 5, cancelRect.left);  // "好" left of "取消"
  // The button is centred in a strip 43 high. The integer division (43 - 22) / 2 gives 10, so its
  // top is 33 above the bottom edge: 227 for a client height of 260.
  EXPECT_EQ(okRect.top, client.bottom - 43 + (43 - 22) / 2);
  EXPECT_EQ(cancelRect.top, okRect.top);
  char text[16] = {};
  GetWindowTextA(ok, text, sizeof text);
  EXPECT_STREQ(text, "\xBA\xC3");

  // The default button draws its focus outline; a click through the loop closes with OK.
  const POINT centre = CentreOf(ok);
  // Press and release go to the same point, taken before the click, because the button's window is
  // gone once the dialog closes.
  PostMouse(WM_LBUTTONDOWN, centre, MK_LBUTTON);
  PostMouse(WM_LBUTTONUP, centre);
  PumpUntilIdle(&dialog);
  // The result belongs to the dialog object, so it can still be read after its window is
  // destroyed.
  EXPECT_EQ(dialog.GetResult(), CGenericDialog::kResultOK);
  EXPECT_EQ(dialog.GetWindow(), nullptr);
}

}  // namespace
