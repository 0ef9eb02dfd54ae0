// A timer backend driven by hand: it hands out ids, remembers the period of every live
// timer, and fires a tick only when a test asks, so no test sleeps.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/Timer.h"

class CFakeTimerBackend : public CTimerBackend {
 public:
  static constexpr uint32_t kFirstId = 100;

  uint32_t Set(uint32_t periodMs) override {
    ++mSetCalls;
    if (mRefuseNext) {
      mRefuseNext = false;
      return 0;
    }
    const uint32_t id = mNextId++;
    mLive[id] = periodMs;
    return id;
  }
  void Kill(uint32_t id) override {
    mKilled.push_back(id);
    mLive.erase(id);
  }

  // A tick of the id, as the platform delivers it: live or not.
  static void Fire(uint32_t id) { CTimer::TimerProc(id); }

  void RefuseNext() { mRefuseNext = true; }
  // Live timers and their periods.
  const std::map<uint32_t, uint32_t>& GetLive() const { return mLive; }
  const std::vector<uint32_t>& GetKilled() const { return mKilled; }
  int GetSetCalls() const { return mSetCalls; }

 private:
  uint32_t mNextId = kFirstId;
  bool mRefuseNext = false;
  int mSetCalls = 0;
  std::map<uint32_t, uint32_t> mLive;
  std::vector<uint32_t> mKilled;
};
