// The noise filter: the tile filter that the application makes once per filter call,
// and that renders the previews, the thumbnails and the final image.
//
// Each tile is filtered with one settings record built from the entry's parameters
// (KernelSettingsBuilder.h) and the noise profile that the profiler measured.
//
// [host thread] but FilterRequest, which runs on the tile's worker.
#pragma once

#include "engine/ImageGMBaseFilter.h"
#include "engine/LevelKernels.h"

class CImageGMFilter : public CImageGMBaseFilter {
 public:
  explicit CImageGMFilter(TraceSink trace = nullptr,
                          CWorkerBackend& backend = GetWorkerBackend());
  ~CImageGMFilter() override;

 protected:
  bool FilterRequest(CTileFilterRequest& request, const CImageTile& target, CWorkMemory& memory,
                     const CParameterList& parameters) override;

 private:
  CEngineKernels mKernels;
};
