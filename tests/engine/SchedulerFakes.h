// Stand-ins for the filter scheduler's tests: a worker backend whose "threads" run
// only when the test says so, a provider over the synthetic source of the image tests
// that records loads and write-backs and fails on request, the host's run state, and
// a filter whose hooks log what the scheduler asks of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ImageFilter.h"
#include "image/CountingAllocator.h"
#include "image/FakeImageProvider.h"
#include "image/ImagePSHost.h"
#include "image/ImageTestSupport.h"
#include "model/FakeTimerBackend.h"

// A list of plain values, each given by id and value.
CValueDataList MakeValues(std::initializer_list<std::pair<int32_t, int32_t>> values);

// ---- A worker backend driven by hand ---------------------------------------------------

// Threads do not run by themselves: a started worker waits until the test finishes
// it (Finish, RunOne), and runs on the test's thread. A blocking wait of the filter
// (a time-out above 0) stands for time passing while workers run: it finishes the
// oldest waiting worker. So every run is deterministic, and one that would really
// block for ever aborts the test instead.
class CManualWorkerBackend : public CWorkerBackend {
 public:
  std::unique_ptr<CWorkerEvent> NewEvent() noexcept override;
  std::unique_ptr<CWorkerThread> StartThread(WorkerProc proc, void* argument) noexcept override;

  void RefuseNextEvent() { mRefuseEvent = true; }
  void RefuseNextThread() { mRefuseThread = true; }

  // Runs the waiting worker of the tile's entry; false when none waits.
  bool Finish(const CImageTile* tile);
  // Runs the oldest waiting worker; false when none waits.
  bool RunOne();
  int32_t GetWaitingCount() const;
  // The targets of the workers in the order they were started.
  const std::vector<const CImageTile*>& GetStarted() const { return mStarted; }

  // A blocking wait of the filter.
  void OnBlockingWait();

 private:
  struct CWorker {
    WorkerProc proc;
    void* argument;
    const CImageTile* target;
    bool ran = false;
  };
  friend class CManualWorkerThread;
  void RunWorker(size_t index);

  std::vector<CWorker> mWorkers;
  std::vector<const CImageTile*> mStarted;
  bool mRefuseEvent = false;
  bool mRefuseThread = false;
  int32_t mIdleWaits = 0;  // blocking waits in a row that found nothing to run
};

// ---- The host's run state --------------------------------------------------------------

class CTestRunState : public CImageHostRunState {
 public:
  bool IsCancelled() const override { return mCancelled; }
  void SetCancelled() override { mCancelled = true; }
  int32_t GetHostError() const override { return mError; }
  void KeepHostError(int32_t code) override {
    if (mError == 0) mError = code;
  }

 private:
  bool mCancelled = false;
  int32_t mError = 0;
};

// ---- A provider that records --------------------------------------------------------

// How a load or a write fails: the way the host provider fails.
enum class ETestFailure {
  kNone,
  kPlain,        // no memory: nothing is told to the run state
  kHostCancel,   // the host answers that the user cancelled
  kHostError,    // the host answers an error of its own
  kRaise,        // the provider raises std::bad_alloc
};

class CRecordingProvider : public CFakeImageProvider {
 public:
  static constexpr int32_t kHostErrorCode = -36;

  CRecordingProvider(CGenericMemoryAllocator& allocator, int32_t width, int32_t height,
                     CImageHostRunState* runState = nullptr);

  bool GetTilePixels(CImageTile& tile) override;
  bool WriteTile(CImageTile& tile) override;

  // The n-th call from now fails as given.
  void FailLoad(int32_t fromNow, ETestFailure how);
  void FailWrite(int32_t fromNow, ETestFailure how);
  // Write-backs check that the cell holds the inverted source and copy it into
  // the result image (width x height x 3 bytes).
  void SetExpectInverted(bool expect) { mExpectInverted = expect; }

  int32_t GetLoadCalls() const { return mLoadCalls; }
  int32_t GetWriteCalls() const { return mWriteCalls; }
  // Indices of the tiles written back, in order.
  const std::vector<int32_t>& GetWritten() const { return mWritten; }
  int32_t GetBadSamples() const { return mBadSamples; }
  // Calls made on another thread than the one that made the provider.
  int32_t GetForeignCalls() const { return mForeignCalls; }
  const std::vector<uint8_t>& GetResult() const { return mResult; }

 private:
  bool Fail(ETestFailure how);
  void CheckThread();
  void CopyCell(const CImageTile& tile);

  CImageHostRunState* mRunState;
  std::thread::id mHostThread;
  int32_t mLoadCalls = 0;
  int32_t mWriteCalls = 0;
  int32_t mFailLoadAt = 0;
  int32_t mFailWriteAt = 0;
  ETestFailure mLoadFailure = ETestFailure::kNone;
  ETestFailure mWriteFailure = ETestFailure::kNone;
  bool mExpectInverted = false;
  std::vector<int32_t> mWritten;
  int32_t mBadSamples = 0;
  int32_t mForeignCalls = 0;
  std::vector<uint8_t> mResult;
};

// ---- A filter that logs its hooks ----------------------------------------------------

// Inverts every colour sample of the tile's outer rectangle (8-bit tiles).
void InvertTile(CImageTile& tile);

class CTestFilter : public CImageFilter {
 public:
  explicit CTestFilter(CWorkerBackend& backend) : CImageFilter(backend) {}
  ~CTestFilter() override { Shutdown(); }

  // [worker] What filtering a tile does; by default it inverts it. Set before the
  // first entry starts.
  std::function<bool(CImageTile&, const CValueDataList&)> onFilter;
  // The tile index whose prepare fails (-1: none), and how.
  int32_t failPrepareAt = -1;
  bool raiseInPrepare = false;

  // The hooks in order, comma-separated: "p3" prepared tile 3, "x3" released, "f3"
  // freed, "i" idle.
  const std::string& GetLog() const { return mLog; }
  void ClearLog() { mLog.clear(); }
  // Tiles filtered so far (any thread).
  int32_t GetFilteredCount() const { return mFiltered.load(); }

 protected:
  bool FilterEntry(CImageTile& target, const CValueDataList& parameters, bool handResult) override;
  bool PrepareEntry(CImageFilterEntry& entry) override;
  void ReleaseEntry(CImageFilterEntry& entry) override;
  void OnIdle() override;
  void FreeEntryMemory(CImageFilterEntry& entry) override;

 private:
  void Log(char what, const CImageFilterEntry* entry);

  std::string mLog;
  std::atomic<int32_t> mFiltered{0};
};

// ---- Everything a scheduler test needs -------------------------------------------------

// A 140 x 130 image cut 60 / 9 into six tiles (two rows of three, the last row taking
// the remainder) over a recording provider, a filter with hand-driven workers, and the
// hand-driven timers installed for the rig's life.
struct CSchedulerRig {
  CSchedulerRig();
  ~CSchedulerRig();
  CImageTile* Tile(int32_t index) { return &image->GetTile(index); }

  CCountingAllocator allocator;
  CTestRunState runState;
  CRecordingProvider provider{allocator, 140, 130, &runState};
  std::unique_ptr<CImage> image;
  CManualWorkerBackend backend;
  CFakeTimerBackend timers;
  CTimerBackend* previousTimers = nullptr;
  CTestFilter filter{backend};  // last: it goes first
};

// ---- Real threads over many tiles ------------------------------------------------------

// Wraps a real backend and counts the threads it starts and joins, so a test can see
// that none is left.
class CCountingWorkerBackend : public CWorkerBackend {
 public:
  explicit CCountingWorkerBackend(CWorkerBackend& inner) : mInner(inner) {}
  std::unique_ptr<CWorkerEvent> NewEvent() noexcept override;
  std::unique_ptr<CWorkerThread> StartThread(WorkerProc proc, void* argument) noexcept override;

  int32_t GetStarted() const { return mStarted.load(); }
  int32_t GetJoined() const { return mJoined.load(); }
  // Waits on events, looks included: a host's thread that spins makes thousands.
  int64_t GetWaits() const { return mWaits.load(); }
  void NoteJoined() { ++mJoined; }
  void NoteWait() { ++mWaits; }

 private:
  CWorkerBackend& mInner;
  std::atomic<int32_t> mStarted{0};
  std::atomic<int32_t> mJoined{0};
  std::atomic<int64_t> mWaits{0};
};

// A 320 x 240 image cut into tiles with margins of a fifth of their size (192 tiles of
// 20 by default),
// filtered on real threads: each worker inverts its tile, some after a short pause,
// so workers finish out of order.
struct CThreadedRig {
  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kHeight = 240;

  CThreadedRig(CWorkerBackend& backend, int32_t limit, int32_t tileSize = 20);
  ~CThreadedRig();

  void EnqueueAll(bool handResult);
  int32_t GetTileCount() const { return image->GetTileCount(); }
  // Each tile written back exactly once, with its own filtered pixels, on the host's
  // thread.
  void ExpectEveryTileWrittenOnce() const;
  // A hash of everything written back.
  uint64_t GetResultHash() const;

  CCountingAllocator allocator;
  CTestRunState runState;
  CRecordingProvider provider{allocator, kWidth, kHeight, &runState};
  std::unique_ptr<CImage> image;
  CCountingWorkerBackend counting;
  CTestFilter filter{counting};  // last: it goes first
};
