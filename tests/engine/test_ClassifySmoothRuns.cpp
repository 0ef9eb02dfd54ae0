// Whole pyramid walks of the classification and the smoothing: a fuzz loop over
// random small tiles, settings and profiles (clean under the sanitizers, every map
// and plane within its range), and a fixed run whose numbers every build must match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClassifySmoothKernels.h"
#include "engine/EngineFixtures.h"
#include "engine/LevelBuilding.h"
#include "engine/TestRandom.h"

namespace {

// Runs the processor with the ClassifySmoothKernels over generated tiles and checks what is left
// in the levels' buffers. FillTile turns a CTileRun with its size and depth set into samples, work
// memory and a header; the tests add a profile and one block of settings, call Process, and then
// read the same work memory level by level, shrinking the size with CoarserLevelSize as they go.
// One test checks ranges, one that flat tiles stay as they were, and one a hash. The seeded
// generator is shared by all the draws of a run, so adding or reordering a draw changes everything
// after it.
constexpr int32_t kMaxProfileNoise = 1369;  // the largest peak (21906 >> 4)

// The first four fields are inputs to be set before FillTile, which makes the rest. The header
// points into narrow or wide and into the work memory, so the buffers must not be resized or freed
// while a processor uses it.
struct CTileRun {
  int32_t width = 0;
  int32_t height = 0;
  EBitsPerPixel bits = EBitsPerPixel::kRgb24;
  bool transparent = false;
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  std::unique_ptr<CWorkMemory> memory;
  CTileHeader header;
};

int32_t SampleMaximum(EBitsPerPixel bits) { return IsWide(bits) ? 65535 : 255; }

// Noise, flat patches, steps and the extremes, so that every class and both signs of
// every colour difference turn up.
int32_t RandomSample(CTestRandom& random, int32_t x, int32_t y, int32_t channel, int32_t maximum,
                     int32_t style) {
  // Only styles 0, 3 and 4 draw from the generator; 1 and 2 depend on position and channel alone.
  switch (style) {
    case 0:
      return static_cast<int32_t>(random.Below(static_cast<uint32_t>(maximum) + 1));
    case 1:
      // One flat colour whose channels differ, so the chrominance is not trivial: 42, 85 and 127
      // at 8 bits.
      return (maximum / 3) * (channel + 1) / 2;
    case 2:
      // Vertical stripes, three columns dark and four bright, shifted by one column per channel,
      // which puts coloured fringes at the edges.
      return (x + channel) % 7 < 3 ? 0 : maximum;
    case 3: {
      // Slow ramps with a few steps and a little noise, like a photograph.
      const int32_t v = (x + y + 17 * channel) % 192;
      // A triangle of period 192 along the diagonal: it climbs to maximum / 2 at v = 96 (127 at 8
      // bits) and falls again.
      const int32_t ramp = (v < 96 ? v : 192 - v) * (maximum / 2) / 96;
      const int32_t step = (x / 9 + y / 13) % 3 == 0 ? maximum / 3 : 0;
      // Noise centred on zero: at 8 bits Below(11) - 5 gives -5..5. The whole sum then lies in
      // 26..248, so the extremes are left to the other styles.
      const int32_t noise = static_cast<int32_t>(random.Below(maximum / 24 + 1)) - maximum / 48;
      return std::clamp(maximum / 8 + ramp + step + noise, 0, maximum);
    }
    default:
      // Each channel is drawn by itself, so neighbouring pixels jump between black, white and
      // saturated colours.
      return random.Below(2) ? maximum : 0;
  }
}

// Samples are stored as planes, one channel after another, in the vector that fits the depth; the
// other vector stays empty.
void FillTile(CTileRun& run, CTestRandom& random, int32_t style) {
  const int32_t channels = IsGray(run.bits) ? 1 : 3;
  const std::size_t pixels = static_cast<std::size_t>(run.width) * run.height;
  const int32_t maximum = SampleMaximum(run.bits);
  if (IsWide(run.bits)) {
    run.wide.resize(pixels * channels);
  } else {
    run.narrow.resize(pixels * channels);
  }
  for (int32_t c = 0; c < channels; ++c) {
    for (int32_t y = 0; y < run.height; ++y) {
      for (int32_t x = 0; x < run.width; ++x) {
        const std::size_t i = c * pixels + static_cast<std::size_t>(y) * run.width + x;
        const int32_t v = RandomSample(random, x, y, c, maximum, style);
        if (IsWide(run.bits)) {
          run.wide[i] = static_cast<uint16_t>(v);
        } else {
          run.narrow[i] = static_cast<uint8_t>(v);
        }
      }
    }
  }
  run.memory = CWorkMemory::Create(run.width, run.height, run.transparent);
  run.header.outer = {0, 0, run.width, run.height};
  // A random cell that lies inside the tile and is never empty. With a width of 5 and left at 3,
  // Below(2) gives a right edge of 4 or 5; a width of 1 can only give 0 to 1. The braces fix the
  // order of the two draws from left to right.
  const int32_t left = static_cast<int32_t>(random.Below(run.width));
  const int32_t top = static_cast<int32_t>(random.Below(run.height));
  run.header.cell = {left, top, left + 1 + static_cast<int32_t>(random.Below(run.width - left)),
                     top + 1 + static_cast<int32_t>(random.Below(run.height - top))};
  // The cast gives both branches a common type, as uint16_t* and uint8_t* have none.
  run.header.colourBuffer =
      IsWide(run.bits) ? static_cast<void*>(run.wide.data()) : run.narrow.data();
  if (run.transparent) {
    // The transparency is written straight into level 0 of the work memory, and the header is
    // pointed at that same buffer. About one pixel in eight is fully transparent, one in eight
    // gets a random value and the others are opaque.
    uint8_t* alpha = run.memory->Level(0).transparency;
    for (std::size_t i = 0; i < pixels; ++i) {
      const uint32_t r = random.Below(8);
      alpha[i] = r == 0 ? 0 : (r == 1 ? static_cast<uint8_t>(random.Below(256)) : 255);
    }
    run.header.transparency = alpha;
  }
}

CNoiseProfile RandomProfile(CTestRandom& random) {
  // Drawn once, outside the lambda, so a profile is of one kind throughout: no noise, the largest
  // peak, the largest int16_t, or a separate value in 1..1369 per entry.
  const uint32_t kind = random.Below(4);
  return MakeProfile([&](int, int, int) -> int16_t {
    switch (kind) {
      case 0:
        return 0;
      case 1:
        return kMaxProfileNoise;
      case 2:
        return 32767;
      default:
        return static_cast<int16_t>(1 + random.Below(kMaxProfileNoise));
    }
  });
}

// Every parameter somewhere in its range, at its ends half of the time.
CParameterList RandomParameters(CTestRandom& random) {
  CParameterList list = DefaultParameters();
  for (CParameterValue& value : list) {
    const CParameterDefinition d = FilterDefinitions().Find(value.GetId());
    const uint32_t r = random.Below(4);
    // Both ends of the range are included: for a range of -10..10 the last branch draws Below(21)
    // and gives -10..10.
    const int32_t v =
        r == 0   ? d.minimum
        : r == 1 ? d.maximum
                 : d.minimum + static_cast<int32_t>(random.Below(d.maximum - d.minimum + 1));
    value.SetValueAt(CParameterValue::kNoIndex, v);
  }
  return list;
}

// What the walk leaves behind must be in range: classes 0 to 4, directions 0 to 8,
// and smoothed values within the range of the level's unfiltered values (a mean, or
// a blend of a mean with the unfiltered value, never leaves it).
void ExpectLevelsInRange(const CTileRun& run, int32_t levels, bool gray, const char* what) {
  // The ASSERT macros return from the function they stand in, so this helper and the lambda below
  // must both return void.
  CLevelSize size{run.width, run.height};
  for (int L = 0; L < levels; ++L) {
    const CLevelBuffers& b = run.memory->Level(L);
    const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_LE(b.classY[i], 4) << what << " level " << L;
      ASSERT_LE(b.classCr[i], 4) << what << " level " << L;
      ASSERT_LE(b.classCb[i], 4) << what << " level " << L;
      ASSERT_LE(b.directions1[i], 8) << what << " level " << L;
      ASSERT_LE(b.directions2[i], 8) << what << " level " << L;
      if (gray) {
        // The OR is zero only when both chrominance classes are 0, which is what a gray tile must
        // give.
        ASSERT_EQ(b.classCr[i] | b.classCb[i], 0) << what << " level " << L;
      }
    }
    const auto check = [&](const int32_t* source, const int32_t* working) {
      // The limits come from the whole level and not from a neighbourhood, and finding them needs
      // at least one pixel.
      const auto [lo, hi] = std::minmax_element(source, source + n);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_GE(working[i], *lo) << what << " level " << L;
        ASSERT_LE(working[i], *hi) << what << " level " << L;
      }
    };
    check(b.sourceY, b.workingY);
    check(b.sourceCr, b.workingCr);
    check(b.sourceCb, b.workingCb);
    size = CoarserLevelSize(size);
  }
}

TEST(ClassifySmoothRuns, RandomTilesSettingsAndProfiles) {
  // The seed is fixed, so the iteration number in a failure message is enough to find the same
  // tile, settings and profile again.
  CTestRandom random(20240611);
  const EBitsPerPixel depths[] = {EBitsPerPixel::kRgb24, EBitsPerPixel::kRgb48,
                                  EBitsPerPixel::kGray8, EBitsPerPixel::kGray16};
  for (int iteration = 0; iteration < 500; ++iteration) {
    CTileRun run;
    // Mostly small, with thin tiles and the sizes around a power of two.
    const uint32_t shape = random.Below(4);
    // Shape 0 makes the width 1 to 3 and shape 1 the height; otherwise both sides are 1 to 48.
    run.width = shape == 0 ? 1 + static_cast<int32_t>(random.Below(3))
                           : 1 + static_cast<int32_t>(random.Below(48));
    run.height = shape == 1 ? 1 + static_cast<int32_t>(random.Below(3))
                            : 1 + static_cast<int32_t>(random.Below(48));
    run.bits = depths[random.Below(4)];
    run.transparent = random.Below(3) == 0;
    const int32_t style = static_cast<int32_t>(random.Below(5));
    FillTile(run, random, style);

    CGenericFilterProcessor processor(run.header, RandomProfile(random), *run.memory, run.bits,
                                      false, ClassifySmoothKernels());
    // The settings have to be in place before Process is called.
    processor.GetSettings().push_back(SettingsFrom(RandomParameters(random)));
    ASSERT_TRUE(processor.Process()) << iteration;
    // Only as many levels are checked as PyramidLevelCount gives for the processor's own profile.
    ExpectLevelsInRange(run, PyramidLevelCount(processor.GetNoiseProfile()), IsGray(run.bits),
                        ("iteration " + std::to_string(iteration)).c_str());
  }
}

// A tile of one colour comes out of the smoothing unchanged at every level, whatever
// the settings: every weight is T and every mean the value itself.
TEST(ClassifySmoothRuns, UniformTilesStayUniform) {
  CTestRandom random(77);
  for (int iteration = 0; iteration < 40; ++iteration) {
    CTileRun run;
    run.width = 1 + static_cast<int32_t>(random.Below(40));
    run.height = 1 + static_cast<int32_t>(random.Below(40));
    run.bits = iteration % 2 ? EBitsPerPixel::kRgb48 : EBitsPerPixel::kRgb24;
    // Style 1 is the flat colour. The tile is left opaque, and the depth alternates between the
    // two RGB formats.
    FillTile(run, random, 1);
    CGenericFilterProcessor processor(run.header, RandomProfile(random), *run.memory, run.bits,
                                      false, ClassifySmoothKernels());
    processor.GetSettings().push_back(SettingsFrom(RandomParameters(random)));
    ASSERT_TRUE(processor.Process());
    CLevelSize size{run.width, run.height};
    for (int L = 0; L < PyramidLevelCount(processor.GetNoiseProfile()); ++L) {
      const CLevelBuffers& b = run.memory->Level(L);
      const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(b.workingY[i], b.sourceY[i]) << iteration << " level " << L;
        ASSERT_EQ(b.workingCr[i], b.sourceCr[i]) << iteration << " level " << L;
        ASSERT_EQ(b.workingCb[i], b.sourceCb[i]) << iteration << " level " << L;
      }
      size = CoarserLevelSize(size);
    }
  }
}

CNoiseProfile HashProfile() {
  return MakeProfile([](int level, int segment, int channel) {
    // Pure arithmetic giving 2..24, with a different factor for each index so that mixed-up
    // indices show in the hash. Level 1, segment 2, channel 1: 64 % 23 = 18, so 20.
    return static_cast<int16_t>(2 + (level * 37 + segment * 11 + channel * 5) % 23);
  });
}

CParameterList HashParameters(int32_t edgeSmoothing) {
  // Fixed values of both signs; only 'stvA' varies between the rows of the test. The hashes below
  // belong to exactly these values.
  return ParametersWith({{'stvB', 6},
                         {'stvC', -4},
                         {'stvK', 80},
                         {'stvL', 65},
                         {'st4S', 9},
                         {'st4T', 3},
                         {'stvA', edgeSmoothing},
                         {'stvD', -3},
                         {'stvG', 5},
                         {'stvQ', -7},
                         {'stvT', 9},
                         {'st4F', 12},
                         {'st4M', -6},
                         {'st4H', 20},
                         {'st4N', -15}});
}

uint64_t HashRun(EBitsPerPixel bits, int32_t w, int32_t h, int32_t edgeSmoothing) {
  CTestRandom random(4242);
  CTileRun run;
  run.width = w;
  run.height = h;
  run.bits = bits;
  run.transparent = true;
  FillTile(run, random, 3);
  // Replaces the random cell, so it must follow FillTile. The margins differ on all four sides: 97
  // x 83 gives 6, 5, 90, 79.
  run.header.cell = {6, 5, w - 7, h - 4};
  CGenericFilterProcessor processor(run.header, HashProfile(), *run.memory, bits, false,
                                    ClassifySmoothKernels());
  processor.GetSettings().push_back(SettingsFrom(HashParameters(edgeSmoothing)));
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(processor.Process());
  CTestHash hash;
  CLevelSize size{w, h};
  // Goes through all kMaxPyramidLevels, unlike the range checks, which stop at PyramidLevelCount.
  for (int L = 0; L < kMaxPyramidLevels; ++L) {
    const CLevelBuffers& b = run.memory->Level(L);
    const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
    // The hash depends on order, so planes come before maps and both keep this sequence. Values
    // are hashed as the bytes in memory.
    for (const int32_t* plane : {b.workingY, b.workingCr, b.workingCb})
      hash.Add(plane, n * sizeof(int32_t));
    for (const uint8_t* map : {b.classY, b.classCr, b.classCb, b.directions1, b.directions2})
      hash.Add(map, n);
    size = CoarserLevelSize(size);
  }
  return hash.Value();
}

TEST(ClassifySmoothRuns, FixedRunGivesTheSameNumbersInEveryBuild) {
  struct Row {
    EBitsPerPixel bits;
    int32_t width, height, edgeSmoothing;
    uint64_t expected;
  };
  const Row rows[] = {
      {EBitsPerPixel::kRgb24, 97, 83, 0, 0xd7ad2f0e1f81ed50ull},
      {EBitsPerPixel::kRgb24, 97, 83, 3, 0x9087f74c4ac4e0f6ull},
      {EBitsPerPixel::kRgb48, 61, 45, 0, 0xaf572599cc1d475eull},
      {EBitsPerPixel::kGray8, 40, 37, 1, 0x3d8929862b4fe46eull},
  };
  for (const Row& row : rows) {
    const uint64_t value = HashRun(row.bits, row.width, row.height, row.edgeSmoothing);
    // Printed before the comparison, so the log holds the number of each row whether or not it
    // matches.
    std::printf("%d bits, edge smoothing %d: %016llx\n", static_cast<int>(row.bits),
                row.edgeSmoothing, static_cast<unsigned long long>(value));
    EXPECT_EQ(value, row.expected);
  }
}

}  // namespace
