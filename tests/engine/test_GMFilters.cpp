// The product's noise filter and noise profiler on host-pixel tiles: the work-memory and
// buffer pools of their hooks, and whole images rendered and measured through the
// scheduler, which must give exactly what the engine gives the same tiles directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageFilterDriver.h"
#include "engine/ImageFilterValueProvider.h"
#include "engine/ImageGMFilter.h"
#include "engine/ImageGMProfiler.h"
#include "engine/NoiseProfile.h"
#include "engine/ParameterFixture.h"
#include "engine/ProfileDriver.h"
#include "engine/TestImages.h"
#include "engine/TestNoiseProfile.h"
#include "engine/TestImageProvider.h"
#include "engine/TestRandom.h"
#include "engine/WorkMemory.h"
#include "image/GenericMemoryAllocator.h"
#include "image/Image.h"
#include "image/ImagePSTile.h"

namespace {

// The image is given the provider's address, so a provider must outlive the image made from it.
// The size, tile layout, scale and factory are all set before CreateTiles, which comes last
// because the tiles are built from them.
std::unique_ptr<CImage> MakeImage(CImageDataProvider& provider, int32_t size, int32_t margin) {
  auto image = std::make_unique<CImage>();
  image->SetSize(provider.GetWidth(), provider.GetHeight());
  image->SetTileLayout(size, margin);
  image->SetScale(1.0f);
  image->SetTileFactory(&provider);
  image->CreateTiles();
  return image;
}

// Draws a repeatable scene: the same size, depth and seed give the same pixels, so the scheduler
// and the engine can be compared on equal input. Red rises from 40 and green from 60, while blue
// falls from 150; at a width of 700 the last column has a red base of 40 + 118830 / 700 = 209.
CTestImage NoisyScene(int32_t w, int32_t h, int32_t bits, uint64_t seed) {
  CTestImage image = MakeFlatImage(w, h, bits, 0, 0, 0);
  CTestRandom random(seed);
  // 255 * 257 = 65535, so the factor spreads the 8-bit range over the full 16-bit one. The noise
  // is scaled along with the base, which keeps it equally strong relative to the range at both
  // depths.
  const int32_t scale = bits == 16 ? 257 : 1;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t base[3] = {40 + (x * 170) / w, 60 + (y * 120) / h, 150 - (x * 90) / w};
      for (int c = 0; c < 3; ++c) {
        // Noise can carry a value past either end of the range, so it is clamped before the cast;
        // without that a negative value would wrap to a bright sample.
        const int32_t v = (base[c] + NormalNoise(random, 6)) * scale;
        image.At(c, x, y) = static_cast<uint16_t>(std::clamp(v, 0, image.Maximum()));
      }
    }
  }
  return image;
}

// The hooks opened for the pool tests.
class COpenFilter : public CImageGMFilter {
 public:
  using CImageGMFilter::FreeEntryMemory;
  using CImageGMFilter::OnIdle;
  using CImageGMFilter::PrepareEntry;
  using CImageGMFilter::ReleaseEntry;
};

// The allocator and the source are declared ahead of the provider because it is constructed from
// them, and members are built in declaration order and destroyed in reverse.
class GMFilterPool : public ::testing::Test {
 protected:
  CGenericMemoryAllocator mAllocator;
  CTestImage mSource = MakeFlatImage(300, 200, 8, 90, 90, 90);
  CTestImageProvider mProvider{mAllocator, mSource};
};

// Follows the pool through two running entries: both blocks are new, b and a are released in that
// order, c takes a's block back, and freeing c destroys that block, so only b's is left for OnIdle
// to drop.
TEST_F(GMFilterPool, BlocksAreTakenLastInFirstOutAndFreedWhenIdle) {
  std::unique_ptr<CImage> image = MakeImage(mProvider, 100, 10);
  COpenFilter filter;
  CNoiseProfile profile;
  filter.SetNoiseProfile(&profile);
  const CValueDataList none;
  CImageFilterEntry a(&image->GetTile(0), &filter, false, none);
  CImageFilterEntry b(&image->GetTile(1), &filter, false, none);
  CImageFilterEntry c(&image->GetTile(2), &filter, false, none);
  ASSERT_TRUE(filter.PrepareEntry(a));
  ASSERT_TRUE(filter.PrepareEntry(b));
  // Read while the entries still hold their blocks, since releasing an entry takes the block off
  // its tile. Later the pointer serves only to recognise the block when it comes back.
  CWorkMemory* blockA = GetPSTileData(image->GetTile(0))->GetWorkMemory();
  CWorkMemory* blockB = GetPSTileData(image->GetTile(1))->GetWorkMemory();
  ASSERT_NE(blockA, nullptr);
  EXPECT_NE(blockA, blockB) << "two running entries share no block";
  EXPECT_EQ(filter.GetWorkMemoryPool().Size(), 0u) << "a new block joins the pool when released";
  // Released in the opposite order to preparation, so that the last released block is a's. A pool
  // that handed out the oldest block first would give c the block of b and fail the comparison
  // below.
  filter.ReleaseEntry(b);
  filter.ReleaseEntry(a);
  EXPECT_EQ(GetPSTileData(image->GetTile(0))->GetWorkMemory(), nullptr);
  EXPECT_EQ(filter.GetWorkMemoryPool().Size(), 2u);
  ASSERT_TRUE(filter.PrepareEntry(c));
  EXPECT_EQ(GetPSTileData(image->GetTile(2))->GetWorkMemory(), blockA) << "the one released last";
  EXPECT_EQ(GetPSTileData(image->GetTile(2))->GetProfilerBuffers(), nullptr);
  // Unlike ReleaseEntry, this destroys the block: the pool held two, one went to c, and the count
  // stays at one afterwards.
  filter.FreeEntryMemory(c);
  EXPECT_EQ(GetPSTileData(image->GetTile(2))->GetWorkMemory(), nullptr);
  EXPECT_EQ(filter.GetWorkMemoryPool().Size(), 1u) << "a freed block does not go back";
  filter.OnIdle();
  EXPECT_EQ(filter.GetWorkMemoryPool().Size(), 0u);
}

// The entry belongs to the image with the small tiles, yet its block must also fit the largest
// tile of the other image. A pooled block can be handed to a tile of either image, so it is sized
// for both.
TEST_F(GMFilterPool, ABlockFitsTheLargestTileOfEveryImageTheFilterRenders) {
  std::unique_ptr<CImage> small = MakeImage(mProvider, 50, 10);
  std::unique_ptr<CImage> large = MakeImage(mProvider, 120, 20);
  COpenFilter filter;
  // Both images are registered before the first entry is prepared, because the block's size is
  // settled at that point from the images the filter knows.
  filter.AddImage(small.get());
  filter.AddImage(large.get());
  CImageFilterEntry entry(&small->GetTile(0), &filter, false, CValueDataList());
  ASSERT_TRUE(filter.PrepareEntry(entry));
  const CWorkMemory* block = GetPSTileData(small->GetTile(0))->GetWorkMemory();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->Fits(large->GetMaxTileWidth(), large->GetMaxTileHeight()));
  filter.ReleaseEntry(entry);
}

TEST_F(GMFilterPool, DefinitionsAreCopiedOnceWhenTheFirstTileIsPrepared) {
  std::unique_ptr<CImage> image = MakeImage(mProvider, 100, 10);
  COpenFilter filter;
  CTestDefinitions provider;
  filter.SetOption(&provider);
  EXPECT_EQ(provider.copies, 0) << "the application defines its parameters after making the filter";
  // Each turn prepares and releases a complete entry, so the second and third tiles would raise
  // the count if the definitions were copied per tile instead of per filter.
  for (int32_t i = 0; i < 3; ++i) {
    CImageFilterEntry entry(&image->GetTile(i), &filter, false, CValueDataList());
    ASSERT_TRUE(filter.PrepareEntry(entry));
    filter.ReleaseEntry(entry);
  }
  EXPECT_EQ(provider.copies, 1);
}

// ---- Whole images ----------------------------------------------------------------------

struct CRenderCase {
  // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* what;
  int32_t bits;
  int32_t workers;
  bool withMask;
};

class GMFilterRender : public ::testing::TestWithParam<CRenderCase> {};

// The scheduler's render through host tiles gives the bytes of the engine's own tiled
// render, and drops the tiles' auxiliary planes before they are written back.
TEST_P(GMFilterRender, MatchesTheEngineOnTheSameTiles) {
  const CRenderCase& c = GetParam();
  CTestImage source = NoisyScene(700, 650, c.bits, 11);
  if (c.withMask) {
    // The mask is filled before the provider is constructed from the source, so that the host
    // tiles and the direct render see the same selection.
    source.mask.assign(source.Pixels(), 0);
    // Runs through all byte values, from 0 over partial selection to 255. As 700 is no multiple of
    // 256, the pattern shifts from row to row: pixel 700 gets 188, where pixel 0 got 0.
    for (std::size_t i = 0; i < source.Pixels(); ++i) source.mask[i] = static_cast<uint8_t>(i % 256);
  }
  CGenericMemoryAllocator allocator;
  CTestImageProvider provider(allocator, source);
  std::unique_ptr<CImage> image = MakeImage(provider, 600, 92);
  CNoiseProfile profile = TestNoiseProfile();
  CTestDefinitions definitions;
  CImageGMFilter filter;
  filter.SetOption(&definitions);
  filter.SetNoiseProfile(&profile);
  filter.SetMaxRunning(c.workers);
  // Must come before the loop below: an entry queued without parameters of its own takes the set
  // the filter holds at that moment, and a later set does not reach it.
  filter.SetParameters(ToValueList(DefaultParameters()));
  // The true asks for the result to be handed back to the provider, which is why the number of
  // written tiles must equal the tile count.
  for (int32_t i = 0; i < image->GetTileCount(); ++i) filter.Enqueue(&image->GetTile(i), true, nullptr);
  EXPECT_TRUE(filter.Run(true, image.get()).IsDone());
  EXPECT_EQ(provider.Written(), image->GetTileCount());
  EXPECT_EQ(provider.WrittenWithAuxiliary(), 0);

  CRenderOptions options;
  // The reference is rendered with a single worker in all cases, so the rows with several workers
  // also show that the order in which tiles finish does not affect the result.
  options.workers = 1;
  const CTestImage expected = RenderImage(source, DefaultParameters(), profile, options);
  EXPECT_TRUE(provider.Output().samples == expected.samples);
  // Guards against a comparison that passes because neither side changed anything.
  EXPECT_FALSE(provider.Output().samples == source.samples) << "the noise was filtered";
}

INSTANTIATE_TEST_SUITE_P(Cases, GMFilterRender,
                         ::testing::Values(CRenderCase{"rgb8", 8, 1, false},
                                           CRenderCase{"rgb8_4_workers", 8, 4, false},
                                           CRenderCase{"rgb16_2_workers", 16, 2, false},
                                           CRenderCase{"rgb8_mask", 8, 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

struct CProfileCase {
  const char* what;
  int32_t bits;
  int32_t workers;
};

class GMProfilerRun : public ::testing::TestWithParam<CProfileCase> {};

// The profiler's run over host tiles of 600 with a margin of 64 measures exactly the
// profile the engine measures tile by tile, whatever the worker count and depth.
TEST_P(GMProfilerRun, MeasuresWhatTheEngineMeasures) {
  const CProfileCase& c = GetParam();
  const CTestImage source = NoisyScene(900, 700, c.bits, 5);
  CGenericMemoryAllocator allocator;
  CTestImageProvider provider(allocator, source);
  std::unique_ptr<CImage> image = MakeImage(provider, 600, 64);
  CNoiseProfile profile;
  // The comparison at the end covers the whole struct, so this value would show up there if the
  // run added to the old contents instead of starting from a cleared profile.
  profile.levels[2].noise[3][1] = 999;  // a stale value from an earlier run
  CImageGMProfiler profiler;
  profiler.SetNoiseProfile(&profile);
  profiler.SetMaxRunning(c.workers);
  // The false keeps the tiles from being written back: profiling only reads the pixels, and the
  // provider must count no writes.
  for (int32_t i = 0; i < image->GetTileCount(); ++i) profiler.Enqueue(&image->GetTile(i), false, nullptr);
  ASSERT_TRUE(profiler.Run(*image));
  EXPECT_EQ(provider.Written(), 0);
  EXPECT_EQ(profiler.GetBufferPool().Size(), 0u) << "emptied when the run fell idle";
  EXPECT_EQ(profiler.GetWorkMemoryPool().Size(), 0u);

  const CNoiseProfile expected = MeasureProfile(source);
  EXPECT_EQ(std::memcmp(&profile, &expected, sizeof profile), 0);
  // Pins the count by itself, since the byte comparison would also pass if both sides arrived at
  // the same wrong number.
  EXPECT_EQ(profile.levelCount, 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, GMProfilerRun,
                         ::testing::Values(CProfileCase{"rgb8", 8, 1}, CProfileCase{"rgb8_3_workers", 8, 3},
                                           CProfileCase{"rgb16", 16, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

// A profiler whose second tile fails for a reason of its own: its work block cannot be
// had, or its worker refuses it.
class CFaultyProfiler : public CImageGMProfiler {
 public:
  // Chooses which of the two steps fails for tile 1; the other step then goes on to the real
  // profiler, so an instance has just one cause of failure.
  explicit CFaultyProfiler(bool failPrepare) : mFailPrepare(failPrepare) {}

 protected:
  bool PrepareEntry(CImageFilterEntry& entry) override {
    // Fails before the base class is called, so nothing has been taken for this tile when the
    // scheduler hears of it.
    if (mFailPrepare && entry.GetTarget()->GetIndex() == 1) return false;
    return CImageGMProfiler::PrepareEntry(entry);
  }
  bool FilterRequest(CTileFilterRequest& request, const CImageTile& target, CWorkMemory& memory,
                     const CParameterList& parameters) override {
    // Here the tile has already been prepared, so the run also has to give back what it took; the
    // empty buffer pool checked at the end of the test covers that.
    if (!mFailPrepare && target.GetIndex() == 1) return false;
    return CImageGMProfiler::FilterRequest(request, target, memory, parameters);
  }

 private:
  bool mFailPrepare;
};

// A run that does not measure every tile reports it and merges nothing: the profile
// stays cleared instead of describing the tiles that happened to finish.
TEST(GMProfiler, ARunThatMissesATileMergesNothing) {
  const CTestImage source = NoisyScene(900, 700, 8, 5);
  for (bool failPrepare : {true, false}) {
    SCOPED_TRACE(failPrepare ? "work block not had" : "worker refused the tile");
    CGenericMemoryAllocator allocator;
    CTestImageProvider provider(allocator, source);
    std::unique_ptr<CImage> image = MakeImage(provider, 600, 64);
    // The fault is tied to tile index 1, so with a single tile it would never strike and the test
    // would prove nothing.
    ASSERT_GE(image->GetTileCount(), 2);
    CNoiseProfile profile;
    profile.levels[0].noise[5][0] = 999;  // a stale value from an earlier run
    CFaultyProfiler profiler(failPrepare);
    profiler.SetNoiseProfile(&profile);
    profiler.SetMaxRunning(1);
    for (int32_t i = 0; i < image->GetTileCount(); ++i) profiler.Enqueue(&image->GetTile(i), false, nullptr);
    EXPECT_FALSE(profiler.Run(*image));
    EXPECT_EQ(profiler.GetRunResult().end, EFilterRunEnd::kFailed);
    // The expected state is a profile that was reset and never merged into, so both the stale 999
    // and a partial result from the other tiles would make the comparison fail.
    CNoiseProfile cleared;
    cleared.Reset(false);
    EXPECT_EQ(std::memcmp(&profile, &cleared, sizeof profile), 0);
    EXPECT_EQ(profiler.GetBufferPool().Size(), 0u);
  }
}

TEST(GMProfiler, RefusesToRunWithoutAProfile) {
  CGenericMemoryAllocator allocator;
  const CTestImage source = MakeFlatImage(64, 64, 8, 10, 20, 30);
  CTestImageProvider provider(allocator, source);
  std::unique_ptr<CImage> image = MakeImage(provider, 600, 64);
  CImageGMProfiler profiler;
  EXPECT_TRUE(profiler.IsProfileMode());
  // A tile is queued so that the refusal comes from the absent profile and not from an empty
  // queue.
  profiler.Enqueue(&image->GetTile(0), false, nullptr);
  EXPECT_FALSE(profiler.Run(*image));
}

}  // namespace
