// Real thread timers without a window, ticked by a real message loop: several timers
// tick through the one procedure, a timer destroyed in a tick (its own or another's)
// gets no further tick, and a stopped timer stays quiet. Every wait is bounded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/TestTimers.h"
#include "model/Timer.h"
#include "model/win32/Win32TimerBackend.h"
#include "model/win32/Windows.h"

namespace {

constexpr DWORD kDeadlineMs = 2000;

// Dispatches this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kDeadlineMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

class ThreadTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { mPrevious = SetTimerBackend(&GetWin32TimerBackend()); }
  void TearDown() override {
    EXPECT_TRUE(GetTimerRegistry().empty());
    SetTimerBackend(mPrevious);
  }

  CTimerBackend* mPrevious = nullptr;
};

TEST_F(ThreadTimerTest, SeveralTimersTickThroughTheOneProcedure) {
  CCountingTimer fast;
  CCountingTimer slow;
  const uint32_t fastId = fast.Start(10);
  const uint32_t slowId = slow.Start(30);
  ASSERT_NE(fastId, 0u);
  ASSERT_NE(slowId, 0u);
  EXPECT_NE(fastId, slowId);
  EXPECT_EQ(fast.Start(500), fastId);  // a running timer keeps its period
  EXPECT_TRUE(PumpUntil([&] { return fast.GetTicks() >= 5 && slow.GetTicks() >= 2; }));
}

TEST_F(ThreadTimerTest, TimerDestroyedInATickTicksNoMore) {
  int selfTicks = 0;
  auto* self = new CSelfDestroyingTimer(selfTicks);
  auto victim = std::make_unique<CCountingTimer>();
  CCountingTimer killer;
  CCountingTimer witness;
  ASSERT_NE(self->Start(10), 0u);
  ASSERT_NE(victim->Start(10), 0u);
  killer.SetOnTick([&victim] { victim.reset(); });
  ASSERT_NE(killer.Start(15), 0u);
  ASSERT_NE(witness.Start(10), 0u);

  ASSERT_TRUE(PumpUntil([&] { return selfTicks == 1 && victim == nullptr; }));
  // Long enough for several more periods of every timer.
  const int witnessTicks = witness.GetTicks();
  ASSERT_TRUE(PumpUntil([&] { return witness.GetTicks() >= witnessTicks + 5; }));
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(GetTimerRegistry().size(), 2u);
}

TEST_F(ThreadTimerTest, StoppedTimerStaysQuiet) {
  CCountingTimer stopped;
  CCountingTimer witness;
  ASSERT_NE(stopped.Start(10), 0u);
  ASSERT_NE(witness.Start(10), 0u);
  ASSERT_TRUE(PumpUntil([&] { return stopped.GetTicks() >= 1; }));
  stopped.Stop();
  PumpFor(0);  // whatever was already queued
  const int ticks = stopped.GetTicks();
  const int witnessTicks = witness.GetTicks();
  ASSERT_TRUE(PumpUntil([&] { return witness.GetTicks() >= witnessTicks + 5; }));
  EXPECT_EQ(stopped.GetTicks(), ticks);
}

}  // namespace
