// The fast kernels against the plain ones: every tile is filtered (and measured) once
// with the plain scalar kernels and once with the fast forms, and every sample, level
// plane, class map and statistic must come out the same. The tiles cover every size
// from 1 to 17 on both sides (so every border and every vector remainder), larger
// tiles for the interior paths, both depths, colour and gray, transparency and a
// selection mask, and every settings row of the render tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassMaps.h"
#include "engine/LevelBuilding.h"
#include "engine/NoiseKernels.h"
#include "engine/NoiseMeter.h"
#include "engine/ProfilerBuffers.h"
#include "engine/RenderSettingsRows.h"
#include "engine/TestRandom.h"
#include "engine/TileStatistics.h"

namespace {

// Cases() makes these by casting 0, 1 and 2, so the values must stay consecutive from zero, and a
// new one needs the counts of three there raised.
enum class ECover { kOpaque, kTransparent, kMasked };

struct CPathCase {
  int32_t width;
  int32_t height;
  EBitsPerPixel bits;
  ECover cover;
  // Index into SettingsRows(), read with at(), so a row out of range throws instead of reading
  // past the end.
  int settingsRow;
};

// Smooth ramps, a hard edge, a thin line and noise of every size, so that the class
// maps hold flat ground, edges and rings.
std::vector<uint16_t> MakeSamples(const CPathCase& c, uint64_t seed) {
  // Samples are always built as 16-bit values, but for the 8-bit depths they stay within 255, so
  // the caller can copy them into bytes without loss.
  const int32_t maximum = IsWide(c.bits) ? 65535 : 255;
  const int channels = IsGray(c.bits) ? 1 : 3;
  const std::size_t plane = static_cast<std::size_t>(c.width) * c.height;
  std::vector<uint16_t> samples(channels * plane);
  CTestRandom random(seed);
  for (int ch = 0; ch < channels; ++ch) {
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        // The divisor keeps the ramp below the maximum: the largest factor is (width - 1) + 2 *
        // (height - 1) + 40, three less than the divisor. The 20 * ch offset makes the channels
        // differ, so colour tiles are not plain gray.
        int32_t v = maximum * (x + 2 * y + 20 * ch) / (c.width + 2 * c.height + 40);
        // The edge moves one pixel to the right per row and jumps back every seven rows, so it
        // meets vector blocks at different offsets. With a maximum of 255, a value of 200 becomes
        // 255 - 100 = 155 beyond it.
        if (x > c.width / 2 + (y % 7)) v = maximum - v / 2;
        if ((x + y) % 23 == 0) v = maximum / 9;
        // Drawn anew for each sample, so strong and weak noise lie side by side. At 8 bits the
        // spread is 63, 31, 15 or 7, and a spread of 63 shifts the value by -31 to 32.
        const int32_t spread = maximum / (4 << (random.Below(4)));
        v += static_cast<int32_t>(random.Below(static_cast<uint32_t>(spread) + 1)) - spread / 2;
        samples[ch * plane + static_cast<std::size_t>(y) * c.width + x] =
            static_cast<uint16_t>(std::clamp(v, 0, maximum));
      }
    }
  }
  return samples;
}

// Gives noise values from 3 to 19 that change with level, segment and channel, so a kernel that
// reads the wrong table entry is likely to give a different result. Level 1, segment 2, channel 1
// gives 3 + 20 % 17 = 6.
CNoiseProfile PathProfile() {
  return MakeProfile([](int level, int segment, int channel) {
    return static_cast<int16_t>(3 + (level * 7 + segment * 5 + channel * 3) % 17);
  });
}

// Everything a run leaves behind: the tile's samples, every level's planes and maps.
uint64_t HashRun(const CPathCase& c, EKernelPath path) {
  // The path is global state, not an argument of the processor, so it is set before any work and
  // put back to the fast one once processing is over.
  SetKernelPath(path);
  const bool transparent = c.cover == ECover::kTransparent;
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(c.width, c.height, transparent);
  // The seed depends on the tile's size and not on the path, so both runs of a case start from
  // identical samples.
  const std::vector<uint16_t> wide = MakeSamples(c, 17 + c.width * 31 + c.height);
  std::vector<uint8_t> narrow(wide.begin(), wide.end());
  const std::size_t n = static_cast<std::size_t>(c.width) * c.height;
  std::vector<uint8_t> mask(n);
  CTestRandom random(3);
  if (transparent) {
    for (std::size_t i = 0; i < n; ++i) {
      const uint32_t r = random.Below(8);
      // About one pixel in eight is fully transparent, one in eight gets a value from 0 to 254,
      // and the others are opaque, which mixes the cases within a single vector.
      memory->Level(0).transparency[i] = r == 0 ? 0 : (r == 1 ? static_cast<uint8_t>(random.Below(255)) : 255);
    }
  }
  // Repeats 0, 100, 255, 255, 255. A period of five does not line up with power-of-two vector
  // widths, so unselected and partly selected pixels reach every lane on tiles that are large
  // enough.
  for (std::size_t i = 0; i < n; ++i) mask[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : (i % 5 == 1 ? 100 : 255));

  CTileHeader header;
  header.outer = {0, 0, c.width, c.height};
  // Insets the cell's first corner by up to two columns and one row, to tell it apart from the
  // outer tile. The minimum keeps it inside small tiles: a width of 1 gives 0 and a width of 2
  // gives 1.
  header.cell = {std::min(2, c.width - 1), std::min(1, c.height - 1), c.width, c.height};
  header.colourBuffer = IsWide(c.bits) ? static_cast<void*>(const_cast<uint16_t*>(wide.data())) : narrow.data();
  header.transparency = transparent ? memory->Level(0).transparency : nullptr;
  header.selectionMask = c.cover == ECover::kMasked ? mask.data() : nullptr;
  CGenericFilterProcessor processor(header, PathProfile(), *memory, c.bits, false, NoiseFilterKernels());
  processor.GetSettings().push_back(SettingsFrom(SettingsRows().at(c.settingsRow).parameters));
  EXPECT_TRUE(processor.Process());
  SetKernelPath(EKernelPath::kFast);

  CTestHash hash;
  if (IsWide(c.bits)) {
    hash.Add(wide.data(), wide.size() * sizeof(uint16_t));
  } else {
    hash.Add(narrow.data(), narrow.size());
  }
  // Levels are walked with the same size rule from one to the next, so each plane is hashed over
  // its own level's pixel count and nothing beyond it.
  CLevelSize size{c.width, c.height};
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    const CLevelBuffers& b = memory->Level(level);
    const std::size_t m = static_cast<std::size_t>(size.width) * size.height;
    for (const int32_t* plane : {b.sourceY, b.sourceCr, b.sourceCb, b.workingY, b.workingCr, b.workingCb}) {
      hash.Add(plane, m * sizeof(int32_t));
    }
    for (const uint8_t* map : {b.classY, b.classCr, b.classCb, b.directions1, b.directions2}) hash.Add(map, m);
    // Hashed only when the work memory was created with transparency, the same condition under
    // which the planes were filled.
    if (transparent) hash.Add(b.transparency, m);
    size = CoarserLevelSize(size);
  }
  return hash.Value();
}

// Small tiles take one combination each, while three larger sizes take many. Counters that step
// together keep the list short and still vary depth, cover and settings between neighbouring
// sizes.
std::vector<CPathCase> Cases() {
  const EBitsPerPixel depths[] = {EBitsPerPixel::kRgb24, EBitsPerPixel::kRgb48, EBitsPerPixel::kGray8,
                                  EBitsPerPixel::kGray16};
  const int rows = static_cast<int>(SettingsRows().size());
  std::vector<CPathCase> cases;
  int k = 0;
  for (int32_t w = 1; w <= 17; ++w) {
    for (int32_t h = 1; h <= 17; ++h, ++k) {
      // Periods of 4 and 3 share no factor, so twelve consecutive sizes meet all twelve pairs of
      // depth and cover. The fifth tile, 1 x 5 with k = 4, is kRgb24 again but transparent.
      cases.push_back({w, h, depths[k % 4], static_cast<ECover>(k % 3), k % rows});
    }
  }
  const int32_t sides[][2] = {{40, 37}, {97, 83}, {133, 70}};
  for (const auto& side : sides) {
    for (int d = 0; d < 4; ++d) {
      for (int cover = 0; cover < 3; ++cover) {
        for (int row = 0; row < rows; ++row) {
          // Only 97 x 83 gets the full product. The other two sizes keep a third of the rows for
          // each pair: depth 1 with cover 1 keeps rows 1, 4, 7 and so on, as far as there are
          // rows.
          if ((d + cover + row) % 3 != 0 && side[0] != 97) continue;
          cases.push_back({side[0], side[1], depths[d], static_cast<ECover>(cover), row});
        }
      }
    }
  }
  return cases;
}

TEST(KernelPaths, FastKernelsFilterExactlyLikeThePlainOnes) {
  for (const CPathCase& c : Cases()) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " bits " << static_cast<int>(c.bits)
                                    << " cover " << static_cast<int>(c.cover) << " row " << c.settingsRow);
    ASSERT_EQ(HashRun(c, EKernelPath::kScalar), HashRun(c, EKernelPath::kFast));
  }
}

// Measuring: the converted and built levels and every statistic of the meter.
uint64_t HashMeasure(const CPathCase& c, EKernelPath path) {
  SetKernelPath(path);
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(c.width, c.height, false);
  std::unique_ptr<CProfilerBuffers> buffers = CProfilerBuffers::Create(c.width, c.height);
  const std::vector<uint16_t> wide = MakeSamples(c, 5 + c.width * 7 + c.height);
  std::vector<uint8_t> narrow(wide.begin(), wide.end());
  CTileHeader header;
  header.outer = {0, 0, c.width, c.height};
  // The cell is the whole tile here, so pixels right up to the border are measured.
  header.cell = header.outer;
  header.colourBuffer = IsWide(c.bits) ? static_cast<void*>(const_cast<uint16_t*>(wide.data())) : narrow.data();
  CNoiseProfile reset;
  reset.Reset(false);
  CTileStatistics statistics;
  CGenericFilterProcessor processor(header, reset, *memory, c.bits, true, NoiseProfilerKernels());
  // The buffers and the statistics are attached before the pyramid runs, because that is where the
  // profiler kernels need them.
  processor.SetProfilerBuffers(buffers.get());
  processor.SetStatistics(&statistics);
  CKernelParams params;
  // The steps are called one by one, with no settings: first the parameter block, then the levels,
  // and last the pyramid that reads both.
  processor.BuildParameterBlock(params, nullptr, processor.GetNoiseProfile());
  processor.BuildLevels(header);
  processor.RunPyramid(params, header);
  SetKernelPath(EKernelPath::kFast);

  CTestHash hash;
  for (const CTileLevelStatistics& s : statistics.levels) {
    // Hashed array by array, so padding between the members cannot make two equal results look
    // different.
    hash.Add(s.valueSums, sizeof(s.valueSums));
    hash.Add(s.counts, sizeof(s.counts));
    hash.Add(s.weights, sizeof(s.weights));
  }
  CLevelSize size{c.width, c.height};
  for (int level = 0; level < kMaxPyramidLevels; ++level) {
    const CLevelBuffers& b = memory->Level(level);
    const std::size_t m = static_cast<std::size_t>(size.width) * size.height;
    for (const int32_t* plane : {b.sourceY, b.sourceCr, b.sourceCb}) hash.Add(plane, m * sizeof(int32_t));
    size = CoarserLevelSize(size);
  }
  return hash.Value();
}

TEST(KernelPaths, FastKernelsMeasureExactlyLikeThePlainOnes) {
  for (const CPathCase& c : Cases()) {
    // HashMeasure ignores the cover, so the other covers would only repeat the same kind of
    // measurement.
    if (c.cover != ECover::kOpaque) continue;
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " bits " << static_cast<int>(c.bits));
    ASSERT_EQ(HashMeasure(c, EKernelPath::kScalar), HashMeasure(c, EKernelPath::kFast));
  }
}

// The class-map passes on their own, over random maps from sparse to dense: every
// width from 1 to 40 (every vector remainder, and marks in the border columns and
// rows the passes treat apart) and every ring limit the levels use.
std::vector<uint8_t> AfterClassMapPasses(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                         EKernelPath path) {
  // The pixels arrive by value, so each path alters its own copy of the same map. The passes run
  // one after another on that copy, each starting from what the one before it left.
  SetKernelPath(path);
  const CClassMap map{pixels.data(), width, height};
  CleanUpChromaClasses(map, 1);
  CleanUpLumaClasses(map, 2);
  for (const int32_t limit : {3, 6, 8}) RemoveSmallBlobs(map, limit);
  GrowRing(map, 2, 3);
  GrowRing(map, 1, 2);
  GrowRing(map, 3, 4);
  SetKernelPath(EKernelPath::kFast);
  return pixels;
}

TEST(KernelPaths, FastClassMapPassesMatchThePlainOnes) {
  CTestRandom random(7);
  for (int32_t width = 1; width <= 40; ++width) {
    // Heights of 1 and 2 have no interior row and a height of 3 has just one, so the border
    // handling is tried alone before the taller maps.
    for (const int32_t height : {1, 2, 3, 9, 21}) {
      for (const uint32_t density : {3u, 20u, 60u}) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height);
        // The density is a percentage: at 20, about a fifth of the pixels get a class from 1 to 4
        // and the rest stay 0.
        for (uint8_t& c : pixels) c = random.Below(100) < density ? static_cast<uint8_t>(1 + random.Below(4)) : 0;
        SCOPED_TRACE(testing::Message() << width << " x " << height << " density " << density);
        ASSERT_EQ(AfterClassMapPasses(pixels, width, height, EKernelPath::kScalar),
                  AfterClassMapPasses(pixels, width, height, EKernelPath::kFast));
      }
    }
  }
}

}  // namespace
