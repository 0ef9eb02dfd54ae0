// The undo list of the real filter window under Wine: three recorded steps (one of
// them across two groups), the list opened from its arrow and captured with the window
// (build/win32/screenshots/undo-list-open.png), then its first row clicked: the
// history goes back to the initial state and the list closes.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "model/Clock.h"
#include "model/win32/Win32TimerBackend.h"
#include "window/GrainmendFilter.h"
#include "window/UndoRedoDropDown.h"

namespace {

class UndoListUi : public PainterUi {
 protected:
  void SetUp() override {
    previousClock = SetClock(&clock);
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    watchdog = std::make_unique<CWatchdog>(60000);
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    window = std::make_unique<CGrainmendFilter>(&application);
  }
  void TearDown() override {
    window.reset();
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
    SetTimerBackend(previousTimers);
    SetClock(previousClock);
  }
  void Change(std::initializer_list<std::pair<int32_t, int32_t>> values) {
    clock.AdvanceMs(1000);
    for (const auto& [id, value] : values) FindValueById(application.GetSession().GetValues(), id)->SetCurrentValue(value);
    window->OnParameterChanged(nullptr, false, true);
  }
  void Click(std::vector<std::function<void()>>& steps, std::function<POINT()> where) {
    steps.push_back([where] { PostMouse(WM_MOUSEMOVE, where()); });
    steps.push_back([where] { PostMouse(WM_LBUTTONDOWN, where(), MK_LBUTTON); });
    steps.push_back([where] { PostMouse(WM_LBUTTONUP, where()); });
  }

  CSettableClock clock{1'000'000};
  CPSPluginApplication application;
  std::unique_ptr<CGrainmendFilter> window;
  std::unique_ptr<CWatchdog> watchdog;
  CTimerBackend* previousTimers = nullptr;
  CClock* previousClock = nullptr;
};

TEST_F(UndoListUi, ARowChosenInTheOpenListTakesTheHistoryToItsStep) {
  CUndoRedoDropDown* list = nullptr;
  bool open = false;
  bool shot = false;
  int32_t rows = 0;
  int32_t indexBefore = 0;
  int32_t indexAfter = 0;
  int32_t valueAfter = 0;
  bool closedAfter = false;
  std::vector<std::function<void()>> steps = {[&] {
    list = window->GetUndoDropDown();
    ASSERT_NE(list, nullptr);
    Change({{'stvK', 50}});
    Change({{'stvB', 3}, {'stvL', 40}});  // two groups in one step
    Change({{'stvK', 20}});
    window->RefreshUndoList();
    rows = list->GetList()->GetRootItem().GetChildCount();
    indexBefore = application.GetSession().GetHistory().GetCurrentIndex();
    PumpUntilIdle(window.get());
  }};
  Click(steps, [&] { return CentreOf(list->GetArrow()->GetWindow()); });
  steps.push_back([&] {
    open = !list->IsClosed() && IsWindowVisible(ToHwnd(list->GetPopup().GetWindow()));
    PumpUntilIdle(window.get());
    RECT popup;
    GetWindowRect(ToHwnd(list->GetPopup().GetWindow()), &popup);
    const RECT d = ScreenRectOf(window->GetWindow());
    // The popup may open left of the window: the capture spans both.
    const RECT area{std::max<LONG>(0, std::min(d.left, popup.left)), d.top, std::max(d.right, popup.right),
                    std::max(d.bottom, popup.bottom)};
    shot = SaveScreenAreaScreenshot(area, ScreenshotFolder() + "/undo-list-open.png");
  });
  // The first row: the initial state, 20 pixels high below the list's 1-pixel margin.
  Click(steps, [&] {
    const RECT l = ScreenRectOf(list->GetList()->GetWindow());
    return POINT{(l.left + l.right) / 2, l.top + 11};
  });
  steps.push_back([] {});  // the posted choice runs on the loop
  steps.push_back([&] {
    indexAfter = application.GetSession().GetHistory().GetCurrentIndex();
    valueAfter = FindValueById(application.GetSession().GetValues(), 'stvK')->GetCurrentValue();
    closedAfter = list->IsClosed();
    window->Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 60);
  window->DoModal(nullptr, "Grainmend", true);

  EXPECT_EQ(rows, 4);
  EXPECT_EQ(indexBefore, 2);
  EXPECT_TRUE(open);
  EXPECT_TRUE(shot);
  EXPECT_TRUE(closedAfter);
  EXPECT_EQ(indexAfter, -1);
  EXPECT_EQ(valueAfter, 100);
}

}  // namespace
