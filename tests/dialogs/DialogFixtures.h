// The dialogs over the headless backend: a real application of the host with the
// product's preferences, a settable clock, a hand-driven timer backend, an owner
// window, and an HTTP client that answers from a script or holds its answer until
// it is released or aborted.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "dialogs/UpdateTransport.h"
#include "model/Clock.h"
#include "model/FakeTimerBackend.h"
#include "toolkit/HeadlessBackend.h"

class CScriptedTransport : public CUpdateTransport {
 public:
  struct CState {
    std::mutex lock;
    std::condition_variable changed;
    bool connected = true;
    bool answers = true;
    bool hold = false;  // Get waits until released or aborted
    bool aborted = false;
    int requests = 0;
    std::string lastPath;
    CUpdateReply reply{200, "5007"};
  };

  explicit CScriptedTransport(std::shared_ptr<CState> state) : mState(std::move(state)) {}
  bool IsConnected() const override { return mState->connected; }
  bool Get(const std::string& path, CUpdateReply& reply) override {
    std::unique_lock<std::mutex> guard(mState->lock);
    ++mState->requests;
    mState->lastPath = path;
    mState->changed.notify_all();
    mState->changed.wait(guard, [&] { return !mState->hold || mState->aborted; });
    if (mState->aborted || !mState->answers) return false;
    reply = mState->reply;
    return true;
  }
  void Abort() override {
    std::lock_guard<std::mutex> guard(mState->lock);
    mState->aborted = true;
    mState->changed.notify_all();
  }

 private:
  std::shared_ptr<CState> mState;
};

// The host's application, counting the preference writes instead of writing a file.
class CCountingApplication : public CPSPluginApplication {
 public:
  void SavePreferences() override { ++saves; }
  int saves = 0;
};

// A plain dialog that stands for the filter window.
class COwnerDialog : public CGenericDialog {
 public:
  using CGenericDialog::CGenericDialog;
  void BuildControls() override {
    AddOKButton();
    SetBuilt(true);
  }
};

class CDialogTest : public ::testing::Test, public CHeadlessTest {
 protected:
  CDialogTest() {
    mPreviousClock = SetClock(&clock);
    mPreviousTimers = SetTimerBackend(&timers);
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    owner = std::make_unique<COwnerDialog>(&application);
  }
  ~CDialogTest() override {
    owner.reset();
    SetTimerBackend(mPreviousTimers);
    SetClock(mPreviousClock);
  }

  int32_t Preference(int32_t id) { return application.GetPreferences().GetValueOf(id, -1); }
  void SetPreference(int32_t id, int32_t value) {
    FindValueById(application.GetPreferences(), id)->SetCurrentValue(value);
  }
  void Script(std::vector<std::function<void()>> actions) {
    for (auto& action : actions) backend.script.push_back(ScriptAction(std::move(action)));
  }
  // Runs the owner modally with the scripted actions; it ends as cancelled after them.
  void RunOwner(std::vector<std::function<void()>> actions) {
    Script(std::move(actions));
    owner->DoModal(nullptr, "Grainmend", false);
  }

  CSettableClock clock{uint64_t{490000} * 3600000};  // hour 490000
  CFakeTimerBackend timers;
  CCountingApplication application;
  std::unique_ptr<COwnerDialog> owner;

 private:
  CClock* mPreviousClock = nullptr;
  CTimerBackend* mPreviousTimers = nullptr;
};
