/*
 * Puts the filter scheduler under a test's control, with workers either run by hand or on real
 * threads. With the manual backend, StartThread only queues a worker, and a Finish, RunOne, Join
 * or blocking wait later runs it on the calling thread. The recording provider sits at the other
 * end, counting loads and writes, failing the chosen call and comparing written pixels with the
 * inverted source. The counting backend wraps another backend to balance started against joined
 * threads. Both rigs shut the filter down first, while the image, provider and backend it uses
 * still exist.
 */
#include "engine/SchedulerFakes.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include <gtest/gtest.h>

#include "engine/TestRandom.h"
#include "image/Image.h"

CValueDataList MakeValues(std::initializer_list<std::pair<int32_t, int32_t>> values) {
  CValueDataList list;
  for (const auto& [id, value] : values) {
    CValueData data;
    data.SetId(id);
    data.SetValueAt(-1, value);
    list.Add(data);
  }
  return list;
}

// ---- CManualWorkerBackend ------------------------------------------------------------

namespace {

// The count is of waits in a row: 1000 idle ones are tolerated, the next aborts, and any worker
// that runs starts it again from 0.
constexpr int32_t kMaxIdleWaits = 1000;

// Behaves as an auto-reset event: a Wait that sees the signal also consumes it, and several
// Signals before one Wait count as one.
class CManualEvent final : public CWorkerEvent {
 public:
  explicit CManualEvent(CManualWorkerBackend& backend) : mBackend(backend) {}
  void Signal() noexcept override { mSignalled = true; }
  bool Wait(uint32_t timeoutMs) noexcept override {
    // A time-out of 0 is a mere look and runs nothing. Otherwise one worker may run inside this
    // call and signal this very event, so the flag must be read after it.
    if (!mSignalled && timeoutMs > 0) mBackend.OnBlockingWait();
    const bool signalled = mSignalled;
    mSignalled = false;
    return signalled;
  }

 private:
  CManualWorkerBackend& mBackend;
  bool mSignalled = false;
};

}  // namespace

// Keeps an index and not a pointer, because mWorkers may move its elements when another worker is
// started.
class CManualWorkerThread final : public CWorkerThread {
 public:
  CManualWorkerThread(CManualWorkerBackend& backend, size_t index)
      : mBackend(backend), mIndex(index) {}
  // Joining a worker that has not run yet waits for it: it runs now.
  void Join() noexcept override {
    // A worker that has already run is skipped, so joining again does nothing.
    if (!mBackend.mWorkers[mIndex].ran) mBackend.RunWorker(mIndex);
  }

 private:
  CManualWorkerBackend& mBackend;
  size_t mIndex;
};

std::unique_ptr<CWorkerEvent> CManualWorkerBackend::NewEvent() noexcept {
  // The refusal is used up here, so just one request fails and the next succeeds.
  if (mRefuseEvent) {
    mRefuseEvent = false;
    return nullptr;
  }
  return std::make_unique<CManualEvent>(*this);
}

std::unique_ptr<CWorkerThread> CManualWorkerBackend::StartThread(WorkerProc proc,
                                                                  void* argument) noexcept {
  if (mRefuseThread) {
    mRefuseThread = false;
    return nullptr;
  }
  // The argument must point to a CImageFilterEntry, as the cast is unchecked. The target is noted
  // now so that Finish can later compare tiles without reading the entry again.
  const CImageTile* target = static_cast<CImageFilterEntry*>(argument)->GetTarget();
  mWorkers.push_back({proc, argument, target});
  mStarted.push_back(target);
  return std::make_unique<CManualWorkerThread>(*this, mWorkers.size() - 1);
}

void CManualWorkerBackend::RunWorker(size_t index) {
  CWorker& worker = mWorkers[index];
  // Marked before the call, so that a wait or join from inside the worker cannot run it a second
  // time. The reference is not used once proc has been entered, since a thread started there may
  // move the vector.
  worker.ran = true;
  mIdleWaits = 0;
  worker.proc(worker.argument);
}

// A tile may have been started more than once; workers that have run are passed over, so repeated
// calls finish its workers in starting order.
bool CManualWorkerBackend::Finish(const CImageTile* tile) {
  for (size_t i = 0; i < mWorkers.size(); ++i) {
    if (!mWorkers[i].ran && mWorkers[i].target == tile) {
      RunWorker(i);
      return true;
    }
  }
  return false;
}

bool CManualWorkerBackend::RunOne() {
  for (size_t i = 0; i < mWorkers.size(); ++i) {
    if (!mWorkers[i].ran) {
      RunWorker(i);
      return true;
    }
  }
  return false;
}

int32_t CManualWorkerBackend::GetWaitingCount() const {
  int32_t waiting = 0;
  for (const CWorker& worker : mWorkers) waiting += worker.ran ? 0 : 1;
  return waiting;
}

void CManualWorkerBackend::OnBlockingWait() {
  if (RunOne()) return;
  // Nothing would ever end this wait: a real run would hang here.
  if (++mIdleWaits > kMaxIdleWaits) {
    std::fprintf(stderr, "the filter blocks with no worker left to finish\n");
    std::abort();
  }
}

// ---- CRecordingProvider --------------------------------------------------------------

CRecordingProvider::CRecordingProvider(CGenericMemoryAllocator& allocator, int32_t width,
                                       int32_t height, CImageHostRunState* runState)
    : CFakeImageProvider(allocator, width, height),
      mRunState(runState),
      mHostThread(std::this_thread::get_id()),
      mResult(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0) {}

// Only counts, so the run goes on and the test checks the total at the end.
void CRecordingProvider::CheckThread() {
  if (std::this_thread::get_id() != mHostThread) ++mForeignCalls;
}

void CRecordingProvider::FailLoad(int32_t fromNow, ETestFailure how) {
  // The counter is raised before it is compared, so 1 means the very next call: after 3 loads,
  // FailLoad(1) fails call 4. A value of 0 names a call already made and never fires. The match is
  // exact, so later calls succeed again.
  mFailLoadAt = mLoadCalls + fromNow;
  mLoadFailure = how;
}

void CRecordingProvider::FailWrite(int32_t fromNow, ETestFailure how) {
  mFailWriteAt = mWriteCalls + fromNow;
  mWriteFailure = how;
}

// Leaves its trace in the run state first, then returns false for the caller to pass on; kRaise
// leaves by exception instead. Even kNone returns false once a failing call has been reached.
bool CRecordingProvider::Fail(ETestFailure how) {
  switch (how) {
    case ETestFailure::kNone:
    case ETestFailure::kPlain:
      break;
    case ETestFailure::kHostCancel:
      if (mRunState != nullptr) mRunState->SetCancelled();
      break;
    case ETestFailure::kHostError:
      if (mRunState != nullptr) mRunState->KeepHostError(kHostErrorCode);
      break;
    case ETestFailure::kRaise:
      throw std::bad_alloc();
  }
  return false;
}

bool CRecordingProvider::GetTilePixels(CImageTile& tile) {
  CheckThread();
  ++mLoadCalls;
  // A failing load returns before the base class is asked, so it fills no pixels.
  if (mLoadCalls == mFailLoadAt) return Fail(mLoadFailure);
  return CFakeImageProvider::GetTilePixels(tile);
}

bool CRecordingProvider::WriteTile(CImageTile& tile) {
  CheckThread();
  ++mWriteCalls;
  if (mWriteCalls == mFailWriteAt) return Fail(mWriteFailure);
  // A failed write is counted in mWriteCalls but never listed here. Wrong pixels do not fail the
  // write; CopyCell counts them.
  mWritten.push_back(tile.GetIndex());
  if (mExpectInverted) CopyCell(tile);
  return true;
}

void CRecordingProvider::CopyCell(const CImageTile& tile) {
  const CRect cell = tile.GetCellRect();
  const CRect outer = tile.GetOuterRect();
  const CPlaneOffsets planes = tile.GetPlaneOffsets();
  const int64_t offsets[3] = {planes.red, planes.green, planes.blue};
  const CMemoryBlock& colour = tile.GetData()->GetBuffer(ETileBuffer::kColour);
  for (int32_t y = cell.top; y < cell.bottom; ++y) {
    for (int32_t x = cell.left; x < cell.right; ++x) {
      // Tile samples are addressed from the outer rectangle, margins included. With an outer
      // rectangle at (10, 20) and 78 wide, cell pixel (15, 22) is number 2 * 78 + 5 = 161; the
      // plane offset and step then find its sample.
      const int64_t pixel = static_cast<int64_t>(y - outer.top) * outer.Width() + (x - outer.left);
      for (int32_t c = 0; c < 3; ++c) {
        const uint8_t sample = colour.GetBytes()[offsets[c] + pixel * planes.step];
        const auto expected = static_cast<uint8_t>(255 - SourceSample(x, y, c, 8));
        if (sample != expected) ++mBadSamples;
        // The result is interleaved and in image coordinates: at width 320, green of (2, 1) lands
        // at (320 + 2) * 3 + 1 = 967. Bad samples are stored too.
        mResult[(static_cast<size_t>(y) * static_cast<size_t>(GetWidth()) + static_cast<size_t>(x)) * 3 +
                static_cast<size_t>(c)] = sample;
      }
    }
  }
}

// ---- CTestFilter ---------------------------------------------------------------------

void InvertTile(CImageTile& tile) {
  CMemoryBlock& colour = tile.GetData()->GetBuffer(ETileBuffer::kColour);
  uint8_t* bytes = colour.GetBytes();
  const uint64_t count = tile.GetColourBufferBytes();
  // Inverting twice restores the source, so a tile filtered twice fails every comparison in
  // CopyCell.
  for (uint64_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(255 - bytes[i]);
}

bool CTestFilter::FilterEntry(CImageTile& target, const CValueDataList& parameters, bool) {
  // Counted before the work, so entries whose onFilter returns false or throws are included. The
  // counter is atomic because workers may run at the same time.
  ++mFiltered;
  if (onFilter) return onFilter(target, parameters);
  InvertTile(target);
  return true;
}

void CTestFilter::Log(char what, const CImageFilterEntry* entry) {
  // The comma goes before every item but the first: preparing tile 3 and then idling gives "p3,i".
  if (!mLog.empty()) mLog += ',';
  mLog += what;
  if (entry != nullptr) mLog += std::to_string(entry->GetTarget()->GetIndex());
}

bool CTestFilter::PrepareEntry(CImageFilterEntry& entry) {
  // The failing tile leaves no "p" in the log, whether it returns false or throws.
  if (entry.GetTarget()->GetIndex() == failPrepareAt) {
    if (raiseInPrepare) throw std::bad_alloc();
    return false;
  }
  Log('p', &entry);
  return true;
}

void CTestFilter::ReleaseEntry(CImageFilterEntry& entry) { Log('x', &entry); }

void CTestFilter::OnIdle() { Log('i', nullptr); }

void CTestFilter::FreeEntryMemory(CImageFilterEntry& entry) { Log('f', &entry); }

// ---- CSchedulerRig -------------------------------------------------------------------

CSchedulerRig::CSchedulerRig() : image(MakeImage(provider, {140, 130, 1.0f, 60, 9})) {
  // The old backend is kept because the destructor must put it back for later tests.
  previousTimers = SetTimerBackend(&timers);
  filter.SetRunState(&runState);
}

CSchedulerRig::~CSchedulerRig() {
  // Shut down before the timers are restored, so the filter stops under the same timer backend it
  // ran with.
  filter.Shutdown();
  SetTimerBackend(previousTimers);
}

// ---- CCountingWorkerBackend ----------------------------------------------------------

namespace {

// Joins at most once, though both the owner and the destructor may ask, so equal started and
// joined counts mean no thread is left.
class CCountedThread final : public CWorkerThread {
 public:
  CCountedThread(std::unique_ptr<CWorkerThread> inner, CCountingWorkerBackend& backend)
      : mInner(std::move(inner)), mBackend(backend) {}
  ~CCountedThread() override { Join(); }
  void Join() noexcept override {
    if (mJoined) return;
    mInner->Join();
    mJoined = true;
    mBackend.NoteJoined();
  }

 private:
  std::unique_ptr<CWorkerThread> mInner;
  CCountingWorkerBackend& mBackend;
  bool mJoined = false;
};

class CCountedEvent final : public CWorkerEvent {
 public:
  CCountedEvent(std::unique_ptr<CWorkerEvent> inner, CCountingWorkerBackend& backend)
      : mInner(std::move(inner)), mBackend(backend) {}
  void Signal() noexcept override { mInner->Signal(); }
  bool Wait(uint32_t timeoutMs) noexcept override {
    // Counted before forwarding, so a wait still in progress already shows.
    mBackend.NoteWait();
    return mInner->Wait(timeoutMs);
  }

 private:
  std::unique_ptr<CWorkerEvent> mInner;
  CCountingWorkerBackend& mBackend;
};

}  // namespace

std::unique_ptr<CWorkerEvent> CCountingWorkerBackend::NewEvent() noexcept {
  std::unique_ptr<CWorkerEvent> event = mInner.NewEvent();
  if (!event) return nullptr;
  return std::make_unique<CCountedEvent>(std::move(event), *this);
}

std::unique_ptr<CWorkerThread> CCountingWorkerBackend::StartThread(WorkerProc proc,
                                                                    void* argument) noexcept {
  std::unique_ptr<CWorkerThread> thread = mInner.StartThread(proc, argument);
  // A refused thread is not counted, as it would never be joined.
  if (!thread) return nullptr;
  ++mStarted;
  return std::make_unique<CCountedThread>(std::move(thread), *this);
}

// ---- CThreadedRig --------------------------------------------------------------------

CThreadedRig::CThreadedRig(CWorkerBackend& backend, int32_t limit, int32_t tileSize)
    : image(MakeImage(provider, {kWidth, kHeight, 1.0f, tileSize, tileSize / 5})), counting(backend) {
  filter.SetRunState(&runState);
  filter.SetMaxRunning(limit);
  provider.SetExpectInverted(true);
  filter.onFilter = [](CImageTile& tile, const CValueDataList&) {
    // One tile in four pauses for up to 0.2 ms: enough to finish out of order.
    CTestRandom random(static_cast<uint64_t>(tile.GetIndex()) * 7919u + 1u);
    // The generator is local and seeded from the tile index, so workers share no state and the
    // same tiles draw the same pauses in each run.
    if (random.Below(4) == 0) std::this_thread::sleep_for(std::chrono::microseconds(random.Below(200)));
    InvertTile(tile);
    return true;
  };
}

CThreadedRig::~CThreadedRig() { filter.Shutdown(); }

void CThreadedRig::EnqueueAll(bool handResult) {
  for (int32_t i = 0; i < image->GetTileCount(); ++i) filter.Enqueue(&image->GetTile(i), handResult, nullptr);
}

void CThreadedRig::ExpectEveryTileWrittenOnce() const {
  std::map<int32_t, int32_t> writes;
  for (const int32_t tile : provider.GetWritten()) ++writes[tile];
  // The two checks need each other: with 192 tiles, one lost and another written twice still makes
  // 192 writes, but the map then holds 191 entries and one count of 2.
  EXPECT_EQ(static_cast<int32_t>(writes.size()), image->GetTileCount());
  for (const auto& [tile, count] : writes) EXPECT_EQ(count, 1) << "tile " << tile;
  EXPECT_EQ(provider.GetBadSamples(), 0);
  EXPECT_EQ(provider.GetForeignCalls(), 0);
}

uint64_t CThreadedRig::GetResultHash() const {
  // The bytes are hashed by image position, so the order in which tiles finish does not change the
  // value.
  CTestHash hash;
  hash.Add(provider.GetResult().data(), provider.GetResult().size());
  return hash.Value();
}
