// The auto-repeat of a held button: the first repeat 500 ms after the press, then one
// every 100 ms until the button is released or disabled. [UI thread]
#pragma once

#include <cstdint>

#include "model/Timer.h"

// What a repeat timer calls on every tick.
class CTimerRepeatable {
 public:
  virtual ~CTimerRepeatable() = default;
  virtual void OnRepeat() = 0;
};

class CRepeatTimer : public CTimer {
 public:
  static constexpr uint32_t kFirstDelayMs = 500;
  static constexpr uint32_t kRepeatPeriodMs = 100;

  explicit CRepeatTimer(CTimerRepeatable* owner) : fOwner(owner) {}

  // Starts the 500 ms wait unless the timer already runs.
  void StartRepeat();
  void StopRepeat() { Stop(); }
  bool IsRepeating() const { return GetId() != 0; }
  // The first tick switches to the 100 ms period; every tick calls the owner.
  void OnTimer() override;

 private:
  CTimerRepeatable* fOwner;  // not owned; the owner holds this timer
  bool fFirstTick = false;
};
