// Whole generated images measured in the profile's tiles (600 pixels, margin 64): what
// the measured profile says about known noise, and that it is the same for every
// worker count, both depths and both builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/ProfileDriver.h"
#include "engine/TestRandom.h"

namespace {

constexpr int kSegmentShift = 11;

// The level-0 luminance segment of an 8-bit grey, and the 8-bit grey a fine value
// (0..65535) is stored as.
int GreySegment(int32_t grey8) { return ((5498 * grey8) >> 6) >> kSegmentShift; }
int32_t Grey8(int32_t fine) { return (fine * 255 + 32767) / 65535; }

// A grey of fine value 0..65535 with independent noise of sigma (tenths of a level of
// 255) in every channel.
CTestImage NoisyGrey(int32_t width, int32_t height, int32_t fine, int32_t sigmaTenths, uint64_t seed) {
  CSceneBuilder scene(width, height, seed);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) scene.Set(x, y, {fine, fine, fine});
  }
  scene.AddNoise(sigmaTenths);
  return scene.Make(8);
}

uint64_t ProfileHash(const CNoiseProfile& profile) {
  CTestHash hash;
  hash.AddInt(profile.levelCount);
  hash.AddInt(profile.luminanceOnly);
  for (const CNoiseLevelRecord& level : profile.levels) {
    hash.AddInt(level.segmentCount);
    hash.AddInt(level.levelIndex);
    for (int s = 0; s < kSegmentCount; ++s) {
      for (int c = 0; c < kChannelCount; ++c) {
        hash.AddInt(level.noise[s][c]);
        hash.AddInt(level.weights[s][c]);
      }
    }
  }
  return hash.Value();
}

void ExpectEveryValue(const CNoiseProfile& profile, int channelFrom, int channelTo, int16_t value,
                      const std::string& what) {
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    for (int s = 0; s < kSegmentCount; ++s) {
      for (int c = channelFrom; c <= channelTo; ++c) {
        EXPECT_EQ(profile.levels[level].noise[s][c], value) << what << " level " << level << " segment " << s << " channel " << c;
      }
    }
  }
}

TEST(ProfileImages, UniformImageMeasuresTheFloorEverywhere) {
  for (int32_t bits : {8, 16}) {
    const CTestImage image = MakeFlatImage(1300, 700, bits, 120, 120, 120);
    CProfileRunReport report;
    const CNoiseProfile profile = MeasureProfile(image, {}, &report);
    EXPECT_EQ(report.tiles, 2);
    EXPECT_EQ(profile.levelCount, 6);
    ExpectEveryValue(profile, kChannelY, kChannelCb, 1, "uniform " + std::to_string(bits));
    // Every block was flat, in the grey's segment only.
    const int segment = GreySegment(120);
    for (int level = 0; level < kMaxPyramidLevels; ++level) {
      for (int c = 0; c < kChannelCount; ++c) {
        EXPECT_GT(profile.levels[level].weights[segment][c], 0) << level << " " << c;
        EXPECT_EQ(profile.levels[level].weights[segment + 1][c], 0) << level << " " << c;
      }
    }
  }
}

TEST(ProfileImages, GrayImageMeasuresOnlyLuminance) {
  const CTestImage image = NoisyGrey(700, 640, 32000, 40, 41);
  CProfileOptions options;
  options.gray = true;
  const CNoiseProfile profile = MeasureProfile(image, options);
  ExpectEveryValue(profile, kChannelCr, kChannelCb, 1, "gray");
  const int segment = GreySegment(Grey8(32000));
  EXPECT_GT(profile.levels[0].noise[segment][kChannelY], 1);
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    for (int s = 0; s < kSegmentCount; ++s) {
      EXPECT_EQ(profile.levels[level].weights[s][kChannelCr], 0);
      EXPECT_EQ(profile.levels[level].weights[s][kChannelCb], 0);
    }
  }
}

// Images with noise of known strength rank in the same order in the measured
// profile, in every channel, at full size and at half size.
TEST(ProfileImages, StrongerNoiseMeasuresHigher) {
  const int32_t sigmas[] = {15, 30, 60, 120};  // tenths of a level
  const int segment = GreySegment(Grey8(32000));
  int16_t previous[2][kChannelCount] = {};
  for (int32_t sigma : sigmas) {
    const CNoiseProfile profile = MeasureProfile(NoisyGrey(640, 640, 32000, sigma, 500 + sigma));
    for (int level = 0; level < 2; ++level) {
      for (int c = 0; c < kChannelCount; ++c) {
        const int16_t v = profile.levels[level].noise[segment][c];
        std::printf("  sigma %.1f level %d channel %d: %d\n", sigma / 10.0, level, c, v);
        EXPECT_GT(v, previous[level][c]) << "sigma " << sigma << " level " << level << " channel " << c;
        previous[level][c] = v;
      }
    }
  }
}

// One image, a ramp from shadows to highlights whose noise falls from 10 to 2 levels
// along it: the measured luminance curve falls with it. (The profile smooths across
// segments, so the noise must change with tone gradually, as it does in photographs.)
TEST(ProfileImages, SegmentsRankByTheirNoise) {
  constexpr int32_t kWidth = 1280, kHeight = 640;
  constexpr int32_t kDarkest = 4000, kBrightest = 60000;
  CSceneBuilder scene(kWidth, kHeight, 77);
  CTestRandom random(78);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t tone = kDarkest + (kBrightest - kDarkest) * x / kWidth;
      const int32_t sigma = (100 - 80 * x / kWidth) * 257 / 10;
      scene.Set(x, y, {tone + NormalNoise(random, sigma), tone + NormalNoise(random, sigma),
                       tone + NormalNoise(random, sigma)});
    }
  }
  const CNoiseProfile profile = MeasureProfile(scene.Make(8));
  const int first = GreySegment(Grey8(kDarkest)) + 1, last = GreySegment(Grey8(kBrightest)) - 1;
  ASSERT_GE(last - first, 6);
  for (int level = 0; level < 2; ++level) {
    const CNoiseLevelRecord& record = profile.levels[level];
    std::printf("  level %d luminance:", level);
    for (int s = first; s <= last; ++s) std::printf(" %d", record.noise[s][kChannelY]);
    std::printf("\n");
    const int middle = (first + last) / 2;
    EXPECT_GT(record.noise[first][kChannelY], record.noise[middle][kChannelY]) << level;
    EXPECT_GT(record.noise[middle][kChannelY], record.noise[last][kChannelY]) << level;
    for (int s = first; s < last; ++s) EXPECT_GE(record.noise[s][kChannelY], record.noise[s + 1][kChannelY]) << level << " " << s;
  }
}

// 16-bit tiles are measured on the 8-bit scale: the 16-bit image a host makes of an
// 8-bit one measures exactly the same.
TEST(ProfileImages, DepthsMeasureAlike) {
  const CTestImage narrow = MakeTextureImage(8);
  EXPECT_EQ(ProfileHash(MeasureProfile(WidenTo16(narrow))), ProfileHash(MeasureProfile(narrow)));
}

TEST(ProfileImages, WorkerCountDoesNotChangeTheProfile) {
  const CTestImage image = MakeTilingImage(8);
  CProfileRunReport one, three;
  const CNoiseProfile serial = MeasureProfile(image, {600, 64, 1, false}, &one);
  const CNoiseProfile parallel = MeasureProfile(image, {600, 64, 3, false}, &three);
  EXPECT_EQ(ProfileHash(parallel), ProfileHash(serial));
  // The pool hands finished entries' buffers on: one set per concurrent entry.
  EXPECT_EQ(one.tiles, 6);
  EXPECT_EQ(one.buffersAllocated, 1);
  EXPECT_EQ(three.buffersAllocated, 3);
  EXPECT_EQ(three.pooledAfterRun, 3);
}

// A large evenly noisy image gives its segment more weight than 16 bits hold: the
// weight saturates instead of wrapping negative, and the value is that of one tile.
TEST(ProfileImages, LargeImagesSaturateTheWeights) {
  const CTestImage large = NoisyGrey(2400, 1300, 32000, 30, 9);  // 4 x 2 tiles
  CTestImage crop(600, 600, 8);
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = 0; y < 600; ++y) {
      for (int32_t x = 0; x < 600; ++x) crop.At(c, x, y) = large.At(c, x + 600, y + 300);
    }
  }
  const int segment = GreySegment(Grey8(32000));
  const CNoiseProfile whole = MeasureProfile(large);
  const CNoiseProfile one = MeasureProfile(crop);
  EXPECT_EQ(whole.levels[0].weights[segment][kChannelY], 32767);
  EXPECT_LT(one.levels[0].weights[segment][kChannelY], 32767);
  const int32_t v = whole.levels[0].noise[segment][kChannelY];
  const int32_t w = one.levels[0].noise[segment][kChannelY];
  EXPECT_GT(v, 1);
  EXPECT_LE(v * 10, w * 11);
  EXPECT_GE(v * 10, w * 9);
}

struct CProfileGolden {
  const char* image;
  int32_t bits;
  uint64_t hash;
};

// The profiles of the goldens' images. The native and the Windows build must both
// measure these; a deliberate change of the meter changes them in the same commit.
const CProfileGolden kProfileGoldens[] = {
    {"gallery", 8, 0xc126e86add37e6fdull},
    {"gallery", 16, 0x7e9a304b0857fcd3ull},
    {"texture", 8, 0x106af0c2f6057a86ull},
    {"texture", 16, 0x84fe975d7787a367ull},
    {"tiling", 8, 0x5f7b0b6e260fea42ull},
};

TEST(ProfileImages, GoldenProfiles) {
  for (const CProfileGolden& golden : kProfileGoldens) {
    const std::string name = golden.image;
    const CTestImage image = name == "gallery"   ? MakeGalleryImage(golden.bits)
                             : name == "texture" ? MakeTextureImage(golden.bits)
                                                 : MakeTilingImage(golden.bits);
    const uint64_t hash = ProfileHash(MeasureProfile(image, {600, 64, 2, false}));
    std::printf("    {\"%s\", %d, 0x%016llxull},\n", golden.image, golden.bits,
                static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, golden.hash) << golden.image << " " << golden.bits;
  }
}

}  // namespace
