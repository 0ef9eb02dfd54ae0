// Output: level 0's result back into the tile's samples.
//
// The filtered values are blended with the unfiltered ones by the tone reduction
// curve and the colour-range protections, then converted to RGB and blended with the
// unfiltered colour by the selection and the layer's transparency.
//
// [worker: reads level 0 and its coarser level; writes only the tile's colour buffer]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

class CLevelContext;

// How much of the filtering (0..128) the colour ranges withhold from a pixel whose
// colour sample is (cr, cb) in a segment of the given tone weight: the mean of the
// protections of the ranges the colour lies in, weighted by how far it lies inside
// them. protections are the parameter block's, reds to neutrals.
template <class TTraits>
int32_t ColourRangeProtection(const int32_t (&protections)[kColourRangeCount], int32_t cr,
                              int32_t cb, int32_t toneWeight);

// Writes every pixel of level 0 into the colour buffer at the given offsets (in
// samples). TTraits is CDepth8 or CDepth16.
template <class TTraits>
void WriteLevelOutput(CLevelContext& level, const CSampleOffsets& offsets);
