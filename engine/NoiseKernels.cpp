/*
 * Forwards each pyramid step of a kernel set to the level template for the same depth, so one
 * virtual call per step picks the 8-bit or 16-bit code. The sets hold no data, so one shared
 * instance per depth is enough.
 */
#include "engine/NoiseKernels.h"

#include "engine/DepthTraits.h"
#include "engine/LevelClassify.h"
#include "engine/LevelExpand.h"
#include "engine/LevelOutput.h"
#include "engine/LevelSharpen.h"
#include "engine/LevelSmoothing.h"

template <class TTraits>
void TNoiseLevelKernels<TTraits>::Classify(CLevelContext& level) const {
  ClassifyLevel<TTraits>(level);
}

template <class TTraits>
void TNoiseLevelKernels<TTraits>::SmoothLuma(CLevelContext& level, ESmoothingPass pass) const {
  SmoothLumaLevel<TTraits>(level, pass);
}

template <class TTraits>
void TNoiseLevelKernels<TTraits>::SmoothChroma(CLevelContext& level, ESmoothingPass pass) const {
  SmoothChromaLevel<TTraits>(level, pass);
}

template <class TTraits>
void TNoiseLevelKernels<TTraits>::Expand(CLevelContext& coarser) const {
  ExpandLevel<TTraits>(coarser);
}

template <class TTraits>
void TNoiseLevelKernels<TTraits>::Sharpen(CLevelContext& level) const {
  SharpenLevel<TTraits>(level);
}

template <class TTraits>
void TNoiseLevelKernels<TTraits>::WriteOutput(CLevelContext& level,
                                              const CSampleOffsets& offsets) const {
  WriteLevelOutput<TTraits>(level, offsets);
}

// The member bodies are visible only in this source file, so a depth used elsewhere must be
// instantiated here to link.
template class TNoiseLevelKernels<CDepth8>;
template class TNoiseLevelKernels<CDepth16>;

CEngineKernels NoiseFilterKernels() {
  // Built on the first call, with thread-safe initialisation; later calls hand out the same two
  // addresses.
  static const TNoiseLevelKernels<CDepth8> narrow;
  static const TNoiseLevelKernels<CDepth16> wide;
  // The third place is the meter, which NoiseProfilerKernels fills while leaving these two null.
  return CEngineKernels{&narrow, &wide, nullptr};
}
