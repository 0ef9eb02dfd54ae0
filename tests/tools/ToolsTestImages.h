// Small documents for the emulated host's tests, with values a reader can compute by
// hand: channel c of pixel (x, y) holds c * 100 + y * 10 + x (8-bit), or that times 64
// (16-bit).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/HostImage.h"

namespace gm::filterhost::testing {

inline uint16_t HandValue(int32_t channel, int32_t x, int32_t y, int32_t depth) {
  const int32_t v = channel * 100 + y * 10 + x;
  return uint16_t(depth == 16 ? v * 64 : v);
}

inline CHostImage MakeDocument(int32_t width, int32_t height, int32_t depth, EColorModel model,
                               bool alpha = false) {
  CHostImage d;
  d.width = width;
  d.height = height;
  d.depth = depth;
  d.model = model;
  const int32_t channels = model == EColorModel::kGray ? 1 : model == EColorModel::kCMYK ? 4 : 3;
  d.channels.assign(size_t(channels), std::vector<uint16_t>(size_t(width) * size_t(height)));
  for (int32_t c = 0; c < channels; ++c)
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) d.channels[size_t(c)][size_t(y * width + x)] = HandValue(c, x, y, depth);
  if (alpha) {
    d.alpha.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < d.alpha.size(); ++i) d.alpha[i] = uint16_t(depth == 16 ? 32768 - i : 255 - i);
  }
  for (int32_t c = 0; c < channels; ++c) d.targets.push_back(c);
  return d;
}

// Pseudo-random samples from our own generator, so both builds see the same values.
class CTestRandom {
 public:
  explicit CTestRandom(uint32_t seed) : mState(seed) {}
  uint32_t Next() {
    mState = mState * 214013u + 2531011u;
    return (mState >> 16) & 0x7FFF;
  }
  uint32_t Below(uint32_t n) { return ((Next() << 15) | Next()) % n; }

 private:
  uint32_t mState;
};

// A raster of random samples; 16-bit samples are ones a 16-bit document holds exactly.
inline CRaster MakeRandomRaster(int32_t width, int32_t height, int32_t channels, int32_t bits, uint32_t seed) {
  CRaster r;
  r.width = width;
  r.height = height;
  r.channels = channels;
  r.bits = bits;
  r.samples.resize(r.SampleCount());
  CTestRandom random(seed);
  for (uint16_t& s : r.samples) {
    s = uint16_t(random.Below(r.MaxValue() + 1u));
    if (bits == 16) s = Host16ToFile16(File16ToHost16(s));
  }
  return r;
}

}  // namespace gm::filterhost::testing
