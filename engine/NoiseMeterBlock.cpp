// MeasureBlock: the samples of one block (see NoiseMeterBlock.h).
//
// Bit budget: level values on the 8-bit scale lie within +-2^15 (Y 0..21906, Cr and Cb
// about +-11200), so a sample's sums of eight differences or neighbours stay below
// 2^19 and fit 32 bits; the sums over a block's samples are taken in 64 bits.
#include "engine/NoiseMeterBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "engine/KernelPath.h"
#include "engine/LevelContext.h"
#include "engine/ProfilerBuffers.h"

#if defined(__SSE2__)
#include "engine/Sse2Ops.h"
#endif

namespace {

constexpr int32_t kSampleStep = 3;
constexpr int32_t kChromaDistance = 3;
constexpr int kSegmentShift = 11;  // the 8-bit scale
// Luminance neighbours lie at most 2 pixels away, chrominance neighbours 3.
constexpr int32_t kFarthestNeighbour = kChromaDistance;

// The eight directions, in the order the differences are taken (the statistics drawn
// from them do not depend on the order).
constexpr int kDirectionCount = 8;
constexpr int32_t kDirections[kDirectionCount][2] = {{-1, -1}, {1, 1},  {-1, 1}, {1, -1},
                                                    {0, 1},   {0, -1}, {1, 0},  {-1, 0}};

// Truncating division of a sum by a count of 1 to 9. Each count divides by a constant
// (a multiplication) instead of a hardware division, which would dominate the meter;
// sums outside 0..2^32 - 1, which real levels never reach, divide plainly.
template <bool kPlain>
inline int64_t DivideByCount(int64_t sum, int n) {
  if (kPlain || sum < 0 || sum > int64_t{UINT32_MAX}) return sum / n;
  const uint32_t x = static_cast<uint32_t>(sum);
  switch (n) {
    case 1: return x;
    case 2: return x / 2u;
    case 3: return x / 3u;
    case 4: return x / 4u;
    case 5: return x / 5u;
    case 6: return x / 6u;
    case 7: return x / 7u;
    case 8: return x / 8u;
    case 9: return x / 9u;
    default: return x / static_cast<uint32_t>(n);
  }
}

// Mean (truncating) and the mean absolute deviation from it (truncating) of n values.
template <bool kPlain = false>
inline int32_t Mean(const int32_t* v, int n) {
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += v[i];
  return static_cast<int32_t>(DivideByCount<kPlain>(sum, n));
}

template <bool kPlain = false>
inline int32_t MeanDeviation(const int32_t* v, int n) {
  const int32_t mean = Mean<kPlain>(v, n);
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += std::abs(int64_t{v[i]} - mean);
  return static_cast<int32_t>(DivideByCount<kPlain>(sum, n));
}

// Insertion sort for a block's few samples (std::sort's unrolled prologue is made for
// longer runs).
template <class TBefore>
void SortFew(int32_t* v, int n, TBefore before) {
  for (int i = 1; i < n; ++i) {
    const int32_t x = v[i];
    int j = i;
    for (; j > 0 && before(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

struct CSample {
  int32_t spread[kChannelCount] = {};
  int32_t peak[kChannelCount] = {};
  int32_t brightness = 0;
};

// The element offsets of the eight neighbours at the luminance and the chrominance
// distance in a level of this width.
struct CNeighbourOffsets {
  std::ptrdiff_t luma[kDirectionCount];
  std::ptrdiff_t chroma[kDirectionCount];
};

CNeighbourOffsets OffsetsFor(int32_t width, int32_t distance) {
  CNeighbourOffsets offsets;
  for (int k = 0; k < kDirectionCount; ++k) {
    const std::ptrdiff_t dx = kDirections[k][0], dy = kDirections[k][1];
    offsets.luma[k] = (dy * width + dx) * distance;
    offsets.chroma[k] = (dy * width + dx) * kChromaDistance;
  }
  return offsets;
}

// A sample whose eight neighbours all lie inside the level: fixed offsets, a fixed
// count of eight, and 32-bit sums (eight values of +-2^15 and their differences).
void SummariseInside(const int32_t* plane, std::ptrdiff_t p, const std::ptrdiff_t (&offsets)[kDirectionCount],
                     int channel, CSample& sample, bool brightness) {
  const int32_t centre = plane[p];
  int32_t differences[kDirectionCount];
  int32_t sum = 0, neighbours = 0;
  int32_t peak = 0;
  for (int k = 0; k < kDirectionCount; ++k) {
    const int32_t q = plane[p + offsets[k]];
    differences[k] = std::abs(centre - q);
    sum += differences[k];
    neighbours += q;
    peak = std::max(peak, differences[k]);
  }
  const int32_t mean = sum / kDirectionCount;
  int32_t deviation = 0;
  for (int k = 0; k < kDirectionCount; ++k) deviation += std::abs(differences[k] - mean);
  sample.spread[channel] = deviation / kDirectionCount;
  sample.peak[channel] = peak;
  if (brightness) sample.brightness = neighbours / kDirectionCount;
}

#if defined(__SSE2__)
using sse2::Absolute;
using sse2::HorizontalSum;
using sse2::Max;

// SummariseInside with the eight neighbours in two vectors: the same sums (all of
// them exact in 32 bits) and the same truncating divisions.
void SummariseInsideSse2(const int32_t* plane, std::ptrdiff_t p,
                         const std::ptrdiff_t (&offsets)[kDirectionCount], int channel, CSample& sample,
                         bool brightness) {
  const int32_t* at = plane + p;
  const __m128i low = _mm_set_epi32(at[offsets[3]], at[offsets[2]], at[offsets[1]], at[offsets[0]]);
  const __m128i high = _mm_set_epi32(at[offsets[7]], at[offsets[6]], at[offsets[5]], at[offsets[4]]);
  const __m128i centre = _mm_set1_epi32(at[0]);
  const __m128i dLow = Absolute(_mm_sub_epi32(centre, low));
  const __m128i dHigh = Absolute(_mm_sub_epi32(centre, high));
  const int32_t mean = HorizontalSum(_mm_add_epi32(dLow, dHigh)) / kDirectionCount;
  __m128i peak = Max(dLow, dHigh);
  peak = Max(peak, _mm_shuffle_epi32(peak, _MM_SHUFFLE(1, 0, 3, 2)));
  peak = Max(peak, _mm_shuffle_epi32(peak, _MM_SHUFFLE(2, 3, 0, 1)));
  const __m128i m = _mm_set1_epi32(mean);
  const int32_t deviation =
      HorizontalSum(_mm_add_epi32(Absolute(_mm_sub_epi32(dLow, m)), Absolute(_mm_sub_epi32(dHigh, m))));
  sample.spread[channel] = deviation / kDirectionCount;
  sample.peak[channel] = _mm_cvtsi128_si32(peak);
  if (brightness) sample.brightness = HorizontalSum(_mm_add_epi32(low, high)) / kDirectionCount;
}
#endif

bool MeasureInside(const CLevelContext& level, std::ptrdiff_t p, const CNeighbourOffsets& offsets,
                   bool chroma, bool fast, CSample& sample) {
#if defined(__SSE2__)
  if (fast) {
    SummariseInsideSse2(level.sourceY, p, offsets.luma, kChannelY, sample, true);
    if (chroma) {
      SummariseInsideSse2(level.sourceCr, p, offsets.chroma, kChannelCr, sample, false);
      SummariseInsideSse2(level.sourceCb, p, offsets.chroma, kChannelCb, sample, false);
    }
    return true;
  }
#else
  (void)fast;
#endif
  SummariseInside(level.sourceY, p, offsets.luma, kChannelY, sample, true);
  if (chroma) {
    SummariseInside(level.sourceCr, p, offsets.chroma, kChannelCr, sample, false);
    SummariseInside(level.sourceCb, p, offsets.chroma, kChannelCb, sample, false);
  }
  return true;
}

// The differences between pixel (x, y) of a plane and its neighbours at distance d
// inside the level, and optionally the neighbours' values; returns how many.
int Differences(const CLevelContext& level, const int32_t* plane, int32_t x, int32_t y, int32_t d,
                int32_t (&differences)[kDirectionCount], int32_t* neighbours = nullptr) {
  const int32_t w = level.width;
  const int32_t centre = plane[static_cast<std::ptrdiff_t>(y) * w + x];
  int n = 0;
  for (const auto& direction : kDirections) {
    const int32_t qx = x + direction[0] * d;
    const int32_t qy = y + direction[1] * d;
    if (qx < 0 || qx >= w || qy < 0 || qy >= level.height) continue;
    const int32_t q = plane[static_cast<std::ptrdiff_t>(qy) * w + qx];
    differences[n] = std::abs(centre - q);
    if (neighbours) neighbours[n] = q;
    ++n;
  }
  return n;
}

template <bool kPlain>
void Summarise(const int32_t* differences, int n, int channel, CSample& sample) {
  sample.spread[channel] = MeanDeviation<kPlain>(differences, n);
  sample.peak[channel] = *std::max_element(differences, differences + n);
}

// A sample near the level's edge: only the neighbours inside count. This is also the
// plain form of every sample (kPlain: with hardware divisions), which the faster
// forms must match.
template <bool kPlain = false>
bool MeasureNearEdge(const CLevelContext& level, int32_t x, int32_t y, int32_t distance, bool chroma,
                     CSample& sample) {
  int32_t differences[kDirectionCount];
  int32_t neighbours[kDirectionCount];
  const int n = Differences(level, level.sourceY, x, y, distance, differences, neighbours);
  if (n == 0) return false;
  Summarise<kPlain>(differences, n, kChannelY, sample);
  sample.brightness = Mean<kPlain>(neighbours, n);
  if (!chroma) return true;
  const int32_t* planes[] = {level.sourceCr, level.sourceCb};
  for (int c = kChannelCr; c <= kChannelCb; ++c) {
    const int m = Differences(level, planes[c - kChannelCr], x, y, kChromaDistance, differences);
    if (m == 0) return false;
    Summarise<kPlain>(differences, m, c, sample);
  }
  return true;
}

// The mean of source Y over the block's cells grown by one pixel up and left (9 x 9
// for a whole block), inside the level; false when none lies inside.
bool BlockLuminance(const CLevelContext& level, const CBlockRect& block, int32_t& mean) {
  const int32_t g = (block.bottom - block.top - 1) / kSampleStep + 1;
  const int32_t k = (block.right - block.left - 1) / kSampleStep + 1;
  const int32_t top = std::max(0, block.top - 1);
  const int32_t bottom = std::min(level.height - 1, block.top + kSampleStep * g - 2);
  const int32_t left = std::max(0, block.left - 1);
  const int32_t right = std::min(level.width - 1, block.left + kSampleStep * k - 2);
  if (top > bottom || left > right) return false;
  int64_t sum = 0;
  for (int32_t y = top; y <= bottom; ++y) {
    const int32_t* row = level.sourceY + static_cast<std::ptrdiff_t>(y) * level.width;
    for (int32_t x = left; x <= right; ++x) sum += row[x];
  }
  const int64_t count = int64_t{bottom - top + 1} * (right - left + 1);
  // A block's sum of (non-negative) luminance fits 32 bits unsigned, where the
  // division is the same and cheaper (a library call for 64 bits in the 32-bit build);
  // anything else divides as it stands.
  mean = sum >= 0 && sum <= int64_t{UINT32_MAX}
             ? static_cast<int32_t>(static_cast<uint32_t>(sum) / static_cast<uint32_t>(count))
             : static_cast<int32_t>(sum / count);
  return true;
}

template <bool kPlain>
bool MeasureBlockWith(const CLevelContext& level, const CBlockRect& block, int32_t distance,
                      bool chroma, CBlockMeasure& measure) {
  int32_t luminance = 0;
  if (!BlockLuminance(level, block, luminance)) return false;
  measure.segment = std::clamp(luminance >> kSegmentShift, 0, kSegmentCount - 1);

  const CNeighbourOffsets offsets = OffsetsFor(level.width, distance);
  const int32_t reach = std::max(distance, kFarthestNeighbour);
  const bool fast = FastKernels();
  int32_t brightness[kMaxBlockSamples];
  int32_t spreads[kChannelCount][kMaxBlockSamples];
  int n = 0;
  for (int32_t y = block.top; y < block.bottom; y += kSampleStep) {
    const bool rowInside = y >= reach && y + reach < level.height;
    for (int32_t x = block.left; x < block.right && n < kMaxBlockSamples; x += kSampleStep) {
      CSample sample;
      const bool measured =
          !kPlain && rowInside && x >= reach && x + reach < level.width
              ? MeasureInside(level, static_cast<std::ptrdiff_t>(y) * level.width + x, offsets, chroma, fast, sample)
              : MeasureNearEdge<kPlain>(level, x, y, distance, chroma, sample);
      if (!measured) continue;
      brightness[n] = sample.brightness;
      for (int c = 0; c < kChannelCount; ++c) {
        spreads[c][n] = sample.spread[c];
        measure.peaks[c][n] = sample.peak[c];
      }
      ++n;
    }
  }
  // A block whose samples all lack neighbours says nothing about the noise.
  if (n == 0) return false;
  measure.sampleCount = n;
  measure.brightnessDeviation = MeanDeviation<kPlain>(brightness, n);
  for (int c = 0; c < kChannelCount; ++c) measure.spreadDeviation[c] = MeanDeviation<kPlain>(spreads[c], n);
  return true;
}

}  // namespace

bool MeasureBlock(const CLevelContext& level, const CBlockRect& block, int32_t distance,
                  bool chroma, CBlockMeasure& measure) {
  return MeasureBlockWith<false>(level, block, distance, chroma, measure);
}

bool MeasureBlockPlain(const CLevelContext& level, const CBlockRect& block, int32_t distance,
                       bool chroma, CBlockMeasure& measure) {
  return MeasureBlockWith<true>(level, block, distance, chroma, measure);
}

void PrefetchBlock(const CLevelContext& level, const CBlockRect& block, bool chroma) {
  const int32_t top = std::max(0, block.top - kFarthestNeighbour);
  const int32_t bottom = std::min(level.height - 1, block.bottom + kFarthestNeighbour);
  const int32_t left = std::max(0, block.left - kFarthestNeighbour);
  const int32_t right = std::min(level.width - 1, block.right + kFarthestNeighbour);
  const int32_t* planes[] = {level.sourceY, level.sourceCr, level.sourceCb};
  for (int c = 0; c < (chroma ? kChannelCount : 1); ++c) {
    for (int32_t y = top; y <= bottom; ++y) {
      const int32_t* row = planes[c] + static_cast<std::ptrdiff_t>(y) * level.width;
      __builtin_prefetch(row + left);
      __builtin_prefetch(row + right);
    }
  }
}

int32_t BlockValue(const CBlockMeasure& measure, int channel, int32_t levelIndex) {
  const int n = measure.sampleCount;
  int32_t peaks[kMaxBlockSamples];
  std::copy(measure.peaks[channel], measure.peaks[channel] + n, peaks);
  if (channel == kChannelY) {
    // The median resists the odd sample that caught a bit of texture.
    SortFew(peaks, n, std::less<int32_t>());
    return peaks[(n - 1) / 2];
  }
  const int32_t mean = Mean(peaks, n);
  const int32_t s = measure.segment;
  if (channel != kChannelCb || levelIndex < 1 || s > 1) return mean;
  // In the two darkest segments of the coarse levels the Cb value leans toward one of
  // the block's largest Cb peaks (the more samples, the further down it is taken):
  // segment 0 takes that peak, segment 1 the midpoint of it and the mean.
  SortFew(peaks, n, std::greater<int32_t>());
  const int32_t large = peaks[n <= 3 ? 0 : (n <= 8 ? 1 : 2)];
  return ((2 - s) * large + mean * s) >> 1;
}
