// The noise filter's kernel sets: the per-level steps of the pyramid for 8-bit and for
// 16-bit tiles, each written once over the depth traits.
//
// [worker: the sets hold no state; every call touches only the contexts it is given]
#pragma once

#include "engine/LevelKernels.h"

// One kernel set over a depth (CDepth8 or CDepth16): classification, smoothing,
// expansion, sharpening and output of that depth.
template <class TTraits>
class TNoiseLevelKernels final : public CLevelKernels {
 public:
  void Classify(CLevelContext& level) const override;
  void SmoothLuma(CLevelContext& level, ESmoothingPass pass) const override;
  void SmoothChroma(CLevelContext& level, ESmoothingPass pass) const override;
  void Expand(CLevelContext& coarser) const override;
  void Sharpen(CLevelContext& level) const override;
  void WriteOutput(CLevelContext& level, const CSampleOffsets& offsets) const override;
};

// The sets a filtering processor runs with: 8-bit tiles on the narrow set, 16-bit
// tiles on the wide one. Measuring needs the profiler's meter, which this does not
// carry. The sets live for the whole process and are never written.
CEngineKernels NoiseFilterKernels();
