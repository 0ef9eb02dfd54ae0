// What a merge of a coarser level into its finer one reads for every pixel, shared by
// the plain merge (LevelExpand.cpp) and its SSE2 form (LevelExpandSse2.cpp).
//
// [worker: plain data, filled per merge]
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/EngineTypes.h"

class CLevelContext;

// Up to level 2 the colour detail protection damps half the chrominance correction
// of a strong luminance edge, from level 3 on all of it.
constexpr int32_t kFirstFullColourDamping = 3;

// What a merge reads for every pixel, taken out of the contexts once: the finer
// level's reductions and the coarser level's strengths and chrominance limits, by
// segment.
struct CMergeConstants {
  int lc = 0;            // the coarser level
  bool inner = false;    // the coarser level is not the coarsest
  bool protect = false;  // luminance detail protection is on
  int32_t colourProtection = 0;
  bool clampChroma = false;
  int32_t rY[kSegmentCount], rCr[kSegmentCount], rCb[kSegmentCount];
  int32_t strength[kSegmentCount];
  int32_t limitCr[kSegmentCount], limitCb[kSegmentCount];
};

// Pixels x, x + 1, ... (x even) of the finer level's row at fineRow, under the coarser
// rows at row and nextRow, four at a time as long as their coarser columns lie
// inside; returns the first x it left to the plain merge. For opaque colour tiles.
template <class TTraits>
int32_t ExpandRowSse2(const CMergeConstants& k, const CLevelContext& coarse, CLevelContext& fine,
                      std::size_t row, std::size_t nextRow, std::size_t fineRow, int32_t x,
                      int32_t end);
