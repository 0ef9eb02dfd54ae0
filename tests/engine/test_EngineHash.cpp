// A fixed run whose every number must come out the same in every build: the levels of
// an 8-bit and a 16-bit tile and their parameter blocks and tone tables. The native
// build and the 32-bit Windows build must both match the constants below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/LevelBuilding.h"
#include "engine/LevelKernelSpy.h"
#include "engine/TestRandom.h"

namespace {

// Gradients, a hard edge, coloured patches and noise, so every path of the level
// building sees both signs and both borders.
template <typename TSample>
std::vector<TSample> MakeTile(int32_t w, int32_t h, int32_t maximum, uint64_t seed) {
  CTestRandom random(seed);
  std::vector<TSample> samples(3 * static_cast<std::size_t>(w) * h);
  const std::size_t plane = static_cast<std::size_t>(w) * h;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      // Red rises to the right, green downwards, and blue jumps from maximum / 8 to maximum past
      // the middle: for a width of 97 at x = 49.
      const int32_t base[3] = {maximum * x / w, maximum * y / h, x > w / 2 ? maximum : maximum / 8};
      for (int c = 0; c < 3; ++c) {
        // At 8 bits Below(32) - 15 gives -15..16.
        const int32_t noise = static_cast<int32_t>(random.Below(maximum / 8 + 1)) - maximum / 16;
        // Without the clamp, a dark sample with negative noise would wrap round in the cast: -15
        // would be stored as 241 in a uint8_t.
        samples[c * plane + i] = static_cast<TSample>(std::clamp(base[c] + noise, 0, maximum));
      }
    }
  }
  return samples;
}

CNoiseProfile HashProfile() {
  return MakeProfile([](int level, int segment, int channel) {
    // Gives 1..29, so no entry is zero. Level 1, segment 2, channel 1: 64 % 29 = 6, so 7.
    return static_cast<int16_t>(1 + (level * 37 + segment * 11 + channel * 5) % 29);
  });
}

CParameterList HashParameters() {
  // The expected hashes belong to exactly these values; changing one calls for new constants.
  return ParametersWith({{'stvB', 6}, {'stvC', -4}, {'stvK', 80}, {'stvL', 65}, {'st4S', 9},
                         {'st4T', 3}, {'stvH', 4}, {'stvU', 2}, {'stvA', 0}, {'stvD', -3},
                         {'stvG', 5}, {'stvN', 40}, {'stvQ', -7}, {'stvT', 9}, {'st4B', 70},
                         {'st4F', 12}, {'st4M', -6}, {'st43', 30}, {'st49', 90}});
}

void HashBlock(CTestHash& hash, const CKernelParams& p) {
  // Hashed field by field and not as one block, because the struct also refers to its tone table,
  // whose address differs from run to run. AddInt widens single numbers to eight bytes.
  hash.AddInt(p.coarsestLevel);
  hash.Add(p.levelReductions, sizeof(p.levelReductions));
  hash.Add(p.toneCurves, sizeof(p.toneCurves));
  hash.Add(p.noiseThresholds, sizeof(p.noiseThresholds));
  hash.Add(p.sharpening, sizeof(p.sharpening));
  hash.AddInt(p.luminanceDetailProtection);
  hash.AddInt(p.colourDetailProtection);
  hash.Add(p.colourRangeWeights, sizeof(p.colourRangeWeights));
  hash.Add(p.colourRangeProtections, sizeof(p.colourRangeProtections));
  hash.Add(p.edgeModes, sizeof(p.edgeModes));
}

// The sample type, bits and maximum must agree: uint8_t with kRgb24 and 255, uint16_t with kRgb48
// and 65535.
template <typename TSample>
uint64_t HashRun(int32_t w, int32_t h, EBitsPerPixel bits, int32_t maximum) {
  std::vector<TSample> samples = MakeTile<TSample>(w, h, maximum, 99);
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(w, h, true);
  CTestRandom random(5);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    // The generator is called only for every 13th pixel; the others are opaque.
    memory->Level(0).transparency[i] = i % 13 == 0 ? static_cast<uint8_t>(random.Below(256)) : 255;
  }
  CTileHeader header;
  header.outer = {0, 0, w, h};
  header.cell = {5, 5, w - 5, h - 5};
  header.colourBuffer = samples.data();
  header.transparency = memory->Level(0).transparency;

  CLevelKernelSpy spy;
  CKernelParams block;
  CToneTable table;
  // Copies the block and its tone table as they stand when WriteOutput is called, so they can be
  // hashed after the run. The other calls are ignored.
  spy.inspect = [&](const std::string& what, const CLevelContext& c) {
    if (what != "WriteOutput") return;
    block = *c.params;
    table = *c.params->toneTable;
  };
  // The same spy fills the first two kernel slots, and the third stays null.
  CGenericFilterProcessor processor(header, HashProfile(), *memory, bits, false,
                                    CEngineKernels{&spy, &spy, nullptr});
  processor.GetSettings().push_back(SettingsFrom(HashParameters()));
  EXPECT_TRUE(processor.Process());

  CTestHash hash;
  HashBlock(hash, block);
  // The table is hashed whole, from the copy and not through the block.
  hash.Add(&table, sizeof(table));
  CLevelSize size{w, h};
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    const CLevelBuffers& b = memory->Level(level);
    const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
    // The source planes are included as well as the working ones, so a change in building the
    // levels shows even where the working planes agree.
    for (const int32_t* plane : {b.sourceY, b.sourceCr, b.sourceCb, b.workingY, b.workingCr, b.workingCb}) {
      hash.Add(plane, n * sizeof(int32_t));
    }
    hash.Add(b.transparency, n);
    size = CoarserLevelSize(size);
  }
  return hash.Value();
}

TEST(EngineHash, FixedRunGivesTheSameNumbersInEveryBuild) {
  // The sides are odd and differ between the two runs, so the coarser levels cannot come from even
  // halving.
  const uint64_t narrow = HashRun<uint8_t>(97, 83, EBitsPerPixel::kRgb24, 255);
  const uint64_t wide = HashRun<uint16_t>(61, 45, EBitsPerPixel::kRgb48, 65535);
  // Both numbers are printed before either is compared, so they can be set side by side between
  // builds.
  std::printf("narrow %016llx wide %016llx\n", static_cast<unsigned long long>(narrow),
              static_cast<unsigned long long>(wide));
  EXPECT_EQ(narrow, 0xc59f5213c647ae5bull);
  EXPECT_EQ(wide, 0x880af5b905bdf046ull);
}

}  // namespace
