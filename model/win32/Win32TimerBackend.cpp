#include "model/win32/Win32TimerBackend.h"

#include "model/win32/Windows.h"

namespace {

// The procedure of every thread timer: hands the id to the portable dispatch, which
// lets nothing escape.
void CALLBACK ThreadTimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  CTimer::TimerProc(static_cast<uint32_t>(id));
}

}  // namespace

uint32_t CWin32TimerBackend::Set(uint32_t periodMs) {
  const UINT_PTR id = ::SetTimer(nullptr, 0, periodMs, &ThreadTimerProc);
  if constexpr (sizeof(UINT_PTR) > sizeof(uint32_t)) {
    // An id the registry cannot hold could never be dispatched.
    if (id > UINT32_MAX) {
      ::KillTimer(nullptr, id);
      return 0;
    }
  }
  return static_cast<uint32_t>(id);
}

void CWin32TimerBackend::Kill(uint32_t id) { ::KillTimer(nullptr, id); }

CWin32TimerBackend& GetWin32TimerBackend() {
  static CWin32TimerBackend backend;
  return backend;
}

void InstallWin32TimerBackend() { SetTimerBackend(&GetWin32TimerBackend()); }
