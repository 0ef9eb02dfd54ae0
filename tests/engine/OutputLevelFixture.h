// The level fixture set up for the kernels that finish the pyramid: every reduction and
// the tone curve start at 128 (the whole effect), transparency maps start opaque, and
// planes and maps are set to one value at a time.
#pragma once

#include <cstdint>

#include "engine/LevelFixture.h"

class COutputLevelFixture : public CLevelFixture {
 public:
  COutputLevelFixture(int32_t width, int32_t height, int levels, bool transparent = false,
                      bool gray = false)
      : CLevelFixture(width, height, levels, transparent) {
    for (int c = 0; c < kChannelCount; ++c) {
      for (int level = 0; level < kLevelSlots; ++level) SetReduction(c, level, kReductionOne);
      for (int s = 0; s < kSegmentCount; ++s) table.curves[c][s] = kReductionOne;
    }
    SetGray(gray);
    for (CLevelContext& c : contexts) {
      if (gray) c.bytesPerPixel = 1;
      if (c.transparency) PutMap(c, c.transparency, 255);
    }
  }

  // The parameter block's noise threshold of a level and channel, for every segment.
  void SetClampThreshold(int level, int channel, int32_t value) {
    for (int s = 0; s < kSegmentCount; ++s) params.noiseThresholds[level][channel][s] = value;
  }

  static void Put(const CLevelContext& c, int32_t* plane, int32_t value) {
    Fill(c, {plane}, [value](int32_t, int32_t) { return value; });
  }
  static void PutMap(const CLevelContext& c, uint8_t* map, int32_t value) {
    FillMap(c, map, [value](int32_t, int32_t) { return value; });
  }
  // Source and working planes of a level set to one colour.
  static void SetColour(const CLevelContext& c, int32_t y, int32_t cr, int32_t cb) {
    Put(c, c.sourceY, y);
    Put(c, c.workingY, y);
    Put(c, c.sourceCr, cr);
    Put(c, c.workingCr, cr);
    Put(c, c.sourceCb, cb);
    Put(c, c.workingCb, cb);
  }
};
