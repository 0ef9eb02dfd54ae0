// Generated images for the engine's whole-pipeline tests: every pixel comes from the
// tests' seeded generator and integer arithmetic only, so the native and the Windows
// builds make the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TestRandom.h"

// An RGB image in the units of a tile's samples: 0..255 for 8 bits, 0..65535 for 16
// bits (twice the host's value). Three planes, red first.
struct CTestImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 8;
  std::vector<uint16_t> samples;
  std::vector<uint8_t> mask;          // empty: everything selected
  std::vector<uint8_t> transparency;  // empty: opaque

  CTestImage() = default;
  CTestImage(int32_t w, int32_t h, int32_t bitsPerSample)
      : width(w), height(h), bits(bitsPerSample), samples(3 * Pixels(), 0) {}

  std::size_t Pixels() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  int32_t Maximum() const { return bits == 16 ? 65535 : 255; }
  uint16_t& At(int channel, int32_t x, int32_t y) {
    return samples[channel * Pixels() + static_cast<std::size_t>(y) * width + x];
  }
  uint16_t At(int channel, int32_t x, int32_t y) const {
    return samples[channel * Pixels() + static_cast<std::size_t>(y) * width + x];
  }
};

// A colour on the fine scale every scene is drawn on: 0..65535 per channel.
struct CFineColour {
  int32_t r = 0, g = 0, b = 0;
};

// Approximately normal noise of the given standard deviation, from the sum of four
// uniform numbers: the same numbers everywhere, unlike the standard distributions.
int32_t NormalNoise(CTestRandom& random, int32_t sigma);

// A scene drawn on the fine scale, with noise of sigma (in levels of 255) added to each
// channel independently, stored at 8 or 16 bits.
class CSceneBuilder {
 public:
  CSceneBuilder(int32_t width, int32_t height, uint64_t seed)
      : mWidth(width), mHeight(height), mRandom(seed) {
    mFine.assign(3 * static_cast<std::size_t>(width) * height, 0);
  }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  void Set(int32_t x, int32_t y, const CFineColour& c);
  CFineColour Get(int32_t x, int32_t y) const;
  // Adds independent noise to every channel (sigma in tenths of a level of 255).
  void AddNoise(int32_t sigmaTenths);
  // Adds low-frequency chrominance blotches: red and blue move against green by a smooth
  // random field of this strength (tenths of a level) and cell size.
  void AddChromaBlotches(int32_t sigmaTenths, int32_t cell);
  CTestImage Make(int32_t bits) const;

 private:
  int32_t mWidth, mHeight;
  CTestRandom mRandom;
  std::vector<int32_t> mFine;
};

// A smooth random field in -32768..32767: random lattice values every 'cell' pixels,
// bilinearly interpolated.
int32_t ValueNoise(uint64_t seed, int32_t x, int32_t y, int32_t cell);

// The three images of the goldens: 256 x 192 with gradients, strokes, colour patches and
// a skin-tone ramp; 512 x 384 with texture and blotchy noise; 1400 x 1300, cut into six
// tiles of 600 with a margin of 92, with shapes that cross the seams.
CTestImage MakeGalleryImage(int32_t bits);
CTestImage MakeTextureImage(int32_t bits);
CTestImage MakeTilingImage(int32_t bits);

// One colour everywhere (0..255 per channel), stored at 8 bits or as the 16-bit image
// the host would give for it.
CTestImage MakeFlatImage(int32_t w, int32_t h, int32_t bits, int32_t r, int32_t g, int32_t b);

// The 16-bit image a host makes of an 8-bit one (s x 32768 / 255, rounded, doubled into
// tile units), and back: a 16-bit tile value to 0..255 as a real number.
CTestImage WidenTo16(const CTestImage& narrow);
double ToUnit255(const CTestImage& image, std::size_t sample);

// Writes the image as a binary PPM (16-bit images with their host values, 0..32768),
// for looking at a render by eye; false when the file cannot be written.
bool WritePpm(const CTestImage& image, const std::string& path);
