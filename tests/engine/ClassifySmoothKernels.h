// A kernel set of the classification and the smoothing alone, the other steps left
// out, for whole pyramid walks of those kernels through the driver.
#pragma once

#include "engine/DepthTraits.h"
#include "engine/LevelClassify.h"
#include "engine/LevelKernels.h"
#include "engine/LevelSmoothing.h"

template <class TTraits>
class TClassifySmoothKernels final : public CLevelKernels {
 public:
  void Classify(CLevelContext& level) const override { ClassifyLevel<TTraits>(level); }
  void SmoothLuma(CLevelContext& level, ESmoothingPass pass) const override {
    SmoothLumaLevel<TTraits>(level, pass);
  }
  void SmoothChroma(CLevelContext& level, ESmoothingPass pass) const override {
    SmoothChromaLevel<TTraits>(level, pass);
  }
  void Expand(CLevelContext&) const override {}
  void Sharpen(CLevelContext&) const override {}
  void WriteOutput(CLevelContext&, const CSampleOffsets&) const override {}
};

inline CEngineKernels ClassifySmoothKernels() {
  static const TClassifySmoothKernels<CDepth8> narrow;
  static const TClassifySmoothKernels<CDepth16> wide;
  return CEngineKernels{&narrow, &wide, nullptr};
}
