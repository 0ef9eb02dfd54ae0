/*
 * Measures noise by running the tile engine with a statistics record per tile. Run opens the
 * records, lets the base class work through the queued tiles, and merges only after a complete
 * run. Each tile also borrows a set of profiler buffers, owned by mAttached while the tile's
 * record points at it.
 */
#include "engine/ImageGMProfiler.h"

#include <algorithm>

#include "engine/NoiseMeter.h"
#include "image/Image.h"
#include "image/ImagePSTile.h"

CImageGMProfiler::CImageGMProfiler(TraceSink trace, CWorkerBackend& backend)
    : CImageGMBaseFilter(trace, backend), mKernels(NoiseProfilerKernels()) {
  SetProfileMode(true);
}

// No worker may still be inside FilterRequest while the statistics go.
CImageGMProfiler::~CImageGMProfiler() { Shutdown(); }

bool CImageGMProfiler::Run(const CImage& image) {
  if (GetNoiseProfile() == nullptr) return false;
  // The setter is public, so the mode may have changed since construction.
  SetProfileMode(true);
  if (!mStatistics.Begin(GetNoiseProfile(), static_cast<std::size_t>(image.GetTileCount()))) {
    return false;
  }
  // Run(const CImage&) hides the base overload, hence the qualified name. Waiting means that no
  // worker is still writing a record when Abandon or Finish is called.
  if (!CImageFilter::Run(true, &image).IsDone()) {
    mStatistics.Abandon();
    return false;
  }
  mStatistics.Finish();
  return true;
}

bool CImageGMProfiler::PrepareEntry(CImageFilterEntry& entry) {
  // The base goes first because it clears the record's profiler pointer; called later, it would
  // wipe the set attached below.
  if (!CImageGMBaseFilter::PrepareEntry(entry)) return false;
  CImageTile* target = entry.GetTarget();
  CImagePSTileData* data = GetPSTileData(*target);
  const CImage* image = target->GetImage();
  const int32_t width = std::max(image ? image->GetMaxTileWidth() : 0, target->GetOuterRect().Width());
  const int32_t height =
      std::max(image ? image->GetMaxTileHeight() : 0, target->GetOuterRect().Height());
  std::unique_ptr<CProfilerBuffers> buffers = mBufferPool.Take(width, height);
  if (buffers == nullptr) {
    // A prepare that fails leaves nothing attached.
    CImageGMBaseFilter::FreeEntryMemory(entry);
    return false;
  }
  // Reserved first, so that push_back cannot throw once the record points at the set.
  mAttached.reserve(mAttached.size() + 1);
  data->SetProfilerBuffers(buffers.get());
  mAttached.push_back(std::move(buffers));
  return true;
}

std::unique_ptr<CProfilerBuffers> CImageGMProfiler::DetachBuffers(CImageTile* target) {
  CImagePSTileData* data = target != nullptr ? GetPSTileData(*target) : nullptr;
  if (data == nullptr || data->GetProfilerBuffers() == nullptr) return nullptr;
  CProfilerBuffers* buffers = data->GetProfilerBuffers();
  data->SetProfilerBuffers(nullptr);
  const auto it = std::find_if(mAttached.begin(), mAttached.end(),
                               [buffers](const auto& set) { return set.get() == buffers; });
  if (it == mAttached.end()) return nullptr;
  std::unique_ptr<CProfilerBuffers> set = std::move(*it);
  mAttached.erase(it);
  return set;
}

void CImageGMProfiler::ReleaseEntry(CImageFilterEntry& entry) {
  if (std::unique_ptr<CProfilerBuffers> set = DetachBuffers(entry.GetTarget())) {
    mBufferPool.Give(std::move(set));
  }
  CImageGMBaseFilter::ReleaseEntry(entry);
}

void CImageGMProfiler::FreeEntryMemory(CImageFilterEntry& entry) {
  // The returned set is discarded, which destroys it instead of pooling it.
  DetachBuffers(entry.GetTarget());
  CImageGMBaseFilter::FreeEntryMemory(entry);
}

void CImageGMProfiler::OnIdle() {
  mBufferPool.Clear();
  CImageGMBaseFilter::OnIdle();
}

bool CImageGMProfiler::FilterRequest(CTileFilterRequest& request, const CImageTile& target,
                                     CWorkMemory& memory, const CParameterList& parameters) {
  // Records are picked by tile index, so workers on different tiles write to different records.
  // The index has to lie within the tile count that Run gave to Begin.
  request.statistics = mStatistics.ForTile(static_cast<std::size_t>(target.GetIndex()));
  if (request.statistics == nullptr || request.profilerBuffers == nullptr) return false;
  const CProfilerSettingsBuilder builder;
  return FilterTileMemory(request, memory, *GetNoiseProfile(), builder, parameters, mKernels);
}
