// GatherSegmentMedians: one level's flat blocks to the tile's statistics.
//
// Per channel and segment the value is the weighted median of the measured blocks'
// values, taken from the largest value down: the first value at which the running
// weight of the segment's blocks reaches half their total (total >> 1). Every block
// with a segment is walked, weight 0 included (blocks that were not flat, with value
// 0, and flat ones of a later pass whose weight halved to nothing): where half the
// total is 0, the segment takes the first value reached, whatever its weight. Because
// the running weight ends at the total, every segment with weight finds its value.
//
// Bit budget: a block's value is a difference of two samples (below 2^16) and its
// weight at most 2048, so one key of (value, weight, segment) fits 64 bits with room
// to spare; weight totals and the tile's sums are taken in 64 bits.
#include <algorithm>
#include <functional>

#include "engine/NoiseMeter.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TileStatistics.h"

namespace {

// A segment's count c is its weight total >> 8, at least 1.
constexpr int kCountShift = 8;

constexpr int kSegmentBits = 4;
constexpr int kWeightBits = 16;
static_assert((1 << kSegmentBits) > kSegmentCount);
static_assert((1 << kWeightBits) > 2048);

int64_t KeyOf(int32_t value, int32_t weight, int32_t segment) {
  return (int64_t{value} << (kWeightBits + kSegmentBits)) |
         (int64_t{weight} << kSegmentBits) | segment;
}
int32_t ValueOf(int64_t key) { return static_cast<int32_t>(key >> (kWeightBits + kSegmentBits)); }
int32_t WeightOf(int64_t key) {
  return static_cast<int32_t>((key >> kSegmentBits) & ((1 << kWeightBits) - 1));
}
int32_t SegmentOf(int64_t key) { return static_cast<int32_t>(key & ((1 << kSegmentBits) - 1)); }

// The channel's blocks that have a segment, largest value first; returns how many.
int32_t SortedBlocks(const CProfilerLevelBuffers& buffers, int channel) {
  int32_t n = 0;
  for (int32_t i = 0; i < buffers.blockCount; ++i) {
    const int32_t weight = buffers.weights[channel][i];
    const int32_t segment = buffers.segments[channel][i];
    const int32_t value = buffers.values[channel][i];
    if (weight < 0 || segment < 0 || segment >= kSegmentCount || value < 0) continue;
    buffers.sortKeys[n++] = KeyOf(value, weight, segment);
  }
  std::sort(buffers.sortKeys, buffers.sortKeys + n, std::greater<int64_t>());
  return n;
}

void GatherChannel(const CProfilerLevelBuffers& buffers, int channel, int32_t weightCap,
                   CTileLevelStatistics& statistics) {
  const int32_t n = SortedBlocks(buffers, channel);
  int64_t totals[kSegmentCount] = {};
  for (int32_t i = 0; i < n; ++i) totals[SegmentOf(buffers.sortKeys[i])] += WeightOf(buffers.sortKeys[i]);

  int64_t running[kSegmentCount] = {};
  bool found[kSegmentCount] = {};
  int32_t median[kSegmentCount] = {};
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = SegmentOf(buffers.sortKeys[i]);
    if (found[s]) continue;
    running[s] += WeightOf(buffers.sortKeys[i]);
    if (running[s] >= (totals[s] >> 1)) {
      median[s] = ValueOf(buffers.sortKeys[i]);
      found[s] = true;
    }
  }

  for (int s = 0; s < kSegmentCount; ++s) {
    if (totals[s] < 1) continue;
    const int64_t c = std::max<int64_t>(1, totals[s] >> kCountShift);
    statistics.weights[s][channel] =
        static_cast<int32_t>(std::min<int64_t>(weightCap, statistics.weights[s][channel] + c));
    statistics.valueSums[s][channel] += median[s] * c;
    statistics.counts[s][channel] += c;
  }
}

}  // namespace

void GatherSegmentMedians(const CProfilerLevelBuffers& buffers, bool gray,
                          CTileLevelStatistics& statistics) {
  GatherChannel(buffers, kChannelY, kTileWeightCapY, statistics);
  if (gray) return;
  GatherChannel(buffers, kChannelCr, kTileWeightCapChroma, statistics);
  GatherChannel(buffers, kChannelCb, kTileWeightCapChroma, statistics);
}
