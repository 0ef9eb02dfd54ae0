// The tone table: the per-level, per-segment lookups of the kernels in their stored
// widths.
//
// Layout (826 bytes, offsets from the start): reductions of Y, Cr, Cb as bytes at 0,
// 88, 176; thresholds of Y, Cr, Cb as unsigned 16-bit values at 264, 440, 616; the
// tone reduction curve at 792 and two copies of it at 803 and 814; a zero byte at 825.
// Entry (L, s) of each 88-element array is element 11 L + s.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/EngineTypes.h"

struct CKernelParams;

// The largest threshold the table can hold; larger ones saturate rather than wrap,
// so a very noisy image is smoothed more, never less.
constexpr int32_t kMaxTableThreshold = 65535;

struct CToneTable {
  uint8_t reductions[kChannelCount][kLevelSlots * kSegmentCount] = {};
  uint16_t thresholds[kChannelCount][kLevelSlots * kSegmentCount] = {};
  uint8_t curves[kChannelCount][kSegmentCount] = {};
  uint8_t terminator = 0;

  int32_t Reduction(int channel, int level, int segment) const {
    return reductions[channel][kSegmentCount * level + segment];
  }
  int32_t Threshold(int channel, int level, int segment) const {
    return thresholds[channel][kSegmentCount * level + segment];
  }
  int32_t Curve(int segment) const { return curves[0][segment]; }

  // Fills the table from a parameter block.
  void Fill(const CKernelParams& block);
};

static_assert(offsetof(CToneTable, reductions) == 0);
static_assert(offsetof(CToneTable, thresholds) == 264);
static_assert(offsetof(CToneTable, curves) == 792);
static_assert(offsetof(CToneTable, terminator) == 825);
static_assert(sizeof(CToneTable) == 826);
// The 16-bit entries are read as bytes by offset; both builds run little-endian.
static_assert(std::endian::native == std::endian::little);
