// Level classification: the flat, edge and transition classes of one pyramid level.
//
// Every pixel of a level gets a class in each of the luminance and the two
// chrominance maps (EdgeClass). The classes steer the edge-directed smoothing, the
// merge of the coarser level and the sharpening.
//
// [worker: reads the level, its coarser level and the tone table; writes only the
// level's class and direction maps]
#pragma once

#include <cstdint>

class CLevelContext;

// What a pixel is in a class map.
enum EdgeClass : uint8_t {
  kClassFlat = 0,  // smoothed freely
  kClassStrongEdge = 1,
  kClassWeakEdge = 2,    // a weak edge, or next to a strong one
  kClassTransition = 3,  // the ring around class 2
  kClassOuterRing = 4,   // the ring around class 3
};

// Rebuilds the level's Y, Cr and Cb class maps (the chrominance maps stay flat for
// gray tiles) and clears both direction maps. TTraits is CDepth8 or CDepth16.
template <class TTraits>
void ClassifyLevel(CLevelContext& level);
