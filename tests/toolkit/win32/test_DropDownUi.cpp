// Drop-downs and tab bars in real windows, driven through the modal loop: the popup
// opens below its field and closes as the user expects (a click on the field while it
// is open closes it for good, moving the dialog closes it and the dialog's caption
// stays active), near the bottom of the screen it opens above its field, typing filters
// an editable drop-down's list, Down opens that list and Enter reports the item,
// the tab list selects tabs, a held spin button scrolls the strip. Screenshots for
// review: build/win32/screenshots/dropdown-open.png, tabbar-overflow.png and
// tablist-open.png.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/EditDropDown.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/TabBar.h"
#include "toolkit/TabDropDown.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

// The client size that LayoutControls works with: the tab bar spans the full width, and the
// drop-downs end at x = 300.
constexpr int32_t kClientWidth = 420;
constexpr int32_t kClientHeight = 260;

// A combo with five fixed rows. Two tests derive the popup height from that number, 5 * 20 + 2 =
// 102, so adding or removing a row changes what they must expect.
class CReportingCombo : public CComboDropDown {
 public:
  using CComboDropDown::CComboDropDown;
  void FillList() override {
    // With no list there is nothing to fill, and the call does nothing.
    if (GetList() == nullptr) return;
    for (const char* text : {"\xB1\xEA\xD7\xBC", "\xC8\xCB\xCF\xF1 Portrait", "\xB7\xE7\xBE\xB0 Landscape",
                             "Night", "Macro"}) {  // "标准", "人像", "风景"
      GetList()->AddItem(text, 0);
    }
  }
};

// Keeps a record of the choices reported as the user's. Selections made by the program are passed
// to the base class but not recorded, and a selection of no item is recorded as "-".
class CReportingEdit : public CEditDropDown {
 public:
  using CEditDropDown::CEditDropDown;
  void OnItemSelected(CTreeItem* item, bool byUser) override {
    CEditDropDown::OnItemSelected(item, byUser);
    if (byUser) reports.push_back(item != nullptr ? item->text : std::string("-"));
  }
  std::vector<std::string> reports;
};

// A tab bar that owns its list of tabs. The list is created with the bar's parent as its own
// parent, so it stands beside the bar and not inside it, and it gets the bar as the object to act
// on.
class CListedTabBar : public CTabBar {
 public:
  explicit CListedTabBar(CGenericControl* parent) : CTabBar(parent) {
    SetTopLine(false);
    SetShowDropDown(true);
    SetKeepCurrentVisible(true);
    SetFirstTabX(10);
    SetTabDropDown(std::make_unique<CTabDropDown>(parent, "", this, nullptr));
  }
};

// A combo, an editable drop-down and a closable tab bar of twelve tabs that overflows.
class CDropDownDialog : public CProbeDialog {
 public:
  void BuildControls() override {
    combo = Add<CReportingCombo>(this, "\xC4\xA3\xCA\xBD", nullptr);  // "模式"
    edit = Add<CReportingEdit>(this, "Group", nullptr);
    bar = Add<CListedTabBar>(this);
    bar->SetClosableTabs(true);
    // Numbered from 1 to 12 in text and number, while GetCurrentTab counts from 0. Twelve tabs are
    // needed to exceed the 420 pixels of the bar.
    for (int32_t i = 1; i <= 12; ++i) {
      const std::string text = "\xD4\xA4\xC0\xC0 " + std::to_string(i);  // "预览"
      bar->AddTab(text.c_str(), static_cast<uint32_t>(i), text.c_str(), false);
    }
    SetBuilt(true);
  }
  void LayoutControls() override {
    // A layout can be asked for before BuildControls has run. The combo is added first, so its
    // pointer stands for all three.
    if (combo == nullptr) return;
    combo->SetRect(CRect{20, 20, 300, 42});
    edit->SetRect(CRect{20, 60, 300, 82});
    bar->SetRect(CRect{0, 120, kClientWidth, 120 + CTabBar::kHeight});
  }
  CReportingCombo* combo = nullptr;
  CReportingEdit* edit = nullptr;
  CListedTabBar* bar = nullptr;
};

// The dialog is a member of the fixture, so its controls can still be read after DoModal has
// returned. The tests record what they see in script steps while the windows exist and check it
// afterwards.
class DropDownUi : public PainterUi {
 protected:
  void SetUp() override {
    // Real Win32 timers are needed for the repeats of a held spin button. The backend in use
    // before is kept and put back in TearDown.
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    watchdog = std::make_unique<CWatchdog>(45000);
    dialog.SetApplication(&application);
  }
  void TearDown() override {
    // Messages still waiting are handled first, while the watchdog and the Win32 timer backend are
    // still in place. A watchdog that fired means the test hung, and fails it.
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
    SetTimerBackend(previousTimers);
  }
  void Show() {
    // Called as the first script step, because the window exists only inside the modal loop. The
    // controls are laid out and everything is redrawn and pumped here, so later steps measure and
    // photograph a finished dialog.
    ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight);
    dialog.LayoutControls();
    RedrawWindow(ToHwnd(dialog.GetWindow()), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    PumpUntilIdle(&dialog);
  }
  // A press and a release of the left button at a point, one step each.
  void Click(std::vector<std::function<void()>>& steps, std::function<POINT()> where) {
    // `where` is copied into each step and called when that step runs. Steps are collected before
    // any window exists, and a window may move in between, so a point worked out here would be
    // wrong. A click takes three steps: move, press, release.
    steps.push_back([where] {
      const POINT p = where();
      PostMouse(WM_MOUSEMOVE, p);
    });
    steps.push_back([where] { PostMouse(WM_LBUTTONDOWN, where(), MK_LBUTTON); });
    steps.push_back([where] { PostMouse(WM_LBUTTONUP, where()); });
  }
  static bool Visible(CGenericDropDown& d) {
    // The popup may have no window yet, so that is asked first. The tests pair this with IsClosed,
    // which makes the drop-down's own state and the real window agree.
    return d.GetPopup().GetWindow() != nullptr && IsWindowVisible(ToHwnd(d.GetPopup().GetWindow()));
  }
  POINT ArrowPoint(CGenericDropDown& d) { return CentreOf(d.GetArrow()->GetWindow()); }

  // Declared before the dialog, which points to it: members are destroyed in reverse order, so the
  // application outlives the dialog.
  CThemeApplication application{kThemeBlack, 80};
  CDropDownDialog dialog;
  std::unique_ptr<CWatchdog> watchdog;
  CTimerBackend* previousTimers = nullptr;
};

TEST_F(DropDownUi, ThePopupOpensBelowAndClosesAsTheUserExpects) {
  // Still null while the steps are being collected; the first step sets it, and the later ones
  // reach it by reference.
  CReportingCombo* combo = nullptr;
  struct Seen {
    bool open = false;
    RECT popup{};
    RECT field{};
    bool keepCaption = false;
    bool shot = false;
    bool closedByClick = false;
    bool stayedClosed = false;
    bool reopened = false;
    bool closedByMove = false;
    bool dialogActive = false;
    bool captionFlagCleared = false;
  } seen;
  std::vector<std::function<void()>> steps = {[&] {
    Show();
    combo = dialog.combo;
  }};
  Click(steps, [&] { return ArrowPoint(*combo); });
  steps.push_back([&] {
    seen.open = Visible(*combo) && !combo->IsClosed();
    GetWindowRect(ToHwnd(combo->GetPopup().GetWindow()), &seen.popup);
    seen.field = ScreenRectOf(combo->GetFace()->GetWindow());
    seen.keepCaption = dialog.GetKeepCaptionActive();
    RECT area;
    const RECT d = ScreenRectOf(dialog.GetWindow());
    // From the dialog's top left corner to the further of the two right and bottom edges, so a
    // popup that reaches past the dialog is in the picture too.
    area = RECT{d.left, d.top, std::max(d.right, seen.popup.right), std::max(d.bottom, seen.popup.bottom)};
    seen.shot = SaveScreenAreaScreenshot(area, ScreenshotFolder() + "/dropdown-open.png");
  });
  // A click on the field while the popup is open closes it, and that click does not
  // open it again.
  Click(steps, [&] { return ArrowPoint(*combo); });
  // Looked at twice, one step apart: the first look shows that the click closed the popup, the
  // second catches one that is opened again by a message arriving later.
  steps.push_back([&] { seen.closedByClick = combo->IsClosed() && !Visible(*combo); });
  steps.push_back([&] { seen.stayedClosed = combo->IsClosed(); });
  Click(steps, [&] { return ArrowPoint(*combo); });
  steps.push_back([&] {
    seen.reopened = !combo->IsClosed() && Visible(*combo);
    const RECT d = ScreenRectOf(dialog.GetWindow());
    // Moved with SWP_NOACTIVATE, so the move cannot be what makes the dialog active; the check in
    // the last step then shows that it stayed active through opening and closing.
    SetWindowPos(ToHwnd(dialog.GetWindow()), nullptr, d.left + 30, d.top + 20, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  // An empty step gives the messages of the move one more interval to arrive before the state is
  // read.
  steps.push_back([] {});
  steps.push_back([&] {
    seen.closedByMove = combo->IsClosed() && !Visible(*combo);
    seen.dialogActive = GetActiveWindow() == ToHwnd(dialog.GetWindow());
    seen.captionFlagCleared = !dialog.GetKeepCaptionActive();
    dialog.Close(CGenericDialog::kResultCancel);
  });
  // Steps run 80 ms apart, so one click takes about 240 ms.
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Drop-downs", false);

  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.popup.top, seen.field.bottom);  // below the field: room enough there
  EXPECT_EQ(seen.popup.left, seen.field.left);
  // The face is the field without its arrow button, so the arrow's width is added to get the whole
  // field.
  EXPECT_EQ(seen.popup.right, seen.field.right + CMenuButton::kWidth);  // as wide as the field
  EXPECT_EQ(seen.popup.bottom - seen.popup.top, 5 * 20 + 2);  // five rows and the margin
  EXPECT_TRUE(seen.keepCaption);
  EXPECT_TRUE(seen.shot);
  EXPECT_TRUE(seen.closedByClick);
  EXPECT_TRUE(seen.stayedClosed);
  EXPECT_TRUE(seen.reopened);
  EXPECT_TRUE(seen.closedByMove);
  EXPECT_TRUE(seen.dialogActive);
  EXPECT_TRUE(seen.captionFlagCleared);
}

TEST_F(DropDownUi, NearTheBottomOfTheScreenThePopupOpensAboveItsField) {
  RECT popup{};
  RECT field{};
  RECT work{};
  std::vector<std::function<void()>> steps = {[&] {
    Show();
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The field's bottom 40 pixels above the work area's: too little room for the list.
    const RECT d = ScreenRectOf(dialog.GetWindow());
    const RECT f = ScreenRectOf(dialog.combo->GetFace()->GetWindow());
    // Moves the dialog by the distance the field still lacks. With a work area ending at 768 and a
    // field ending at 300 it goes down 428, which puts the field's bottom at 728. The list needs
    // 102 pixels and has 40.
    SetWindowPos(ToHwnd(dialog.GetWindow()), nullptr, d.left, d.top + (work.bottom - 40 - f.bottom), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  }};
  Click(steps, [&] { return ArrowPoint(*dialog.combo); });
  steps.push_back([&] {
    GetWindowRect(ToHwnd(dialog.combo->GetPopup().GetWindow()), &popup);
    field = ScreenRectOf(dialog.combo->GetFace()->GetWindow());
    // Both rectangles have been taken by now. The popup is closed before the dialog that owns its
    // field.
    dialog.combo->ShowPopup(false);
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Drop-downs", false);

  EXPECT_EQ(field.bottom, work.bottom - 40);
  EXPECT_EQ(popup.bottom, field.top);  // above the field
  EXPECT_EQ(popup.bottom - popup.top, 5 * 20 + 2);
  // Opening upwards must not push the list past the top of the work area.
  EXPECT_GE(popup.top, work.top);
}

TEST_F(DropDownUi, TypingFiltersTheEditableListWhileTheBoxKeepsTheFocus) {
  CReportingEdit* edit = nullptr;
  int32_t shownWhileTyping = -1;
  bool openWhileTyping = false;
  bool focusWhileTyping = false;
  int32_t shownAfterMore = -1;
  bool closedWithoutMatch = false;
  int32_t shownAtTheEnd = -1;
  std::vector<std::function<void()>> steps = {[&] {
    Show();
    edit = dialog.edit;
    // Four items, of which two begin with "La" and one with "Lan", so each further letter can
    // narrow the list.
    for (const char* item : {"Portraits", "Landscapes", "Lakes", "Night"}) edit->AddItem(item);
  }};
  Click(steps, [&] { return CentreOf(edit->GetTextBox()->GetWindow()); });
  // The third argument holds a modifier down for a capital L. The key is pressed and released in
  // separate steps, so the loop handles the letter before the result is read.
  steps.push_back([&] { PostKey(WM_KEYDOWN, 'L', true); });
  steps.push_back([&] { PostKey(WM_KEYUP, 'L', true); });
  steps.push_back([&] {
    // The modifier is let go before the next letters. The state is sampled before 'A' is posted,
    // so the count belongs to "L" alone.
    SetModifierKeys(false, false, false);
    shownWhileTyping = edit->GetItemCount();
    openWhileTyping = !edit->IsClosed() && Visible(*edit);
    focusWhileTyping = GetFocus() == ToHwnd(edit->GetTextBox()->GetWindow());
    PostKey(WM_KEYDOWN, 'A');
  });
  steps.push_back([&] { PostKey(WM_KEYUP, 'A'); });
  steps.push_back([&] { PostKey(WM_KEYDOWN, 'N'); });
  steps.push_back([&] { PostKey(WM_KEYUP, 'N'); });
  steps.push_back([&] {
    shownAfterMore = edit->GetItemCount();  // "Lan": Landscapes
    PostKey(WM_KEYDOWN, 'Q');
  });
  steps.push_back([&] { PostKey(WM_KEYUP, 'Q'); });
  steps.push_back([&] {
    // With no match left the popup closes and the filter is dropped, so the count returns to all
    // four items instead of falling to zero.
    closedWithoutMatch = edit->IsClosed() && !Visible(*edit);
    shownAtTheEnd = edit->GetItemCount();
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Drop-downs", false);

  EXPECT_EQ(shownWhileTyping, 2);  // "L": Landscapes and Lakes
  EXPECT_TRUE(openWhileTyping);
  EXPECT_TRUE(focusWhileTyping);
  EXPECT_EQ(shownAfterMore, 1);
  EXPECT_TRUE(closedWithoutMatch);  // "Lanq" matches nothing: all items are back
  EXPECT_EQ(shownAtTheEnd, 4);
}

TEST_F(DropDownUi, DownOpensTheEditableListAndEnterReportsTheItem) {
  CReportingEdit* edit = nullptr;
  bool openedByDown = false;
  bool focusStayed = false;
  std::string selected;
  bool closedByEnter = false;
  std::string text;
  std::vector<std::function<void()>> steps = {[&] {
    Show();
    edit = dialog.edit;
    for (const char* item : {"Portraits", "Landscapes", "Night"}) edit->AddItem(item);
  }};
  Click(steps, [&] { return CentreOf(edit->GetTextBox()->GetWindow()); });
  steps.push_back([&] { PostKey(WM_KEYDOWN, VK_DOWN); });
  steps.push_back([&] {
    openedByDown = !edit->IsClosed() && Visible(*edit);
    focusStayed = GetFocus() == ToHwnd(edit->GetTextBox()->GetWindow());
    PostKey(WM_KEYUP, VK_DOWN);
  });
  // The first Down opened the list without choosing anything. These two move through it, to
  // Portraits and then to Landscapes.
  steps.push_back([&] { PostKey(WM_KEYDOWN, VK_DOWN); });
  steps.push_back([&] { PostKey(WM_KEYDOWN, VK_DOWN); });
  steps.push_back([&] {
    // With nothing selected the string stays empty, and the comparison below fails instead of the
    // step reading through a null pointer.
    if (edit->GetSelectedItem() != nullptr) selected = edit->GetSelectedItem()->text;
    PostKey(WM_KEYDOWN, VK_RETURN);
  });
  steps.push_back([&] {
    closedByEnter = edit->IsClosed() && !Visible(*edit);
    text = edit->GetText();
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Drop-downs", false);

  EXPECT_TRUE(openedByDown);
  EXPECT_TRUE(focusStayed);
  EXPECT_EQ(selected, "Landscapes");
  EXPECT_TRUE(closedByEnter);
  // Exactly one report: moving with Down changes the selection but is not reported as a choice,
  // Enter is.
  EXPECT_EQ(edit->reports, std::vector<std::string>{"Landscapes"});
  EXPECT_EQ(text, "Landscapes");
}

TEST_F(DropDownUi, TheTabListSelectsTabsAndAHeldSpinButtonScrolls) {
  CListedTabBar* bar = nullptr;
  CTabDropDown* list = nullptr;
  bool overflowing = false;
  bool shot = false;
  bool listOpen = false;
  bool listShot = false;
  int32_t chosen = -1;
  bool closedAfterChoice = false;
  int32_t offsetBeforeHold = -1;
  int32_t offsetWhileHeld = -1;
  int32_t offsetAfterRelease = -1;
  int32_t offsetLater = -1;
  std::vector<std::function<void()>> steps = {[&] {
    Show();
    bar = dialog.bar;
    list = bar->GetTabDropDown();
    // Asked before anything is selected, so it tells whether the tabs overflow the bar from the
    // start.
    overflowing = bar->CanScrollForward();
    const RECT b = ScreenRectOf(bar->GetWindow());
    const RECT l = ScreenRectOf(list->GetArrow()->GetWindow());
    shot = SaveScreenAreaScreenshot(RECT{b.left, b.top - 10, l.right + 1, b.bottom + 10},
                                    ScreenshotFolder() + "/tabbar-overflow.png");
  }};
  Click(steps, [&] { return ArrowPoint(*list); });
  // The list's eleventh row: rows are 20 pixels high below the list's 1-pixel margin.
  auto row = [&](int32_t index) {
    // Index 10 gives 10 * 20 + 10 = 210 below the list's top. With the margin that row covers 201
    // to 220, so the point falls in its middle.
    const RECT l = ScreenRectOf(list->GetList()->GetWindow());
    return POINT{(l.left + l.right) / 2, l.top + index * 20 + 10};
  };
  steps.push_back([&] {
    listOpen = !list->IsClosed() && Visible(*list);
    RECT popup;
    GetWindowRect(ToHwnd(list->GetPopup().GetWindow()), &popup);
    const RECT d = ScreenRectOf(dialog.GetWindow());
    listShot = SaveScreenAreaScreenshot(RECT{d.left, d.top, std::max(d.right, popup.right),
                                             std::max(d.bottom, popup.bottom)},
                                        ScreenshotFolder() + "/tablist-open.png");
  });
  Click(steps, [&] { return row(10); });
  steps.push_back([&] {
    chosen = bar->GetCurrentTab();
    closedAfterChoice = list->IsClosed();
    // Taken after the choice has scrolled the strip, as the starting point for the held button.
    offsetBeforeHold = bar->GetScrollOffset();
  });
  // The second spin button scrolls back: on the press, after 500 ms, then every 100 ms.
  steps.push_back([&] { PostMouse(WM_MOUSEMOVE, CentreOf(list->GetSecondButton()->GetWindow())); });
  steps.push_back([&] { PostMouse(WM_LBUTTONDOWN, CentreOf(list->GetSecondButton()->GetWindow()), MK_LBUTTON); });
  // Steps are due on the press, at 500 ms and at 600 ms. Waiting longer than that leaves room for
  // late timers before three scroll steps are demanded.
  for (int i = 0; i < 9; ++i) steps.push_back([] {});  // about 720 ms held
  steps.push_back([&] {
    offsetWhileHeld = bar->GetScrollOffset();
    // Released only after the offset has been read, so the reading belongs to a button still held.
    PostMouse(WM_LBUTTONUP, CentreOf(list->GetSecondButton()->GetWindow()));
  });
  steps.push_back([&] { offsetAfterRelease = bar->GetScrollOffset(); });
  // Five empty steps make the wait about 480 ms, several times the 100 ms repeat, so a timer that
  // kept running would change the offset.
  for (int i = 0; i < 5; ++i) steps.push_back([] {});
  steps.push_back([&] {
    offsetLater = bar->GetScrollOffset();
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Tabs", false);

  EXPECT_TRUE(overflowing);
  EXPECT_TRUE(shot);
  EXPECT_TRUE(listOpen);
  EXPECT_TRUE(listShot);
  // The index of the eleventh tab, which is the row clicked.
  EXPECT_EQ(chosen, 10);
  EXPECT_TRUE(closedAfterChoice);
  // An assertion, because the two checks below need room for three steps: from a smaller offset
  // the strip would reach 0 first, and the difference would say nothing.
  ASSERT_GE(offsetBeforeHold, 3 * CTabBar::kScrollStep);  // the chosen tab was brought into view
  // Held for about 700 ms: the press and at least two repeats, never below 0.
  EXPECT_LE(offsetWhileHeld, offsetBeforeHold - 3 * CTabBar::kScrollStep);
  EXPECT_GE(offsetWhileHeld, 0);
  EXPECT_EQ(offsetLater, offsetAfterRelease);  // released: no more steps
}

TEST_F(DropDownUi, TabOutlinesStandWhereTheLayoutPutsTheTabs) {
  // Turns a role number into the colour the black theme gives it, so the expectations name roles
  // and not grey values.
  auto grey = [](int32_t role) { return Rgb(kRoleGreys[kThemeBlack][role]); };
  CProbeDialog plain;
  plain.SetApplication(&application);
  auto* bar = plain.Add<CTabBar>(&plain);
  for (const char* text : {"\xCF\xB8\xBD\xDA", "Noise", "Colour"}) bar->AddTab(text, 0, "", false);  // "细节"
  bar->SetRect(CRect{0, 0, 300, CTabBar::kHeight});
  bar->SetCurrentTab(1);
  // The surface starts in a colour that is not grey, so a pixel that Draw leaves out cannot pass
  // for one of the expected greys. The dialog is never shown; the bar paints straight into this
  // memory surface.
  CPaintSurface surface(300, CTabBar::kHeight, 0x123456);
  WinControlDC painter(bar, surface.Dc());
  bar->Draw(painter);
  const CRect first = *bar->GetTab(0)->GetRect();
  const CRect current = *bar->GetTab(1)->GetRect();
  EXPECT_EQ(first.left, 6);
  EXPECT_EQ(current.left, first.right + 3);
  EXPECT_EQ(current.top, CTabBar::kHeight - 21);
  // Four pixels above the bottom, this row crosses the side edges of both tabs and stays clear of
  // the line along the bottom of the bar.
  const int32_t y = current.bottom - 4;
  EXPECT_EQ(surface.At(first.left, y), grey(9));      // a tab's outline
  // The right edge of a rectangle lies just outside it, so the last column of the tab is right -
  // 1. The same holds for the current tab, where `right` itself is the pixel outside.
  EXPECT_EQ(surface.At(first.right - 1, y), grey(9));
  EXPECT_EQ(surface.At(current.left, y), grey(10));   // the current tab's, and the line
  EXPECT_EQ(surface.At(current.left - 1, y), grey(9));  // one pixel outside it
  EXPECT_EQ(surface.At(current.right - 1, y), grey(10));
  EXPECT_EQ(surface.At(current.right, y), grey(9));
  EXPECT_EQ(surface.At(2, 2), grey(5));  // the bar's ground beside the tabs
  EXPECT_EQ(surface.At(299, 2), grey(5));
  // Taken below the first tab, which is not the current one, to show that the line runs on under
  // it.
  EXPECT_EQ(surface.At(first.left + 1, CTabBar::kHeight - 1), grey(10));  // the bottom line
}

}  // namespace
