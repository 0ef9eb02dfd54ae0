// The measured noise of an image: per pyramid level, luminance segment and channel.
//
// The profiler writes it once, on the host's thread, before any tile is filtered;
// every tile's processor then works on a private copy, so worker threads never share
// it while it could change.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

struct CNoiseLevelRecord {
  int32_t segmentCount = 0;  // 11 once reset
  int32_t levelIndex = 0;    // the record's own position, 0 to 7
  // Noise values (peaks >> 4) and measurement weights, segment-major: [segment][channel].
  int16_t noise[kSegmentCount][kChannelCount] = {};
  int16_t weights[kSegmentCount][kChannelCount] = {};
};

struct CNoiseProfile {
  int32_t reserved = 0;       // nothing reads it
  int32_t levelCount = 0;     // levels that carry measurements; 6 once measured
  int32_t luminanceOnly = 0;  // 0 when all three channels were measured
  CNoiseLevelRecord levels[kLevelSlots] = {};

  // Numbers every record by its position with 11 segments and sets the level count
  // to 6; without keepValues, also clears the noise values and weights.
  void Reset(bool keepValues);
};

// The number of levels the pyramid walks for this profile: the profile's level count
// limited to 1 .. kMaxPyramidLevels. A zeroed profile (nothing measured yet) still
// gets level 0, so the recursion always ends.
int32_t PyramidLevelCount(const CNoiseProfile& profile);

// The profile's levels that get kernel parameters: its level count limited to
// 0 .. kMaxPyramidLevels. A profile without levels gives no level any parameters:
// its reductions and tone curve stay 0, so the output is the unfiltered source.
int32_t ParameterLevelCount(const CNoiseProfile& profile);
