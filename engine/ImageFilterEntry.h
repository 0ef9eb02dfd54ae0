// One job of the filter scheduler: a tile to filter, with the parameter values to
// filter it with and what to do with the result.
//
// An entry is queued, then running (it has a worker thread and an auto-reset event
// that the worker signals when it has finished), then collected: written back,
// kept among the finished results, or thrown away when it was cancelled. An entry
// owns its event and its thread, so it can be moved but not copied; destroying it
// joins its thread.
//
// [host thread] for everything, except what the worker procedure of CImageFilter
// reads and writes while the entry runs: it reads the target, the parameters and the
// hand-result flag, and records its outcome before it signals the event. The host's
// thread leaves a running entry alone (but for IsDone and the cancelled flag, which
// no worker reads) until it has seen the event.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/WorkerBackend.h"
#include "model/ValueList.h"

class CImageFilter;
class CImageTile;

class CImageFilterEntry {
 public:
  CImageFilterEntry() = default;
  // An entry with its own copy of the parameters.
  CImageFilterEntry(CImageTile* target, CImageFilter* filter, bool handResult,
                    const CValueDataList& parameters);
  CImageFilterEntry(CImageFilterEntry&& other) noexcept;
  CImageFilterEntry& operator=(CImageFilterEntry&& other) noexcept;
  // Joins the worker thread (when there is one), then closes the event.
  virtual ~CImageFilterEntry();

  // The tile the entry filters; entries are told apart by their targets' addresses.
  CImageTile* GetTarget() const { return mTarget; }
  void SetTarget(CImageTile* target) { mTarget = target; }
  // The owning filter; not owned.
  CImageFilter* GetFilter() const { return mFilter; }
  void SetFilter(CImageFilter* filter) { mFilter = filter; }
  // Signalled by the worker when it has finished; null while the entry waits in the
  // queue and once the signal has been seen.
  CWorkerEvent* GetEvent() const { return mEvent.get(); }
  void SetEvent(std::unique_ptr<CWorkerEvent> event) { mEvent = std::move(event); }

  // The signal has been seen.
  bool IsFinished() const { return mFinished; }
  // The result is to be thrown away.
  bool IsCancelled() const { return mCancelled; }
  void SetCancelled(bool cancelled) { mCancelled = cancelled; }
  // On collection the target is written back through its image's data provider.
  bool GetHandResult() const { return mHandResult; }
  void SetHandResult(bool handResult) { mHandResult = handResult; }

  // The values the target is filtered with: the entry's own copy, which is what its
  // worker reads. The list's id tells the parameter sets apart.
  CValueDataList& GetParameters() { return mParameters; }
  const CValueDataList& GetParameters() const { return mParameters; }

  // [host thread] Looks at the event without waiting and remembers when it was
  // signalled; once finished the worker thread is joined and the event closed. The
  // finished flag.
  virtual bool IsDone();
  // [host thread] Blocks until the entry is done, waiting on its event in steps of
  // `stepMs`; at once when it has no event. Then joins the worker thread.
  void WaitUntilDone(uint32_t stepMs);
  // Closes the event when there is one; the entry is not finished any more.
  virtual void ReleaseEvent();

  // ---- The worker thread -------------------------------------------------------------
  // [host thread, before the thread starts] The filter's event that the worker
  // signals after the entry's own: the host's thread blocks on that one when it waits
  // for any entry.
  void SetWake(CWorkerEvent* wake) { mWake = wake; }
  // [host thread] The entry's worker thread, once started (the worker never reads it).
  void SetThread(std::unique_ptr<CWorkerThread> thread) { mThread = std::move(thread); }
  // [host thread] Blocks until the worker thread has returned; at once without one.
  void JoinWorker() noexcept;
  // [worker, last step] Records whether the target was filtered, then signals the
  // entry's event and the filter's; the worker touches the entry no more.
  void FinishWork(bool filtered) noexcept;
  // [host thread, once done] The worker did not filter the target (it failed or
  // raised an error).
  bool HasFailed() const { return mFailed; }

 private:
  void CloseFinished() noexcept;
  // Takes the other's values without copying them (a value list has no move of its
  // own).
  void TakeParameters(CValueDataList& parameters) noexcept;

  CImageTile* mTarget = nullptr;    // not owned
  CImageFilter* mFilter = nullptr;  // not owned
  std::unique_ptr<CWorkerEvent> mEvent;
  bool mFinished = false;
  bool mCancelled = false;
  bool mHandResult = false;
  CValueDataList mParameters;
  bool mFailed = false;
  CWorkerEvent* mWake = nullptr;  // the filter's; not owned
  // Declared last, so that it is joined before anything it reads is destroyed.
  std::unique_ptr<CWorkerThread> mThread;
};
