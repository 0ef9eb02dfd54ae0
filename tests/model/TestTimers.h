// Timers for the tests: one that counts its ticks and may run a test's action in each,
// and one that destroys itself in its first tick, as a one-shot timer does.
#pragma once

#include <functional>
#include <utility>

#include "model/Timer.h"

class CCountingTimer : public CTimer {
 public:
  void OnTimer() override {
    ++mTicks;
    if (mOnTick) mOnTick();
  }
  int GetTicks() const { return mTicks; }
  void SetOnTick(std::function<void()> onTick) { mOnTick = std::move(onTick); }

 private:
  int mTicks = 0;
  std::function<void()> mOnTick;
};

// Counts its ticks in the caller's integer, which outlives it: a tick that reached a
// destroyed timer would show as a second one.
class CSelfDestroyingTimer : public CTimer {
 public:
  explicit CSelfDestroyingTimer(int& ticks) : mTicks(ticks) {}
  void OnTimer() override {
    ++mTicks;
    delete this;
  }

 private:
  int& mTicks;
};
