// Conversion between the tile's RGB samples and the engine's luminance/chrominance.
//
// Number format: forward, Y = (1645 R + 3226 G + 627 B) >> s, Cr = (2810 R - 2355 G -
// 454 B) >> s, Cb = (2810 B - 1862 G - 947 R) >> s, with R, G, B the samples shifted
// right by the depth's input shift and s its sum shift (DepthTraits.h). The luminance
// coefficients add up to 5498 (64 x 85.9), the chrominance ones to 1, so white has
// Cr = Cb = (R >> input shift) >> s, a few units.
// Back: R = r(1526 Y + 2092 Cr), G = r(1526 Y - 1066 Cr - 516 Cb), B = r(1526 Y +
// 2644 Cb), r rounding by the output shift (17 for 8-bit, 11 for 16-bit).
//
// Bit budget (signed 32 bits): the largest forward sum is 5498 x 32767 = 1.8e8
// (16-bit); the largest backward sum is 1526 x 43982 + 2644 x 22450 = 1.3e8. Both
// leave more than three bits of headroom.
//
// The 8-bit round trip is exact for every colour; the 16-bit one loses the low bit
// of each sample and a little more (at most 72 tile units, 36 host units).
#pragma once

#include <cstdint>

#include "engine/DepthTraits.h"

struct CYcc {
  int32_t y = 0;
  int32_t cr = 0;
  int32_t cb = 0;
  bool operator==(const CYcc&) const = default;
};

struct CRgb {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
  bool operator==(const CRgb&) const = default;
};

template <class TDepth>
constexpr CYcc RgbToYcc(int32_t red, int32_t green, int32_t blue) {
  const int32_t r = red >> TDepth::kInputShift;
  const int32_t g = green >> TDepth::kInputShift;
  const int32_t b = blue >> TDepth::kInputShift;
  return {(1645 * r + 3226 * g + 627 * b) >> TDepth::kSumShift,
          (2810 * r - 2355 * g - 454 * b) >> TDepth::kSumShift,
          (2810 * b - 1862 * g - 947 * r) >> TDepth::kSumShift};
}

template <class TDepth>
constexpr int32_t RoundOutput(int32_t v) {
  return (v >> TDepth::kOutputShift) + ((v >> (TDepth::kOutputShift - 1)) & 1);
}

// The colour before clamping: the output blends it with the source colour first.
template <class TDepth>
constexpr CRgb YccToRgbUnclamped(const CYcc& c) {
  return {RoundOutput<TDepth>(1526 * c.y + 2092 * c.cr),
          RoundOutput<TDepth>(1526 * c.y - 1066 * c.cr - 516 * c.cb),
          RoundOutput<TDepth>(1526 * c.y + 2644 * c.cb)};
}

template <class TDepth>
constexpr int32_t ClampOutput(int32_t v) {
  return v < 0 ? 0 : (v > TDepth::kOutputMax ? TDepth::kOutputMax : v);
}

// The sample value that goes back into the tile.
template <class TDepth>
constexpr int32_t StoreOutput(int32_t v) {
  return ClampOutput<TDepth>(v) * TDepth::kStoreScale;
}
