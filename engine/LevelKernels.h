// The seam between the pyramid driver and the per-level kernels.
//
// The driver (CLevelContext::RunLevel) decides which kernel runs on which level and
// in what order; a kernel set decides what each step does to the level's planes and
// maps. The filtering kernels are written once as templates over the depth traits
// (DepthTraits.h) and instantiated as one set for 8-bit and one for 16-bit tiles;
// the noise meter works on the 8-bit scale only.
//
// [worker: a kernel touches only the contexts it is given, their level buffers and
// the tile's colour buffer; the sets themselves hold no state]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

class CLevelContext;

// Luminance smoothing and chrominance smoothing run in two passes at the coarsest
// level (every pixel, then edge pixels) and in the second pass only elsewhere.
enum ESmoothingPass : int { kPassAllPixels = 0, kPassEdges = 1 };

class CLevelKernels {
 public:
  virtual ~CLevelKernels() = default;

  // Writes the level's Y, Cr and Cb class maps and clears its direction maps.
  virtual void Classify(CLevelContext& level) const = 0;
  virtual void SmoothLuma(CLevelContext& level, ESmoothingPass pass) const = 0;
  virtual void SmoothChroma(CLevelContext& level, ESmoothingPass pass) const = 0;
  // Called on the coarser context; moves the working planes of its finer level
  // toward the upsampled coarse result.
  virtual void Expand(CLevelContext& coarser) const = 0;
  virtual void Sharpen(CLevelContext& level) const = 0;
  // Level 0 only: converts the result back into the tile's samples.
  virtual void WriteOutput(CLevelContext& level, const CSampleOffsets& offsets) const = 0;
};

class CLevelNoiseMeter {
 public:
  virtual ~CLevelNoiseMeter() = default;

  // Lists the level's measuring blocks; returns how many.
  virtual int32_t BuildBlockGrid(CLevelContext& level) const = 0;
  // Measures the listed blocks into the level's part of the tile's statistics.
  virtual void MeasureNoise(CLevelContext& level, CTileStatistics* statistics) const = 0;
};

// The kernel sets a processor runs with; a set the run does not need may be null.
struct CEngineKernels {
  const CLevelKernels* narrow = nullptr;  // 8-bit tiles
  const CLevelKernels* wide = nullptr;    // 16-bit tiles
  const CLevelNoiseMeter* meter = nullptr;
};
