// Measures of rendered test images: differences, noise, hashes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/TestImages.h"
#include "engine/TestRandom.h"

// The largest difference of any sample, in the images' own units.
inline int32_t MaxDifference(const CTestImage& a, const CTestImage& b) {
  int32_t worst = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    worst = std::max(worst, std::abs(int32_t{a.samples[i]} - int32_t{b.samples[i]}));
  }
  return worst;
}

inline uint64_t ImageHash(const CTestImage& image) {
  CTestHash hash;
  hash.AddInt(image.width);
  hash.AddInt(image.height);
  hash.AddInt(image.bits);
  for (uint16_t s : image.samples) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8)};
    hash.Add(bytes, image.bits == 16 ? 2 : 1);
  }
  return hash.Value();
}

// PSNR of two images on the 0..255 scale (16-bit images taken back to host values
// first), over every sample.
inline double Psnr255(const CTestImage& a, const CTestImage& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    const double d = ToUnit255(a, i) - ToUnit255(b, i);
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.samples.size());
  return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The root-mean-square difference from a reference image over a rectangle, per channel
// averaged, on the 0..255 scale.
inline double RmsDifference(const CTestImage& a, const CTestImage& reference, int32_t left,
                            int32_t top, int32_t right, int32_t bottom) {
  double sum = 0.0;
  std::size_t n = 0;
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        const std::size_t i = c * a.Pixels() + static_cast<std::size_t>(y) * a.width + x;
        const double d = ToUnit255(a, i) - ToUnit255(reference, i);
        sum += d * d;
        ++n;
      }
    }
  }
  return std::sqrt(sum / static_cast<double>(n));
}
