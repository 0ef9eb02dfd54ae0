// The noise meter: what the pyramid walk does at every level when it measures.
//
// Each level is sampled on a grid of 8 x 8 blocks (every second block in both
// directions at level 0). Within a block, nine samples on a 3-pixel lattice each give
// the peak (largest) and the spread (mean absolute deviation) of the differences to
// their eight neighbours. A block is flat when its brightness hardly varies and its
// samples' spreads agree; a flat block's peaks estimate the level's noise at the
// block's luminance segment. Up to three passes relax the limits until every channel
// has found a flat block. Per segment the tile keeps the weighted median of its flat
// blocks' values (TileStatistics.h).
//
// Number format: the level's source planes on the 8-bit scale (Y 0..21906, a segment
// is 2048 units); 16-bit tiles are brought to that scale when they are converted.
// Means and mean absolute deviations truncate; per-block values and weights fit 32
// bits, per-segment weight totals are taken in 64 bits.
//
// [worker: reads the level's source planes, writes only the entry's profiler buffers
// and its tile's statistics; the meter holds no state]
#pragma once

#include <cstdint>

#include "engine/LevelKernels.h"

struct CProfilerLevelBuffers;
struct CTileLevelStatistics;

class CNoiseMeter final : public CLevelNoiseMeter {
 public:
  // Lists the level's blocks into the entry's profiler buffers; 0 when the entry has
  // none or they have no room for this level.
  int32_t BuildBlockGrid(CLevelContext& level) const override;
  // Measures the listed blocks into the level's part of the tile's statistics.
  void MeasureNoise(CLevelContext& level, CTileStatistics* statistics) const override;
};

// The steps behind the meter, on one level's buffers.

// Rows and columns of 8 x 8 blocks inside the level, every second one at level 0. A
// block's rectangle is (8 bx, 8 by, min(8 bx + 8, w - 1), min(8 by + 8, h - 1)).
// Returns the number listed, and 0 (listing none) when the buffers lack the room.
int32_t ListMeasuringBlocks(int32_t levelIndex, int32_t width, int32_t height,
                            CProfilerLevelBuffers& buffers);

// Measures the listed blocks in up to three passes: every block's segment, and for
// each channel each flat block's value and weight (values and weights stay 0, and
// segments -1, where nothing was measured).
void MeasureListedBlocks(const CLevelContext& level, CProfilerLevelBuffers& buffers);

// Per channel (only luminance for gray tiles) and segment: the weighted median of the
// flat blocks' values, added to the tile's statistics with weight c.
void GatherSegmentMedians(const CProfilerLevelBuffers& buffers, bool gray,
                          CTileLevelStatistics& statistics);

// The kernel sets a measuring processor runs with: only the meter. The meter lives for
// the whole process and is never written.
CEngineKernels NoiseProfilerKernels();
