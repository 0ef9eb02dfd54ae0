// The parameter block: one settings record turned into per-level kernel parameters.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

struct CNoiseLevelRecord;
struct CProcessorInput;
class CWorkMemory;
struct CToneTable;

// Edge modes of a level: how far luminance smoothing follows an edge.
enum EEdgeMode : int32_t { kEdgeModeLong = 0, kEdgeModeMedium = 1, kEdgeModeShort = 2 };

// Scale of every reduction and protection: 128 is the whole effect.
constexpr int32_t kReductionOne = 128;

struct CKernelParams {
  int32_t coarsestLevel = 0;  // levels run from 0 to this
  // Per level: luminance, Cr and Cb reduction, 0..128.
  int16_t levelReductions[kLevelSlots][kChannelCount] = {};
  const CNoiseLevelRecord* noiseProfile = nullptr;  // level 0 of the processor's copy
  // Per level and channel, the tone reduction curve (the same for all of them).
  int32_t toneCurves[kLevelSlots][kChannelCount][kSegmentCount] = {};
  // Per level, channel and luminance segment: the noise threshold.
  int32_t noiseThresholds[kLevelSlots][kChannelCount][kSegmentCount] = {};
  // Per level: sharpening at levels 0 and 1, contrast from level 2 on.
  int32_t sharpening[kLevelSlots] = {};
  int32_t luminanceDetailProtection = 0;  // 0..128
  int32_t colourDetailProtection = 0;     // 0..128
  int32_t colourRangeWeights[kColourRangeCount] = {};      // the ranges' noise levels
  int32_t colourRangeProtections[kColourRangeCount] = {};  // 128 minus the reductions
  int32_t edgeModes[kLevelSlots] = {};                     // EEdgeMode per level
  int32_t tileIndex = 0;  // the tile header the kernels read; always 0
  const CProcessorInput* input = nullptr;
  CProfilerBuffers* profilerBuffers = nullptr;  // measuring only
  CWorkMemory* workMemory = nullptr;
  CToneTable* toneTable = nullptr;  // owned by the processor; null when measuring
};
