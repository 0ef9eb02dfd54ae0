// The noise profiler: the same tile engine in profile mode, measuring the noise of an
// image per pyramid level, luminance segment and channel into the noise profile that
// the noise filter reads for every tile.
//
// The caller queues every tile of the image (after setting the worker limit), then
// calls Run, which measures them all and merges the tiles' statistics into the
// profile. Each entry gets, beside its work block, a set of profiler buffers from the
// profiler's own pool; both pools are emptied when the run falls idle.
//
// [host thread] but FilterRequest, which runs on the tile's worker and writes only
// that tile's statistics record.
#pragma once

#include <memory>
#include <vector>

#include "engine/ImageGMBaseFilter.h"
#include "engine/LevelKernels.h"
#include "engine/NoiseProfiler.h"
#include "engine/ProfilerBuffers.h"

class CImageGMProfiler : public CImageGMBaseFilter {
 public:
  explicit CImageGMProfiler(TraceSink trace = nullptr,
                            CWorkerBackend& backend = GetWorkerBackend());
  ~CImageGMProfiler() override;

  // Measures the queued tiles of the image into the attached profile, waiting until
  // every one is done. False without a profile, when the memory for the tiles'
  // statistics is not there, or when the run did not measure every tile (the host
  // cancelled or failed, a tile's memory could not be had, a tile was refused; see
  // GetRunResult): the profile is then left cleared, never merged from some tiles.
  bool Run(const CImage& image);

  // The pool of profiler buffers, for inspection.
  const CProfilerBufferPool& GetBufferPool() const { return mBufferPool; }

 protected:
  bool PrepareEntry(CImageFilterEntry& entry) override;
  void ReleaseEntry(CImageFilterEntry& entry) override;
  void OnIdle() override;
  void FreeEntryMemory(CImageFilterEntry& entry) override;
  bool FilterRequest(CTileFilterRequest& request, const CImageTile& target, CWorkMemory& memory,
                     const CParameterList& parameters) override;

 private:
  std::unique_ptr<CProfilerBuffers> DetachBuffers(CImageTile* target);

  CEngineKernels mKernels;
  CProfilerBufferPool mBufferPool;
  std::vector<std::unique_ptr<CProfilerBuffers>> mAttached;
  CProfileStatistics mStatistics;
};
