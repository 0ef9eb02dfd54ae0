// The thumbnail render queue: the reduced geometry, jobs queued through the filter and
// marked done when it reports them finished, the queue limit, loaders, and drawing
// into a cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/MultiFilter.h"
#include "engine/SchedulerFakes.h"
#include "toolkit/ControlDraw.h"

namespace {

// The divisor doubles until the longest side falls strictly below twice the working size: 3000 at
// 640 goes through 1500, which is not below 1280, to 750 with divisor 4. The 1280 and 1279 rows
// sit on either side of that limit.
TEST(ThumbnailGeometry, ReducesTheLongestSideBelowTwiceTheWorkingSize) {
  struct CRow {
    int32_t width, height, working;
    int32_t divisor, size;
    // The scale is the reduced size over the original longest side, not one over the divisor: 3001
    // / 4 is cut to 750, and 750 / 3001 gives 0.2499167. An empty image gets scale 0, and a
    // working size of 0 means no reduction.
    float scale;
  };
  const CRow rows[] = {
      {3000, 2000, 640, 4, 750, 0.25f},  {500, 400, 640, 1, 500, 1.0f},
      {1280, 900, 640, 2, 640, 0.5f},    {1279, 900, 640, 1, 1279, 1.0f},
      {2000, 3001, 640, 4, 750, 0.2499167f}, {800, 600, 0, 1, 800, 1.0f},
      {0, 0, 640, 1, 0, 0.0f},
  };
  for (const CRow& row : rows) {
    const CThumbnailGeometry geometry = GetThumbnailGeometry(row.width, row.height, row.working);
    EXPECT_EQ(geometry.divisor, row.divisor) << row.width << "x" << row.height;
    EXPECT_EQ(geometry.size, row.size) << row.width << "x" << row.height;
    EXPECT_FLOAT_EQ(geometry.scale, row.scale) << row.width << "x" << row.height;
  }
}

// Paints nothing and has no device behind it, so the drawing test can judge the queue purely by
// the calls that reach the provider.
class CNullPainter : public ControlDraw {
 public:
  CNullPainter() : ControlDraw(nullptr) {}
  ColorRef Black() override { return 0; }
  void RoleColor(ColorRef&, int32_t) override {}
  void FillRect(const CRect&, ColorRef) override {}
};

// Records what drawing asks of the provider.
class CPaintingProvider : public CRecordingProvider {
 public:
  using CRecordingProvider::CRecordingProvider;
  struct CPaint {
    float x, y;
    double zoom;
    bool redraw;
  };
  // Painting and bitmap deletion append to the same log, which makes their relative order visible
  // as well as their number.
  void PaintRegion(ControlDraw&, CImageTile&, float x, float y, double zoom, bool redraw,
                   CRect*) override {
    paints.push_back({x, y, zoom, redraw});
    log += "paint ";
  }
  void DeleteTileBitmap(ControlDraw&, CImageTile&) override { log += "delete "; }
  std::vector<CPaint> paints;
  std::string log;
};

class CCountingMultiFilter : public CMultiFilter {
 public:
  void OnJobsUpdated() override { ++updates; }
  int32_t updates = 0;
};

// Loads nothing by itself: a request only leaves its id and handler here, and the source "arrives"
// when the test calls OnImageLoaded on the queue.
class CTestLoader : public CImageLoader {
 public:
  bool IsAvailable(int32_t) override { return false; }
  void RequestLoad(int32_t jobId, CImageLoadHandler* handler) override {
    requested.push_back(jobId);
    this->handler = handler;
  }
  void CancelLoad(int32_t jobId) override { cancelled.push_back(jobId); }
  std::vector<int32_t> requested;
  std::vector<int32_t> cancelled;
  CImageLoadHandler* handler = nullptr;
};

// A 300 x 200 source whose full-size copy is cached, a filter with hand-driven
// workers, and the queue attached to it, working at 64: thumbnails of 75 x 50.
class MultiFilterTest : public ::testing::Test {
 protected:
  MultiFilterTest() {
    mPreviousTimers = SetTimerBackend(&mTimers);
    EXPECT_TRUE(mProvider.CacheSourceImage());
    mQueue.SetSizes(120, 64);
    mQueue.SetFilter(&mFilter);
    // The ids are cleared on every call, so mSeenIds holds the parameters of the last tile
    // filtered, in the order the filter received them.
    mFilter.onFilter = [this](CImageTile& tile, const CValueDataList& parameters) {
      mSeenIds.clear();
      for (const CValueData& value : parameters) mSeenIds.push_back(value.GetId());
      InvertTile(tile);
      return true;
    };
  }
  ~MultiFilterTest() override {
    // The queue lets go of the filter while both still exist. The previous timer backend comes
    // back last, because mTimers is a member and is destroyed right after this body.
    mQueue.SetFilter(nullptr);
    mFilter.Shutdown();
    SetTimerBackend(mPreviousTimers);
  }

  CMultiFilterImage* Add(int32_t id, bool filterIt, int32_t limit = 0, const CValueDataList* values = nullptr,
                         CImageLoader* loader = nullptr) {
    return mQueue.AddJob(&mProvider, values, "job", id, limit, loader, filterIt);
  }
  // Ticks until the filter has nothing left, finishing every worker it starts.
  void RunQueue() {
    // The limit of 20 ticks keeps a filter that never finishes from hanging the test; the loop
    // then simply ends, and the caller's own checks have to notice.
    for (int32_t i = 0; i < 20 && (mFilter.HasQueued(nullptr) || mFilter.HasRunning(nullptr)); ++i) {
      mFilter.OnTimer();
      while (mBackend.RunOne()) {
      }
    }
  }

  // Declaration order matters here. Members are destroyed from the bottom up, so the queue goes
  // first, then the loader, the filter, and the timer and worker backends.
  CCountingAllocator mAllocator;
  CPaintingProvider mProvider{mAllocator, 300, 200};
  CManualWorkerBackend mBackend;
  CFakeTimerBackend mTimers;
  CTimerBackend* mPreviousTimers = nullptr;
  CTestFilter mFilter{mBackend};
  CTestLoader mLoader;  // outlives the jobs that name it
  CCountingMultiFilter mQueue;
  std::vector<int32_t> mSeenIds;
};

TEST_F(MultiFilterTest, AJobIsOneReducedTileFilledFromTheCachedSource) {
  // Counted after the fixture has cached the source, so a later difference could only come from
  // adding the job.
  const int32_t loads = mProvider.GetLoadCount();
  CMultiFilterImage* job = Add(1, true);
  ASSERT_EQ(job->GetTileCount(), 1);
  const CImageTile& tile = *job->GetJobTile();
  EXPECT_EQ(tile.GetOuterRect(), (CRect{0, 0, 75, 50}));
  EXPECT_FLOAT_EQ(job->GetScale(), 0.25f);
  EXPECT_TRUE(job->GetReducedDepth());
  EXPECT_EQ(job->GetTileMargin(), 0);
  EXPECT_TRUE(mProvider.ContainsImage(*job));
  EXPECT_EQ(mProvider.GetLoadCount(), loads);  // sampled, not read from the source again
  EXPECT_TRUE(tile.GetData()->HasBuffer(ETileBuffer::kColour));
}

TEST_F(MultiFilterTest, AFilteredJobRendersInTheBackgroundAndIsDoneWhenTheFilterReportsIt) {
  CValueList current;
  // The current values run B, K, C while the preset holds only K. The expected K, B, C therefore
  // differs from the plain current order and proves that the preset goes first without K being
  // repeated.
  for (const int32_t id : {'stvB', 'stvK', 'stvC'}) {
    CValue value;
    value.SetId(id);
    current.Add(value);
  }
  mQueue.SetCurrentValues(&current);
  const CValueDataList preset = MakeValues({{'stvK', 30}});

  CMultiFilterImage* job = Add(7, true, 0, &preset);
  EXPECT_FALSE(job->IsDone());
  EXPECT_TRUE(mFilter.IsQueued(job->GetJobTile()));
  EXPECT_EQ(mFilter.GetImage(0), job);
  EXPECT_NE(mFilter.GetId(), 0u);  // the background run started

  // One tick hands the tile to a worker, RunOne does the work on this thread, and the job is
  // checked after the next tick, once the filter has had its chance to report.
  mFilter.OnTimer();
  mBackend.RunOne();
  mFilter.OnTimer();
  EXPECT_TRUE(job->IsDone());
  EXPECT_EQ(mQueue.updates, 1);
  // The preset's values first, completed by the current values it lacks, in their order.
  EXPECT_EQ(mSeenIds, (std::vector<int32_t>{'stvK', 'stvB', 'stvC'}));
  EXPECT_TRUE(mProvider.GetWritten().empty());
}

TEST_F(MultiFilterTest, AJobWithoutFilteringShowsTheReducedSourceAsItIs) {
  CMultiFilterImage* job = Add(1, false);
  EXPECT_TRUE(job->IsDone());
  EXPECT_FALSE(mFilter.HasQueued(nullptr));
  EXPECT_EQ(mFilter.GetImageCount(), 0);
  // The same pixels as any tile of that geometry served from the cache.
  CImage same;
  // The comparison image takes over the job's geometry before its tiles are created, so both
  // buffers cover the same reduced area.
  same.CopyGeometry(*job);
  same.SetTileFactory(&mProvider);
  ASSERT_TRUE(same.CreateTiles());
  ASSERT_TRUE(same.GetTile(0).LoadPixels());
  const CMemoryBlock& shown = job->GetJobTile()->GetData()->GetBuffer(ETileBuffer::kColour);
  const CMemoryBlock& cached = same.GetTile(0).GetData()->GetBuffer(ETileBuffer::kColour);
  // Asserted rather than expected: memcmp below would read past the end of a shorter buffer.
  ASSERT_EQ(shown.GetSize(), cached.GetSize());
  EXPECT_EQ(std::memcmp(shown.GetBytes(), cached.GetBytes(), shown.GetSize()), 0);
}

TEST_F(MultiFilterTest, TheQueueLimitDropsTheOldestJobFirst) {
  for (int32_t id = 1; id <= 5; ++id) Add(id, true, 5);
  // Passing false looks the job up without moving it, so job 1 remains the oldest and is the one
  // the sixth job pushes out.
  CMultiFilterImage* oldest = mQueue.FindJob(1, false);
  ASSERT_NE(oldest, nullptr);
  const CImageTile* oldestTile = oldest->GetJobTile();
  ASSERT_TRUE(mFilter.IsQueued(oldestTile));

  Add(6, true, 5);
  EXPECT_EQ(mQueue.GetJobCount(), 5);
  EXPECT_EQ(mQueue.FindJob(1, false), nullptr);
  // Still five, not six: the dropped job's tile and image leave the filter together with the job.
  EXPECT_EQ(mFilter.GetQueuedCount(nullptr), 5);
  EXPECT_EQ(mFilter.GetImageCount(), 5);
  // Most recent first; finding a job can bring it to the front.
  EXPECT_EQ(mQueue.GetJobs().front()->GetJobId(), 6);
  mQueue.FindJob(3, true);
  EXPECT_EQ(mQueue.GetJobs().front()->GetJobId(), 3);
  RunQueue();
}

TEST_F(MultiFilterTest, TrimmingARunningJobWaitsForItsTile) {
  Add(1, true);
  mFilter.OnTimer();
  ASSERT_EQ(mFilter.GetRunningCount(nullptr), 1);
  // No worker has been run yet, so trimming must itself see the started tile through before the
  // job can go. The checks below find nothing running and no worker left waiting.
  mQueue.TrimQueue(0);
  EXPECT_EQ(mQueue.GetJobCount(), 0);
  EXPECT_FALSE(mFilter.HasRunning(nullptr));
  EXPECT_EQ(mBackend.GetWaitingCount(), 0);
  EXPECT_EQ(mFilter.GetImageCount(), 0);
}

TEST_F(MultiFilterTest, AJobWithALoaderStartsWhenItsSourceArrives) {
  CTestLoader& loader = mLoader;
  {
    // The preset lives only in this block. The filter still receives 'stvK' later, so the job
    // cannot depend on the caller's list staying alive.
    const CValueDataList preset = MakeValues({{'stvK', 30}});
    CMultiFilterImage* job = Add(4, true, 0, &preset, &loader);
    EXPECT_FALSE(job->IsLoaded());
    EXPECT_EQ(job->GetTileCount(), 0);
    EXPECT_EQ(loader.requested, std::vector<int32_t>{4});
    EXPECT_EQ(loader.handler, &mQueue);
  }  // the preset is gone before the source arrives
  mQueue.OnImageLoaded(99);  // not a job: nothing happens
  mQueue.OnImageLoaded(4);
  CMultiFilterImage* job = mQueue.FindJob(4, false);
  EXPECT_TRUE(job->IsLoaded());
  EXPECT_TRUE(mFilter.IsQueued(job->GetJobTile()));
  RunQueue();
  EXPECT_EQ(mSeenIds, std::vector<int32_t>{'stvK'});
  EXPECT_TRUE(job->IsDone());

  // The load has already completed, yet removing the job still cancels it once, so a loader must
  // accept a cancel for an id it has delivered.
  mQueue.TrimQueue(0);
  EXPECT_EQ(loader.cancelled, std::vector<int32_t>{4});
}

// No filter run will ever report this job, so the arrival of its source has to trigger the update
// itself.
TEST_F(MultiFilterTest, AnUnfilteredJobWithALoaderReportsItselfWhenItArrives) {
  Add(2, false, 0, nullptr, &mLoader);
  EXPECT_EQ(mQueue.updates, 0);
  mQueue.OnImageLoaded(2);
  EXPECT_EQ(mQueue.updates, 1);
}

TEST_F(MultiFilterTest, ThumbnailsAreDrawnCentredInTheirCell) {
  struct CRow {
    int32_t cell;
    bool refresh;
    float x, y;
    double zoom;
    const char* log;
  };
  // 75 x 50 into a 200 cell: drawn 200 x 133, moved down by 33 (as 750 x 500 would
  // be); into a 120 cell: 120 x 80, moved down by 20.
  const CRow rows[] = {
      {200, false, 10.0f, 53.0f, 200.0 * 100.0 / 75.0, "paint "},
      {120, true, 10.0f, 40.0f, 120.0 * 100.0 / 75.0, "delete paint "},
  };
  CMultiFilterImage* job = Add(1, false);
  CNullPainter painter;
  for (const CRow& row : rows) {
    // All rows share one provider, so its records are emptied before each draw.
    mProvider.paints.clear();
    mProvider.log.clear();
    mQueue.SetCellSize(row.cell);
    mQueue.SetRefreshBitmaps(row.refresh);
    // The cell's corner is (10, 20). The longest side fills the width, so x stays 10 and only y
    // moves: (200 - 133) / 2 gives 33, hence 53. Zoom is a percentage of the reduced tile, about
    // 266.7 for the 200 cell.
    mQueue.DrawThumbnail(painter, *job, 10, 20);
    ASSERT_EQ(mProvider.paints.size(), 1u);
    EXPECT_EQ(mProvider.paints[0].x, row.x);
    EXPECT_EQ(mProvider.paints[0].y, row.y);
    EXPECT_DOUBLE_EQ(mProvider.paints[0].zoom, row.zoom);
    EXPECT_FALSE(mProvider.paints[0].redraw);
    EXPECT_EQ(mProvider.log, row.log);
  }
}

TEST_F(MultiFilterTest, ChangingTheFilterEmptiesTheQueueAndMovesTheRegistration) {
  Add(1, true);
  Add(2, false);
  // A local filter, destroyed before the fixture is, so the queue must be detached from it before
  // the test ends.
  CTestFilter other(mBackend);
  mQueue.SetFilter(&other);
  EXPECT_EQ(mQueue.GetJobCount(), 0);
  EXPECT_FALSE(mFilter.HasQueued(nullptr));
  // Taken after the switch, so updates caused by emptying the queue do not count. The old filter's
  // notification must then leave the number alone, while the new one's adds exactly one.
  const int32_t updates = mQueue.updates;
  mFilter.NotifyHandlers();
  EXPECT_EQ(mQueue.updates, updates);
  other.NotifyHandlers();
  EXPECT_EQ(mQueue.updates, updates + 1);
  // Detaching must also end the registration: the notification that follows no longer reaches the
  // queue.
  mQueue.SetFilter(nullptr);
  other.NotifyHandlers();
  EXPECT_EQ(mQueue.updates, updates + 1);
}

}  // namespace
