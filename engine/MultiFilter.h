// The thumbnail render queue behind the drop-down lists of presets, preview tabs and
// undo steps: one job per thumbnail, each a reduced image of the filter area (one
// tile, no margin, filled from the provider's cached source) rendered in the
// background through the application's filter and drawn centred into a square cell.
//
// The queue keeps the most recent jobs first; callers pass a queue limit, and the
// oldest jobs are dropped first. As a handler of the filter it marks jobs done when
// their tiles have finished and then calls OnJobsUpdated, which the drawer overrides
// to repaint.
//
// [host thread] for everything; the filter's workers touch only a job's tile buffers.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ImageFilterHandler.h"
#include "image/Image.h"
#include "model/ValueList.h"

class CImageDataProvider;
class CImageFilter;
class ControlDraw;

// Told by a loader that the source of a job has become available.
class CImageLoadHandler {
 public:
  virtual ~CImageLoadHandler() = default;
  virtual void OnImageLoaded(int32_t jobId) = 0;
};

// What must make a job's source available before it can be rendered.
class CImageLoader {
 public:
  virtual ~CImageLoader() = default;
  virtual bool IsAvailable(int32_t jobId) = 0;
  // Loads the source and then tells the handler (not owned).
  virtual void RequestLoad(int32_t jobId, CImageLoadHandler* handler) = 0;
  virtual void CancelLoad(int32_t jobId) = 0;
};

// One thumbnail: an image of one tile at a reduced scale, with what it is rendered
// with.
class CMultiFilterImage : public CImage {
 public:
  CImageDataProvider* GetProvider() const { return mProvider; }
  void SetProvider(CImageDataProvider* provider) { mProvider = provider; }
  // The settings to render with (a copy made when the job was added), or none.
  const CValueDataList* GetParameters() const { return mParameters ? &*mParameters : nullptr; }
  void SetParameters(const CValueDataList* parameters);
  const std::string& GetName() const { return mName; }
  void SetName(std::string_view name) { mName = name; }
  int32_t GetJobId() const { return mJobId; }
  void SetJobId(int32_t id) { mJobId = id; }
  CImageLoader* GetLoader() const { return mLoader; }
  void SetLoader(CImageLoader* loader) { mLoader = loader; }
  // The source is available.
  bool IsLoaded() const { return mLoaded; }
  void SetLoaded(bool loaded) { mLoaded = loaded; }
  // Needs no (more) filtering: rendered, or added without filtering.
  bool IsDone() const { return mDone; }
  void SetDone(bool done) { mDone = done; }

  // The job's one tile, or null before it is cut.
  CImageTile* GetJobTile() const { return GetTileCount() > 0 ? &GetTile(0) : nullptr; }

 private:
  CImageDataProvider* mProvider = nullptr;  // not owned
  std::optional<CValueDataList> mParameters;
  std::string mName;
  int32_t mJobId = 0;
  CImageLoader* mLoader = nullptr;  // not owned
  bool mLoaded = false;
  bool mDone = false;
};

// The reduced size of a thumbnail: the longest side m is divided by the integer
// divisor m / working size (at least 1), so that it ends between the working size and
// twice it, or stays when it is shorter.
struct CThumbnailGeometry {
  int32_t divisor = 1;
  int32_t size = 0;    // the reduced longest side
  float scale = 0.0f;  // size / m
};
// The geometry for a source of that width and height; size 0 for an empty one.
CThumbnailGeometry GetThumbnailGeometry(int32_t width, int32_t height, int32_t workingSize);

class CMultiFilter : public CImageLoadHandler, public CImageFilterHandler {
 public:
  static constexpr int32_t kDefaultSecondSize = 120;
  static constexpr int32_t kDefaultWorkingSize = 640;
  static constexpr int32_t kDefaultCellSize = 200;

  CMultiFilter() = default;
  CMultiFilter(const CMultiFilter&) = delete;
  CMultiFilter& operator=(const CMultiFilter&) = delete;
  // Empties the queue and leaves the filter.
  ~CMultiFilter() override;

  // Empties the queue, leaves the previous filter's handlers and joins the new
  // one's (not owned; may be null).
  void SetFilter(CImageFilter* filter);
  CImageFilter* GetFilter() const { return mFilter; }
  void SetSizes(int32_t secondSize, int32_t workingSize);
  int32_t GetSecondSize() const { return mSecondSize; }
  int32_t GetWorkingSize() const { return mWorkingSize; }
  int32_t GetCellSize() const { return mCellSize; }
  void SetCellSize(int32_t size) { mCellSize = size; }
  // Delete a tile's display bitmap before drawing it.
  bool GetRefreshBitmaps() const { return mRefreshBitmaps; }
  void SetRefreshBitmaps(bool refresh) { mRefreshBitmaps = refresh; }
  // The session's current values, which complete a job's parameters (not owned; may
  // be null).
  void SetCurrentValues(const CValueList* values) { mCurrentValues = values; }

  // Puts a new job at the front, first trimming the queue to `queueLimit` - 1 when
  // the limit is not 0. A job whose source is available starts at once; otherwise
  // its loader is asked to load it. `filterIt` false: the job is drawn from the
  // reduced source as it is. The job stays owned by the queue.
  virtual CMultiFilterImage* AddJob(CImageDataProvider* provider, const CValueDataList* parameters,
                                    std::string_view name, int32_t jobId, int32_t queueLimit,
                                    CImageLoader* loader, bool filterIt);
  // The job with the id, or null; moved to the front when asked.
  CMultiFilterImage* FindJob(int32_t jobId, bool moveToFront);
  // Drops the oldest jobs until at most `count` remain: each one's tile is taken out
  // of the filter (waited for when it runs) and its image removed from the filter's
  // images, and its load is cancelled.
  virtual void TrimQueue(int32_t count);
  int32_t GetJobCount() const { return static_cast<int32_t>(mJobs.size()); }
  // The jobs, most recent first.
  const std::list<std::unique_ptr<CMultiFilterImage>>& GetJobs() const { return mJobs; }

  // After jobs changed (rendered, or loaded without filtering). Empty here.
  virtual void OnJobsUpdated() {}

  void OnImageLoaded(int32_t jobId) override;
  // Marks done every job whose tile the filter has finished, then OnJobsUpdated.
  void OnFilterNotify() override;

  // Draws the job centred in the cell whose top-left corner is (x, y).
  void DrawThumbnail(ControlDraw& painter, CMultiFilterImage& job, int32_t x, int32_t y);

 protected:
  // Makes the job's reduced image, fills its tile from the provider's cache and, when
  // it is to be filtered, queues it with the filter and runs the filter in the
  // background. A job whose image cannot be made stays without pixels.
  void LoadJob(CMultiFilterImage& job);

 private:
  bool MakeJobImage(CMultiFilterImage& job);
  CValueDataList MakeJobParameters(const CMultiFilterImage& job) const;
  void DropJob(std::unique_ptr<CMultiFilterImage> job);

  std::list<std::unique_ptr<CMultiFilterImage>> mJobs;  // most recent first
  CImageFilter* mFilter = nullptr;                      // not owned
  int32_t mSecondSize = kDefaultSecondSize;
  int32_t mWorkingSize = kDefaultWorkingSize;
  int32_t mCellSize = kDefaultCellSize;
  bool mRefreshBitmaps = false;
  const CValueList* mCurrentValues = nullptr;  // not owned
};
