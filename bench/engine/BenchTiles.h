// The generated tile of the whole-tile timings, shared by the Google Benchmark
// programs and the plain timer of the Windows build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/KernelSettings.h"

// A photograph-like tile: gradients, a few hard edges and thin lines, and noise of
// about 4 levels of 255.
template <typename TSample>
std::vector<TSample> MakeTile(int32_t side, int32_t maximum) {
  const std::size_t plane = static_cast<std::size_t>(side) * side;
  std::vector<TSample> samples(3 * plane);
  uint32_t state = 2024;
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        state = state * 1664525u + 1013904223u;
        int32_t v = (x + y + 150 * c) * maximum / (2 * side + 300);
        if ((x / 97 + y / 131) % 3 == 0) v = maximum - v;
        if ((x + 2 * y) % 89 < 2) v = maximum / 10;
        const int32_t noise = (static_cast<int32_t>(state >> 24) % 29 - 14) * (maximum / 255);
        samples[c * plane + static_cast<std::size_t>(y) * side + x] =
            static_cast<TSample>(std::clamp(v + noise, 0, maximum));
      }
    }
  }
  return samples;
}

// The defaults as the filter's sliders give them.
inline CKernelSettings DefaultSettings() {
  CKernelSettings s;
  s.luminanceReduction = s.colourReduction = 128;
  s.flags = kFlagsAll;
  for (int32_t& r : s.frequencyReductions) r = 128;
  s.frequencyReductions[0] = 124;
  s.frequencyReductions[5] = 85;
  s.shadowsReduction = s.darkMidtonesReduction = s.upperMidtonesReduction = s.highlightsReduction =
      128;
  for (int32_t& r : s.colourRangeReductions) r = 128;
  return s;
}
