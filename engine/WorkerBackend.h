// Worker threads and auto-reset events for the filter scheduler, behind a small seam.
//
// The scheduler starts one thread per running entry and learns that it has finished
// through an auto-reset event that the worker signals; the host's thread polls that
// event on every tick and blocks on it (with a time-out) when it has to wait. Two
// backends exist: the standard library's (StdWorkerBackend.h, the default, which the
// native build uses) and the Windows kernel's threads and events (engine/win32/),
// which the module installs when it loads. Tests install backends of their own.
#pragma once

#include <cstdint>
#include <memory>

// An auto-reset event: signalled, it lets exactly one wait return true and then
// falls back to not signalled.
class CWorkerEvent {
 public:
  CWorkerEvent() = default;
  CWorkerEvent(const CWorkerEvent&) = delete;
  CWorkerEvent& operator=(const CWorkerEvent&) = delete;
  virtual ~CWorkerEvent() = default;

  // [any thread]
  virtual void Signal() noexcept = 0;
  // [host thread] Waits up to `timeoutMs` for the event (0: only looks); true when it
  // was signalled, and then it is reset.
  virtual bool Wait(uint32_t timeoutMs) noexcept = 0;
};

// A started worker thread. Destroying it joins it, so no thread outlives the object
// that started it.
class CWorkerThread {
 public:
  CWorkerThread() = default;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;
  virtual ~CWorkerThread() = default;

  // [host thread] Blocks until the thread's procedure has returned; at once when it
  // has been joined before.
  virtual void Join() noexcept = 0;
};

// What a worker thread runs. It must not let anything escape.
using WorkerProc = void (*)(void* argument) noexcept;

class CWorkerBackend {
 public:
  virtual ~CWorkerBackend() = default;

  // [host thread] A new event, not signalled; null when none can be made.
  virtual std::unique_ptr<CWorkerEvent> NewEvent() noexcept = 0;
  // [host thread] A new thread with the default stack size, started at once, that
  // calls proc(argument) once. Null when no thread can be started; the procedure then
  // never runs.
  virtual std::unique_ptr<CWorkerThread> StartThread(WorkerProc proc, void* argument) noexcept = 0;
};

// The installed backend: the standard library's unless SetWorkerBackend replaced it.
// A filter keeps the backend it was made with.
CWorkerBackend& GetWorkerBackend();
// Installs a backend (not owned; it must outlive every filter made with it) and
// returns the one it replaces. Null installs the standard library's again.
CWorkerBackend* SetWorkerBackend(CWorkerBackend* backend);
