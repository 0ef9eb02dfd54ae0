/*
 * Keeps a queue of reduced, single-tile images, newest first, and has a shared filter render them.
 * A job enters through AddJob, which either asks the loader for the image or goes straight to
 * LoadJob; a requested image reaches LoadJob later through OnImageLoaded. LoadJob builds the tile
 * and queues it on the filter, whose notification marks the job done, after which DrawThumbnail
 * can paint the result. Jobs leave through TrimQueue and DropJob, which need the filter they were
 * queued on still to be attached.
 */
#include "engine/MultiFilter.h"

#include <algorithm>

#include "engine/ImageFilter.h"
#include "image/ImageDataProvider.h"
#include "model/ValueData.h"

void CMultiFilterImage::SetParameters(const CValueDataList* parameters) {
  if (parameters != nullptr) {
    mParameters = *parameters;
  } else {
    mParameters.reset();
  }
}

// Whole-number reduction of the longer side. Because the divisor is rounded down, the size may
// exceed workingSize but stays below twice it: with 1000, a side of 2999 gives divisor 2 and size
// 1499, while 1999 keeps divisor 1. An empty image returns the default geometry.
CThumbnailGeometry GetThumbnailGeometry(int32_t width, int32_t height, int32_t workingSize) {
  CThumbnailGeometry geometry;
  const int32_t longest = std::max(width, height);
  if (longest <= 0) return geometry;
  geometry.divisor = workingSize > 0 ? std::max(longest / workingSize, 1) : 1;
  geometry.size = longest / geometry.divisor;
  geometry.scale = static_cast<float>(geometry.size) / static_cast<float>(longest);
  return geometry;
}

CMultiFilter::~CMultiFilter() {
  // Must precede RemoveHandler: dropping a job waits on mFilter and removes the image from it.
  TrimQueue(0);
  if (mFilter != nullptr) mFilter->RemoveHandler(this);
}

void CMultiFilter::SetFilter(CImageFilter* filter) {
  // Emptied while mFilter is still the old filter, since the queued tiles belong to that one.
  TrimQueue(0);
  if (mFilter != nullptr) mFilter->RemoveHandler(this);
  mFilter = filter;
  if (mFilter != nullptr) mFilter->AddHandler(this);
}

void CMultiFilter::SetSizes(int32_t secondSize, int32_t workingSize) {
  mSecondSize = secondSize;
  mWorkingSize = workingSize;
}

// ---- Jobs ----------------------------------------------------------------------------

CMultiFilterImage* CMultiFilter::AddJob(CImageDataProvider* provider, const CValueDataList* parameters,
                                        std::string_view name, int32_t jobId, int32_t queueLimit,
                                        CImageLoader* loader, bool filterIt) {
  // Makes room for the new job, so a limit of 5 trims to 4 first. A limit of 0 means no trimming
  // at all.
  if (queueLimit != 0) TrimQueue(queueLimit - 1);
  auto job = std::make_unique<CMultiFilterImage>();
  job->SetProvider(provider);
  // A copy: with a loader the job is rendered later, when the list it came from may
  // be gone.
  job->SetParameters(parameters);
  job->SetName(name);
  job->SetJobId(jobId);
  job->SetLoader(loader);
  // A null loader counts as loaded, which is why RequestLoad below can use the pointer unchecked.
  job->SetLoaded(loader == nullptr || loader->IsAvailable(jobId));
  job->SetDone(!filterIt);
  mJobs.push_front(std::move(job));
  CMultiFilterImage& added = *mJobs.front();
  if (!added.IsLoaded()) {
    loader->RequestLoad(jobId, this);
  } else {
    LoadJob(added);
  }
  // The queue owns the job; the pointer is good only until the job is trimmed.
  return &added;
}

CMultiFilterImage* CMultiFilter::FindJob(int32_t jobId, bool moveToFront) {
  const auto found = std::find_if(mJobs.begin(), mJobs.end(),
                                  [jobId](const auto& job) { return job->GetJobId() == jobId; });
  if (found == mJobs.end()) return nullptr;
  // Splicing relinks the node, so the job stays at its address and merely becomes the last to be
  // trimmed.
  if (moveToFront) mJobs.splice(mJobs.begin(), mJobs, found);
  return found->get();
}

void CMultiFilter::TrimQueue(int32_t count) {
  while (static_cast<int32_t>(mJobs.size()) > std::max(count, 0)) {
    std::unique_ptr<CMultiFilterImage> job = std::move(mJobs.back());
    mJobs.pop_back();
    DropJob(std::move(job));
  }
}

// Takes ownership, so the job and its tile are destroyed on return, after the filter and the
// loader have let go of them.
void CMultiFilter::DropJob(std::unique_ptr<CMultiFilterImage> job) {
  if (mFilter != nullptr) {
    // No entry may outlive the tile it targets.
    if (CImageTile* tile = job->GetJobTile()) mFilter->WaitFor(tile);
    mFilter->RemoveImage(job.get());
  }
  if (job->GetLoader() != nullptr) job->GetLoader()->CancelLoad(job->GetJobId());
}

void CMultiFilter::OnImageLoaded(int32_t jobId) {
  CMultiFilterImage* job = FindJob(jobId, false);
  // The job may have been trimmed since its load was requested.
  if (job == nullptr) return;
  job->SetLoaded(true);
  LoadJob(*job);
  // Only a job that needs no filtering is done here; the others are announced by OnFilterNotify.
  if (job->IsDone()) OnJobsUpdated();
}

void CMultiFilter::OnFilterNotify() {
  if (mFilter != nullptr) {
    // The notification names no tile, so every queued job is checked.
    for (const auto& job : mJobs) {
      const CImageTile* tile = job->GetJobTile();
      if (tile != nullptr && mFilter->IsFinished(tile)) job->SetDone(true);
    }
  }
  OnJobsUpdated();
}

// ---- Rendering -----------------------------------------------------------------------

void CMultiFilter::LoadJob(CMultiFilterImage& job) {
  if (!MakeJobImage(job)) return;
  // An unfiltered job stops here with its pixels loaded.
  if (mFilter == nullptr || job.IsDone()) return;
  mFilter->AddImage(&job);
  const CValueDataList parameters = MakeJobParameters(job);
  mFilter->Enqueue(job.GetJobTile(), false, &parameters);
  mFilter->Run(false, nullptr);
}

bool CMultiFilter::MakeJobImage(CMultiFilterImage& job) {
  CImageDataProvider* provider = job.GetProvider();
  if (provider == nullptr) return false;
  const int32_t width = provider->GetWidth();
  const int32_t height = provider->GetHeight();
  const CThumbnailGeometry geometry = GetThumbnailGeometry(width, height, mWorkingSize);
  if (geometry.size <= 0) return false;

  // A job made again must first leave the filter: no entry outlives its tile.
  if (CImageTile* old = job.GetJobTile(); old != nullptr && mFilter != nullptr) mFilter->WaitFor(old);
  job.ReleaseTiles();
  job.SetTileFactory(provider);
  job.SetSize(width, height);
  job.SetScale(geometry.scale);
  // One tile for the whole reduced image.
  job.SetTileLayout(geometry.size, 0);
  job.SetReducedDepth(true);
  // A provider that already holds this job from an earlier call is not given it twice.
  if (!provider->ContainsImage(job) && !provider->AddImage(job)) return false;
  if (!job.CreateTiles()) return false;
  return job.GetJobTile()->LoadPixels();
}

CValueDataList CMultiFilter::MakeJobParameters(const CMultiFilterImage& job) const {
  CValueDataList parameters;
  if (job.GetParameters() != nullptr) parameters = *job.GetParameters();
  if (mCurrentValues != nullptr) {
    for (const CValue& value : *mCurrentValues) {
      // The job's own value wins; current values only fill in ids it lacks.
      if (FindValueDataById(parameters, value.GetId()) == nullptr) parameters.Add(CValueData(value));
    }
  }
  return parameters;
}

void CMultiFilter::DrawThumbnail(ControlDraw& painter, CMultiFilterImage& job, int32_t x, int32_t y) {
  CImageTile* tile = job.GetJobTile();
  CImageDataProvider* provider = job.GetProvider();
  if (tile == nullptr || provider == nullptr) return;
  const CThumbnailGeometry geometry =
      GetThumbnailGeometry(job.GetWidth(), job.GetHeight(), mWorkingSize);
  if (geometry.size <= 0) return;

  const int32_t cell = mCellSize;
  const int32_t drawnWidth = tile->GetOuterWidth() * cell / geometry.size;
  const int32_t drawnHeight = tile->GetOuterHeight() * cell / geometry.size;
  // Centres the shorter side: in a cell of 100, a 1499 x 1000 tile of size 1499 is drawn 66 high
  // and moved down by 17.
  if (drawnWidth < cell) x += (cell - drawnWidth) / 2;
  if (drawnHeight < cell) y += (cell - drawnHeight) / 2;
  if (mRefreshBitmaps) provider->DeleteTileBitmap(painter, *tile);
  const double zoomPercent = static_cast<double>(cell) * 100.0 / static_cast<double>(geometry.size);
  provider->PaintRegion(painter, *tile, static_cast<float>(x), static_cast<float>(y), zoomPercent,
                        false, nullptr);
}
