// The SSE2 form of the output (LevelOutputSse2.cpp), for opaque, unmasked colour tiles
// with planar samples.
//
// [worker: reads level 0 and its coarser level; writes only the tile's colour buffer]
#pragma once

#include <cstdint>

class CLevelContext;

// The three sample planes of the tile's colour buffer.
template <class TTraits>
struct COutputPlanes {
  typename TTraits::TSample* red;
  typename TTraits::TSample* green;
  typename TTraits::TSample* blue;
};

// The blend factor of every pixel of the coarser level's row coarseY: the tone curve
// at the pixel's segment times 128 minus the colour ranges' protection (0 without
// protections), as the plain output finds it for each finer pixel over it.
template <class TTraits>
void CoarseBlendFactors(const CLevelContext& level, int32_t coarseY, bool anyProtection, int32_t* factors);

// Writes pixels x, x + 1, ... of level 0's row y (x even, the level with a coarser
// one) four at a time, as the plain output would, with the blend factors of the
// coarser row under it; returns the first x it left to the plain output, which takes
// the rest of the row.
template <class TTraits>
int32_t WriteRowSse2(const CLevelContext& level, int32_t y, int32_t x, const int32_t* factors,
                     const COutputPlanes<TTraits>& out);
