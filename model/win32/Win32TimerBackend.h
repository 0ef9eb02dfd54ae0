// The Windows thread timers behind CTimerBackend: timers without a window, whose
// WM_TIMER messages the starting thread's message loop dispatches to one timer
// procedure. [host thread]
#pragma once

#include <cstdint>

#include "model/Timer.h"

class CWin32TimerBackend final : public CTimerBackend {
 public:
  uint32_t Set(uint32_t periodMs) override;
  void Kill(uint32_t id) override;
};

// The process's Windows timer backend.
CWin32TimerBackend& GetWin32TimerBackend();
// Makes the Windows backend the timers' backend; the module does this before its
// first timer starts.
void InstallWin32TimerBackend();
