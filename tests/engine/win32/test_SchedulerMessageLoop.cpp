// The scheduler as the window drives it: the filter's own 10 ms thread timer, ticked
// through a real message loop on this thread, with real worker threads of either
// backend. Every tile is written back once, whatever the limit, with the same result;
// every wait is bounded.
#include "model/win32/Windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/SchedulerFakes.h"
#include "engine/StdWorkerBackend.h"
#include "engine/Watchdog.h"
#include "engine/win32/Win32WorkerBackend.h"
#include "model/win32/Win32TimerBackend.h"

namespace {

constexpr DWORD kDeadlineMs = 20000;

// Dispatches this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (done()) return true;
    if (GetTickCount() - start >= kDeadlineMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

struct CBackendCase {
  const char* name;
  CWorkerBackend& (*get)();
};

CWorkerBackend& StdBackend() { return GetStdWorkerBackend(); }
CWorkerBackend& Win32Backend() { return GetWin32WorkerBackend(); }

const CBackendCase kBackends[] = {{"Std", &StdBackend}, {"Win32", &Win32Backend}};

class SchedulerMessageLoopTest : public ::testing::TestWithParam<CBackendCase> {
 protected:
  void SetUp() override { mPreviousTimers = SetTimerBackend(&GetWin32TimerBackend()); }
  void TearDown() override { SetTimerBackend(mPreviousTimers); }

  CTimerBackend* mPreviousTimers = nullptr;
  CWatchdog mWatchdog{::testing::UnitTest::GetInstance()->current_test_info()->name(), 120};
};

class CCountingHandler : public CImageFilterHandler {
 public:
  void OnFilterNotify() override { ++count; }
  int32_t count = 0;
};

// 88 tiles of 30: each takes at least two ticks (started by one, collected by the
// next), so a limit of 1 runs for about two seconds.
constexpr int32_t kTileSize = 30;

TEST_P(SchedulerMessageLoopTest, TheTimerRunsEveryTileThroughAtEveryLimit) {
  uint64_t firstHash = 0;
  for (const int32_t limit : {1, 2, 4, 8, 16}) {
    CThreadedRig rig(GetParam().get(), limit, kTileSize);
    rig.EnqueueAll(true);
    ASSERT_TRUE(rig.filter.Run(false, nullptr).IsDone());
    ASSERT_NE(rig.filter.GetId(), 0u);
    // The tick that finds nothing left stops the timer.
    ASSERT_TRUE(PumpUntil([&rig] { return rig.filter.GetId() == 0; })) << "limit " << limit;
    EXPECT_TRUE(rig.filter.GetRunResult().IsDone());
    EXPECT_FALSE(rig.filter.HasQueued(nullptr));
    EXPECT_FALSE(rig.filter.HasRunning(nullptr));
    rig.ExpectEveryTileWrittenOnce();
    EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
    const uint64_t hash = rig.GetResultHash();
    if (limit == 1) firstHash = hash;
    EXPECT_EQ(hash, firstHash) << "limit " << limit;
  }
}

// Preview tiles: kept, not written, and the handlers hear of them from the ticks.
TEST_P(SchedulerMessageLoopTest, KeptResultsReachTheHandlersFromTheTicks) {
  CThreadedRig rig(GetParam().get(), 4, kTileSize);
  CCountingHandler handler;
  rig.filter.AddHandler(&handler);
  rig.EnqueueAll(false);
  rig.filter.Run(false, nullptr);
  ASSERT_TRUE(PumpUntil([&rig] { return rig.filter.GetId() == 0; }));
  EXPECT_GT(handler.count, 0);
  EXPECT_EQ(rig.filter.GetFilteredCount(), rig.GetTileCount());
  EXPECT_TRUE(rig.provider.GetWritten().empty());
  EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
  rig.filter.RemoveHandler(&handler);
}

// The host cancels a write-back while the timer drives the run: the run ends
// cancelled, its timer stops, and nothing more is written.
TEST_P(SchedulerMessageLoopTest, AHostCancelEndsTheBackgroundRun) {
  CThreadedRig rig(GetParam().get(), 8, kTileSize);
  rig.provider.FailWrite(30, ETestFailure::kHostCancel);
  rig.EnqueueAll(true);
  rig.filter.Run(false, nullptr);
  ASSERT_TRUE(PumpUntil([&rig] { return rig.filter.GetId() == 0; }));
  EXPECT_EQ(rig.filter.GetRunResult(), (CFilterRunResult{EFilterRunEnd::kCancelled, -128}));
  EXPECT_EQ(rig.provider.GetWriteCalls(), 30);
  EXPECT_FALSE(rig.filter.HasRunning(nullptr));
  EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
}

INSTANTIATE_TEST_SUITE_P(Backends, SchedulerMessageLoopTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<CBackendCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
