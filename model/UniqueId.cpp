/*
 * Draws ids from one counter that the clock seeds once.
 */
#include "model/UniqueId.h"

#include "model/Clock.h"

int32_t CUniqueIdCounter::Next(const CClock& clock) {
  if (!mSeeded) {
    mCounter = static_cast<uint32_t>(clock.GetTimeMs() / 1000);
    mSeeded = true;
  }
  // Incremented before use: a clock at 1700000000500 ms seeds 1700000000, and the first id is
  // 1700000001.
  return static_cast<int32_t>(++mCounter);
}

int32_t GetUniqueId() {
  static CUniqueIdCounter counter;
  return counter.Next(GetClock());
}
