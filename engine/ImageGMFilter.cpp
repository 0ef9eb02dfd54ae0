/*
 * Filters one tile per call with kernels chosen at construction and a settings builder made
 * afresh, so tiles running at once share no builder.
 */
#include "engine/ImageGMFilter.h"

#include "engine/KernelSettingsBuilder.h"
#include "engine/NoiseKernels.h"

CImageGMFilter::CImageGMFilter(TraceSink trace, CWorkerBackend& backend)
    : CImageGMBaseFilter(trace, backend), mKernels(NoiseFilterKernels()) {}

// No worker may still be inside FilterRequest while the kernels go.
CImageGMFilter::~CImageGMFilter() { Shutdown(); }

bool CImageGMFilter::FilterRequest(CTileFilterRequest& request, const CImageTile& /*target*/,
                                   CWorkMemory& memory, const CParameterList& parameters) {
  const CGMKernelSettingsBuilder builder(GetDefinitions());
  // The profile can be dereferenced because FilterEntry has already refused a null one.
  return FilterTileMemory(request, memory, *GetNoiseProfile(), builder, parameters, mKernels);
}
