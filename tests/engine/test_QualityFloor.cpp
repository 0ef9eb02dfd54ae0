// A quality floor for the whole engine: a photograph with seeded noise is measured by
// the profiler and rendered at the default settings, as a silent run does, and its PSNR
// against the clean photograph must stay above a floor. The floors were recorded once,
// well below the measured values, so that only a broken engine (nothing filtered, a
// wrong profile, colours shifted, noise left or added) fails them, not a deliberate
// change of the numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/ImageFilterDriver.h"
#include "engine/ParameterFixture.h"
#include "engine/ProfileDriver.h"
#include "engine/RenderMeasures.h"
#include "engine/TestImages.h"

namespace {

// A 128 x 128 crop of a photograph (fur, an eye, whiskers): tests/data/README.md.
constexpr const char* kFixture = GM_TEST_DATA_DIR "/chelsea-128.ppm";
constexpr int32_t kFineLevel = 257;  // one level of 255 on the scene builder's scale

// Reads an 8-bit binary PPM (P6, maximum 255, no comments) into an 8-bit image; an
// empty image when the file is missing or not of that form.
CTestImage ReadPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int32_t width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  if (!file || magic != "P6" || maximum != 255 || width <= 0 || height <= 0 ||
      width > 4096 || height > 4096) {
    return {};
  }
  file.get();  // the one white-space byte before the samples
  CTestImage image(width, height, 8);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      char rgb[3];
      if (!file.read(rgb, 3)) return {};
      for (int c = 0; c < 3; ++c) image.At(c, x, y) = static_cast<uint8_t>(rgb[c]);
    }
  }
  return image;
}

enum class ENoise { kGaussian, kChromaBlotches };

struct CFloorCase {
  const char* name;
  ENoise noise;
  int32_t sigmaTenths;  // levels of 255, in tenths
  uint64_t seed;
  double floorDb;       // the PSNR the render must reach
};

// The noisy photograph: independent noise on every channel, or smooth blotches that
// move red and blue against green (cells of 8 pixels).
CTestImage AddNoise(const CTestImage& clean, const CFloorCase& row) {
  CSceneBuilder scene(clean.width, clean.height, row.seed);
  for (int32_t y = 0; y < clean.height; ++y) {
    for (int32_t x = 0; x < clean.width; ++x) {
      scene.Set(x, y, {clean.At(0, x, y) * kFineLevel, clean.At(1, x, y) * kFineLevel,
                       clean.At(2, x, y) * kFineLevel});
    }
  }
  if (row.noise == ENoise::kGaussian) {
    scene.AddNoise(row.sigmaTenths);
  } else {
    scene.AddChromaBlotches(row.sigmaTenths, 8);
  }
  return scene.Make(8);
}

// Recorded once with the engine of the first commit of this test (noisy -> rendered):
//   sigma 25:          20.35 dB -> 27.61 dB, floor 25.5
//   sigma 10:          28.12 dB -> 27.53 dB, floor 26.0
//   chroma blotches 6: 31.85 dB -> 28.35 dB, floor 26.5
// At sigma 25 the floor lies far above the noisy input, so an engine that filters
// nothing fails it. At sigma 10 and with chroma blotches the defaults smooth this fur
// so much that the render ends below its noisy input; those floors catch a collapse
// (a colour shift, blotches or noise added, a wrong profile), not a pass-through.
constexpr CFloorCase kCases[] = {
    {"gaussian sigma 25", ENoise::kGaussian, 250, 12, 25.5},
    {"gaussian sigma 10", ENoise::kGaussian, 100, 11, 26.0},
    {"chroma blotches 6", ENoise::kChromaBlotches, 60, 13, 26.5},
};

TEST(QualityFloor, APhotographWithSeededNoiseStaysAboveItsFloor) {
  const CTestImage clean = ReadPpm(kFixture);
  ASSERT_EQ(clean.width, 128) << "cannot read " << kFixture;
  ASSERT_EQ(clean.height, 128);
  for (const CFloorCase& row : kCases) {
    const CTestImage noisy = AddNoise(clean, row);
    const CNoiseProfile profile = MeasureProfile(noisy);
    ASSERT_GT(profile.levelCount, 0) << row.name << ": nothing measured";
    const CTestImage rendered = RenderImage(noisy, DefaultParameters(), profile);
    const double after = Psnr255(rendered, clean);
    std::printf("%-18s noisy %.2f dB, rendered %.2f dB (floor %.1f)\n", row.name,
                Psnr255(noisy, clean), after, row.floorDb);
    EXPECT_GE(after, row.floorDb) << row.name;
  }
}

}  // namespace
