// The filter window over the headless backend: a real application of the host with
// the product's parameters and preferences, a settable clock and a hand-driven timer
// backend; and a window that records what it hands to the image view and how often it
// refreshes the undo list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "model/Clock.h"
#include "model/FakeTimerBackend.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/FilterParamGroup.h"
#include "window/GrainmendFilter.h"
#include "window/ImageView.h"

class CRecordingFilter : public CGrainmendFilter {
 public:
  struct CHandOver {
    CValueDataList values;
    bool fast = false;
  };
  using CGrainmendFilter::CGrainmendFilter;

  void SetViewParameters(const CValueDataList& snapshot, bool fast) override {
    handed.push_back({snapshot, fast});
  }
  void RefreshUndoList() override {
    ++undoRefreshes;
    CGrainmendFilter::RefreshUndoList();
  }

  std::vector<CHandOver> handed;
  int undoRefreshes = 0;
};

// A view whose best fit differs from every fixed zoom, so that best fit and 100 % (by
// Ctrl+0 and Ctrl+Alt+0, or by the view's menu) differ; and the recording window
// with it.
inline constexpr float kFittedBestFit = 37.5f;
class CFittedView : public CImageView {
 public:
  using CImageView::CImageView;
  float GetBestFitZoom() override { return kFittedBestFit; }
};
class CFittedViewFilter : public CRecordingFilter {
 public:
  using CRecordingFilter::CRecordingFilter;
  CImageView* CreateImageView(CFilterParamGroup* container) override {
    return static_cast<CImageView*>(container->AddChild(std::make_unique<CFittedView>(container)));
  }
};

class CWindowTest : public ::testing::Test, public CHeadlessTest {
 protected:
  CWindowTest() {
    mPreviousClock = SetClock(&clock);
    mPreviousTimers = SetTimerBackend(&timers);
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    CopyValueDataFromValues(Session().GetStartValues(), Session().GetValues());
    window = std::make_unique<CRecordingFilter>(&application);
  }
  ~CWindowTest() override {
    window.reset();  // its timer stops through the backend that started it
    SetTimerBackend(mPreviousTimers);
    SetClock(mPreviousClock);
  }

  CSession& Session() { return application.GetSession(); }
  CValue& Value(int32_t id) { return *FindValueById(Session().GetValues(), id); }
  int32_t Preference(int32_t id) { return application.GetPreferences().GetValueOf(id, -1); }
  void SetPreference(int32_t id, int32_t value) {
    FindValueById(application.GetPreferences(), id)->SetCurrentValue(value);
  }
  // Runs the window modally; the actions run inside its loop, in order. The loop ends
  // as cancelled when they leave the window open.
  bool Run(std::vector<std::function<void()>> actions) {
    for (auto& action : actions) backend.script.push_back(ScriptAction(std::move(action)));
    return window->DoModal(nullptr, "Grainmend", true);
  }
  // A control reports a change it wrote into the current values, as sliders do.
  void Change(int32_t id, int32_t value) {
    Value(id).SetCurrentValue(value);
    window->OnParameterChanged(nullptr, false, true);
  }
  CRect ClientRectOf(const CGenericControl* control) { return *control->GetRect(); }

  CSettableClock clock{1'000'000};
  CFakeTimerBackend timers;
  CPSPluginApplication application;
  std::unique_ptr<CRecordingFilter> window;

 private:
  CClock* mPreviousClock = nullptr;
  CTimerBackend* mPreviousTimers = nullptr;
};
