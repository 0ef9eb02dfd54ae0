// The passes over a finished class map: the local clean-up, the removal of small
// blobs and the growth of the rings around edges.
//
// Each works in place on one byte map of width x height pixels (pixel (x, y) is
// element y * width + x), in row order. The clean-up and the blob removal depend on
// that order: a pixel changed by them counts as changed for every pixel after it.
// The growth passes do not, since a pass only turns zeros into a class it does not
// start from.
//
// [worker: touches only the map it is given]
#pragma once

#include <cstddef>
#include <cstdint>

class CLevelContext;

struct CClassMap {
  uint8_t* pixels;
  int32_t width;
  int32_t height;

  uint8_t& At(int32_t x, int32_t y) const {
    return pixels[static_cast<std::ptrdiff_t>(y) * width + x];
  }
};

// Luminance: a transition pixel (class 3 or 4) with more than r pixels of class 2 or
// higher in its (2r + 1)-square becomes, with the whole square, an edge (3 gives 1,
// 4 gives 2); one without becomes flat. Visits the pixels at least r from the border.
void CleanUpLumaClasses(const CClassMap& map, int32_t radius);

// Chrominance: the same with a 3 x 3 square and any non-zero neighbour; visits the
// pixels at least r from the border.
void CleanUpChromaClasses(const CClassMap& map, int32_t radius);

// Clears every marked patch that an empty square ring closer than ringLimit
// encloses: for each marked pixel the rings at distance 2, 3, ... below ringLimit are
// looked at, and at the first ring without a mark everything inside it is cleared.
void RemoveSmallBlobs(const CClassMap& map, int32_t ringLimit);

// Turns the flat eight neighbours of every interior pixel of class 'from' into 'to'.
void GrowRing(const CClassMap& map, uint8_t from, uint8_t to);

// The passes in their order over a level whose pixel pass has marked its maps: the
// clean-up, the blob removal (chrominance first) and the growth of the rings. The
// outer rings grow at level 0 only in the long edge mode.
void SettleClassMaps(CLevelContext& level);
