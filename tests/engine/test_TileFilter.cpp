// One tile through the engine, as the noise filter's worker runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ColourSpace.h"
#include "engine/EngineFixtures.h"
#include "engine/LevelKernelSpy.h"
#include "engine/TileFilter.h"

namespace {

// Runs one 200 by 160 tile through FilterTileMemory with a single spy in all three kernel places,
// so a test can look at the calls and level contexts the engine hands over. SetUp builds a request
// that is accepted, each test changes the part it is about, and Filter runs it. The request holds
// bare pointers into the two vectors, so these must not be resized after SetUp.
class TileFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    samples.assign(3 * 200 * 160, 77);
    transparency.assign(200 * 160, 0);
    // The values wrap at 256 and differ from one byte to the next, so a copy that is off by a few
    // bytes does not compare equal.
    for (std::size_t i = 0; i < transparency.size(); ++i) transparency[i] = static_cast<uint8_t>(i * 7);
    request.pixels.samples = samples.data();
    request.pixels.width = 200;
    request.pixels.height = 160;
    // 300 - 100 by 260 - 100 matches the 200 by 160 pixels; a request where the two differ is
    // refused.
    request.outerInImage = {100, 100, 300, 260};
    request.cellInImage = {150, 120, 250, 220};
  }

  bool Filter(CWorkMemory& memory, const CParameterList& parameters = DefaultParameters()) {
    const CGMKernelSettingsBuilder builder(&FilterDefinitions());
    return FilterTileMemory(request, memory, FlatProfile(), builder, parameters, kernels);
  }

  std::vector<uint8_t> samples, transparency;
  CTileFilterRequest request;
  CLevelKernelSpy spy;
  CEngineKernels kernels{&spy, &spy, &spy};
};

TEST_F(TileFilterTest, DescribesTheTileInItsOwnCoordinates) {
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(200, 160, true);
  request.pixels.transparency = transparency.data();
  const CLevelContext* top = nullptr;
  CRect window;
  bool transparencyCopied = false;
  int32_t sharpening = -1;
  spy.inspect = [&](const std::string& what, const CLevelContext& c) {
    if (what != "WriteOutput") return;
    top = &c;
    // Copied while the context is certainly alive; after the run top is only compared with null,
    // not read through.
    window = c.window;
    sharpening = c.sharpening;
    // The context must point at the block's own map, not the tile's. All 32000 bytes are compared
    // in one go, so the rows must also lie without gaps.
    transparencyCopied = c.transparency == memory->Level(0).transparency &&
                         std::equal(transparency.begin(), transparency.end(), c.transparency);
  };
  ASSERT_TRUE(Filter(*memory, ParametersWith({{'stvH', 7}})));
  ASSERT_NE(top, nullptr);
  // Taking the outer corner (100, 100) off the cell gives its place in the tile; the window
  // reaches 4 further left and up and 8 further right and down.
  EXPECT_EQ(window, (CRect{46, 16, 158, 128}));  // the cell at (50, 20)-(150, 120), grown
  EXPECT_TRUE(transparencyCopied);
  EXPECT_EQ(sharpening, 7);
  EXPECT_EQ(memory->Level(0).sourceY[0], RgbToYcc<CDepth8>(77, 77, 77).y);
}

TEST_F(TileFilterTest, ReducedImagesUseTheFullSizeSettings) {
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(200, 160, false);
  request.imageScalePercent = 25.0f;
  // Stays -1 if the output step is not reached, so the check at the end fails then too.
  int32_t sharpening = -1;
  spy.inspect = [&](const std::string& what, const CLevelContext& c) {
    if (what == "WriteOutput") sharpening = c.sharpening;
  };
  ASSERT_TRUE(Filter(*memory, ParametersWith({{'stvH', 7}})));
  EXPECT_EQ(sharpening, 7);
}

TEST_F(TileFilterTest, RefusesTilesItCannotHoldAndLeavesThemAlone) {
  struct Case {
    const char* what;
    int32_t blockWidth, blockHeight;
    bool blockTransparency, tileTransparency;
    CRect outer;
    int32_t channels;
  };
  // Each row breaks one condition. The first two blocks have more area than the tile's 32000 (199
  // * 400 = 79600), so the sides must be checked one by one; in the fourth row outer is 201 wide
  // over 200 pixels.
  const Case cases[] = {
      {"too wide", 199, 400, true, false, {100, 100, 300, 260}, 3},
      {"too high", 400, 159, true, false, {100, 100, 300, 260}, 3},
      {"no transparency maps", 200, 160, false, true, {100, 100, 300, 260}, 3},
      {"outer does not match", 400, 400, true, false, {100, 100, 301, 260}, 3},
      {"two channels", 400, 400, true, false, {100, 100, 300, 260}, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CWorkMemory> memory =
        CWorkMemory::Create(c.blockWidth, c.blockHeight, c.blockTransparency);
    // Every field a row can break is set again each time, so one row's fault does not carry over
    // to the next.
    request.pixels.transparency = c.tileTransparency ? transparency.data() : nullptr;
    request.outerInImage = c.outer;
    request.pixels.channels = c.channels;
    spy.calls.clear();
    EXPECT_FALSE(Filter(*memory)) << c.what;
    EXPECT_TRUE(spy.calls.empty()) << c.what;
    EXPECT_EQ(memory->Level(0).sourceY[0], 0) << c.what;
    if (c.blockTransparency) {
      EXPECT_EQ(memory->Level(0).transparency[1], 0) << c.what;
    }
  }
}

}  // namespace
