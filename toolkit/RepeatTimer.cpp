// CRepeatTimer: the 500 ms wait, then the 100 ms period.
#include "toolkit/RepeatTimer.h"

void CRepeatTimer::StartRepeat() {
  if (IsRepeating()) return;
  fFirstTick = true;
  Start(kFirstDelayMs);
}

void CRepeatTimer::OnTimer() {
  if (fFirstTick) {
    fFirstTick = false;
    Stop();
    Start(kRepeatPeriodMs);
  }
  // The owner may stop the timer (a disabled button) or be destroyed by its action;
  // nothing of this object is touched after the call.
  if (fOwner != nullptr) fOwner->OnRepeat();
}
