// Process-wide unique ids for new presets.
//
// The counter is seeded with the current time in whole seconds at its first use and
// counts up by one per id, so ids keep increasing across runs of the filter while the
// host keeps the module loaded, and two ids drawn within one second still differ.
// [host thread; not guarded]
#pragma once

#include <cstdint>

class CClock;

class CUniqueIdCounter {
 public:
  // The next id; the first call seeds the counter with the clock's seconds since
  // 1970.
  int32_t Next(const CClock& clock);

 private:
  // Unsigned, so counting past the largest id wraps instead of overflowing; once
  // seeded it is never seeded again, also when it passes 0.
  uint32_t mCounter = 0;
  bool mSeeded = false;
};

// The next id of the process-wide counter, seeded from the installed clock.
int32_t GetUniqueId();
