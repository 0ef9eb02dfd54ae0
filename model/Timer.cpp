#include "model/Timer.h"

#include <algorithm>

namespace {

CTimerBackend* gTimerBackend = nullptr;  // not owned

}  // namespace

// The live timers, in order of construction; owns none of them. Constant-initialised,
// so a timer made during another file's static initialisation still finds it.
constinit std::vector<CTimer*> gTimerRegistry;

CTimerBackend* GetTimerBackend() { return gTimerBackend; }

CTimerBackend* SetTimerBackend(CTimerBackend* backend) {
  CTimerBackend* previous = gTimerBackend;
  gTimerBackend = backend;
  return previous;
}

const std::vector<CTimer*>& GetTimerRegistry() { return gTimerRegistry; }

CTimer::CTimer() { gTimerRegistry.push_back(this); }

CTimer::~CTimer() {
  Stop();
  const auto entry = std::find(gTimerRegistry.begin(), gTimerRegistry.end(), this);
  if (entry != gTimerRegistry.end()) gTimerRegistry.erase(entry);
}

uint32_t CTimer::Start(uint32_t periodMs) {
  if (mId != 0) return mId;
  if (gTimerBackend != nullptr) mId = gTimerBackend->Set(periodMs);
  return mId;
}

void CTimer::Stop() {
  if (mId != 0 && gTimerBackend != nullptr) gTimerBackend->Kill(mId);
  mId = 0;
}

CTimer* FindTimerById(uint32_t id) {
  if (id == 0) return nullptr;
  for (CTimer* timer : gTimerRegistry) {
    if (timer->GetId() == id) return timer;
  }
  return nullptr;
}

void CTimer::TimerProc(uint32_t id) noexcept {
  // The tick may make or destroy timers, which moves the registry: find, call once,
  // and touch neither the registry nor the timer afterwards.
  try {
    if (CTimer* timer = FindTimerById(id)) timer->OnTimer();
  } catch (...) {
    // Unwinding into the platform's message loop is undefined; the tick is lost, the
    // timer goes on.
  }
}
