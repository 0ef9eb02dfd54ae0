// The pyramid driver: the order of the kernels, the level contexts and the strengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/LevelBuilding.h"
#include "engine/LevelContext.h"
#include "engine/LevelKernelSpy.h"

namespace {

// One tile of w x h run through Process with spy kernels.
class CDriverRun {
 public:
  // The buffer has 6 bytes per pixel, room for three 16-bit samples, so one size serves every
  // format used here. The header points into the vectors and the work memory, and the kernel table
  // points at the spies in this object, so a run must stay where it was built and not be copied.
  CDriverRun(int32_t w, int32_t h, EBitsPerPixel bits, bool transparent = false)
      : width(w), height(h), bitsPerPixel(bits),
        memory(CWorkMemory::Create(w, h, transparent)),
        samples(static_cast<std::size_t>(w) * h * 6, 0),
        mask(static_cast<std::size_t>(w) * h, 255),
        auxiliary(static_cast<std::size_t>(w) * h, 1) {
    header.outer = {0, 0, w, h};
    header.cell = header.outer;
    header.colourBuffer = samples.data();
    header.selectionMask = mask.data();
    header.auxiliaryPlane = auxiliary.data();
    if (transparent) header.transparency = memory->Level(0).transparency;
  }

  // Each call builds a new processor over the same header, work memory and spies. The statistics
  // and the one settings record have to be in place before Process. The auxiliary plane is read
  // back from the processor's own input, because the processor is gone when this returns.
  bool Run(const CNoiseProfile& profile = FlatProfile(), bool measuring = false,
           const CParameterList& parameters = DefaultParameters()) {
    CGenericFilterProcessor processor(header, profile, *memory, bitsPerPixel, measuring, kernels);
    processor.SetStatistics(statistics);
    processor.GetSettings().push_back(SettingsFrom(parameters));
    const bool done = processor.Process();
    auxiliaryAfter = processor.GetInput().header.auxiliaryPlane;
    return done;
  }

  int32_t width, height;
  EBitsPerPixel bitsPerPixel;
  std::unique_ptr<CWorkMemory> memory;
  std::vector<uint8_t> samples, mask, auxiliary;
  CTileHeader header;
  CLevelKernelSpy narrow, wide;
  // The third entry is the meter. It shares the narrow spy, so measuring calls show up in
  // narrow.calls whatever the sample depth.
  CEngineKernels kernels{&narrow, &wide, &narrow};
  CTileStatistics* statistics = nullptr;
  uint8_t* auxiliaryAfter = nullptr;
};

// The number after the colon is the level a kernel was called with. Only the coarsest level runs
// the smoothing pairs 0 and 1; the finer ones run pair 1 alone. Expand carries the number of the
// coarser level it brings up, so Expand:5 stands between the smoothing and the sharpening of level
// 4.
const char* const kSixLevels =
    "Classify:5 SmoothLuma0:5 SmoothChroma0:5 SmoothLuma1:5 SmoothChroma1:5 Sharpen:5 "
    "Classify:4 SmoothLuma1:4 SmoothChroma1:4 Expand:5 Sharpen:4 "
    "Classify:3 SmoothLuma1:3 SmoothChroma1:3 Expand:4 Sharpen:3 "
    "Classify:2 SmoothLuma1:2 SmoothChroma1:2 Expand:3 Sharpen:2 "
    "Classify:1 SmoothLuma1:1 SmoothChroma1:1 Expand:2 Sharpen:1 "
    "Classify:0 SmoothLuma1:0 SmoothChroma1:0 Expand:1 Sharpen:0 WriteOutput:0";

// Even a tile this small goes through all six levels: halved with rounding up, 37 x 23 ends as 2 x
// 1 at level 5.
TEST(PyramidDriver, CallsTheKernelsCoarsestLevelFirst) {
  CDriverRun run(37, 23, EBitsPerPixel::kRgb24);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(ToString(run.narrow.calls), kSixLevels);
  EXPECT_TRUE(run.wide.calls.empty());
}

TEST(PyramidDriver, LevelCountIsClampedToTheLevelsThereAre) {
  struct Row {
    int32_t levelCount;
    const char* calls;
  };
  // Counts below 1 run one level and counts above 6 run six. With a single level, level 0 is also
  // the coarsest: it runs both smoothing pairs and there is nothing to expand.
  const Row rows[] = {
      {0, "Classify:0 SmoothLuma0:0 SmoothChroma0:0 SmoothLuma1:0 SmoothChroma1:0 Sharpen:0 "
          "WriteOutput:0"},
      {-4, "Classify:0 SmoothLuma0:0 SmoothChroma0:0 SmoothLuma1:0 SmoothChroma1:0 Sharpen:0 "
           "WriteOutput:0"},
      {2, "Classify:1 SmoothLuma0:1 SmoothChroma0:1 SmoothLuma1:1 SmoothChroma1:1 Sharpen:1 "
          "Classify:0 SmoothLuma1:0 SmoothChroma1:0 Expand:1 Sharpen:0 WriteOutput:0"},
      {9, kSixLevels},
      {32767, kSixLevels},
  };
  for (const Row& row : rows) {
    CDriverRun run(37, 23, EBitsPerPixel::kRgb24);
    ASSERT_TRUE(run.Run(FlatProfile(row.levelCount)));
    EXPECT_EQ(ToString(run.narrow.calls), row.calls) << row.levelCount;
  }
}

TEST(PyramidDriver, WideTilesRunTheWideKernelsAndMeasuringRunsTheMeter) {
  CDriverRun wide(37, 23, EBitsPerPixel::kRgb48);
  ASSERT_TRUE(wide.Run());
  EXPECT_EQ(ToString(wide.wide.calls), kSixLevels);
  EXPECT_TRUE(wide.narrow.calls.empty());

  // Measuring goes from the finest level to the coarsest, the reverse of filtering, and builds the
  // block grid of a level before measuring it. Both depths use the meter, so the wide spy stays
  // empty even for 48-bit samples.
  for (EBitsPerPixel bits : {EBitsPerPixel::kRgb24, EBitsPerPixel::kRgb48}) {
    CDriverRun measure(37, 23, bits);
    // This is only a recognisable address to compare with what reached the meter; the test does
    // not read statistics through it.
    CTileStatistics* statistics = reinterpret_cast<CTileStatistics*>(&measure);
    measure.statistics = statistics;
    ASSERT_TRUE(measure.Run(FlatProfile(), true));
    EXPECT_EQ(ToString(measure.narrow.calls),
              "BuildBlockGrid:0 MeasureNoise:0 BuildBlockGrid:1 MeasureNoise:1 BuildBlockGrid:2 "
              "MeasureNoise:2 BuildBlockGrid:3 MeasureNoise:3 BuildBlockGrid:4 MeasureNoise:4 "
              "BuildBlockGrid:5 MeasureNoise:5");
    EXPECT_EQ(measure.narrow.lastStatistics, statistics);
    EXPECT_TRUE(measure.wide.calls.empty());
  }

  CDriverRun empty(37, 23, EBitsPerPixel::kRgb24);
  // A level whose grid comes back empty is not measured, but the driver still goes on to the next
  // one: two levels give two grids and no MeasureNoise.
  empty.narrow.blocksPerLevel = 0;
  ASSERT_TRUE(empty.Run(FlatProfile(2), true));
  EXPECT_EQ(ToString(empty.narrow.calls), "BuildBlockGrid:0 BuildBlockGrid:1");
}

TEST(PyramidDriver, MissingKernelsFailTheTileUntouched) {
  CDriverRun run(9, 9, EBitsPerPixel::kRgb48);
  run.kernels.wide = nullptr;
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(run.narrow.calls.empty());
  EXPECT_EQ(run.memory->Level(0).sourceY[0], 0);  // not even converted
  CDriverRun measuring(9, 9, EBitsPerPixel::kRgb24);
  // The narrow kernels are still there, but a measuring tile depends on the meter alone and does
  // not fall back on them.
  measuring.kernels.meter = nullptr;
  EXPECT_FALSE(measuring.Run(FlatProfile(), true));
}

TEST(PyramidDriver, ContextsDescribeTheirLevels) {
  CDriverRun run(601, 600, EBitsPerPixel::kRgb24, true);
  run.header.cell = {92, 92, 509, 508};
  // Each side is halved and rounded up, so 601 gives 301, 151, 76, 38 and 19.
  const CLevelSize sizes[] = {{601, 600}, {301, 300}, {151, 150}, {76, 75}, {38, 38}, {19, 19}};
  std::vector<std::string> problems;
  // This runs inside every spied kernel call, so the context is checked at each step and not just
  // once per level. Failures are collected with the kernel's name and level and reported after the
  // run.
  run.narrow.inspect = [&](const std::string& what, const CLevelContext& c) {
    const int L = c.level;
    const CLevelBuffers& b = run.memory->Level(L);
    auto check = [&](bool ok, const char* text) {
      if (!ok) problems.push_back(what + ":" + std::to_string(L) + " " + text);
    };
    check(c.width == sizes[L].width && c.height == sizes[L].height, "size");
    check(c.sourceY == b.sourceY && c.sourceCr == b.sourceCr && c.sourceCb == b.sourceCb, "source");
    check(c.workingY == b.workingY && c.workingCr == b.workingCr && c.workingCb == b.workingCb,
          "working");
    check(c.scratch == b.scratch && c.classY == b.classY && c.classCr == b.classCr &&
              c.classCb == b.classCb && c.directions1 == b.directions1 &&
              c.directions2 == b.directions2,
          "maps");
    check(c.transparency == b.transparency && c.transparency != nullptr, "transparency");
    // Comparing two conditions for equality checks both directions: the finer link is null at
    // level 0 and nowhere else, and where it exists it leads exactly one level down. The coarser
    // link mirrors this at level 5.
    check((L == 0) == (c.finer == nullptr) && (!c.finer || c.finer->level == L - 1), "finer");
    check((L == 5) == (c.coarser == nullptr) && (!c.coarser || c.coarser->level == L + 1), "coarser");
    check(c.coarsest == (L == 5), "coarsest");
    check(!c.gray && c.bytesPerPixel == 3, "depth");
    check(c.params && c.params->toneTable != nullptr, "tone table");
    if (L == 0) {
      check(c.colourBuffer == run.samples.data() && c.selectionMask == run.mask.data(), "buffers");
      // Only level 0 is limited to the surroundings of the cell: 92 - 4 = 88 on the left and top,
      // 509 + 8 = 517 and 508 + 8 = 516 on the right and bottom. The coarser levels are processed
      // whole.
      check(c.window == CRect{88, 88, 517, 516}, "window");
    } else {
      check(c.window == CRect{0, 0, c.width, c.height}, "window");
    }
  };
  ASSERT_TRUE(run.Run());
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front() << " and " << problems.size() - 1 << " more";
  // The constructor set this pointer to a real plane, so null here means that processing dropped
  // it from the processor's input.
  EXPECT_EQ(run.auxiliaryAfter, nullptr);
  // Planar offsets of a 601 x 600 tile.
  EXPECT_EQ(run.narrow.lastOffsets.green, 601 * 600);
  EXPECT_EQ(run.narrow.lastOffsets.blue, 2 * 601 * 600);
  EXPECT_EQ(run.narrow.lastOffsets.step, 1);
}

TEST(PyramidDriver, OpaqueAndGrayTilesAndTheirOffsets) {
  struct Row {
    EBitsPerPixel bits;
    ESampleLayout layout;
    CSampleOffsets offsets;
  };
  // Gray formats ignore the layout: all three offsets are 0 and the step is 1. The step counts
  // samples and not bytes, as it is 1 for 16-bit gray too.
  const Row rows[] = {
      {EBitsPerPixel::kRgb24, ESampleLayout::kInterleavedRgb, {0, 1, 2, 3}},
      {EBitsPerPixel::kRgb24, ESampleLayout::kInterleavedBgr, {2, 1, 0, 3}},
      {EBitsPerPixel::kGray8, ESampleLayout::kPlanar, {0, 0, 0, 1}},
      {EBitsPerPixel::kGray16, ESampleLayout::kInterleavedRgb, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    CDriverRun run(11, 6, row.bits);
    run.header.layout = row.layout;
    bool allGray = true, noneGray = true, opaque = true;
    run.narrow.inspect = run.wide.inspect = [&](const std::string&, const CLevelContext& c) {
      allGray = allGray && c.gray && c.colourDetailProtection == 0;
      noneGray = noneGray && !c.gray;
      opaque = opaque && c.transparency == nullptr;
    };
    // Colour detail protection is switched on here on purpose, so that its value of 0 on gray
    // tiles comes from the format and not from the parameter.
    ASSERT_TRUE(run.Run(FlatProfile(), false, ParametersWith({{'st4T', 10}})));
    const bool gray = IsGray(row.bits);
    EXPECT_TRUE(gray ? allGray : noneGray) << static_cast<int>(row.bits);
    EXPECT_TRUE(opaque);
    const CLevelKernelSpy& spy = IsWide(row.bits) ? run.wide : run.narrow;
    EXPECT_EQ(ToString(spy.calls), kSixLevels);
    EXPECT_EQ(spy.lastOffsets.red, row.offsets.red);
    EXPECT_EQ(spy.lastOffsets.green, row.offsets.green);
    EXPECT_EQ(spy.lastOffsets.blue, row.offsets.blue);
    EXPECT_EQ(spy.lastOffsets.step, row.offsets.step);
  }
}

TEST(PyramidDriver, LevelSettingsComeFromTheBlock) {
  CDriverRun run(20, 20, EBitsPerPixel::kRgb24);
  std::vector<int32_t> sharpening(6), edgeModes(6), colourProtection(6);
  run.narrow.inspect = [&](const std::string& what, const CLevelContext& c) {
    // Classify runs once on every level, so each entry is written exactly once.
    if (what != "Classify") return;
    sharpening[c.level] = c.sharpening;
    edgeModes[c.level] = c.edgeMode;
    colourProtection[c.level] = c.colourDetailProtection;
  };
  ASSERT_TRUE(run.Run(FlatProfile(), false,
                      ParametersWith({{'stvH', 5}, {'stvU', 9}, {'stvA', 2}, {'st4T', 10}})));
  // 'stvH' reaches levels 0 and 1 and 'stvU' the levels from 2 on, while the edge mode and the
  // colour protection are the same on all six.
  EXPECT_EQ(sharpening, (std::vector<int32_t>{5, 5, 9, 9, 9, 9}));
  EXPECT_EQ(edgeModes, (std::vector<int32_t>(6, kEdgeModeMedium)));
  EXPECT_EQ(colourProtection, (std::vector<int32_t>(6, 64)));
}

TEST(PyramidDriver, DetailStrengthsPerLevel) {
  struct Row {
    int32_t slider;  // 'st4S': 0, 10, 20 give P = 0, 64, 128
    int level;
    int32_t b0, b1, b2, a;
  };
  // The rows fit a base of 0, 24, 40, 72, 136 for levels 0 to 4. Strength a is the base plus P.
  // Strength b takes 3/4, 7/8 and all of the base for segments 0, 1 and the rest, plus P times
  // 1/4, 1/2, 1, 1/4, 1/16 by level. Everything is capped at 128. Slider 10 at level 1: b0 = 18 +
  // 32 = 50, a = 24 + 64 = 88. Level 5 is at the cap throughout.
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0},         {0, 1, 18, 21, 24, 24},     {0, 2, 30, 35, 40, 40},
      {0, 3, 54, 63, 72, 72},     {0, 4, 102, 119, 128, 128}, {0, 5, 128, 128, 128, 128},
      {10, 0, 16, 16, 16, 64},    {10, 1, 50, 53, 56, 88},    {10, 2, 94, 99, 104, 104},
      {10, 3, 70, 79, 88, 128},   {10, 4, 106, 123, 128, 128}, {10, 5, 128, 128, 128, 128},
      {20, 0, 32, 32, 32, 128},   {20, 1, 82, 85, 88, 128},   {20, 2, 128, 128, 128, 128},
      {20, 3, 86, 95, 104, 128},  {20, 4, 110, 127, 128, 128}, {20, 5, 128, 128, 128, 128},
  };
  for (int32_t slider : {0, 10, 20}) {
    CDriverRun run(40, 40, EBitsPerPixel::kRgb24);
    std::vector<std::vector<int32_t>> a(6), b(6);
    run.narrow.inspect = [&](const std::string& what, const CLevelContext& c) {
      if (what != "Classify") return;
      // The strengths are copied out during the call, because the comparison happens after the run
      // has ended.
      a[c.level].assign(c.strengthA, c.strengthA + kSegmentCount);
      b[c.level].assign(c.strengthB, c.strengthB + kSegmentCount);
    };
    ASSERT_TRUE(run.Run(FlatProfile(), false, ParametersWith({{'st4S', slider}})));
    for (const Row& row : rows) {
      if (row.slider != slider) continue;
      const int L = row.level;
      EXPECT_EQ(b[L][0], row.b0) << slider << " level " << L;
      EXPECT_EQ(b[L][1], row.b1) << slider << " level " << L;
      for (int s = 2; s < kSegmentCount; ++s) EXPECT_EQ(b[L][s], row.b2) << slider << " level " << L;
      for (int s = 0; s < kSegmentCount; ++s) EXPECT_EQ(a[L][s], row.a) << slider << " level " << L;
    }
  }
}

TEST(ProcessingWindow, CellGrownByTheKernelsReachWithinTheTile) {
  // The reach is uneven: 4 to the left and top, 8 to the right and bottom. The next two cases clip
  // it at the tile: 2 - 4 becomes 0, 395 + 8 becomes 400 and 296 + 8 becomes 300.
  EXPECT_EQ(ProcessingWindow({100, 50, 300, 250}, 400, 300), (CRect{96, 46, 308, 258}));
  EXPECT_EQ(ProcessingWindow({0, 2, 300, 250}, 400, 300), (CRect{0, 0, 308, 258}));
  EXPECT_EQ(ProcessingWindow({100, 50, 395, 296}, 400, 300), (CRect{96, 46, 400, 300}));
}

}  // namespace
