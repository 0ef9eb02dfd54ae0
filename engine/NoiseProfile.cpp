/*
 * Numbers a profile's records for a run and limits its stored level count to bounds that loops
 * over the levels can use.
 */
#include "engine/NoiseProfile.h"

#include <algorithm>
#include <iterator>

void CNoiseProfile::Reset(bool keepValues) {
  for (int32_t i = 0; i < kLevelSlots; ++i) {
    CNoiseLevelRecord& record = levels[i];
    record.levelIndex = i;
    record.segmentCount = kSegmentCount;
    // ReduceStatistics keeps the values, since it overwrites those of all kMaxPyramidLevels levels
    // itself.
    if (!keepValues) {
      for (auto& segment : record.noise) std::fill(std::begin(segment), std::end(segment), 0);
      for (auto& segment : record.weights) std::fill(std::begin(segment), std::end(segment), 0);
    }
  }
  levelCount = kMaxPyramidLevels;
}

int32_t PyramidLevelCount(const CNoiseProfile& profile) {
  return std::clamp<int32_t>(profile.levelCount, 1, kMaxPyramidLevels);
}

int32_t ParameterLevelCount(const CNoiseProfile& profile) {
  return std::clamp<int32_t>(profile.levelCount, 0, kMaxPyramidLevels);
}
