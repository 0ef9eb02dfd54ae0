// One record of noise-reduction settings, derived from the filter parameters.
//
// Every field is a 32-bit signed value in the units the kernels use: noise levels
// -100..100 (luminance, colour, frequency) or -40..40 (tone, colour range);
// reductions 0..128; detail protection, sharpening and contrast 0..20; edge smoothing
// 0 auto, 1 high, 2 normal, 3 low (4 acts as 3). A new record is all zero.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

// Bits of CKernelSettings::flags.
enum EKernelFlags : int32_t {
  kFlagFrequencyLevels = 1 << 0,  // the frequency levels and reductions apply
  kFlagToneCurves = 1 << 1,       // the tone levels and reductions apply
  kFlagDetailProtection = 1 << 2,
  kFlagColourRanges = 1 << 3,
  kFlagsAll = 15,
};

// Frequency bands of the sliders: high, mid, low, very low; the last one also
// serves pyramid levels 4 and 5.
constexpr int kFrequencyBands = 4;

struct CKernelSettings {
  int32_t luminanceNoiseLevel = 0;
  int32_t colourNoiseLevel = 0;
  int32_t luminanceReduction = 0;
  int32_t colourReduction = 0;
  int32_t luminanceDetailProtection = 0;
  int32_t colourDetailProtection = 0;
  int32_t sharpening = 0;
  int32_t contrast = 0;
  int32_t edgeSmoothing = 0;
  int32_t flags = 0;
  int32_t frequencyLevels[kMaxPyramidLevels] = {};
  int32_t frequencyReductions[kMaxPyramidLevels] = {};
  int32_t shadowsLevel = 0;
  int32_t midtonesLevel = 0;
  int32_t upperMidtonesLevel = 0;
  int32_t highlightsLevel = 0;
  int32_t shadowsReduction = 0;
  int32_t darkMidtonesReduction = 0;
  int32_t upperMidtonesReduction = 0;
  int32_t highlightsReduction = 0;
  // Indexed by EColourRange.
  int32_t colourRangeLevels[kColourRangeCount] = {};
  int32_t colourRangeReductions[kColourRangeCount] = {};
  // Cleared when the record is filled; no kernel reads it.
  int32_t outputFlags = 0;
};

enum EColourRange : int {
  kRangeReds = 0,
  kRangeOranges,
  kRangeYellows,
  kRangeYellowGreens,
  kRangeGreens,
  kRangeCyans,
  kRangeBlues,
  kRangeMagentas,
  kRangeNeutrals,
};
static_assert(kRangeNeutrals + 1 == kColourRangeCount);
