/*
 * Builds worker events and threads on Windows kernel objects. Each object owns its handle through
 * a CKernelHandle, and the factory methods return null when either the object or its handle cannot
 * be made. A running thread works from the address of its thread object, so destruction has to
 * join first.
 */
#include "engine/win32/Win32WorkerBackend.h"

#include "model/win32/Windows.h"

#include <process.h>

#include <new>

namespace {

// A kernel handle, closed with its owner. Not copyable: each lives inside one heap
// object.
class CKernelHandle {
 public:
  explicit CKernelHandle(HANDLE handle) : mHandle(handle) {}
  CKernelHandle(const CKernelHandle&) = delete;
  CKernelHandle& operator=(const CKernelHandle&) = delete;
  ~CKernelHandle() { Close(); }

  HANDLE Get() const { return mHandle; }
  void Reset(HANDLE handle) {
    Close();
    mHandle = handle;
  }
  void Close() {
    if (mHandle != nullptr) ::CloseHandle(mHandle);
    // Clearing the handle makes a second Close harmless, as when the destructor follows an
    // explicit Join.
    mHandle = nullptr;
  }

 private:
  HANDLE mHandle;
};

class CWin32WorkerEvent final : public CWorkerEvent {
 public:
  // Auto-reset, not signalled, unnamed.
  CWin32WorkerEvent() : mEvent(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

  bool IsValid() const { return mEvent.Get() != nullptr; }

  void Signal() noexcept override { ::SetEvent(mEvent.Get()); }

  bool Wait(uint32_t timeoutMs) noexcept override {
    // A time-out and a failed wait both give false. A timeoutMs of 0xFFFFFFFF equals INFINITE and
    // waits without limit.
    return ::WaitForSingleObject(mEvent.Get(), timeoutMs) == WAIT_OBJECT_0;
  }

 private:
  CKernelHandle mEvent;
};

class CWin32WorkerThread final : public CWorkerThread {
 public:
  CWin32WorkerThread(WorkerProc proc, void* argument)
      : mProc(proc), mArgument(argument), mThread(nullptr) {}
  // The join runs in the destructor's body, while the members that ThreadMain reads still exist.
  ~CWin32WorkerThread() override { Join(); }

  // False when the thread cannot be started.
  bool Start() {
    // The thread reads this object, which lives until the thread has been joined.
    const uintptr_t handle = ::_beginthreadex(nullptr, 0, &ThreadMain, this, 0, nullptr);
    // _beginthreadex returns 0 on failure, which becomes the null handle that Join takes as
    // nothing to wait for. On success the handle is the caller's to close.
    mThread.Reset(reinterpret_cast<HANDLE>(handle));
    return mThread.Get() != nullptr;
  }

  void Join() noexcept override {
    if (mThread.Get() == nullptr) return;
    ::WaitForSingleObject(mThread.Get(), INFINITE);
    mThread.Close();
  }

 private:
  static unsigned __stdcall ThreadMain(void* self) {
    const auto* thread = static_cast<const CWin32WorkerThread*>(self);
    // Only mProc and mArgument are read here. Both are set before the thread starts, whereas
    // mThread may still be being written by Start.
    thread->mProc(thread->mArgument);  // lets nothing escape
    return 0;
  }

  WorkerProc mProc;
  void* mArgument;
  CKernelHandle mThread;
};

}  // namespace

std::unique_ptr<CWorkerEvent> CWin32WorkerBackend::NewEvent() noexcept {
  std::unique_ptr<CWin32WorkerEvent> event(new (std::nothrow) CWin32WorkerEvent());
  // The constructor cannot report that CreateEventA failed, so the handle is checked afterwards.
  if (!event || !event->IsValid()) return nullptr;
  return event;
}

std::unique_ptr<CWorkerThread> CWin32WorkerBackend::StartThread(WorkerProc proc,
                                                                 void* argument) noexcept {
  std::unique_ptr<CWin32WorkerThread> thread(new (std::nothrow) CWin32WorkerThread(proc, argument));
  if (!thread || !thread->Start()) return nullptr;
  return thread;
}

CWin32WorkerBackend& GetWin32WorkerBackend() {
  static CWin32WorkerBackend backend;
  return backend;
}

void InstallWin32WorkerBackend() { SetWorkerBackend(&GetWin32WorkerBackend()); }
