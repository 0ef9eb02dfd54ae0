// Periodic objects: thread timers without a window, dispatched through one
// process-wide registry and one timer procedure.
//
// Every CTimer enters the registry when it is made and leaves it when it is
// destroyed. The platform's timer messages arrive through the message loop of the
// thread that started the timer; the procedure finds the object that owns the id and
// calls its tick. An id that no live object owns (a timer killed while its message
// was already queued) is ignored.
//
// The platform's timers sit behind CTimerBackend, so the registry and the dispatch
// stay portable; the module installs the Windows backend, tests a fake one.
// [host thread: timers are made, started, stopped, destroyed and ticked there only,
// so the registry needs no lock]
#pragma once

#include <cstdint>
#include <vector>

// Starts and kills the platform's thread timers. Every tick of a timer it started
// must reach CTimer::TimerProc with that timer's id, on the starting thread.
class CTimerBackend {
 public:
  virtual ~CTimerBackend() = default;
  // Starts a timer with the period; the timer's id, or 0 when none could be started.
  virtual uint32_t Set(uint32_t periodMs) = 0;
  virtual void Kill(uint32_t id) = 0;
};

// The installed backend, or null: without one no timer starts.
CTimerBackend* GetTimerBackend();
// Installs a backend (not owned) before the first timer starts; returns the previous
// one. A timer must be stopped by the backend that started it.
CTimerBackend* SetTimerBackend(CTimerBackend* backend);

class CTimer {
 public:
  CTimer();
  // A copy would own the same platform timer without being in the registry.
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;
  // Stops the timer and leaves the registry.
  virtual ~CTimer();

  // The platform's id of the running timer; 0 while stopped.
  uint32_t GetId() const { return mId; }
  uint32_t& GetIdRef() { return mId; }
  void SetId(uint32_t id) { mId = id; }

  // Starts ticking every period. A running timer keeps its id and its old period. The
  // id, or 0 when the platform refused (the timer stays stopped and may be started
  // again).
  uint32_t Start(uint32_t periodMs);
  void Stop();

  // The tick. [host thread, inside the message loop]
  virtual void OnTimer() = 0;

  // The one timer procedure: calls the tick of the first live timer with the id, and
  // ignores an id no timer owns. The tick may destroy any timer, itself included;
  // nothing escapes into the platform's message loop.
  static void TimerProc(uint32_t id) noexcept;

 private:
  uint32_t mId = 0;
};

// The first live timer with the id, or null. Id 0 is never a running timer's.
CTimer* FindTimerById(uint32_t id);
// The live timers, in order of construction.
const std::vector<CTimer*>& GetTimerRegistry();
