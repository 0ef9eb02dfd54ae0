// A lock made of an auto-reset event of the worker backend: signalled means free. The
// module's threads are the kernel's, and so are the waits here; no run-time library
// thread state is needed. A lock whose event could not be made does not lock: the
// owner checks IsValid and then starts no thread.
// [any thread]
#pragma once

#include <memory>

#include "engine/WorkerBackend.h"

class CEventLock {
 public:
  CEventLock();
  bool IsValid() const { return fEvent != nullptr; }
  void Lock() noexcept;
  void Unlock() noexcept;

 private:
  std::unique_ptr<CWorkerEvent> fEvent;
};

class CEventLockGuard {
 public:
  explicit CEventLockGuard(CEventLock& lock) : fLock(lock) { fLock.Lock(); }
  ~CEventLockGuard() { fLock.Unlock(); }
  CEventLockGuard(const CEventLockGuard&) = delete;
  CEventLockGuard& operator=(const CEventLockGuard&) = delete;

 private:
  CEventLock& fLock;
};
