// The engine removes noise: on flat and ramp patches with known noise the result lies
// closer to the clean patch the stronger the settings, and a noisy edge stays sharp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/ImageFilterDriver.h"
#include "engine/ParameterFixture.h"
#include "engine/RenderMeasures.h"
#include "engine/TestNoiseProfile.h"

namespace {

constexpr int32_t kPatch = 128;
constexpr int32_t kBorder = 8;  // left out of the measures

enum class EPatch { kFlat, kRamp };

// The clean patch and the same patch with noise of sigma levels (white noise on every
// channel, or chrominance only: red and blue against green).
struct CPatchPair {
  CTestImage clean, noisy;
};

CPatchPair MakePatch(EPatch kind, int32_t sigmaTenths, bool chromaOnly, uint64_t seed) {
  CSceneBuilder clean(kPatch, kPatch, seed), noisy(kPatch, kPatch, seed);
  CTestRandom random(seed * 7 + 1);
  for (int32_t y = 0; y < kPatch; ++y) {
    for (int32_t x = 0; x < kPatch; ++x) {
      const int32_t grey = kind == EPatch::kFlat ? 30000 : 10000 + x * 44000 / (kPatch - 1);
      const CFineColour c{grey + 2000, grey, grey - 3000};
      clean.Set(x, y, c);
      if (chromaOnly) {
        const int32_t u = NormalNoise(random, sigmaTenths * 257 / 10);
        const int32_t v = NormalNoise(random, sigmaTenths * 257 / 10);
        noisy.Set(x, y, {c.r + u, c.g - (u + v) / 2, c.b + v});
      } else {
        noisy.Set(x, y, c);
      }
    }
  }
  if (!chromaOnly) noisy.AddNoise(sigmaTenths);
  return {clean.Make(8), noisy.Make(8)};
}

double Residual(const CTestImage& image, const CTestImage& clean) {
  return RmsDifference(image, clean, kBorder, kBorder, kPatch - kBorder, kPatch - kBorder);
}

struct CSweep {
  const char* what;
  int32_t id;
  std::vector<int32_t> values;  // from weakest to strongest
  bool chromaOnly;
};

TEST(RenderNoise, StrongerSettingsLeaveLessNoise) {
  const CSweep sweeps[] = {
      {"luminance reduction", 'stvK', {0, 25, 50, 75, 100}, false},
      {"luminance noise level", 'stvB', {-20, -10, 0, 10, 20}, false},
      {"colour reduction", 'stvL', {0, 25, 50, 75, 100}, true},
  };
  for (const CSweep& sweep : sweeps) {
    for (EPatch kind : {EPatch::kFlat, EPatch::kRamp}) {
      for (int32_t sigma : {20, 50, 100, 200}) {
        const CPatchPair patch = MakePatch(kind, sigma, sweep.chromaOnly, 40 + sigma);
        const double before = Residual(patch.noisy, patch.clean);
        std::printf("%-22s %s sigma %4.1f: noisy %.2f ->", sweep.what,
                    kind == EPatch::kFlat ? "flat" : "ramp", sigma / 10.0, before);
        double previous = before + 0.01;
        for (int32_t value : sweep.values) {
          CParameterList parameters = ParametersWith({{sweep.id, value}});
          if (sweep.chromaOnly) parameters = ParametersWith({{sweep.id, value}, {'stvK', 0}});
          const double after =
              Residual(RenderImage(patch.noisy, parameters, TestNoiseProfile()), patch.clean);
          std::printf(" %.2f", after);
          // Ties: a step that changes nothing may move the residual by rounding only.
          EXPECT_LE(after, previous + 0.02) << sweep.what << " " << value << " sigma " << sigma;
          previous = after;
        }
        std::printf("\n");
        EXPECT_LT(previous, 0.5 * before) << sweep.what << " at its strongest, sigma " << sigma;
      }
    }
  }
}

// At the defaults, noise of the strength the profile describes is mostly removed
// (recorded: 4.0 to 0.5 levels, 3.7 to 0.4 for chrominance noise).
TEST(RenderNoise, TheDefaultsRemoveMostOfTheProfiledNoise) {
  for (EPatch kind : {EPatch::kFlat, EPatch::kRamp}) {
    for (bool chromaOnly : {false, true}) {
      const CPatchPair patch = MakePatch(kind, 40, chromaOnly, 7);
      const double before = Residual(patch.noisy, patch.clean);
      const double after =
          Residual(RenderImage(patch.noisy, DefaultParameters(), TestNoiseProfile()), patch.clean);
      std::printf("%s%s: %.2f -> %.2f\n", kind == EPatch::kFlat ? "flat" : "ramp",
                  chromaOnly ? " chroma" : "", before, after);
      EXPECT_LT(after, 0.2 * before)
          << (kind == EPatch::kFlat ? "flat" : "ramp") << " " << chromaOnly;
    }
  }
}

// A slanted edge between two greys, antialiased, with noise: the 10-90 per cent rise
// of each row, averaged over the rows.
constexpr int32_t kEdgeLow = 60, kEdgeHigh = 190;
constexpr int32_t kEdgeSize = 160;

CTestImage MakeSlantedEdge(int32_t sigmaTenths) {
  CSceneBuilder scene(kEdgeSize, kEdgeSize, 99);
  for (int32_t y = 0; y < kEdgeSize; ++y) {
    // The edge runs 7 pixels across over 80 rows; positions in eightieths of a pixel.
    const int32_t edge = 80 * 80 + (y - 80) * 7;
    for (int32_t x = 0; x < kEdgeSize; ++x) {
      const int32_t cover = std::clamp((x + 1) * 80 - edge, 0, 80);
      const int32_t v = (kEdgeLow + (kEdgeHigh - kEdgeLow) * cover / 80) * 257;
      scene.Set(x, y, {v, v, v});
    }
  }
  scene.AddNoise(sigmaTenths);
  return scene.Make(8);
}

double RiseWidth(const CTestImage& image) {
  const double low = kEdgeLow + 0.1 * (kEdgeHigh - kEdgeLow);
  const double high = kEdgeLow + 0.9 * (kEdgeHigh - kEdgeLow);
  double sum = 0.0;
  int32_t rows = 0;
  for (int32_t y = 20; y < kEdgeSize - 20; ++y) {
    const int32_t centre = (80 * 80 + (y - 80) * 7) / 80;
    double x10 = -1.0, x90 = -1.0;
    for (int32_t x = centre - 12; x < centre + 12; ++x) {
      const double a = image.At(1, x, y), b = image.At(1, x + 1, y);
      if (x10 < 0 && a < low && b >= low) x10 = x + (low - a) / (b - a);
      if (x10 >= 0 && a < high && b >= high) x90 = x + (high - a) / (b - a);
    }
    if (x10 >= 0 && x90 >= x10) {
      sum += x90 - x10;
      ++rows;
    }
  }
  return rows > 0 ? sum / rows : 99.0;
}

// Recorded: 1.32 pixels for the clean edge, about 1.53 filtered at every noise strength.
constexpr double kMaximumRiseWidth = 2.0;

TEST(RenderNoise, ANoisyEdgeStaysSharp) {
  const double clean = RiseWidth(MakeSlantedEdge(0));
  for (int32_t sigma : {20, 50, 100}) {
    const CTestImage noisy = MakeSlantedEdge(sigma);
    const double width = RiseWidth(RenderImage(noisy, DefaultParameters(), TestNoiseProfile()));
    std::printf("sigma %.1f: clean edge %.2f px, noisy %.2f px, filtered %.2f px\n", sigma / 10.0,
                clean, RiseWidth(noisy), width);
    EXPECT_LE(width, kMaximumRiseWidth) << sigma;
  }
}

}  // namespace
