#include "engine/ImageFilterEntry.h"

#include <utility>

CImageFilterEntry::CImageFilterEntry(CImageTile* target, CImageFilter* filter, bool handResult,
                                     const CValueDataList& parameters)
    : mTarget(target), mFilter(filter), mHandResult(handResult), mParameters(parameters) {}

CImageFilterEntry::CImageFilterEntry(CImageFilterEntry&& other) noexcept
    : mTarget(other.mTarget),
      mFilter(other.mFilter),
      mEvent(std::move(other.mEvent)),
      mFinished(other.mFinished),
      mCancelled(other.mCancelled),
      mHandResult(other.mHandResult),
      mFailed(other.mFailed),
      mWake(other.mWake),
      mThread(std::move(other.mThread)) {
  TakeParameters(other.mParameters);
}

CImageFilterEntry& CImageFilterEntry::operator=(CImageFilterEntry&& other) noexcept {
  if (this == &other) return *this;
  JoinWorker();
  mTarget = other.mTarget;
  mFilter = other.mFilter;
  mEvent = std::move(other.mEvent);
  mFinished = other.mFinished;
  mCancelled = other.mCancelled;
  mHandResult = other.mHandResult;
  TakeParameters(other.mParameters);
  mFailed = other.mFailed;
  mWake = other.mWake;
  mThread = std::move(other.mThread);
  return *this;
}

CImageFilterEntry::~CImageFilterEntry() { JoinWorker(); }

void CImageFilterEntry::TakeParameters(CValueDataList& parameters) noexcept {
  mParameters.GetElements() = std::move(parameters.GetElements());
  mParameters.SetId(parameters.GetId());
}

bool CImageFilterEntry::IsDone() {
  if (!mFinished && mEvent && mEvent->Wait(0)) mFinished = true;
  if (mFinished) CloseFinished();
  return mFinished;
}

void CImageFilterEntry::WaitUntilDone(uint32_t stepMs) {
  while (!mFinished && mEvent) {
    if (mEvent->Wait(stepMs)) mFinished = true;
  }
  mFinished = true;
  CloseFinished();
}

void CImageFilterEntry::CloseFinished() noexcept {
  // The worker may still be returning from its last signal: the event goes only once
  // the thread has ended (which is at once, since signalling was its last step).
  JoinWorker();
  mEvent.reset();
}

void CImageFilterEntry::ReleaseEvent() {
  mEvent.reset();
  mFinished = false;
}

void CImageFilterEntry::JoinWorker() noexcept {
  if (!mThread) return;
  mThread->Join();
  mThread.reset();
}

void CImageFilterEntry::FinishWork(bool filtered) noexcept {
  mFailed = !filtered;
  // From the entry's own signal on, the host's thread may collect the entry; it joins
  // this thread before it closes or deletes anything, so the wake event is still
  // there, but it is read first all the same.
  CWorkerEvent* wake = mWake;
  mEvent->Signal();
  if (wake != nullptr) wake->Signal();
}
