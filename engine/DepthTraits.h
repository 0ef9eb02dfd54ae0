// The number formats of the two sample depths. Every depth-dependent step of the
// engine is written once, as a template over one of these traits, so 8-bit and
// 16-bit tiles run the same code.
//
//   8-bit tiles:  samples 0..255; Y = (1645 R + 3226 G + 627 B) >> 6 spans 0..21906,
//                 Cr and Cb about -11193..11196. A tone segment is 2048 units of Y.
//   16-bit tiles: samples 0..65535 (twice the host's 0..32768). Filtering halves each
//                 sample first and shifts the sums by 12, so Y spans 0..43982, twice
//                 the 8-bit range; a tone segment is 4096 units. Thresholds are shifted
//                 one bit further, so every 8-bit constant that is compared with Y or a
//                 threshold is doubled (kDepthFactor).
//   Measuring:    16-bit tiles are measured on the 8-bit scale (samples >> 8, sums >> 6),
//                 so the noise profile means the same for both depths.
#pragma once

#include <cstdint>

struct CDepth8 {
  using TSample = uint8_t;
  static constexpr int kInputShift = 0;
  static constexpr int kSumShift = 6;
  static constexpr int kSegmentShift = 11;
  static constexpr int kThresholdShift = 6;
  static constexpr int32_t kDepthFactor = 1;
  static constexpr int kDepthShift = 0;  // log2 of kDepthFactor
  static constexpr int32_t kLumaMax = 21906;
  // Output: r(v) = (v >> kOutputShift) + ((v >> (kOutputShift - 1)) & 1), clamped to
  // 0..kOutputMax, stored times kStoreScale.
  static constexpr int kOutputShift = 17;
  static constexpr int32_t kOutputMax = 255;
  static constexpr int32_t kStoreScale = 1;
};

struct CDepth16 {
  using TSample = uint16_t;
  static constexpr int kInputShift = 1;
  static constexpr int kSumShift = 12;
  static constexpr int kSegmentShift = 12;
  static constexpr int kThresholdShift = 7;
  static constexpr int32_t kDepthFactor = 2;
  static constexpr int kDepthShift = 1;
  static constexpr int32_t kLumaMax = 43982;
  static constexpr int kOutputShift = 11;
  static constexpr int32_t kOutputMax = 32767;
  static constexpr int32_t kStoreScale = 2;
};

// 16-bit samples read on the 8-bit scale, for the noise measurement.
struct CDepth16Measure : CDepth8 {
  using TSample = uint16_t;
  static constexpr int kInputShift = 8;
};

static_assert(CDepth8::kLumaMax == (5498 * 255) >> CDepth8::kSumShift);
static_assert(CDepth16::kLumaMax == (5498 * (65535 >> 1)) >> CDepth16::kSumShift);
static_assert(CDepth16::kThresholdShift - CDepth8::kThresholdShift == 1 &&
              CDepth16::kDepthFactor == 2);
static_assert((1 << CDepth8::kDepthShift) == CDepth8::kDepthFactor &&
              (1 << CDepth16::kDepthShift) == CDepth16::kDepthFactor);
