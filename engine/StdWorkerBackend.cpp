#include "engine/StdWorkerBackend.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace {

class CStdWorkerEvent final : public CWorkerEvent {
 public:
  void Signal() noexcept override {
    // Notified under the lock: once a waiter has seen the flag, the signalling thread
    // no longer touches the event, so the waiter may destroy it.
    std::lock_guard<std::mutex> lock(mMutex);
    mSignalled = true;
    mCondition.notify_one();
  }

  bool Wait(uint32_t timeoutMs) noexcept override {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mSignalled && timeoutMs > 0) {
      mCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSignalled; });
    }
    const bool signalled = mSignalled;
    mSignalled = false;
    return signalled;
  }

 private:
  std::mutex mMutex;
  std::condition_variable mCondition;
  bool mSignalled = false;
};

class CStdWorkerThread final : public CWorkerThread {
 public:
  ~CStdWorkerThread() override { Join(); }

  // Raises std::system_error when the thread cannot be started.
  void Start(WorkerProc proc, void* argument) { mThread = std::thread(proc, argument); }

  void Join() noexcept override {
    if (!mThread.joinable()) return;
    try {
      mThread.join();
    } catch (...) {
      // Only a thread joining itself fails here, which the scheduler never does.
    }
  }

 private:
  std::thread mThread;
};

}  // namespace

std::unique_ptr<CWorkerEvent> CStdWorkerBackend::NewEvent() noexcept {
  return std::unique_ptr<CWorkerEvent>(new (std::nothrow) CStdWorkerEvent());
}

std::unique_ptr<CWorkerThread> CStdWorkerBackend::StartThread(WorkerProc proc,
                                                               void* argument) noexcept {
  std::unique_ptr<CStdWorkerThread> thread(new (std::nothrow) CStdWorkerThread());
  if (!thread) return nullptr;
  try {
    thread->Start(proc, argument);
  } catch (...) {
    return nullptr;
  }
  return thread;
}

CStdWorkerBackend& GetStdWorkerBackend() {
  static CStdWorkerBackend backend;
  return backend;
}
