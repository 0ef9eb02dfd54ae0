// Expansion: a coarser level's result carried up into the next finer level.
//
// The finer level's working planes move toward the upsampled coarse result; in flat
// areas the level keeps only (128 - r) / 128 of its own band (r its reduction), on
// edges the coarse correction is damped by the pixel's class so that the directional
// smoothing of the finer level survives.
//
// [worker: reads the coarser level and the tone table; writes only the finer level's
// working planes]
#pragma once

class CLevelContext;

// Called on the coarser context; writes the working planes of coarser.finer (its
// processing window at level 0, the whole level otherwise). TTraits is CDepth8 or
// CDepth16.
template <class TTraits>
void ExpandLevel(CLevelContext& coarser);
