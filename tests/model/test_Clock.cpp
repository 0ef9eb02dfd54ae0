// The clock seam: the system clock counts milliseconds since 1970, and a test can
// install a clock of its own.
#include <gtest/gtest.h>

#include <ctime>

#include "model/Clock.h"

namespace {

TEST(ClockTest, SystemClockCountsMillisecondsSince1970) {
  const uint64_t before = static_cast<uint64_t>(std::time(nullptr));
  const uint64_t ms = CSystemClock().GetTimeMs();
  const uint64_t after = static_cast<uint64_t>(std::time(nullptr));
  // std::time may read a coarser clock that lags by a tick across a second's edge.
  EXPECT_GE(ms / 1000 + 1, before);
  EXPECT_LE(ms / 1000, after + 1);
}

TEST(ClockTest, InstalledClockServesTheTimeFunctions) {
  CSettableClock clock(1234567);
  CClock* previous = SetClock(&clock);
  EXPECT_EQ(GetCurrentTimeMs(), 1234567u);
  EXPECT_EQ(GetCurrentTimeSeconds(), 1234u);
  clock.AdvanceMs(500);
  EXPECT_EQ(GetCurrentTimeMs(), 1235067u);
  clock.SetTimeMs((uint64_t{1} << 32) * 1000 + 7999);  // seconds past 32 bits are cut
  EXPECT_EQ(GetCurrentTimeSeconds(), 7u);

  EXPECT_EQ(SetClock(nullptr), &clock);
  EXPECT_NE(&GetClock(), &clock);
  EXPECT_GT(GetCurrentTimeMs(), 1500000000000u);
  SetClock(previous);
}

}  // namespace
