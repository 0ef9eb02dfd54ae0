// The scheduler beyond the lifecycle table: parameter sets, work restricted to one
// image, handlers that change the list while they are told, ticks that arrive inside
// a tick or fail, the synchronous run, the timer, and destruction with work left.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/ImageFilter.h"
#include "engine/SchedulerFakes.h"
#include "model/Clock.h"

namespace {

class CCallbackHandler : public CImageFilterHandler {
 public:
  explicit CCallbackHandler(std::function<void()> onNotify = {}) : mOnNotify(std::move(onNotify)) {}
  void OnFilterNotify() override {
    ++count;
    if (mOnNotify) mOnNotify();
  }
  int32_t count = 0;

 private:
  std::function<void()> mOnNotify;
};

TEST(ImageFilterParameters, EntriesCarryTheFiltersSetOrTheirOwnStampedWithTheTime) {
  CSchedulerRig rig;
  CSettableClock clock(7'654'321);
  CClock* previousClock = SetClock(&clock);
  std::map<int32_t, std::pair<int32_t, int32_t>> seen;  // tile: list id, first value
  rig.filter.onFilter = [&seen](CImageTile& tile, const CValueDataList& parameters) {
    seen[tile.GetIndex()] = {parameters.GetId(), parameters.IsEmpty() ? -1 : parameters[0].GetValueAt(-1)};
    return true;
  };

  EXPECT_FALSE(rig.filter.HasParameters());
  EXPECT_EQ(rig.filter.GetParameters().GetId(), 1);
  rig.filter.SetParameters(MakeValues({{'stvK', 40}}));
  EXPECT_TRUE(rig.filter.HasParameters());
  EXPECT_TRUE(rig.filter.GetParametersChanged());
  EXPECT_EQ(rig.filter.GetParameters().GetId(), 2);

  const CValueDataList own = MakeValues({{'stvK', 70}});
  rig.filter.SetMaxRunning(2);
  rig.filter.Enqueue(rig.Tile(0), false, nullptr);
  rig.filter.Enqueue(rig.Tile(1), false, &own);
  // A later set does not reach entries already queued.
  rig.filter.SetParameters(MakeValues({{'stvK', 90}}));
  rig.filter.Run(true, nullptr);
  SetClock(previousClock);

  EXPECT_EQ(seen[0], std::make_pair(2, 40));
  EXPECT_EQ(seen[1], std::make_pair(7654, 70));
}

// Two images over one provider: what is asked for one image leaves the other alone.
TEST(ImageFilterImages, WorkForOneImageLeavesTheOtherAlone) {
  CSchedulerRig rig;
  auto other = MakeImage(rig.provider, {140, 130, 0.5f, 30, 4});
  CImage* first = rig.image.get();
  rig.filter.SetMaxRunning(1);
  rig.filter.Enqueue(&other->GetTile(0), false, nullptr);
  rig.filter.Enqueue(&other->GetTile(1), false, nullptr);
  rig.filter.Enqueue(rig.Tile(0), true, nullptr);
  rig.filter.Enqueue(rig.Tile(1), true, nullptr);

  EXPECT_EQ(rig.filter.GetQueuedCount(first), 2);
  EXPECT_EQ(rig.filter.GetQueuedCount(other.get()), 2);
  EXPECT_EQ(rig.filter.GetQueuedCount(nullptr), 4);
  // The limit counts the image's own running entries.
  ASSERT_TRUE(rig.filter.StartNext(other.get()));
  ASSERT_TRUE(rig.filter.StartNext(first));
  EXPECT_FALSE(rig.filter.StartNext(first));
  EXPECT_TRUE(rig.filter.IsRunning(rig.Tile(0)));
  EXPECT_TRUE(rig.filter.IsRunning(&other->GetTile(0)));
  EXPECT_TRUE(rig.filter.HasRunning(other.get()));

  // Collecting one image leaves the other's finished entry running.
  rig.backend.Finish(&other->GetTile(0));
  EXPECT_FALSE(rig.filter.Collect(false, first));
  EXPECT_TRUE(rig.filter.IsRunning(&other->GetTile(0)));

  // A waiting run of one image ends when that image is done.
  EXPECT_TRUE(rig.filter.Run(true, first).IsDone());
  EXPECT_EQ(rig.provider.GetWritten(), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(rig.filter.HasQueued(first));
  EXPECT_TRUE(rig.filter.IsQueued(&other->GetTile(1)));
  rig.filter.Clear();
}

TEST(ImageFilterImages, TheImageListHoldsEachImageOnce) {
  CSchedulerRig rig;
  CImage other;
  rig.filter.AddImage(rig.image.get());
  rig.filter.AddImage(&other);
  rig.filter.AddImage(rig.image.get());
  ASSERT_EQ(rig.filter.GetImageCount(), 2);
  EXPECT_EQ(rig.filter.GetImage(1), &other);
  EXPECT_EQ(rig.filter.GetImage(2), nullptr);
  EXPECT_EQ(rig.filter.GetImage(-1), nullptr);
  rig.filter.RemoveImage(rig.image.get());
  EXPECT_EQ(rig.filter.GetImage(0), &other);
}

// A tick that collects something tells every handler once, in order; handlers may
// change the list while they are told.
TEST(ImageFilterHandlers, HandlersAreToldOnceInOrderAndMayChangeTheList) {
  CSchedulerRig rig;
  std::string order;
  CCallbackHandler third([&order] { order += '3'; });
  CCallbackHandler second([&order] { order += '2'; });
  CCallbackHandler first([&] {
    order += '1';
    rig.filter.RemoveHandler(&first);
    rig.filter.RemoveHandler(&second);  // not told once removed
  });
  rig.filter.AddHandler(&first);
  rig.filter.AddHandler(&second);
  rig.filter.AddHandler(&first);
  rig.filter.AddHandler(&third);

  rig.filter.SetMaxRunning(1);
  rig.filter.Enqueue(rig.Tile(0), false, nullptr);
  rig.filter.Enqueue(rig.Tile(1), false, nullptr);
  rig.filter.OnTimer();
  rig.backend.Finish(rig.Tile(0));
  rig.filter.OnTimer();
  EXPECT_EQ(order, "13");
  rig.filter.NotifyHandlers();
  EXPECT_EQ(order, "133");
  rig.filter.RemoveHandler(&third);
}

// A handler that pumps messages lets the next timer message in while the tick runs:
// that tick is dropped, so nothing starts inside the tick.
TEST(ImageFilterTicks, ATickInsideATickIsDropped) {
  CSchedulerRig rig;
  size_t startedInside = 0;
  CCallbackHandler pumping([&] {
    const size_t before = rig.backend.GetStarted().size();
    rig.filter.OnTimer();
    startedInside += rig.backend.GetStarted().size() - before;
  });
  rig.filter.AddHandler(&pumping);
  rig.filter.SetMaxRunning(1);
  rig.filter.Enqueue(rig.Tile(0), false, nullptr);
  rig.filter.Enqueue(rig.Tile(1), false, nullptr);
  rig.filter.OnTimer();
  rig.backend.Finish(rig.Tile(0));
  rig.filter.OnTimer();  // collects tile 0, which frees the slot for tile 1
  EXPECT_EQ(pumping.count, 1);
  EXPECT_EQ(startedInside, 0u);
  rig.filter.OnTimer();
  EXPECT_TRUE(rig.filter.IsRunning(rig.Tile(1)));
  rig.filter.RemoveHandler(&pumping);
}

// Nothing escapes a tick into the message loop, nor a waiting run into its caller:
// the run ends failed, with nothing left running.
TEST(ImageFilterTicks, AFailureInsideATickEndsTheRun) {
  for (const bool wait : {false, true}) {
    CSchedulerRig rig;
    CCallbackHandler raising([] { throw std::bad_alloc(); });
    rig.filter.AddHandler(&raising);
    rig.filter.SetMaxRunning(2);
    for (int32_t i = 0; i < 4; ++i) rig.filter.Enqueue(rig.Tile(i), false, nullptr);
    if (wait) {
      EXPECT_EQ(rig.filter.Run(true, nullptr), (CFilterRunResult{EFilterRunEnd::kFailed, -108}));
    } else {
      rig.filter.OnTimer();
      rig.backend.Finish(rig.Tile(0));
      rig.filter.OnTimer();
    }
    EXPECT_EQ(rig.filter.GetRunResult(), (CFilterRunResult{EFilterRunEnd::kFailed, -108})) << wait;
    EXPECT_FALSE(rig.filter.HasQueued(nullptr));
    EXPECT_FALSE(rig.filter.HasRunning(nullptr));
    EXPECT_EQ(rig.backend.GetWaitingCount(), 0);
    rig.filter.RemoveHandler(&raising);
  }
}

// The background run: started by Run, ticked by the platform's timer messages, and
// stopped by the tick that finds nothing left.
TEST(ImageFilterTimer, ABackgroundRunTicksThroughTheTimerAndStopsItself) {
  CSchedulerRig rig;
  rig.filter.Enqueue(rig.Tile(0), true, nullptr);
  EXPECT_TRUE(rig.filter.Run(false, nullptr).IsDone());
  const uint32_t id = rig.filter.GetId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(rig.timers.GetLive().at(id), CImageFilter::kTickMs);
  // Running again leaves the running timer as it is.
  rig.filter.Run(false, nullptr);
  EXPECT_EQ(rig.filter.GetId(), id);

  CFakeTimerBackend::Fire(id);
  rig.backend.Finish(rig.Tile(0));
  CFakeTimerBackend::Fire(id);
  EXPECT_EQ(rig.provider.GetWritten(), std::vector<int32_t>{0});
  EXPECT_EQ(rig.filter.GetId(), 0u);
  EXPECT_TRUE(rig.timers.GetLive().empty());
}

TEST(ImageFilterTimer, ARefusedTimerIsReportedAndTheWorkStaysQueued) {
  CSchedulerRig rig;
  rig.filter.Enqueue(rig.Tile(0), true, nullptr);
  rig.timers.RefuseNext();
  EXPECT_EQ(rig.filter.Run(false, nullptr), (CFilterRunResult{EFilterRunEnd::kFailed, -108}));
  EXPECT_TRUE(rig.filter.IsQueued(rig.Tile(0)));
  EXPECT_TRUE(rig.filter.Run(false, nullptr).IsDone());
  EXPECT_NE(rig.filter.GetId(), 0u);
}

// RunNow filters on the calling thread with pixels the caller loaded.
TEST(ImageFilterRunNow, FiltersPreparesWritesReleasesAndFrees) {
  struct CRow {
    const char* name;
    bool handResult;
    int32_t failPrepareAt;
    bool failWrite;
    bool expected;
    const char* log;
    std::vector<int32_t> written;
  };
  const CRow rows[] = {
      {"kept", false, -1, false, true, "p2,x2,f2", {}},
      {"written back", true, -1, false, true, "p2,x2,f2", {2}},
      {"a failed write-back", true, -1, true, false, "p2,x2,f2", {}},
      {"a failed prepare", true, 2, false, false, "", {}},
  };
  for (const CRow& row : rows) {
    CSchedulerRig rig;
    rig.filter.failPrepareAt = row.failPrepareAt;
    if (row.failWrite) rig.provider.FailWrite(1, ETestFailure::kPlain);
    ASSERT_TRUE(rig.Tile(2)->LoadPixels());
    const int32_t loads = rig.provider.GetLoadCalls();
    EXPECT_EQ(rig.filter.RunNow(rig.Tile(2), nullptr, row.handResult), row.expected) << row.name;
    EXPECT_EQ(rig.filter.GetLog(), row.log) << row.name;
    EXPECT_EQ(rig.provider.GetWritten(), row.written) << row.name;
    EXPECT_EQ(rig.provider.GetLoadCalls(), loads) << row.name;
    EXPECT_EQ(rig.filter.GetFilteredCount(), row.failPrepareAt < 0 ? 1 : 0) << row.name;
  }
}

// The filter going with work left: what runs is waited for and written back, the
// rest is dropped, and no worker is left behind.
TEST(ImageFilterDestruction, WaitsForWhatRunsAndDropsTheQueue) {
  CCountingAllocator allocator;
  CRecordingProvider provider(allocator, 140, 130);
  auto image = MakeImage(provider, {140, 130, 1.0f, 60, 9});
  CManualWorkerBackend backend;
  {
    CTestFilter filter(backend);
    filter.SetMaxRunning(2);
    for (int32_t i = 0; i < 6; ++i) filter.Enqueue(&image->GetTile(i), true, nullptr);
    filter.OnTick(nullptr);
    EXPECT_EQ(backend.GetWaitingCount(), 2);
  }
  EXPECT_EQ(backend.GetWaitingCount(), 0);
  EXPECT_EQ(provider.GetWritten(), (std::vector<int32_t>{0, 1}));
}

}  // namespace
