// The preview tabs and the undo list over the headless backend: a real application
// with the product's parameters, a dialog that records how it is told about changes,
// and a hand-driven timer backend for what the lists post.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "app/Preview.h"
#include "model/Clock.h"
#include "model/FakeTimerBackend.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/HeadlessBackend.h"

// Notes every change report, with whether the history was suspended meanwhile.
class CChangeNotingDialog : public CGenericDialog {
 public:
  struct CReport {
    bool suspended;
    bool immediate;
    bool relayout;
  };
  using CGenericDialog::CGenericDialog;

  void BuildControls() override { SetBuilt(true); }
  void OnParameterChanged(CGenericControl* /*source*/, bool immediate, bool relayout) override {
    reports.push_back({IsHistorySuspended(), immediate, relayout});
  }
  template <typename T, typename... Args>
  T* Add(Args&&... args) {
    return static_cast<T*>(AddChild(std::make_unique<T>(this, std::forward<Args>(args)...)));
  }

  std::vector<CReport> reports;
};

class CSessionTest : public ::testing::Test, public CHeadlessTest {
 protected:
  CSessionTest() {
    mPreviousClock = SetClock(&clock);
    mPreviousTimers = SetTimerBackend(&timers);
    GetPreviewIdGenerator().Reset();
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
  }
  ~CSessionTest() override {
    SetTimerBackend(mPreviousTimers);
    SetClock(mPreviousClock);
  }

  CSession& Session() { return application.GetSession(); }
  CValue& Value(int32_t id) { return *FindValueById(Session().GetValues(), id); }
  // Fires every live timer once, as the loop would.
  void RunPosted() {
    const auto live = timers.GetLive();
    for (const auto& [id, period] : live) CFakeTimerBackend::Fire(id);
  }

  CSettableClock clock{1'000'000};
  CFakeTimerBackend timers;
  CPSPluginApplication application;

 private:
  CClock* mPreviousClock = nullptr;
  CTimerBackend* mPreviousTimers = nullptr;
};
