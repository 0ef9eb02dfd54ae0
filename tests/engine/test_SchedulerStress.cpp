// The scheduler on real threads: many tiles at every limit from 1 to 16, with the
// host's thread changing the queue while workers run, and runs that a failure or the
// host's cancel ends half-way. Each test is bounded by a watchdog; under the thread
// and address sanitizers these also check that no worker touches what it must not and
// that nothing leaks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/SchedulerFakes.h"
#include "engine/StdWorkerBackend.h"
#include "engine/TestRandom.h"
#include "engine/Watchdog.h"
#if defined(_WIN32)
#include "engine/win32/Win32WorkerBackend.h"
#endif

namespace {

constexpr unsigned kWatchdogSeconds = 60;

struct CBackendCase {
  const char* name;
  CWorkerBackend& (*get)();
};

CWorkerBackend& StdBackend() { return GetStdWorkerBackend(); }
#if defined(_WIN32)
CWorkerBackend& Win32Backend() { return GetWin32WorkerBackend(); }
#endif

const CBackendCase kBackends[] = {
    {"Std", &StdBackend},
#if defined(_WIN32)
    {"Win32", &Win32Backend},
#endif
};

class SchedulerStressTest : public ::testing::TestWithParam<CBackendCase> {
 protected:
  CWorkerBackend& Backend() const { return GetParam().get(); }

  CWatchdog mWatchdog{::testing::UnitTest::GetInstance()->current_test_info()->name(), kWatchdogSeconds};
};

TEST_P(SchedulerStressTest, EveryLimitWritesEveryTileOnceWithTheSameResult) {
  uint64_t firstHash = 0;
  for (int32_t limit = 1; limit <= 16; ++limit) {
    CThreadedRig rig(Backend(), limit);
    rig.EnqueueAll(true);
    EXPECT_TRUE(rig.filter.Run(true, nullptr).IsDone()) << "limit " << limit;
    rig.ExpectEveryTileWrittenOnce();
    EXPECT_EQ(rig.filter.GetFilteredCount(), rig.GetTileCount());
    EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
    const uint64_t hash = rig.GetResultHash();
    if (limit == 1) firstHash = hash;
    EXPECT_EQ(hash, firstHash) << "limit " << limit;
    if (::testing::Test::HasFailure()) return;
  }
}

// The host's thread ticks and, between ticks, queues, waits for, removes and cancels
// at random while workers run; whatever it does, a result is only ever written for a
// tile that was queued for it, with that tile's own pixels, and the run ends clean.
TEST_P(SchedulerStressTest, RandomChangesBetweenTicksKeepEveryResultSound) {
  for (const int32_t limit : {1, 3, 8, 16}) {
    CThreadedRig rig(Backend(), limit);
    CTestRandom random(static_cast<uint64_t>(limit) * 104729u);
    std::vector<int32_t> queuedForWrite(static_cast<size_t>(rig.GetTileCount()), 0);
    for (int32_t step = 0; step < 600; ++step) {
      CImageTile* tile = &rig.image->GetTile(static_cast<int32_t>(random.Below(static_cast<uint32_t>(rig.GetTileCount()))));
      switch (random.Below(16)) {
        case 0:
          rig.filter.WaitFor(tile);
          break;
        case 1:
          rig.filter.Remove(tile);
          break;
        case 2:
          if (random.Below(8) == 0) rig.filter.CancelAll();
          break;
        case 3:
          rig.filter.SetParameters(CValueDataList());
          break;
        case 4:
        case 5:
        case 6:
          if (rig.filter.Enqueue(tile, true, nullptr)) ++queuedForWrite[static_cast<size_t>(tile->GetIndex())];
          break;
        case 7:
        case 8:
          rig.filter.Enqueue(tile, false, nullptr);
          break;
        default:
          rig.filter.OnTimer();
          if (random.Below(4) == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
          break;
      }
    }
    rig.filter.Clear();
    EXPECT_FALSE(rig.filter.HasRunning(nullptr));
    EXPECT_FALSE(rig.filter.HasQueued(nullptr));
    EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
    std::vector<int32_t> writes(queuedForWrite.size(), 0);
    for (const int32_t index : rig.provider.GetWritten()) ++writes[static_cast<size_t>(index)];
    for (size_t i = 0; i < writes.size(); ++i) EXPECT_LE(writes[i], queuedForWrite[i]) << "tile " << i;
    EXPECT_EQ(rig.provider.GetBadSamples(), 0);
    EXPECT_EQ(rig.provider.GetForeignCalls(), 0);
  }
}

// A write-back that fails, or that the host cancels, ends the run at once: the
// running workers are waited for and joined, and nothing more is written.
TEST_P(SchedulerStressTest, AFailureHalfWayEndsTheRunCleanly) {
  struct CRow {
    ETestFailure how;
    bool atLoad;
    CFilterRunResult expected;
  };
  const CRow rows[] = {
      {ETestFailure::kPlain, false, {EFilterRunEnd::kFailed, -108}},
      {ETestFailure::kHostCancel, false, {EFilterRunEnd::kCancelled, -128}},
      {ETestFailure::kHostError, true, {EFilterRunEnd::kFailed, CRecordingProvider::kHostErrorCode}},
  };
  constexpr int32_t kFailAt = 40;
  for (const CRow& row : rows) {
    for (const int32_t limit : {1, 4, 16}) {
      CThreadedRig rig(Backend(), limit);
      if (row.atLoad) {
        rig.provider.FailLoad(kFailAt, row.how);
      } else {
        rig.provider.FailWrite(kFailAt, row.how);
      }
      rig.EnqueueAll(true);
      EXPECT_EQ(rig.filter.Run(true, nullptr), row.expected) << "limit " << limit;
      EXPECT_FALSE(rig.filter.HasRunning(nullptr));
      EXPECT_FALSE(rig.filter.HasQueued(nullptr));
      EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
      if (row.atLoad) {
        EXPECT_EQ(rig.provider.GetLoadCalls(), kFailAt);
      } else {
        EXPECT_EQ(rig.provider.GetWriteCalls(), kFailAt);
      }
      EXPECT_EQ(rig.provider.GetBadSamples(), 0);
    }
  }
}

// A filter that goes while its workers run waits for them first.
TEST_P(SchedulerStressTest, DestroyingAFilterWithRunningWorkersWaitsForThem) {
  CFakeTimerBackend timers;
  CTimerBackend* previous = SetTimerBackend(&timers);
  for (const int32_t limit : {2, 16}) {
    CThreadedRig rig(Backend(), limit);
    rig.EnqueueAll(false);
    rig.filter.Run(false, nullptr);
    rig.filter.OnTimer();
    EXPECT_EQ(rig.counting.GetStarted(), limit);
    rig.filter.Shutdown();
    EXPECT_EQ(rig.counting.GetJoined(), rig.counting.GetStarted());
    EXPECT_FALSE(rig.filter.HasQueued(nullptr));
  }
  SetTimerBackend(previous);
}

// The host's thread blocks while it waits for workers: a run, a clear, a wait for one
// tile and an abandoned run, each over workers that take 60 ms, look at the events a
// few times per 10 ms, not thousands of times.
TEST_P(SchedulerStressTest, WaitsBlockInsteadOfSpinning) {
  struct CRow {
    const char* name;
    std::function<void(CThreadedRig&)> wait;
  };
  const CRow rows[] = {
      {"a waiting run", [](CThreadedRig& rig) { rig.filter.Run(true, nullptr); }},
      {"a clear", [](CThreadedRig& rig) { rig.filter.Clear(); }},
      {"a wait for one tile", [](CThreadedRig& rig) { rig.filter.WaitFor(&rig.image->GetTile(0)); }},
      {"an abandoned run",
       [](CThreadedRig& rig) {
         rig.provider.FailLoad(1, ETestFailure::kPlain);
         rig.filter.OnTick(nullptr);
       }},
  };
  for (const CRow& row : rows) {
    // Three tiles running, a fourth queued (its load fails in the abandoned run).
    CThreadedRig rig(Backend(), 4);
    rig.filter.onFilter = [](CImageTile& tile, const CValueDataList&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      InvertTile(tile);
      return true;
    };
    for (int32_t i = 0; i < 4; ++i) rig.filter.Enqueue(&rig.image->GetTile(i), false, nullptr);
    for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(rig.filter.StartNext(nullptr));
    const int64_t before = rig.counting.GetWaits();
    row.wait(rig);
    EXPECT_LT(rig.counting.GetWaits() - before, 200) << row.name;
    EXPECT_FALSE(rig.filter.IsRunning(&rig.image->GetTile(0))) << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchedulerStressTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<CBackendCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
