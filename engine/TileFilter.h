// One tile through the engine: what the noise filter's worker does for an entry.
//
// The scheduler's hook maps the tile's pixel record onto a CTileBufferView, takes the
// work block it attached when the entry was prepared, and calls FilterTileMemory.
//
// [worker: touches only the tile's buffers and its work block; reads the filter's
// profile once, to copy it, and the parameter and definition copies]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/FilterParameters.h"
#include "engine/LevelKernels.h"
#include "engine/TileHeader.h"

class CKernelSettingsBuilder;
class CWorkMemory;
struct CNoiseProfile;

struct CTileFilterRequest {
  CTileBufferView pixels;  // the outer rectangle's buffers
  CRect cellInImage;     // the part the tile owns
  CRect outerInImage;    // the rectangle its buffers cover
  float imageScalePercent = 100.0f;
  bool measuring = false;
  CProfilerBuffers* profilerBuffers = nullptr;  // measuring only
  CTileStatistics* statistics = nullptr;        // measuring only
};

// Filters (or measures) one tile in place. False, with the tile's samples untouched,
// when the tile does not fit the block, its buffers are not valid, the kernels are
// missing or memory runs out. Never throws.
bool FilterTileMemory(const CTileFilterRequest& request, CWorkMemory& memory,
                      const CNoiseProfile& profile, const CKernelSettingsBuilder& builder,
                      const CParameterList& parameters, const CEngineKernels& kernels) noexcept;
