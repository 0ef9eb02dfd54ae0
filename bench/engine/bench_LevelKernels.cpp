// Per-stage timings of the classification and the smoothing over the whole pyramid of
// one interior tile (784 x 784), one core: a photograph-like tile and the worst case,
// pure noise with the noise levels at their lowest, where every pixel is an edge.
//
// The tile runs through the processor with a kernel set that times each of the three
// steps at every level; expansion, sharpening and output are left out. The counters
// give the milliseconds per tile of each step, summed over the levels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/DepthTraits.h"
#include "engine/FilterProcessor.h"
#include "engine/LevelClassify.h"
#include "engine/LevelSmoothing.h"
#include "engine/WorkMemory.h"

namespace {

constexpr int32_t kSide = 784;
constexpr int32_t kMargin = 92;

struct CStageTimes {
  double classify = 0;
  double luma = 0;
  double chroma = 0;
};

// Milliseconds of wall time (<chrono> cannot be built with the tree's GBK execution
// character set).
double NowMs() {
  std::timespec t;
  std::timespec_get(&t, TIME_UTC);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

template <class F>
void Timed(double& total, F&& step) {
  const double start = NowMs();
  step();
  total += NowMs() - start;
}

template <class TTraits>
class TTimedKernels final : public CLevelKernels {
 public:
  explicit TTimedKernels(CStageTimes& times) : mTimes(times) {}
  void Classify(CLevelContext& level) const override {
    Timed(mTimes.classify, [&] { ClassifyLevel<TTraits>(level); });
  }
  void SmoothLuma(CLevelContext& level, ESmoothingPass pass) const override {
    Timed(mTimes.luma, [&] { SmoothLumaLevel<TTraits>(level, pass); });
  }
  void SmoothChroma(CLevelContext& level, ESmoothingPass pass) const override {
    Timed(mTimes.chroma, [&] { SmoothChromaLevel<TTraits>(level, pass); });
  }
  void Expand(CLevelContext&) const override {}
  void Sharpen(CLevelContext&) const override {}
  void WriteOutput(CLevelContext&, const CSampleOffsets&) const override {}

 private:
  CStageTimes& mTimes;
};

enum class ETile { kPhoto, kAllEdges };

// A reproducible generator: the same tile on every platform.
class CBenchRandom {
 public:
  uint32_t Next() {
    mState = mState * 1664525u + 1013904223u;
    return mState >> 8;
  }
  // Roughly normal, mean 0, spread about `sigma` (a sum of four uniforms).
  int32_t Noise(int32_t sigma) {
    int32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += static_cast<int32_t>(Next() % 1024) - 512;
    return sum * sigma / 591;
  }

 private:
  uint32_t mState = 12345;
};

// Sky-like gradients, a few hard-edged shapes, a band of fine texture and noise of
// about 3 levels in 255: what a photograph's tile mostly holds.
int32_t PhotoSample(CBenchRandom& random, int32_t x, int32_t y, int32_t channel) {
  const int32_t sky = 60 + (x + 2 * y) * 90 / (3 * kSide) + 25 * channel;
  int32_t v = sky;
  const int32_t dx = x - 300, dy = y - 420;
  if (dx * dx + 2 * dy * dy < 150 * 150) v = 170 - 40 * channel + (x - y) / 40;  // a disc
  if (x > 520 && x < 700 && y > 120 && y < 600) v = 40 + 30 * channel;           // a block
  if (y > 640) v = 90 + ((x / 3 + y / 5) % 4) * 12 + 10 * channel;               // texture
  return std::clamp(v + random.Noise(3), 0, 255);
}

struct CBenchTile {
  CBenchTile(ETile kind, EBitsPerPixel bits)
      : bits(bits), memory(CWorkMemory::Create(kSide, kSide, false)) {
    const std::size_t plane = static_cast<std::size_t>(kSide) * kSide;
    const int32_t scale = IsWide(bits) ? 257 : 1;
    CBenchRandom random;
    std::vector<int32_t> values(3 * plane);
    for (int32_t c = 0; c < 3; ++c) {
      for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
          const int32_t v = kind == ETile::kPhoto ? PhotoSample(random, x, y, c)
                                                  : static_cast<int32_t>(random.Next() % 256);
          values[c * plane + static_cast<std::size_t>(y) * kSide + x] = v * scale;
        }
      }
    }
    if (IsWide(bits)) {
      wide.assign(values.begin(), values.end());
      header.colourBuffer = wide.data();
    } else {
      narrow.assign(values.begin(), values.end());
      header.colourBuffer = narrow.data();
    }
    header.outer = {0, 0, kSide, kSide};
    header.cell = {kMargin, kMargin, kSide - kMargin, kSide - kMargin};

    profile.Reset(false);
    for (auto& level : profile.levels) {
      for (auto& segment : level.noise) segment[0] = 12, segment[1] = 20, segment[2] = 24;
    }
    settings.luminanceReduction = settings.colourReduction = 128;
    settings.flags = kFlagsAll;
    for (int32_t& r : settings.frequencyReductions) r = 128;
    settings.shadowsReduction = settings.darkMidtonesReduction = 128;
    settings.upperMidtonesReduction = settings.highlightsReduction = 128;
    for (int32_t& r : settings.colourRangeReductions) r = 128;
    if (kind == ETile::kAllEdges) {
      // The noise-level sliders at -20: every threshold is 0.
      settings.luminanceNoiseLevel = settings.colourNoiseLevel = -100;
    }
  }

  EBitsPerPixel bits;
  std::unique_ptr<CWorkMemory> memory;
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  CTileHeader header;
  CNoiseProfile profile;
  CKernelSettings settings;
};

void BM_ClassifyAndSmooth(benchmark::State& state, ETile kind, EBitsPerPixel bits) {
  CBenchTile tile(kind, bits);
  CStageTimes times;
  const TTimedKernels<CDepth8> narrow(times);
  const TTimedKernels<CDepth16> wide(times);
  for (auto _ : state) {
    CGenericFilterProcessor processor(tile.header, tile.profile, *tile.memory, bits, false,
                                      CEngineKernels{&narrow, &wide, nullptr});
    processor.GetSettings().push_back(tile.settings);
    benchmark::DoNotOptimize(processor.Process());
  }
  using benchmark::Counter;
  state.counters["classify_ms"] = Counter(times.classify, Counter::kAvgIterations);
  state.counters["luma_ms"] = Counter(times.luma, Counter::kAvgIterations);
  state.counters["chroma_ms"] = Counter(times.chroma, Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK_CAPTURE(BM_ClassifyAndSmooth, photo_rgb8, ETile::kPhoto, EBitsPerPixel::kRgb24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClassifyAndSmooth, photo_rgb16, ETile::kPhoto, EBitsPerPixel::kRgb48)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClassifyAndSmooth, all_edges_rgb8, ETile::kAllEdges, EBitsPerPixel::kRgb24)
    ->Unit(benchmark::kMillisecond);

}  // namespace
