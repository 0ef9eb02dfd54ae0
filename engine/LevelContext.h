// One pyramid level as the driver and the kernels see it, and the driver itself.
//
// The processor keeps one context per level on its stack, level 0 first, each linked
// to its finer and coarser neighbour. A context only points at its level's buffers
// in the tile's work memory; it owns nothing.
//
// [worker: one context chain per tile]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"
#include "engine/LevelKernels.h"

struct CKernelParams;

class CLevelContext {
 public:
  // The recursive driver: the coarsest level is finished first, then every finer
  // level is classified, smoothed and merged with the one below it, and level 0 is
  // written back into the tile. When measuring, every level is measured instead.
  void RunLevel(const CKernelParams& params, int32_t levelIndex, bool measuring,
                CTileStatistics* statistics);

  // Points the level-0 context at level 0's buffers (the same for every layout).
  void BindLevelPlanes();
  // Sizes the next coarser context (each side halved, rounding up) and points it at
  // its level's buffers.
  void MakeCoarser(CLevelContext& next);

  // The kernel steps, run through the context's kernel sets.
  void Classify() { kernels->Classify(*this); }
  void SmoothLuma(ESmoothingPass pass) { kernels->SmoothLuma(*this, pass); }
  void SmoothChroma(ESmoothingPass pass) { kernels->SmoothChroma(*this, pass); }
  void Expand() { kernels->Expand(*this); }
  void Sharpen() { kernels->Sharpen(*this); }
  void WriteOutput(const CSampleOffsets& offsets) { kernels->WriteOutput(*this, offsets); }
  int32_t BuildBlockGrid() { return meter->BuildBlockGrid(*this); }
  void MeasureNoise(CTileStatistics* statistics) { meter->MeasureNoise(*this, statistics); }

  int32_t level = 0;
  const CKernelParams* params = nullptr;
  CLevelContext* finer = nullptr;    // null at level 0
  CLevelContext* coarser = nullptr;  // null at the coarsest level
  const CLevelKernels* kernels = nullptr;
  const CLevelNoiseMeter* meter = nullptr;

  int32_t width = 0;
  int32_t height = 0;
  // Pixel (x, y) is element y * width + x of every plane and map.
  int32_t* sourceY = nullptr;  // as built, unfiltered
  int32_t* sourceCr = nullptr;
  int32_t* sourceCb = nullptr;
  int32_t* workingY = nullptr;  // what the kernels filter
  int32_t* workingCr = nullptr;
  int32_t* workingCb = nullptr;
  int32_t* scratch = nullptr;
  uint8_t* classY = nullptr;
  uint8_t* classCr = nullptr;
  uint8_t* classCb = nullptr;
  uint8_t* directions1 = nullptr;
  uint8_t* directions2 = nullptr;
  uint8_t* transparency = nullptr;  // null for an opaque tile

  // Level 0 only.
  uint8_t* selectionMask = nullptr;
  void* colourBuffer = nullptr;
  ESampleLayout layout = ESampleLayout::kPlanar;
  // The part of level 0 that classification, luminance smoothing and expansion visit
  // (right and bottom exclusive); coarser levels are visited whole and their window
  // is the whole level.
  CRect window;

  int32_t bytesPerPixel = 3;
  bool gray = false;  // chrominance is neither classified, smoothed nor written
  bool coarsest = false;

  int32_t sharpening = 0;
  int32_t edgeMode = 0;
  int32_t luminanceDetailProtection = 0;
  int32_t colourDetailProtection = 0;  // 0 for gray tiles
  // Per-segment detail strengths: how much an edge seen at the coarser level lowers
  // this level's thresholds (B) and raises them back (A).
  int32_t strengthA[kSegmentCount] = {};
  int32_t strengthB[kSegmentCount] = {};

 private:
  void TakeFilterParameters(const CKernelParams& params);
  void SetStrengths();
  void MeasureLevel(CTileStatistics* statistics);
  void FilterLevel();
  void BindBuffers(int levelIndex);
};

// The processing window of level 0: the cell grown by the kernels' reach (4 pixels
// to the left and top, 8 to the right and bottom), clamped to the outer rectangle.
constexpr int32_t kWindowLeadMargin = 4;
constexpr int32_t kWindowTrailMargin = 8;
CRect ProcessingWindow(const CRect& cell, int32_t width, int32_t height);
