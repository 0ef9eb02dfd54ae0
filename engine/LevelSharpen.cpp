// SharpenLevel: the unsharp mask of the edge pixels.
//
// Number format: the gain is a / (4096 - a) on a scale of 4096; the blur is the 3 x 3
// binomial kernel (1 2 1 / 2 4 2 / 1 2 1) with the centre counted once more, 17 in
// all, truncated. Luminance is int32 in the tile's units and is clamped to
// 0..TTraits::kLumaMax.
//
// Bit budget: 4096 x luminance fits 32 bits for luminance below 2^19 (12 times the
// 16-bit range); larger working values, which only a wild overshoot between the levels
// could give, take a 64-bit path with the same arithmetic.
#include "engine/LevelSharpen.h"

#include <algorithm>

#include "engine/DepthTraits.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"

namespace {

constexpr int32_t kGainOne = 4096;
constexpr int32_t kBlurWeight = 17;
constexpr uint8_t kOpaque = 255;
// Below this, 4096 x value fits a signed 32-bit integer.
constexpr int32_t kNarrowLimit = 1 << 19;

// a for the amounts 0..20: 4096 - 2^((70 - x) x 12 / 70), truncated. No entry lies
// within 0.03 of an integer, so any correct evaluation of the power gives these.
constexpr int32_t kSharpeningA[kMaxSharpeningAmount + 1] = {
    0,    458,  866,  1228, 1549, 1834, 2088, 2313, 2512, 2690, 2847,
    2987, 3111, 3222, 3319, 3406, 3484, 3552, 3613, 3667, 3715};

int32_t Blur(const int32_t* scratch, std::size_t p, std::size_t w) {
  const int32_t* up = scratch + p - w;
  const int32_t* mid = scratch + p;
  const int32_t* down = scratch + p + w;
  const int32_t sum = up[-1] + 2 * up[0] + up[1] + 2 * mid[-1] + 5 * mid[0] + 2 * mid[1] +
                      down[-1] + 2 * down[0] + down[1];
  return sum / kBlurWeight;
}

bool SquareIsOpaque(const uint8_t* transparency, std::size_t p, std::size_t w) {
  for (const uint8_t* row : {transparency + p - w, transparency + p, transparency + p + w}) {
    if (row[-1] != kOpaque || row[0] != kOpaque || row[1] != kOpaque) return false;
  }
  return true;
}

int32_t Masked(int32_t value, int32_t blur, const CSharpeningConstants& k) {
  if (value < kNarrowLimit && value > -kNarrowLimit) {
    return std::max(0, kGainOne * value - blur * k.a) / k.divisor;
  }
  const int64_t v = std::max<int64_t>(0, int64_t{kGainOne} * value - int64_t{blur} * k.a);
  return static_cast<int32_t>(v / k.divisor);
}

}  // namespace

CSharpeningConstants SharpeningConstants(int32_t amount) {
  const int32_t x = std::clamp(amount, 0, kMaxSharpeningAmount);
  const int32_t a = kSharpeningA[x];
  return {a, std::max(1, kGainOne - a)};
}

template <class TTraits>
void SharpenLevel(CLevelContext& level) {
  if (level.level > kLastSharpenedLevel || level.sharpening == 0) return;
  const CSharpeningConstants k = SharpeningConstants(level.sharpening);
  const int32_t w = level.width;
  const int32_t h = level.height;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::copy(level.workingY, level.workingY + n, level.scratch);
  const uint8_t* transparency = level.transparency;
  for (int32_t y = 1; y < h - 1; ++y) {
    for (int32_t x = 1; x < w - 1; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * w + x;
      const int32_t c = level.classY[p];
      if (c != kClassStrongEdge && c != kClassWeakEdge) continue;
      if (transparency && !SquareIsOpaque(transparency, p, w)) continue;
      const int32_t s = level.scratch[p];
      const int32_t v = Masked(s, Blur(level.scratch, p, w), k);
      // A strong edge keeps half of the sharpening, a weak one a quarter.
      level.workingY[p] = std::clamp(s - ((s - v) >> c), 0, TTraits::kLumaMax);
    }
  }
}

template void SharpenLevel<CDepth8>(CLevelContext&);
template void SharpenLevel<CDepth16>(CLevelContext&);
