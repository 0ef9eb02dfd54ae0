// From the tiles' statistics to the image's noise profile.
//
// The merge takes, per level, segment and channel, the mean of the tiles' medians
// weighted by their counts (then >> 4: profile values are peaks / 16), fills the
// segments no tile measured from their nearest measured neighbours, straightens the
// full-size luminance curve toward a line or a gently bending curve where its
// measurements are weak, and keeps every coarser level at or below the level beneath
// it. A final smoother evens out each curve over the segments.
//
// Number format: noise values and weights as the profile stores them (int16); sums
// over tiles in 64 bits, weights saturating at 32767 when stored. The curve
// straightening computes in double, which both builds evaluate alike (SSE2, no
// contraction).
//
// [the calling thread, after every tile has finished; the profile is not yet shared]
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/NoiseProfile.h"
#include "engine/TileStatistics.h"

// The largest weight and the largest noise value a profile stores.
constexpr int32_t kProfileWeightMax = 32767;
constexpr int32_t kProfileNoiseMax = 21906;

// The whole merge: keeps the record layout (Reset with the values kept), measures all
// three channels, then for each level 0 to 5 the steps below in order.
void ReduceStatistics(const CTileStatistics* tiles, std::size_t tileCount, CNoiseProfile& profile);

// One level's noise values and weights from the tiles' statistics of that level.
void MergeLevel(const CTileStatistics* tiles, std::size_t tileCount, int level,
                CNoiseLevelRecord& record);
// Segments without weight take the inverse-distance mean of their nearest measured
// neighbours on either side; a value of 0 then becomes 1.
void FillGaps(CNoiseLevelRecord& record);
// The full-size luminance curve, straightened where its weights are low.
void StraightenLuminanceCurve(CNoiseLevelRecord& record);
// A coarser level's values kept at or below those of the level beneath it.
void CapByFinerLevel(CNoiseLevelRecord& record, const CNoiseLevelRecord& finer);

// Passes of a three-tap smoother over every measured level's curves; values above
// the largest luminance are cut to it.
void SmoothProfile(CNoiseProfile& profile, int passes);
