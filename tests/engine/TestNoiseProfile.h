// The fixed noise profile of the engine's whole-pipeline tests.
//
// Until profiles are measured from the image, every render of the test tree uses this
// one. It is written for independent RGB noise of about 4 levels (of 255) per channel:
// a level-0 noise value of 40 in the midtones (a peak of 640 luminance units, about 7.5
// levels), 16 at level 1, 7 at level 2, then 3, 2 and 1 towards the coarsest level,
// the same for the three channels. Shadows carry a fifth more than the midtones and
// highlights a tenth less, as in most photographs. Every value is at least 1, the
// smallest a measured profile holds.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/NoiseProfile.h"

inline CNoiseProfile TestNoiseProfile() {
  constexpr int16_t kLevelNoise[kMaxPyramidLevels] = {40, 16, 7, 3, 2, 1};
  // Tenths, by segment from the darkest.
  constexpr int16_t kToneScale[kSegmentCount] = {12, 12, 11, 11, 10, 10, 10, 10, 9, 9, 9};
  CNoiseProfile profile;
  profile.Reset(false);
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    for (int s = 0; s < kSegmentCount; ++s) {
      const int16_t value =
          static_cast<int16_t>(std::max(1, kLevelNoise[level] * kToneScale[s] / 10));
      for (int c = 0; c < kChannelCount; ++c) profile.levels[level].noise[s][c] = value;
    }
  }
  return profile;
}
