// CImageFilter: construction, the lists and their queries, handlers, images and the
// filter's own parameters. The run itself is in ImageFilter_Run.cpp.
#include "engine/ImageFilter.h"

#include <algorithm>
#include <new>

#include "host/HostInterface.h"
#include "image/Image.h"
#include "image/ImageTile.h"
#include "model/Clock.h"

// The filter cannot exist without its wake event: when the backend gives none, construction
// throws. The parameter id starts at 1, so the first SetParameters makes it 2.
CImageFilter::CImageFilter(CWorkerBackend& backend) : mBackend(backend), mWake(backend.NewEvent()) {
  if (!mWake) throw std::bad_alloc();
  mParameters.SetId(1);
}

// By now the subclass part is already destroyed, so virtual hooks called from Shutdown reach this
// class's empty versions. A subclass whose ReleaseEntry or OnIdle has work to do must have called
// Shutdown itself.
CImageFilter::~CImageFilter() { Shutdown(); }

// A null image matches every entry, even one without a target; a given image never matches an
// entry without a target.
bool CImageFilter::BelongsTo(const CImageFilterEntry& entry, const CImage* image) {
  return image == nullptr || (entry.GetTarget() != nullptr && entry.GetTarget()->GetImage() == image);
}

// ---- Parameters ----------------------------------------------------------------------

void CImageFilter::SetParameters(const CValueDataList& parameters) {
  // Entries queued earlier hold their own copy of the values and the id, so a new set reaches only
  // entries queued from here on.
  mParameters.SetElements(parameters.GetElements());
  mParameters.SetId(mParameters.GetId() + 1);
  mParametersChanged = true;
}

// ---- Queueing ------------------------------------------------------------------------

bool CImageFilter::Enqueue(CImageTile* target, bool handResult, const CValueDataList* parameters) {
  if (target == nullptr) return false;
  const auto queued = FindQueued(target);
  if (queued != mQueued.end()) {
    // Splicing relinks the list node without copying or moving the entry. The waiting entry keeps
    // its old parameters and hand-result flag; those passed in this call are ignored, and the
    // false result means only that no entry was added.
    mQueued.splice(mQueued.begin(), mQueued, queued);
    return false;
  }
  const CImageFilterEntry* running = FindRunning(target);
  // A cancelled running entry does not block a new one, because its result will be thrown away and
  // the tile still needs filtering.
  if ((running != nullptr && !running->IsCancelled()) || IsFinished(target)) return false;

  CImageFilterEntry& entry =
      mQueued.emplace_back(target, this, handResult, parameters != nullptr ? *parameters : mParameters);
  // A set of the caller's own is told apart by when it was queued.
  if (parameters != nullptr) entry.GetParameters().SetId(static_cast<int32_t>(GetCurrentTimeSeconds()));
  return true;
}

// A running entry is left alone here, since its worker may still be using it.
void CImageFilter::Remove(CImageTile* target) {
  const auto queued = FindQueued(target);
  if (queued != mQueued.end()) mQueued.erase(queued);
  const auto finished = std::find_if(mFinished.begin(), mFinished.end(), [target](const auto& entry) {
    return entry.GetTarget() == target;
  });
  if (finished != mFinished.end()) mFinished.erase(finished);
}

void CImageFilter::CancelAll() {
  // Results that are already finished were computed; only lost work cancels the run.
  bool dropped = !mQueued.empty();
  mQueued.clear();
  mFinished.clear();
  // Running entries stay in the list, because their workers still use them; they are only flagged.
  // The old flag is read before it is set, so work cancelled earlier does not count again: with an
  // empty queue and one running entry that is already cancelled, the run's end is not touched.
  for (const auto& entry : mRunning) {
    dropped = dropped || !entry->IsCancelled();
    entry->SetCancelled(true);
  }
  if (dropped) NoteRunEnd({EFilterRunEnd::kCancelled, gm::host::kUserCanceledErr});
}

// ---- Queries -------------------------------------------------------------------------

CImageFilter::CEntryList::iterator CImageFilter::FindQueued(const CImageTile* target) {
  return std::find_if(mQueued.begin(), mQueued.end(),
                      [target](const auto& entry) { return entry.GetTarget() == target; });
}

// The pointer is borrowed from the running list and is good only until the entry is taken out of
// it.
CImageFilterEntry* CImageFilter::FindRunning(const CImageTile* target) const {
  for (const auto& entry : mRunning) {
    if (entry->GetTarget() == target) return entry.get();
  }
  return nullptr;
}

// True for cancelled entries too, and for those whose worker has finished but which have not been
// collected.
bool CImageFilter::IsRunning(const CImageTile* target) const { return FindRunning(target) != nullptr; }

bool CImageFilter::IsQueued(const CImageTile* target) const {
  return std::any_of(mQueued.begin(), mQueued.end(),
                     [target](const auto& entry) { return entry.GetTarget() == target; });
}

bool CImageFilter::IsFinished(const CImageTile* target) const {
  return std::any_of(mFinished.begin(), mFinished.end(),
                     [target](const auto& entry) { return entry.GetTarget() == target; });
}

bool CImageFilter::HasQueued(const CImage* image) const { return GetQueuedCount(image) > 0; }

bool CImageFilter::HasRunning(const CImage* image) const { return GetRunningCount(image) > 0; }

int32_t CImageFilter::GetQueuedCount(const CImage* image) const {
  return static_cast<int32_t>(std::count_if(mQueued.begin(), mQueued.end(), [image](const auto& entry) {
    return BelongsTo(entry, image);
  }));
}

int32_t CImageFilter::GetRunningCount(const CImage* image) const {
  return static_cast<int32_t>(std::count_if(mRunning.begin(), mRunning.end(), [image](const auto& entry) {
    return BelongsTo(*entry, image);
  }));
}

// ---- Handlers ------------------------------------------------------------------------

void CImageFilter::AddHandler(CImageFilterHandler* handler) {
  if (handler == nullptr) return;
  if (std::find(mHandlers.begin(), mHandlers.end(), handler) == mHandlers.end()) {
    mHandlers.push_back(handler);
  }
}

void CImageFilter::RemoveHandler(CImageFilterHandler* handler) {
  const auto found = std::find(mHandlers.begin(), mHandlers.end(), handler);
  if (found != mHandlers.end()) mHandlers.erase(found);
}

void CImageFilter::NotifyHandlers() {
  // A handler may register or remove handlers while it is told, and a removed one
  // may be gone: walk a copy, and tell only those still registered.
  const std::vector<CImageFilterHandler*> handlers = mHandlers;
  for (CImageFilterHandler* handler : handlers) {
    // The live list is searched again before each call, comparing addresses only. With A, B and C
    // registered, if A removes B and adds D, then C is told next, B is skipped and D waits for the
    // next notification.
    if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end()) {
      handler->OnFilterNotify();
    }
  }
}

// ---- Images --------------------------------------------------------------------------

void CImageFilter::AddImage(CImage* image) {
  if (image == nullptr) return;
  // Null is never stored, so a null from GetImage always means an index out of range.
  if (std::find(mImages.begin(), mImages.end(), image) == mImages.end()) mImages.push_back(image);
}

void CImageFilter::RemoveImage(CImage* image) {
  const auto found = std::find(mImages.begin(), mImages.end(), image);
  if (found != mImages.end()) mImages.erase(found);
}

CImage* CImageFilter::GetImage(int32_t index) const {
  // The range is checked while the index is still signed; the cast would turn -1 into a huge
  // position.
  if (index < 0 || index >= GetImageCount()) return nullptr;
  return mImages[static_cast<size_t>(index)];
}

// ---- Hooks ---------------------------------------------------------------------------

bool CImageFilter::PrepareEntry(CImageFilterEntry&) { return true; }

// Nothing to undo by default, as the default PrepareEntry attaches nothing; a subclass that
// attaches something there overrides both.
void CImageFilter::ReleaseEntry(CImageFilterEntry&) {}

void CImageFilter::OnIdle() {}

void CImageFilter::FreeEntryMemory(CImageFilterEntry&) {}
