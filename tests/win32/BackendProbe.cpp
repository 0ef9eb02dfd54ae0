// The probe module: the real Windows entry (host/win32/Win32Entry.cpp) with one export
// more, which tells a test what the loaded module installed for its workers.
#include <cstdint>

#include "engine/WorkerBackend.h"
#include "engine/win32/Win32WorkerBackend.h"

// 1 when the filters made from now on start their workers on the Windows backend.
extern "C" int32_t GmProbeUsesWin32Workers() {
  return &GetWorkerBackend() == &GetWin32WorkerBackend() ? 1 : 0;
}
