// Timers over a hand-driven backend: the registry follows construction and
// destruction, start and stop reach the platform once, and the timer procedure
// dispatches by id, ignores ids it does not know and survives ticks that destroy
// timers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "model/FakeTimerBackend.h"
#include "model/TestTimers.h"
#include "model/Timer.h"

namespace {

static_assert(!std::is_copy_constructible_v<CTimer>);
static_assert(!std::is_copy_assignable_v<CTimer>);

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetTimerRegistry().empty());
    mPrevious = SetTimerBackend(&mBackend);
  }
  void TearDown() override {
    EXPECT_TRUE(GetTimerRegistry().empty());
    SetTimerBackend(mPrevious);
  }

  CFakeTimerBackend mBackend;
  CTimerBackend* mPrevious = nullptr;
};

TEST_F(TimerTest, RegistryFollowsConstructionAndDestruction) {
  auto first = std::make_unique<CCountingTimer>();
  auto second = std::make_unique<CCountingTimer>();
  auto third = std::make_unique<CCountingTimer>();
  EXPECT_EQ(GetTimerRegistry(), (std::vector<CTimer*>{first.get(), second.get(), third.get()}));
  second.reset();
  EXPECT_EQ(GetTimerRegistry(), (std::vector<CTimer*>{first.get(), third.get()}));
  first.reset();
  third.reset();
  EXPECT_TRUE(GetTimerRegistry().empty());
}

TEST_F(TimerTest, StartAndStopReachThePlatformOnce) {
  {
    CCountingTimer timer;
    EXPECT_EQ(timer.GetId(), 0u);
    const uint32_t id = timer.Start(10);
    EXPECT_EQ(id, CFakeTimerBackend::kFirstId);
    EXPECT_EQ(timer.GetId(), id);
    // A running timer keeps its id and its old period.
    EXPECT_EQ(timer.Start(250), id);
    EXPECT_EQ(mBackend.GetSetCalls(), 1);
    EXPECT_EQ(mBackend.GetLive().at(id), 10u);

    timer.Stop();
    EXPECT_EQ(timer.GetId(), 0u);
    timer.Stop();
    EXPECT_EQ(mBackend.GetKilled(), std::vector<uint32_t>{id});

    // Started again it is a new platform timer; destruction stops it.
    EXPECT_EQ(timer.Start(20), CFakeTimerBackend::kFirstId + 1);
  }
  EXPECT_TRUE(mBackend.GetLive().empty());
  EXPECT_EQ(mBackend.GetKilled().size(), 2u);
}

TEST_F(TimerTest, RefusedStartLeavesTheTimerStoppedAndCanBeRetried) {
  CCountingTimer timer;
  mBackend.RefuseNext();
  EXPECT_EQ(timer.Start(10), 0u);
  EXPECT_EQ(timer.GetId(), 0u);
  timer.Stop();
  EXPECT_TRUE(mBackend.GetKilled().empty());
  EXPECT_NE(timer.Start(10), 0u);
  EXPECT_EQ(mBackend.GetSetCalls(), 2);
}

TEST_F(TimerTest, WithoutBackendNoTimerStarts) {
  SetTimerBackend(nullptr);
  CCountingTimer timer;
  EXPECT_EQ(timer.Start(10), 0u);
  timer.Stop();
  SetTimerBackend(&mBackend);
}

TEST_F(TimerTest, ProcedureDispatchesByIdAndIgnoresUnknownIds) {
  CCountingTimer first;
  CCountingTimer second;
  CCountingTimer stopped;
  const uint32_t firstId = first.Start(10);
  const uint32_t secondId = second.Start(10);

  // Both due at once: each is called through its own id.
  CFakeTimerBackend::Fire(secondId);
  CFakeTimerBackend::Fire(firstId);
  CFakeTimerBackend::Fire(secondId);
  EXPECT_EQ(first.GetTicks(), 1);
  EXPECT_EQ(second.GetTicks(), 2);

  // Nobody's id, and the 0 of every stopped timer.
  CFakeTimerBackend::Fire(secondId + 50);
  CFakeTimerBackend::Fire(0);
  EXPECT_EQ(FindTimerById(0), nullptr);
  EXPECT_EQ(first.GetTicks() + second.GetTicks() + stopped.GetTicks(), 3);

  // A tick still queued when its timer was stopped calls nothing.
  first.Stop();
  CFakeTimerBackend::Fire(firstId);
  EXPECT_EQ(first.GetTicks(), 1);
  EXPECT_EQ(FindTimerById(secondId), &second);
}

TEST_F(TimerTest, TicksMayDestroyAndMakeTimers) {
  auto victim = std::make_unique<CCountingTimer>();
  int selfTicks = 0;
  auto* self = new CSelfDestroyingTimer(selfTicks);
  CCountingTimer killer;
  CCountingTimer maker;
  std::vector<std::unique_ptr<CCountingTimer>> made;

  const uint32_t victimId = victim->Start(10);
  const uint32_t selfId = self->Start(10);
  const uint32_t killerId = killer.Start(10);
  const uint32_t makerId = maker.Start(10);
  killer.SetOnTick([&victim] { victim.reset(); });
  // Enough new timers to make the registry move.
  maker.SetOnTick([&made] {
    for (int i = 0; i < 64; ++i) made.push_back(std::make_unique<CCountingTimer>());
  });

  CFakeTimerBackend::Fire(killerId);
  EXPECT_EQ(victim, nullptr);
  CFakeTimerBackend::Fire(victimId);  // stale: ignored
  EXPECT_EQ(mBackend.GetLive().count(victimId), 0u);

  CFakeTimerBackend::Fire(selfId);
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(mBackend.GetLive().count(selfId), 0u);
  CFakeTimerBackend::Fire(selfId);
  EXPECT_EQ(selfTicks, 1);

  CFakeTimerBackend::Fire(makerId);
  EXPECT_EQ(GetTimerRegistry().size(), 2u + made.size());
  CFakeTimerBackend::Fire(killerId);  // nothing left to destroy
  EXPECT_EQ(killer.GetTicks(), 2);
  EXPECT_EQ(FindTimerById(makerId), &maker);
  made.clear();
}

TEST_F(TimerTest, ProcedureLetsNoExceptionOut) {
  CCountingTimer timer;
  const uint32_t id = timer.Start(10);
  timer.SetOnTick([] { throw std::runtime_error("tick failed"); });
  CFakeTimerBackend::Fire(id);
  timer.SetOnTick({});
  CFakeTimerBackend::Fire(id);
  EXPECT_EQ(timer.GetTicks(), 2);
  EXPECT_EQ(timer.GetId(), id);
}

}  // namespace
