// The wall clock in milliseconds, behind a small seam.
//
// The undo history merges changes by their time and the unique ids are seeded from
// it, so tests need a clock they can set. Everything reads the installed clock
// through GetCurrentTimeMs; the system clock is installed unless a test replaced it.
// [host thread]
#pragma once

#include <cstdint>

class CClock {
 public:
  virtual ~CClock() = default;
  // Milliseconds since 1 January 1970 (UTC). Follows changes of the system clock, so
  // two readings may go backwards.
  virtual uint64_t GetTimeMs() const = 0;
};

// The run-time library's wall clock.
class CSystemClock : public CClock {
 public:
  uint64_t GetTimeMs() const override;
};

// A clock that stands still until it is set or advanced.
class CSettableClock : public CClock {
 public:
  explicit CSettableClock(uint64_t timeMs = 0) : mTimeMs(timeMs) {}
  uint64_t GetTimeMs() const override { return mTimeMs; }
  void SetTimeMs(uint64_t timeMs) { mTimeMs = timeMs; }
  void AdvanceMs(uint64_t deltaMs) { mTimeMs += deltaMs; }

 private:
  uint64_t mTimeMs;
};

// The installed clock; the system clock unless SetClock replaced it.
CClock& GetClock();
// Installs a clock (not owned; it must outlive its use) and returns the one it
// replaces. Null installs the system clock again.
CClock* SetClock(CClock* clock);

// The installed clock's time in milliseconds since 1970.
uint64_t GetCurrentTimeMs();
// GetCurrentTimeMs divided by 1000, truncated to 32 bits.
uint32_t GetCurrentTimeSeconds();
