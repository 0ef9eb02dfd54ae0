// Edge-directed smoothing of one pyramid level.
//
// Flat pixels are averaged along four directions with weights that fall off with the
// luminance difference; edge pixels only along the direction in which the image
// changes least, so that edges stay sharp.
//
// [worker: reads the level, its coarser level and the tone table; writes only the
// level's working planes and direction maps]
#pragma once

#include "engine/LevelKernels.h"

class CLevelContext;

// Smooths the level's working Y; in the edge pass it first finds the edge directions
// and stores them in both direction maps. TTraits is CDepth8 or CDepth16.
template <class TTraits>
void SmoothLumaLevel(CLevelContext& level, ESmoothingPass pass);

// Smooths the level's working Cr and Cb; does nothing for gray tiles.
template <class TTraits>
void SmoothChromaLevel(CLevelContext& level, ESmoothingPass pass);
