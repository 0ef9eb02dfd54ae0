// The threaded scheduler of filter entries over the tiles of images.
//
// Callers queue one entry per tile. A 10 ms tick on the host's thread starts queued
// entries on new worker threads up to a running limit, fetching each tile's pixels
// just before its thread starts, and collects the finished ones: a result is written
// back through its image's data provider (the final render), kept among the finished
// results (previews, thumbnails), or thrown away when it was cancelled. After a tick
// that collected something the registered handlers are told. A waiting run drives the
// same tick itself until nothing is left and reports how the run ended.
//
// A run that meets a tile that cannot be loaded, prepared, filtered or written back,
// or a host that has cancelled or failed, is abandoned: what runs is cancelled and
// waited for, the queue and the finished results are dropped, nothing more is asked
// of the host and nothing more is written back.
//
// Subclasses filter: FilterEntry runs on the worker threads; the other hooks run on
// the host's thread. A worker reads its entry's own copy of the parameter values; what
// else the kernels need (the definitions of those values, work memory) the subclass
// resolves on the host's thread, when the parameters are given or in PrepareEntry,
// and hands over with the tile; a worker never reads the session. A subclass that
// overrides FilterEntry calls Shutdown in its own destructor, so that no worker is
// still inside it while it is destroyed.
//
// [host thread] for every operation but FilterEntry. Worker threads touch only their
// entry, its tile's buffers and what the subclass gave the tile when it was prepared.
//
// Files: ImageFilter.cpp (lists, queries, handlers, images, parameters),
// ImageFilter_Run.cpp (starting, collecting, ticks, runs, waits, abandoning).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/ImageFilterEntry.h"
#include "engine/ImageFilterHandler.h"
#include "engine/WorkerBackend.h"
#include "model/Timer.h"
#include "model/ValueList.h"

class CImage;
class CImageHostRunState;
class CImageTile;

// How a run ended.
enum class EFilterRunEnd : int32_t {
  kDone = 0,       // nothing was dropped: every entry was collected
  kCancelled = 1,  // the host answered that the user cancelled, or the work was cancelled
  kFailed = 2,     // a tile could not be loaded, prepared, filtered or written back
};

struct CFilterRunResult {
  EFilterRunEnd end = EFilterRunEnd::kDone;
  // The call's result code for it: 0; the host's user-cancelled code; the host's own
  // error code; or the out-of-memory code when the failure was not the host's.
  int32_t code = 0;

  bool IsDone() const { return end == EFilterRunEnd::kDone; }
  friend bool operator==(const CFilterRunResult&, const CFilterRunResult&) = default;
};

class CImageFilter : public CTimer {
 public:
  // Period of the tick, and of every timed wait of the host's thread.
  static constexpr uint32_t kTickMs = 10;
  // Ticks that DelayTicks lets pass without starting anything.
  static constexpr int32_t kDelayTicks = 5;

  // Threads and events come from `backend` (not owned; it must outlive the filter).
  explicit CImageFilter(CWorkerBackend& backend = GetWorkerBackend());
  CImageFilter(const CImageFilter&) = delete;
  CImageFilter& operator=(const CImageFilter&) = delete;
  // Shutdown, if the subclass has not done it.
  ~CImageFilter() override;

  // The tick: OnTick for every image. A tick that arrives while one runs (a handler
  // pumping messages) is dropped. Nothing escapes: a failure abandons the run.
  void OnTimer() override;

  // Entries start only while fewer than this many run; a limit below 1 counts as 1.
  void SetMaxRunning(int32_t limit) { mMaxRunning = limit; }
  int32_t GetMaxRunning() const { return mMaxRunning; }
  int32_t GetEffectiveMaxRunning() const { return mMaxRunning < 1 ? 1 : mMaxRunning; }

  // Drops every queued entry and finished result and cancels every running entry:
  // their results will be thrown away. A run that loses work this way ends cancelled.
  virtual void CancelAll();

  // Registration in order; a handler is registered once. Not owned.
  virtual void AddHandler(CImageFilterHandler* handler);
  virtual void RemoveHandler(CImageFilterHandler* handler);

  // The filter's own parameters take a copy of the list's values; their id counts the
  // sets given (1 after construction).
  virtual void SetParameters(const CValueDataList& parameters);
  virtual bool HasParameters() const { return !mParameters.IsEmpty(); }
  const CValueDataList& GetParameters() const { return mParameters; }
  bool GetParametersChanged() const { return mParametersChanged; }
  void SetParametersChanged(bool changed) { mParametersChanged = changed; }

  // Queues the target. A target that waits in the queue moves to the front, as it
  // was; a target with a finished result, or with a running entry that was not
  // cancelled, is left alone: false for both. Otherwise a new entry joins the back of
  // the queue with a copy of `parameters` stamped with the time in seconds, or without
  // them with a copy of the filter's own; true.
  virtual bool Enqueue(CImageTile* target, bool handResult, const CValueDataList* parameters);
  // Removes the target's first queued entry and its first finished result.
  virtual void Remove(CImageTile* target);
  // Drops the target's queued entry and finished result, and waits for its running
  // entry, whose result is thrown away. Nothing is written back, no handler is told.
  virtual void WaitFor(CImageTile* target);

  virtual bool IsRunning(const CImageTile* target) const;
  virtual bool IsQueued(const CImageTile* target) const;
  virtual bool IsFinished(const CImageTile* target) const;

  // Collects finished entries of the image (of every image without one); with
  // `waitForAll` until none of them runs. True when none ran at the start of a walk,
  // or, without waiting, when a result joined the finished list in this call.
  virtual bool Collect(bool waitForAll, const CImage* image);
  // Starts the first queued entry of the image (of any image without one) whose
  // target has no running entry, when fewer than the limit run. False when nothing
  // started (and when the start failed, which abandons the run).
  virtual bool StartNext(const CImage* image);
  // With `wait`: ticks until nothing of the image is queued or running, blocking in
  // between, and returns how the run ended. Without: starts the timer when something
  // of the image is queued or running, and returns how the run has gone so far.
  virtual CFilterRunResult Run(bool wait, const CImage* image);
  // Stops the timer, collects everything (waiting for it), drops the queue and the
  // finished results, then OnIdle.
  virtual void Clear();
  // The next five ticks start nothing.
  virtual void DelayTicks() { mDelay = kDelayTicks; }

  virtual bool HasQueued(const CImage* image) const;
  virtual bool HasRunning(const CImage* image) const;
  virtual void NotifyHandlers();
  virtual int32_t GetQueuedCount(const CImage* image) const;
  virtual int32_t GetRunningCount(const CImage* image) const;

  // Filters the target synchronously on the calling thread; the caller has loaded
  // its pixels. With `handResult` the result is written back. False when it could not
  // be prepared, filtered or written.
  virtual bool RunNow(CImageTile* target, const CValueDataList* parameters, bool handResult);

  // The images the filter works for (their tiles size the subclass's work memory);
  // not owned.
  virtual void AddImage(CImage* image);
  virtual void RemoveImage(CImage* image);
  virtual int32_t GetImageCount() const { return static_cast<int32_t>(mImages.size()); }
  virtual CImage* GetImage(int32_t index) const;

  // One step of a run: counts a delay down, or starts entries, collects finished ones
  // (telling the handlers when it collected), and clears the filter once nothing is
  // left at all.
  virtual void OnTick(const CImage* image);

  // Stops everything before the filter goes: what Clear does, and nothing escapes. A
  // subclass that filters calls it in its destructor.
  void Shutdown() noexcept;

  // Where the host's cancel and errors are kept (the application's; not owned; may
  // be null). Once it reports an end, no entry starts and nothing is written back.
  void SetRunState(CImageHostRunState* runState) { mRunState = runState; }
  CImageHostRunState* GetRunState() const { return mRunState; }
  // How the latest run ended, or has gone so far.
  CFilterRunResult GetRunResult() const { return mRunResult; }

  int32_t GetDelay() const { return mDelay; }
  CWorkerBackend& GetBackend() const { return mBackend; }

 protected:
  // [worker: touches only the target's buffers, the parameters, and what PrepareEntry
  // attached to the target] Filters one target. False when it could not; raising is
  // taken as false.
  virtual bool FilterEntry(CImageTile& target, const CValueDataList& parameters,
                           bool handResult) = 0;
  // [host thread] Just before the entry's thread starts, its pixels loaded (the noise
  // filter attaches work memory). False, or raising, fails the entry and abandons the
  // run; a prepare that fails leaves nothing attached.
  virtual bool PrepareEntry(CImageFilterEntry& entry);
  // [host thread] After a prepared entry is collected, waited for or dropped.
  virtual void ReleaseEntry(CImageFilterEntry& entry);
  // [host thread] When nothing of the collected image is queued or running any more,
  // and from Clear.
  virtual void OnIdle();
  // [host thread] After RunNow: frees the entry's own work memory.
  virtual void FreeEntryMemory(CImageFilterEntry& entry);

 private:
  using CEntryList = std::list<CImageFilterEntry>;
  using CRunningList = std::vector<std::unique_ptr<CImageFilterEntry>>;

  static bool BelongsTo(const CImageFilterEntry& entry, const CImage* image);
  static void WorkerMain(void* entry) noexcept;

  CEntryList::iterator FindQueued(const CImageTile* target);
  CImageFilterEntry* FindRunning(const CImageTile* target) const;
  // Takes the entry out of the running list.
  std::unique_ptr<CImageFilterEntry> TakeRunning(const CImageFilterEntry* entry);

  // StartNext's steps: loads and prepares the entry and starts its thread; false, with
  // nothing left running or attached, when any step fails.
  bool LoadEntry(CImageFilterEntry& entry);
  bool LaunchEntry(std::unique_ptr<CImageFilterEntry>& entry);
  // Collect's step for one finished entry: writes it back, keeps it or drops it, and
  // releases it. False when its result could not be handed back, which has abandoned
  // the run.
  bool HandBack(std::unique_ptr<CImageFilterEntry> entry, const CImage* image, bool& kept);
  void ReleaseGuarded(CImageFilterEntry& entry) noexcept;
  void IdleGuarded() noexcept;

  // Ends the run as `result` says: everything running is cancelled and waited for,
  // the queue and the finished results are dropped, then OnIdle. Never recurses.
  void Abandon(const CFilterRunResult& result) noexcept;
  // A failure as the host's run state explains it; out of memory otherwise.
  CFilterRunResult DescribeFailure() const;
  // The first way a run went wrong is the one it reports.
  void NoteRunEnd(const CFilterRunResult& result);
  bool HasHostEnded() const;

  CEntryList mQueued;
  CEntryList mFinished;
  CRunningList mRunning;
  int32_t mMaxRunning = 0;
  int32_t mDelay = 0;
  bool mParametersChanged = false;
  std::vector<CImageFilterHandler*> mHandlers;  // not owned
  std::vector<CImage*> mImages;                 // not owned
  CValueDataList mParameters;

  CWorkerBackend& mBackend;
  // Signalled by every worker after its entry's event: what the host's thread blocks
  // on when it waits for any entry.
  std::unique_ptr<CWorkerEvent> mWake;
  CImageHostRunState* mRunState = nullptr;  // not owned
  CFilterRunResult mRunResult;
  uint64_t mCollected = 0;  // entries collected so far; tells a waiting run it moved on
  bool mInTimer = false;
  bool mAbandoning = false;
};
