#include "engine/ProfileReduction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Profile values are measured peaks / 16.
constexpr int kProfileValueShift = 4;
constexpr int16_t kNoiseFloor = 1;
constexpr int kLast = kSegmentCount - 1;

int16_t Saturate16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// The nearest segment from s in direction step (+1 or -1) with a weight above 0: its
// value and distance. Without one the value is 0 and the distance reaches one past
// the last segment in that direction.
void NearestMeasured(const CNoiseLevelRecord& record, int channel, int s, int step,
                     int32_t& value, int32_t& distance) {
  for (int t = s + step; t >= 0 && t < kSegmentCount; t += step) {
    if (record.weights[t][channel] > 0) {
      value = record.noise[t][channel];
      distance = std::abs(t - s);
      return;
    }
  }
  value = 0;
  distance = step > 0 ? kSegmentCount - s : s + 1;
}

void RaiseToFloor(CNoiseLevelRecord& record, bool onlyZeros) {
  for (auto& segment : record.noise) {
    for (int16_t& v : segment) {
      if (onlyZeros ? v == 0 : v < kNoiseFloor) v = kNoiseFloor;
    }
  }
}

// The slopes of the straightened curve: where the curve bends down on average, the
// slopes fall by that mean bend from the second one on (the first and the last keep
// their own); otherwise the curve becomes the straight line of the mean slope.
void StraightSlopes(const int32_t (&N)[kSegmentCount], double (&slopes)[kSegmentCount]) {
  int32_t d[kSegmentCount] = {};
  double slopeSum = 0.0;
  for (int i = 1; i <= kLast; ++i) {
    d[i] = N[i] - N[i - 1];
    slopeSum += d[i];
  }
  const double meanSlope = slopeSum / kLast;
  // The bends E[1] = d[1] and E[j] = d[j] - d[j-1] for j = 2..9; E[1] counts twice.
  int32_t bendSum = 2 * d[1];
  for (int j = 2; j <= kLast - 1; ++j) bendSum += d[j] - d[j - 1];
  const int32_t bend = bendSum / kLast;
  if (bend < 0) {
    slopes[1] = d[1];
    for (int j = 2; j <= kLast - 1; ++j) slopes[j] = slopes[j - 1] + bend;
    slopes[kLast] = d[kLast];
  } else {
    for (int i = 1; i <= kLast; ++i) slopes[i] = meanSlope;
  }
}

// The weighted blend of the straightened value toward the measured one: the further
// the straightened value lies from the curve's mean, and the more weight the
// measurement carries, the more the measurement counts. False when the blend is not
// defined (the straightened value is the mean itself, or the weights do not add up to
// a positive sum); the measurement then stands.
bool Blend(double straightened, int32_t measured, int32_t weight, double meanN, double meanW,
           int32_t& result) {
  const double distance = std::fabs(straightened - meanN);
  if (distance == 0.0) return false;
  const double q = meanN / distance * weight;
  const double denominator = q + meanW;
  if (!(denominator > 0.0)) return false;
  const double blended = std::trunc((straightened * meanW + measured * q) / denominator);
  int32_t v = static_cast<int32_t>(std::clamp(blended, 1.0, 32767.0));
  // A measured segment never ends above its measurement.
  if (weight != 0 && measured < v) v = measured;
  result = v;
  return true;
}

void SmoothCurve(int16_t (&noise)[kSegmentCount][kChannelCount], int channel) {
  int64_t v[kSegmentCount];
  for (int i = 0; i < kSegmentCount; ++i) v[i] = noise[i][channel];
  int64_t out[kSegmentCount];
  out[0] = (v[0] + v[1]) / 2;
  out[kLast] = (v[kLast - 1] + v[kLast]) / 2;
  for (int i = 1; i < kLast; ++i) {
    const int64_t a = std::abs(v[i] + v[i - 1]);
    const int64_t b = std::abs(v[i] + v[i + 1]);
    const int64_t c = std::max(a, b);
    if (c < 1) {
      out[i] = v[i];
      continue;
    }
    // In sixteenths; a remainder above half a unit rounds up.
    const int64_t r = (16 * v[i - 1] * b + 16 * v[i] * c + 16 * v[i + 1] * a) / (a + b + c);
    out[i] = r / 16 + (r % 16 > 8 ? 1 : 0);
  }
  for (int i = 0; i < kSegmentCount; ++i) {
    noise[i][channel] = Saturate16(std::min<int64_t>(out[i], kProfileNoiseMax));
  }
}

}  // namespace

void MergeLevel(const CTileStatistics* tiles, std::size_t tileCount, int level,
                CNoiseLevelRecord& record) {
  for (int s = 0; s < kSegmentCount; ++s) {
    for (int c = 0; c < kChannelCount; ++c) {
      int64_t weight = 0, sum = 0, count = 0;
      for (std::size_t t = 0; t < tileCount; ++t) {
        const CTileLevelStatistics& tile = tiles[t].levels[level];
        weight += tile.weights[s][c];
        sum += tile.valueSums[s][c];
        count += tile.counts[s][c];
      }
      // Summed wide and saturated when stored: a large image must not wrap a weight
      // into a negative one.
      record.weights[s][c] = Saturate16(std::min<int64_t>(weight, kProfileWeightMax));
      record.noise[s][c] = Saturate16(count > 0 ? (sum / count) >> kProfileValueShift : 0);
    }
  }
}

void FillGaps(CNoiseLevelRecord& record) {
  for (int c = 0; c < kChannelCount; ++c) {
    for (int s = 0; s < kSegmentCount; ++s) {
      if (record.weights[s][c] >= 1) continue;
      int32_t a, da, b, db;
      NearestMeasured(record, c, s, +1, a, da);
      NearestMeasured(record, c, s, -1, b, db);
      // With a side missing, the curve falls off toward it.
      if (a == 0) a = b / (da + 1);
      if (b == 0) b = a / (db + 1);
      int32_t noise = record.noise[s][c] + (db * a + da * b) / (da + db);
      if (record.weights[s][c] < 0) noise /= 2;
      record.noise[s][c] = Saturate16(noise);
    }
  }
  RaiseToFloor(record, true);
}

void StraightenLuminanceCurve(CNoiseLevelRecord& record) {
  int32_t N[kSegmentCount];
  double sumN = 0.0, sumW = 0.0;
  for (int i = 0; i < kSegmentCount; ++i) {
    N[i] = record.noise[i][kChannelY];
    sumN += N[i];
    sumW += record.weights[i][kChannelY];
  }
  const double meanN = sumN / kSegmentCount;
  double meanW = sumW / kSegmentCount;
  if (meanW == 0.0) meanW = 1.0;

  double slopes[kSegmentCount] = {};
  StraightSlopes(N, slopes);
  double straight[kSegmentCount];
  straight[0] = N[0];
  for (int i = 1; i <= kLast; ++i) straight[i] = std::trunc(straight[i - 1] + slopes[i]);
  // Tilted so that it meets the measurement at segment 9.
  const double delta = straight[kLast - 1] - N[kLast - 1];
  for (int i = 1; i <= kLast; ++i) straight[i] -= (i * delta) / (kLast - 1);

  for (int i = 1; i <= kLast; ++i) {
    if (straight[i] == N[i]) continue;
    int32_t v = N[i];
    if (Blend(straight[i], N[i], record.weights[i][kChannelY], meanN, meanW, v)) {
      record.noise[i][kChannelY] = Saturate16(v);
    }
  }
}

void CapByFinerLevel(CNoiseLevelRecord& record, const CNoiseLevelRecord& finer) {
  for (int c = 0; c < kChannelCount; ++c) {
    for (int s = 0; s < kSegmentCount; ++s) {
      int16_t& v = record.noise[s][c];
      const int32_t below = finer.noise[s][c];
      if (v == 0 || below == 0) continue;
      int32_t cap = below;
      // Luminance is capped through the level's chrominance: by the larger of the
      // means of its Cr and its Cb with the luminance beneath.
      if (c == kChannelY) {
        cap = std::max((record.noise[s][kChannelCr] + below) / 2,
                       (record.noise[s][kChannelCb] + below) / 2);
      }
      v = static_cast<int16_t>(std::min<int32_t>(v, cap));
    }
  }
}

void ReduceStatistics(const CTileStatistics* tiles, std::size_t tileCount, CNoiseProfile& profile) {
  profile.Reset(true);
  profile.luminanceOnly = 0;
  for (int j = 0; j < kMaxPyramidLevels; ++j) {
    CNoiseLevelRecord& record = profile.levels[j];
    MergeLevel(tiles, tileCount, j, record);
    FillGaps(record);
    if (j == 0) {
      StraightenLuminanceCurve(record);
    } else {
      CapByFinerLevel(record, profile.levels[j - 1]);
    }
    RaiseToFloor(record, false);
  }
}

void SmoothProfile(CNoiseProfile& profile, int passes) {
  const int levels = std::clamp<int32_t>(profile.levelCount, 0, kMaxPyramidLevels);
  for (int j = 0; j < levels; ++j) {
    for (int c = 0; c < kChannelCount; ++c) {
      for (int pass = 0; pass < passes; ++pass) SmoothCurve(profile.levels[j].noise, c);
    }
  }
}
