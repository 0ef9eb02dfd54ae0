#include "model/Clock.h"

// The run-time library's wall clock with milliseconds. (<chrono> cannot be used: its
// unit suffixes hold a character that code page 936 lacks.)
#if defined(_WIN32)
#include <sys/timeb.h>
#else
#include <sys/time.h>
#endif

namespace {

CSystemClock gSystemClock;
CClock* gClock = &gSystemClock;

}  // namespace

uint64_t CSystemClock::GetTimeMs() const {
#if defined(_WIN32)
  __timeb64 now;
  _ftime64(&now);
  return static_cast<uint64_t>(now.time) * 1000 + now.millitm;
#else
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_usec) / 1000;
#endif
}

CClock& GetClock() { return *gClock; }

CClock* SetClock(CClock* clock) {
  CClock* previous = gClock;
  gClock = clock != nullptr ? clock : &gSystemClock;
  return previous;
}

uint64_t GetCurrentTimeMs() { return gClock->GetTimeMs(); }

uint32_t GetCurrentTimeSeconds() { return static_cast<uint32_t>(GetCurrentTimeMs() / 1000); }
