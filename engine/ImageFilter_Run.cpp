// CImageFilter: the run. Starting entries (StartNext), the worker procedure,
// collecting finished entries (Collect), the tick (OnTick, OnTimer), waiting and
// background runs (Run), waiting for one target (WaitFor), clearing and abandoning,
// and the synchronous RunNow.
//
// Hand-over points: a worker's entry is complete (pixels loaded, prepared, the wake
// event set) before its thread starts; the worker's last act is to signal the entry's
// event, and the host's thread reads nothing the worker wrote before it has seen that
// signal and joined the thread.
#include <algorithm>

#include "engine/ImageFilter.h"
#include "host/HostInterface.h"
#include "image/Image.h"
#include "image/ImageDataProvider.h"
#include "image/ImagePSHost.h"
#include "image/ImageTile.h"

namespace {

bool WriteBack(CImageTile& tile) noexcept {
  CImage* image = tile.GetImage();
  CImageDataProvider* provider = image != nullptr ? image->GetTileFactory() : nullptr;
  if (provider == nullptr) return false;
  try {
    return provider->WriteTile(tile);
  } catch (...) {
    return false;
  }
}

}  // namespace

// ---- Starting ------------------------------------------------------------------------

bool CImageFilter::StartNext(const CImage* image) {
  if (GetRunningCount(image) >= GetEffectiveMaxRunning()) return false;
  const auto next = std::find_if(mQueued.begin(), mQueued.end(), [this, image](const auto& entry) {
    return BelongsTo(entry, image) && !IsRunning(entry.GetTarget());
  });
  if (next == mQueued.end()) return false;
  if (HasHostEnded()) {
    Abandon(DescribeFailure());
    return false;
  }

  auto entry = std::make_unique<CImageFilterEntry>(std::move(*next));
  mQueued.erase(next);
  entry->ReleaseEvent();
  if (!LoadEntry(*entry) || !LaunchEntry(entry)) {
    Abandon(DescribeFailure());
    return false;
  }
  return true;
}

bool CImageFilter::LoadEntry(CImageFilterEntry& entry) {
  CImageTile& tile = *entry.GetTarget();
  try {
    tile.ReleasePixels();
    if (tile.LoadPixels()) return true;
  } catch (...) {
    // A buffer that could not be had: the load failed.
  }
  tile.ReleasePixels();
  return false;
}

bool CImageFilter::LaunchEntry(std::unique_ptr<CImageFilterEntry>& entry) {
  std::unique_ptr<CWorkerEvent> event = mBackend.NewEvent();
  if (!event) return false;
  entry->SetEvent(std::move(event));
  bool prepared = false;
  try {
    prepared = PrepareEntry(*entry);
  } catch (...) {
    prepared = false;
  }
  if (!prepared) return false;

  // Everything the worker reads is in place before it starts, and publishing the
  // entry afterwards cannot fail.
  try {
    mRunning.reserve(mRunning.size() + 1);
  } catch (...) {
    ReleaseGuarded(*entry);
    return false;
  }
  entry->SetWake(mWake.get());
  std::unique_ptr<CWorkerThread> thread = mBackend.StartThread(&CImageFilter::WorkerMain, entry.get());
  if (!thread) {
    ReleaseGuarded(*entry);
    return false;
  }
  entry->SetThread(std::move(thread));
  mRunning.push_back(std::move(entry));
  return true;
}

void CImageFilter::WorkerMain(void* argument) noexcept {
  auto& entry = *static_cast<CImageFilterEntry*>(argument);
  bool filtered = false;
  try {
    filtered = entry.GetFilter()->FilterEntry(*entry.GetTarget(), entry.GetParameters(),
                                              entry.GetHandResult());
  } catch (...) {
    filtered = false;
  }
  entry.FinishWork(filtered);
}

// ---- Collecting ----------------------------------------------------------------------

std::unique_ptr<CImageFilterEntry> CImageFilter::TakeRunning(const CImageFilterEntry* entry) {
  const auto found = std::find_if(mRunning.begin(), mRunning.end(),
                                  [entry](const auto& running) { return running.get() == entry; });
  std::unique_ptr<CImageFilterEntry> taken = std::move(*found);
  mRunning.erase(found);
  return taken;
}

bool CImageFilter::Collect(bool waitForAll, const CImage* image) {
  bool kept = false;
  for (;;) {
    if (!HasRunning(image)) return true;
    const auto done = std::find_if(mRunning.begin(), mRunning.end(), [image](const auto& entry) {
      return BelongsTo(*entry, image) && entry->IsDone();
    });
    if (done == mRunning.end()) {
      if (!waitForAll) return kept;
      // Every worker signals the wake event after its own: block until one has
      // finished, then walk again.
      mWake->Wait(kTickMs);
      continue;
    }
    std::unique_ptr<CImageFilterEntry> entry = TakeRunning(done->get());
    ++mCollected;
    if (!HandBack(std::move(entry), image, kept) && !waitForAll) return kept;
  }
}

bool CImageFilter::HandBack(std::unique_ptr<CImageFilterEntry> entry, const CImage* image,
                            bool& kept) {
  if (!entry->IsCancelled()) {
    bool handedBack = !entry->HasFailed();
    if (handedBack && entry->GetHandResult()) {
      handedBack = !HasHostEnded() && WriteBack(*entry->GetTarget());
    }
    if (!handedBack) {
      ReleaseGuarded(*entry);
      entry.reset();
      Abandon(DescribeFailure());
      return false;
    }
  }
  ReleaseGuarded(*entry);
  if (!entry->IsCancelled() && !entry->GetHandResult()) {
    entry->ReleaseEvent();
    mFinished.push_back(std::move(*entry));
    kept = true;
  }
  entry.reset();
  if (!HasQueued(image) && !HasRunning(image)) IdleGuarded();
  return true;
}

// ---- Ticks and runs ------------------------------------------------------------------

void CImageFilter::OnTick(const CImage* image) {
  if (mDelay > 0) {
    --mDelay;
    return;
  }
  while (StartNext(image)) {
  }
  if (HasRunning(image) && Collect(false, image)) NotifyHandlers();
  if (!HasQueued(nullptr) && !HasRunning(nullptr)) Clear();
}

void CImageFilter::OnTimer() {
  if (mInTimer) return;
  mInTimer = true;
  try {
    OnTick(nullptr);
  } catch (...) {
    Abandon(DescribeFailure());
  }
  mInTimer = false;
}

CFilterRunResult CImageFilter::Run(bool wait, const CImage* image) {
  const auto hasWork = [this, image] { return HasQueued(image) || HasRunning(image); };
  if (!wait) {
    if (hasWork() && GetId() == 0) {
      mRunResult = {};
      // The run stays queued: a later Run may get the timer.
      if (Start(kTickMs) == 0) return {EFilterRunEnd::kFailed, gm::host::kMemFullErr};
    }
    return mRunResult;
  }

  mRunResult = {};
  const bool timerRan = GetId() != 0;
  Stop();
  while (hasWork()) {
    const uint64_t collected = mCollected;
    try {
      OnTick(image);
    } catch (...) {
      Abandon(DescribeFailure());
    }
    if (!hasWork()) break;
    // A tick that collected something may free a slot at once; otherwise block until
    // a worker finishes (or the next tick is due, for the delay and the queue).
    if (mCollected == collected) mWake->Wait(kTickMs);
  }
  if (timerRan) Start(kTickMs);
  return mRunResult;
}

// ---- Waiting, clearing, abandoning ---------------------------------------------------

void CImageFilter::WaitFor(CImageTile* target) {
  Remove(target);
  const CImageFilterEntry* running = FindRunning(target);
  if (running == nullptr) return;
  std::unique_ptr<CImageFilterEntry> entry = TakeRunning(running);
  entry->WaitUntilDone(kTickMs);
  ReleaseGuarded(*entry);
}

void CImageFilter::Clear() {
  Stop();
  Collect(true, nullptr);
  mQueued.clear();
  mFinished.clear();
  OnIdle();
}

void CImageFilter::Shutdown() noexcept {
  Stop();
  try {
    Clear();
  } catch (...) {
    Abandon(DescribeFailure());
  }
}

void CImageFilter::Abandon(const CFilterRunResult& result) noexcept {
  NoteRunEnd(result);
  if (mAbandoning) return;
  mAbandoning = true;
  Stop();
  mQueued.clear();
  mFinished.clear();
  for (const auto& entry : mRunning) entry->SetCancelled(true);
  while (!mRunning.empty()) {
    std::unique_ptr<CImageFilterEntry> entry = std::move(mRunning.back());
    mRunning.pop_back();
    entry->WaitUntilDone(kTickMs);
    ReleaseGuarded(*entry);
  }
  IdleGuarded();
  mAbandoning = false;
}

void CImageFilter::ReleaseGuarded(CImageFilterEntry& entry) noexcept {
  try {
    ReleaseEntry(entry);
  } catch (...) {
    // What the subclass could not take back stays with the tile; the entry goes.
  }
}

void CImageFilter::IdleGuarded() noexcept {
  try {
    OnIdle();
  } catch (...) {
  }
}

bool CImageFilter::HasHostEnded() const { return mRunState != nullptr && mRunState->HasEnded(); }

CFilterRunResult CImageFilter::DescribeFailure() const {
  if (mRunState != nullptr) {
    if (mRunState->IsCancelled()) return {EFilterRunEnd::kCancelled, gm::host::kUserCanceledErr};
    if (const int32_t code = mRunState->GetHostError(); code != 0) return {EFilterRunEnd::kFailed, code};
  }
  return {EFilterRunEnd::kFailed, gm::host::kMemFullErr};
}

void CImageFilter::NoteRunEnd(const CFilterRunResult& result) {
  if (mRunResult.IsDone() && !result.IsDone()) mRunResult = result;
}

// ---- Synchronous ---------------------------------------------------------------------

bool CImageFilter::RunNow(CImageTile* target, const CValueDataList* parameters, bool handResult) {
  if (target == nullptr) return false;
  CImageFilterEntry entry(target, this, handResult, parameters != nullptr ? *parameters : mParameters);
  bool prepared = false;
  try {
    prepared = PrepareEntry(entry);
  } catch (...) {
    prepared = false;
  }
  if (!prepared) return false;
  bool filtered = false;
  try {
    filtered = FilterEntry(*target, entry.GetParameters(), handResult);
  } catch (...) {
    filtered = false;
  }
  if (filtered && handResult) filtered = !HasHostEnded() && WriteBack(*target);
  ReleaseGuarded(entry);
  try {
    FreeEntryMemory(entry);
  } catch (...) {
  }
  return filtered;
}
