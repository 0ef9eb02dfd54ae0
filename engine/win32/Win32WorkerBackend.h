// Worker threads and auto-reset events of the Windows kernel, for the module: threads
// started through the run-time library (_beginthreadex, so each has its own run-time
// state) and joined by waiting on their handles; events made by CreateEvent.
#pragma once

#include "engine/WorkerBackend.h"

class CWin32WorkerBackend final : public CWorkerBackend {
 public:
  std::unique_ptr<CWorkerEvent> NewEvent() noexcept override;
  std::unique_ptr<CWorkerThread> StartThread(WorkerProc proc, void* argument) noexcept override;
};

// The process's Windows backend.
CWin32WorkerBackend& GetWin32WorkerBackend();
// Makes the Windows backend the one that filters made from now on use.
void InstallWin32WorkerBackend();
