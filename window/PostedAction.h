// CPostedAction: runs one action once the message loop gets back to it, outside the
// call that posted it. The drop-down lists post what a chosen row does this way: the
// action refills the list, and a list must not lose its rows while its own selection
// callback runs. A later post replaces an action not yet run.
// [host thread, inside the modal loop]
#pragma once

#include <functional>
#include <utility>

#include "model/Timer.h"

class CPostedAction : public CTimer {
 public:
  // Without a running loop (no timer could start) the action runs at once.
  void Post(std::function<void()> action) {
    fAction = std::move(action);
    if (Start(0) == 0) RunNow();
  }
  bool IsPending() const { return static_cast<bool>(fAction); }
  void OnTimer() override {
    Stop();
    RunNow();
  }

 private:
  void RunNow() {
    std::function<void()> action = std::move(fAction);
    fAction = nullptr;
    if (action) action();
  }

  std::function<void()> fAction;
};
