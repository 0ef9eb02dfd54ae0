// Small fixtures shared by the engine's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/FilterProcessor.h"
#include "engine/KernelSettingsBuilder.h"
#include "engine/NoiseProfile.h"
#include "engine/WorkMemory.h"
#include "engine/ParameterFixture.h"

// A reset profile whose noise value of (level, segment, channel) is noise(...).
inline CNoiseProfile MakeProfile(const std::function<int16_t(int, int, int)>& noise,
                                 int32_t levelCount = kMaxPyramidLevels) {
  CNoiseProfile profile;
  profile.Reset(false);
  profile.levelCount = levelCount;
  for (int level = 0; level < kLevelSlots; ++level) {
    for (int s = 0; s < kSegmentCount; ++s) {
      for (int c = 0; c < kChannelCount; ++c) profile.levels[level].noise[s][c] = noise(level, s, c);
    }
  }
  return profile;
}

// Noise Y = 10, Cr = 20, Cb = 30 everywhere.
inline CNoiseProfile FlatProfile(int32_t levelCount = kMaxPyramidLevels) {
  return MakeProfile([](int, int, int c) { return static_cast<int16_t>(10 * (c + 1)); }, levelCount);
}

// The single record the noise filter builds from these parameters.
inline CKernelSettings SettingsFrom(const CParameterList& parameters) {
  CGMKernelSettingsBuilder builder(&FilterDefinitions());
  std::vector<CKernelSettings> list;
  builder.BuildSettings(list, parameters);
  return list.at(0);
}

// A processor over a small blank tile, for the steps that do not read pixels.
class CProcessorFixture {
 public:
  explicit CProcessorFixture(EBitsPerPixel bits = EBitsPerPixel::kRgb24, bool measuring = false,
                             const CNoiseProfile& profile = FlatProfile())
      : mMemory(CWorkMemory::Create(8, 8, false)),
        mSamples(8 * 8 * 3 * 2, 0),
        mProcessor(Header(mSamples.data()), profile, *mMemory, bits, measuring, CEngineKernels{}) {}

  CGenericFilterProcessor& Processor() { return mProcessor; }

  CKernelParams Block(const CKernelSettings* settings) {
    CKernelParams block;
    mProcessor.BuildParameterBlock(block, settings, mProcessor.GetNoiseProfile());
    return block;
  }

 private:
  static CTileHeader Header(uint8_t* samples) {
    CTileHeader header;
    header.outer = {0, 0, 8, 8};
    header.cell = header.outer;
    header.colourBuffer = samples;
    return header;
  }

  std::unique_ptr<CWorkMemory> mMemory;
  std::vector<uint8_t> mSamples;
  CGenericFilterProcessor mProcessor;
};
