// Worker threads and events of the standard library: std::thread, and an event made
// of a mutex, a condition variable and a flag.
#pragma once

#include "engine/WorkerBackend.h"

class CStdWorkerBackend final : public CWorkerBackend {
 public:
  std::unique_ptr<CWorkerEvent> NewEvent() noexcept override;
  std::unique_ptr<CWorkerThread> StartThread(WorkerProc proc, void* argument) noexcept override;
};

// The process's standard backend.
CStdWorkerBackend& GetStdWorkerBackend();
