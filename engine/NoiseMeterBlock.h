// The samples of one measuring block and what the meter reads from them.
//
// A sample at (x, y) compares its pixel p with the neighbours q at Chebyshev distance
// d in the eight directions that lie inside the level: from the differences
// |Y(p) - Y(q)| come the sample's spread (mean absolute deviation from their mean) and
// peak (their largest), and from the neighbours' Y its brightness (their mean).
// Chrominance is compared at distance 3. The block then reduces its samples' spreads
// and brightnesses to their mean absolute deviations.
//
// [worker: reads the level's source planes only]
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

class CLevelContext;
struct CBlockRect;

// A block of 8 x 8 cells has its samples on a 3-pixel lattice: at most 3 x 3.
constexpr int kMaxBlockSamples = 9;

struct CBlockMeasure {
  int32_t segment = 0;  // the block's luminance segment
  int32_t sampleCount = 0;
  int32_t peaks[kChannelCount][kMaxBlockSamples] = {};
  int32_t brightnessDeviation = 0;             // V
  int32_t spreadDeviation[kChannelCount] = {};  // DY, DCr, DCb
};

// Samples the block at luminance distance d, and chrominance too when asked. False
// when the block has no pixel to take its luminance from or no sample with a
// neighbour: such a block is not measured.
bool MeasureBlock(const CLevelContext& level, const CBlockRect& block, int32_t distance,
                  bool chroma, CBlockMeasure& measure);

// The same measurement with every sample taken the plain way (bounds-tested
// neighbours, hardware divisions): the reference the faster MeasureBlock must match
// bit for bit.
bool MeasureBlockPlain(const CLevelContext& level, const CBlockRect& block, int32_t distance,
                       bool chroma, CBlockMeasure& measure);

// Asks the processor to start loading the pixels a block's samples will read. Blocks
// are far apart at level 0 and read some 40 rows of three planes each, more streams
// than the hardware follows by itself; results do not depend on it.
void PrefetchBlock(const CLevelContext& level, const CBlockRect& block, bool chroma);

// The noise value a flat block gives a channel: the median luminance peak; the mean
// chrominance peak, except that at levels 1 and up the Cb value of the two darkest
// segments leans toward one of the block's largest Cb peaks.
int32_t BlockValue(const CBlockMeasure& measure, int channel, int32_t levelIndex);
