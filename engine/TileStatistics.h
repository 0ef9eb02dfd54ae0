// What the noise meter gathers from one tile, per pyramid level, luminance segment and
// channel, and what the profiler merges over all tiles of an image.
//
// A tile contributes at most one measurement per (level, segment, channel): a noise
// value weighted by c, the number of flat blocks behind it (their weight >> 8, at
// least 1). The value sums are kept in 64 bits: one tile stays far inside 32 bits,
// but the merge over a large image would not.
//
// [worker: each tile's entry writes only its own record; the merge reads them all on
// the calling thread after every tile has finished]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

// The largest weight one tile gives a segment: luminance weights stop lower because a
// luminance block weighs up to 2048 where a chrominance block weighs at most 32.
constexpr int32_t kTileWeightCapY = 16383;
constexpr int32_t kTileWeightCapChroma = 32767;

struct CTileLevelStatistics {
  // Segment-major: [segment][channel].
  int64_t valueSums[kSegmentCount][kChannelCount] = {};  // sum of value x c
  int64_t counts[kSegmentCount][kChannelCount] = {};     // sum of c
  int32_t weights[kSegmentCount][kChannelCount] = {};    // sum of c, capped
};

struct CTileStatistics {
  CTileLevelStatistics levels[kLevelSlots];
};
