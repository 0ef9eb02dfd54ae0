// The fixture of the toolkit's Wine tests: the Windows backend with the test painter,
// a watchdog over every test, and a queue left empty between tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "UiHarness.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/win32/Win32Toolkit.h"

class Win32Ui : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTestToolkit();
    CGenericDialog::ForgetLastDialogWorkArea();
    watchdog = std::make_unique<CWatchdog>(6000);
  }
  void TearDown() override {
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired()) << "a dialog had to be closed by the watchdog";
    watchdog.reset();
  }
  // A hidden popup made visible at a known place and activated, so that pointer and
  // focus tests have fixed screen coordinates.
  void ShowAt(CGenericDialog& dialog, int x, int y, int width, int height) {
    HWND window = ToHwnd(dialog.GetWindow());
    SetWindowPos(window, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    PumpUntilIdle(&dialog);
  }
  static size_t Count(const CCallLog& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
  }
  std::unique_ptr<CWatchdog> watchdog;
};
