// The generated tile of the whole-tile timings, shared by the Google Benchmark
// programs and the plain timer of the Windows build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/KernelSettings.h"

// Planar RGB samples of width x height, each given by sample(c, x, y, random) where
// random is the next 32-bit value of a generator seeded with `seed`.
template <typename TSample, typename F>
std::vector<TSample> MakePlanes(int32_t width, int32_t height, uint32_t seed, F&& sample) {
  const std::size_t plane = static_cast<std::size_t>(width) * height;
  std::vector<TSample> samples(3 * plane);
  uint32_t state = seed;
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        state = state * 1664525u + 1013904223u;
        samples[c * plane + static_cast<std::size_t>(y) * width + x] = static_cast<TSample>(sample(c, x, y, state));
      }
    }
  }
  return samples;
}

// A photograph-like tile: gradients, a few hard edges and thin lines, and noise of
// about 4 levels of 255.
template <typename TSample>
std::vector<TSample> MakeTile(int32_t side, int32_t maximum) {
  return MakePlanes<TSample>(side, side, 2024, [&](int c, int32_t x, int32_t y, uint32_t random) {
    int32_t v = (x + y + 150 * c) * maximum / (2 * side + 300);
    if ((x / 97 + y / 131) % 3 == 0) v = maximum - v;
    if ((x + 2 * y) % 89 < 2) v = maximum / 10;
    const int32_t noise = (static_cast<int32_t>(random >> 24) % 29 - 14) * (maximum / 255);
    return std::clamp(v + noise, 0, maximum);
  });
}

// A reproducible photograph-like image: broad gradients, a few hard edges, and noise
// that is stronger in the shadows. Planar RGB of 0..255 times `scale`.
template <typename TSample>
std::vector<TSample> MakeBenchImage(int32_t width, int32_t height, int32_t scale) {
  return MakePlanes<TSample>(width, height, 24680, [&](int c, int32_t x, int32_t y, uint32_t random) {
    int32_t base = 30 + (160 * x) / width + (40 * y) / height + 12 * c;
    if ((x / 700 + y / 500) % 3 == 0) base += 35;  // blocks with edges
    const int32_t spread = 4 + (255 - base) / 24;
    const int32_t noise = static_cast<int32_t>(random >> 26) % (2 * spread + 1) - spread;
    return std::clamp(base + noise, 0, 255) * scale;
  });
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
