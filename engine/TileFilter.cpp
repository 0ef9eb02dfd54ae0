/*
 * Runs one tile through the engine: a header is made over the work memory, then a processor living
 * only for this call is given its buffers and settings and processes the tile.
 */
#include "engine/TileFilter.h"

#include "engine/FilterProcessor.h"
#include "engine/KernelSettingsBuilder.h"

bool FilterTileMemory(const CTileFilterRequest& request, CWorkMemory& memory,
                      const CNoiseProfile& profile, const CKernelSettingsBuilder& builder,
                      const CParameterList& parameters, const CEngineKernels& kernels) noexcept {
  // The function is noexcept, so an exception escaping this block would terminate the process.
  try {
    CTileHeader header;
    if (!MakeTileHeader(request.pixels, request.cellInImage, request.outerInImage, memory, header)) {
      return false;
    }
    CGenericFilterProcessor processor(header, profile, memory, request.pixels.GetBitsPerPixel(),
                                      request.measuring, kernels);
    processor.SetProfilerBuffers(request.profilerBuffers);
    processor.SetStatistics(request.statistics);
    builder.PrepareSettings(request.imageScalePercent, processor, parameters);
    return processor.Process();
  } catch (...) {
    // Only memory can run out here; the entry fails and the tile keeps its pixels.
    return false;
  }
}
