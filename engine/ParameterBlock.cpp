// CGenericFilterProcessor::BuildParameterBlock: settings and noise profile to kernel
// parameters, level by level.
//
// Number format: reductions and protections on a scale of 128 (kReductionOne);
// noise thresholds are the profile's noise values (measured peaks >> 4) times the
// user's factors, shifted left by 6 for 8-bit and 7 for 16-bit tiles, so they are in
// the units of Y and of the chrominance planes.
//
// Bit budget: a level factor is at most (140 x 400) / 100 = 560, a noise value at most
// 32767, so a threshold stays below 560 x 32767 / 100 << 7 = 2.4e7. The attenuation
// of coarse levels multiplies a threshold by up to 96 and the automatic edge mode
// multiplies up to six times the mean threshold by 20; both are done in 64 bits.
// Everything else fits 32 bits.
#include "engine/FilterProcessor.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

#include "engine/DepthTraits.h"

namespace {

constexpr int32_t kPercent = 100;
// Detail protection sliders run 0..20 and become 0..128.
constexpr int32_t kDetailProtectionSteps = 20;
// The middle segment of the 11-point curves.
constexpr int kMiddle = kSegmentCount / 2;
// From level 3 on, the thresholds of the coarse levels are attenuated: luminance by
// (48 - i) / 64 per segment i, chrominance by (n - i/2) / n and then by 9/10.
constexpr int kFirstAttenuatedLevel = 3;
constexpr int32_t kLumaAttenuationBase = 48;
// The automatic edge mode compares scaled mean thresholds with the largest 8-bit
// luminance, and the level's luminance reduction with two limits.
constexpr int64_t kAutoEdgeLongGain = 15;
constexpr int64_t kAutoEdgeShortGain = 20;
constexpr int32_t kAutoEdgeLongReduction = 76;
constexpr int32_t kAutoEdgeShortReduction = 64;

// The 11-point curve through the shadows, midtones, upper midtones and highlights
// points: two flat points at each end, the midtones at 4 to 6, straight lines
// (truncating) in between.
void BuildCurve(int32_t (&x)[kSegmentCount], int32_t shadows, int32_t midtones,
                int32_t upperMidtones, int32_t highlights) {
  constexpr int n = kSegmentCount;
  constexpr int m = kMiddle;
  x[0] = x[1] = shadows;
  x[m - 1] = midtones;
  x[m] = (upperMidtones + midtones) / 2;
  x[m + 1] = upperMidtones;
  x[n - 2] = x[n - 1] = highlights;
  for (int k = 1; k <= m - 2; ++k) x[k] = ((m - 1 - k) * x[0] + k * x[m - 1]) / (m - 1);
  for (int k = m + 2; k <= n - 3; ++k) {
    x[k] = ((k - (m + 1)) * x[n - 2] + (n - 2 - k) * x[m + 1]) / (n - 3 - m);
  }
}

int32_t EdgeModeOfSetting(int32_t edgeSmoothing, bool& automatic) {
  automatic = false;
  switch (edgeSmoothing) {
    case 1:
      return kEdgeModeLong;
    case 2:
      return kEdgeModeMedium;
    case 3:
    case 4:  // unlabelled on the slider; it acts as "low"
      return kEdgeModeShort;
    default:
      automatic = true;
      return kEdgeModeMedium;
  }
}

template <class TDepth>
int32_t AutomaticEdgeMode(int level, int64_t thresholdSum, int32_t luminanceReduction) {
  constexpr int64_t kLuma = int64_t{CDepth8::kLumaMax} * TDepth::kDepthFactor;
  const int64_t a = (level + 1) * (thresholdSum / kSegmentCount);
  if (a * kAutoEdgeLongGain > kLuma && luminanceReduction > kAutoEdgeLongReduction) {
    return kEdgeModeLong;
  }
  if (a * kAutoEdgeShortGain <= kLuma || luminanceReduction <= kAutoEdgeShortReduction) {
    return kEdgeModeShort;
  }
  return kEdgeModeMedium;
}

struct CLevelCurves {
  int32_t luma[kSegmentCount];
  int32_t chroma[kSegmentCount];
  int32_t reduction[kSegmentCount];
};

CLevelCurves ToneCurvesOf(const CKernelSettings& s) {
  CLevelCurves curves;
  if (!(s.flags & kFlagToneCurves)) {
    std::fill(std::begin(curves.luma), std::end(curves.luma), 0);
    std::fill(std::begin(curves.chroma), std::end(curves.chroma), 0);
    std::fill(std::begin(curves.reduction), std::end(curves.reduction), kReductionOne);
    return curves;
  }
  BuildCurve(curves.luma, s.shadowsLevel, s.midtonesLevel, s.upperMidtonesLevel,
             s.highlightsLevel);
  std::copy(std::begin(curves.luma), std::end(curves.luma), std::begin(curves.chroma));
  BuildCurve(curves.reduction, s.shadowsReduction, s.darkMidtonesReduction,
             s.upperMidtonesReduction, s.highlightsReduction);
  for (int32_t& r : curves.reduction) r = std::min(r, kReductionOne);
  return curves;
}

void SetLevelReductions(CKernelParams& p, const CKernelSettings& s, int j) {
  const int32_t amounts[kChannelCount] = {s.luminanceReduction, s.colourReduction,
                                          s.colourReduction};
  for (int c = 0; c < kChannelCount; ++c) {
    int16_t r = static_cast<int16_t>(amounts[c]);
    if (s.flags & kFlagFrequencyLevels) {
      // A 16-bit product, as the level reductions are stored.
      const auto product = static_cast<int16_t>(r * static_cast<int16_t>(s.frequencyReductions[j]));
      r = static_cast<int16_t>(product >> 7);
    }
    p.levelReductions[j][c] = r;
  }
}

void SetColourRanges(CKernelParams& p, const CKernelSettings& s) {
  const bool on = (s.flags & kFlagColourRanges) != 0;
  for (int r = 0; r < kColourRangeCount; ++r) {
    p.colourRangeWeights[r] = on ? (s.colourRangeLevels[r] * kReductionOne) / kPercent : 0;
    p.colourRangeProtections[r] = on ? kReductionOne - s.colourRangeReductions[r] : 0;
  }
}

// The thresholds of level j; returns the sum of its final luminance thresholds.
template <class TDepth>
int64_t SetThresholds(CKernelParams& p, const CKernelSettings& s, const CLevelCurves& curves,
                      const CNoiseLevelRecord& record, int j) {
  constexpr int n = kSegmentCount;
  constexpr int q = TDepth::kThresholdShift;
  int32_t ls = s.luminanceNoiseLevel + kPercent;
  int32_t cs = s.colourNoiseLevel + kPercent;
  if (s.flags & kFlagFrequencyLevels) {
    ls = ((s.frequencyLevels[j] + kPercent) * ls) / kPercent;
    cs = ((s.frequencyLevels[j] + kPercent) * cs) / kPercent;
  }
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t c2 = ((curves.chroma[i] + kPercent) * cs) / kPercent;
    const int32_t lumaFactor = ((curves.luma[i] + kPercent) * ls) / kPercent;
    int32_t ty = ((lumaFactor * record.noise[i][kChannelY]) / kPercent) << q;
    int32_t tcr = ((record.noise[i][kChannelCr] * c2) / kPercent) << q;
    int32_t tcb = ((record.noise[i][kChannelCb] * c2) / kPercent) << q;
    if (j >= kFirstAttenuatedLevel) {
      tcr = ((((n - i / 2) * tcr) / n) * 9) / 10;
      tcb = ((((n - i / 2) * tcb) / n) * 9) / 10;
      ty = static_cast<int32_t>((int64_t{ty} * (kLumaAttenuationBase - i) * 2) >> 7);
    }
    p.noiseThresholds[j][kChannelY][i] = ty;
    p.noiseThresholds[j][kChannelCr][i] = tcr;
    p.noiseThresholds[j][kChannelCb][i] = tcb;
    sum += ty;
  }
  return sum;
}

template <class TDepth>
void FillLevels(CKernelParams& p, const CKernelSettings& s, const CNoiseProfile& profile) {
  const int32_t levels = ParameterLevelCount(profile);
  for (int j = 0; j < levels; ++j) {
    SetLevelReductions(p, s, j);
    p.sharpening[j] = j < 2 ? s.sharpening : s.contrast;
  }
  p.luminanceDetailProtection = (s.luminanceDetailProtection * kReductionOne) / kDetailProtectionSteps;
  p.colourDetailProtection = (s.colourDetailProtection * kReductionOne) / kDetailProtectionSteps;

  if (levels == 0) return;
  const CLevelCurves curves = ToneCurvesOf(s);
  if (!(s.flags & kFlagDetailProtection)) {
    p.luminanceDetailProtection = 0;
    p.colourDetailProtection = 0;
  }
  SetColourRanges(p, s);
  for (int j = 0; j < levels; ++j) {
    bool automatic = false;
    p.edgeModes[j] = EdgeModeOfSetting(s.edgeSmoothing, automatic);
    for (int c = 0; c < kChannelCount; ++c) {
      std::copy(std::begin(curves.reduction), std::end(curves.reduction), p.toneCurves[j][c]);
    }
    const int64_t sum = SetThresholds<TDepth>(p, s, curves, profile.levels[j], j);
    if (automatic) {
      p.edgeModes[j] = AutomaticEdgeMode<TDepth>(j, sum, p.levelReductions[j][kChannelY]);
    }
  }
}

}  // namespace

void CGenericFilterProcessor::BuildParameterBlock(CKernelParams& p, const CKernelSettings* settings,
                                                  const CNoiseProfile& profile) {
  p.coarsestLevel = PyramidLevelCount(profile) - 1;
  p.noiseProfile = &profile.levels[0];
  p.input = &mInput;
  p.workMemory = &mMemory;
  if (mMeasuring) p.profilerBuffers = mProfilerBuffers;
  if (mMeasuring || !settings) return;
  if (IsWide(mBitsPerPixel)) {
    FillLevels<CDepth16>(p, *settings, profile);
  } else {
    FillLevels<CDepth8>(p, *settings, profile);
  }
}
