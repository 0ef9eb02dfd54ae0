// Filling reduced images from larger ones by point sampling.
//
// Every sample of every tile (margins included) is compared with the synthetic source
// pixel it must come from, computed per sample through exact rational positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "CountingAllocator.h"
#include "FakeImageProvider.h"
#include "ImageTestSupport.h"
#include "image/Image.h"

namespace {

// One sampling step along an axis: source = floor((x + 1/2) * num / den) for a
// sampled level, floor(x * num / den) for a level the source itself delivered at a
// reduced rate; limited to the source extent.
struct CAxisStep {
  // Both are whole numbers, so a ratio such as 641 level pixels for 1283 source pixels is kept
  // exactly, as num 1283 and den 641, and no float rounding enters the expected positions.
  int64_t num;
  int64_t den;
  int32_t extent;
  // False makes level pixel x come from the left edge of its block rather than the middle: at 2 to
  // 1, pixel 5 takes source pixel 10 instead of 11.
  bool centred = true;

  // Expects x to be zero or more: the integer division below truncates towards zero, which equals
  // floor only for non-negative values, and the result is limited at the upper end alone.
  int32_t Map(int32_t x) const {
    // Numerator and denominator are doubled to keep the half pixel in integers. With 1283 / 641,
    // pixel 0 gives 1283 / 1282 = 1 and pixel 640 gives 1281 * 1283 / 1282 = 1281, still inside
    // the 1283 source pixels.
    const int64_t position = centred ? ((2 * x + 1) * num) / (2 * den) : (x * num) / den;
    // The limit matters when the block of the last level pixel reaches past the source: at 2 to 1
    // over 1237 pixels, x = 618 gives 1237, which becomes 1236.
    return static_cast<int32_t>(std::min<int64_t>(position, extent - 1));
  }
};
using CAxisChain = std::vector<CAxisStep>;

// Steps run from the level under test back towards the full-size source, so the first entry
// belongs to the last sampling done. Each step rounds down to a whole pixel before the next, hence
// a chain cannot be folded into one ratio: 19/4, then 2, then an uncentred 2 takes pixel 0 to 2, 5
// and 10, while a single centred step of 19 would give 9.
int32_t MapThrough(int32_t x, const CAxisChain& chain) {
  for (const CAxisStep& step : chain) x = step.Map(x);
  return x;
}

// What a level must hold: the way back to the source for each axis, kept apart because the extents
// differ, and its sample format. The planes listed must exist besides colour, and those not listed
// must be absent.
struct CExpectedSource {
  CAxisChain columns;
  CAxisChain rows;
  int32_t depth = 8;
  int32_t channels = 3;
  std::vector<ETileBuffer> planes;
};

::testing::AssertionResult MatchesSource(const CImage& image, const CExpectedSource& expected) {
  // Without this an image with no tiles would pass, since the loops below would find nothing to
  // compare.
  if (image.GetTileCount() == 0) return ::testing::AssertionFailure() << "no tiles";
  // Differences are counted over the whole image but only the first is described, so a failure
  // shows both its extent and one position to start from without flooding the log.
  int64_t mismatches = 0;
  std::ostringstream first;
  for (int32_t i = 0; i < image.GetTileCount(); ++i) {
    const CImageTile& tile = image.GetTile(i);
    // The format is settled before any sample is read, because the loops below read as many
    // channels as expected and compare them with values of the expected depth.
    if (IsWideSamples(tile.GetBitsPerPixel()) != (expected.depth == 16) ||
        GetChannelCount(tile.GetBitsPerPixel()) != expected.channels) {
      return ::testing::AssertionFailure() << "tile " << i << " has " << tile.GetBitsPerPixel()
                                           << " bits per pixel";
    }
    for (ETileBuffer plane : {ETileBuffer::kSelectionMask, ETileBuffer::kInputTransparency,
                              ETileBuffer::kAuxiliary}) {
      // Presence is checked in both directions. The sample loop visits the expected planes alone,
      // so a plane that should not have been made would otherwise go unnoticed.
      const bool wanted = std::find(expected.planes.begin(), expected.planes.end(), plane) !=
                          expected.planes.end();
      if (tile.GetData()->HasBuffer(plane) != wanted) {
        return ::testing::AssertionFailure() << "tile " << i << " plane "
                                             << static_cast<int>(plane) << " presence";
      }
    }
    // Positions run over the outer rectangle in the level's own coordinates, so a pixel in the
    // margin of one tile and the same pixel inside its neighbour must both come from the same
    // source pixel.
    const CRect outer = tile.GetOuterRect();
    for (int32_t y = outer.top; y < outer.bottom; ++y) {
      const int32_t fy = MapThrough(y, expected.rows);
      for (int32_t x = outer.left; x < outer.right; ++x) {
        const int32_t fx = MapThrough(x, expected.columns);
        // Captures the loop position by reference, so the message can name the level pixel, the
        // tile and the source pixel it was expected from. The post-increment makes the text be
        // written for the first difference only.
        auto check = [&](uint32_t actual, uint32_t want, const char* what) {
          if (actual == want) return;
          if (mismatches++ == 0) {
            first << what << " at (" << x << ", " << y << ") of tile " << i << ": " << actual
                  << ", expected " << want << " from (" << fx << ", " << fy << ")";
          }
        };
        for (int32_t c = 0; c < expected.channels; ++c) {
          check(ReadSample(tile, ETileBuffer::kColour, x, y, c),
                CFakeImageProvider::SourceSample(fx, fy, c, expected.depth), "colour");
        }
        // The expected plane value takes no depth, unlike the colour above: a plane must hold the
        // same values whether the colour is 8 or 16 bits wide.
        for (ETileBuffer plane : expected.planes) {
          check(ReadSample(tile, plane, x, y), CFakeImageProvider::PlaneSample(fx, fy, plane),
                "plane");
        }
      }
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatches << " samples differ; first " << first.str();
}

// Returns the first entry with the same geometry, or null. The pointer leads into the provider's
// cache, so it must not outlive the provider. Tests that cache a second level and then read the
// first also rely on entries staying in place when others are added.
const CCacheImage* FindCached(const CFakeImageProvider& provider, const CImage& image) {
  for (const CCacheImage& entry : provider.GetCache()) {
    if (entry.IsSameGeometry(image)) return &entry;
  }
  return nullptr;
}

// Caches the image's geometry with the provider and returns the cached entry.
const CCacheImage* Cache(CFakeImageProvider& provider, const CImageSpec& spec) {
  // This image serves to describe the geometry and is released on return; the samples to examine
  // are in the provider's own entry, which is why the result is looked up afterwards.
  auto image = MakeImage(provider, spec, false);
  if (!provider.AddImage(*image)) return nullptr;
  return FindCached(provider, *image);
}

struct CLevelCase {
  const char* name;
  int32_t width, height;
  CImageSpec level;
  int64_t num, den;  // full-size pixels per level pixel
};

class SampleFromFullSizeTest : public ::testing::TestWithParam<CLevelCase> {};

TEST_P(SampleFromFullSizeTest, EverySampleComesFromTheCentreOfItsArea) {
  const CLevelCase& c = GetParam();
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, c.width, c.height);
  ASSERT_TRUE(provider.CacheSourceImage());
  // Counted after the full-size image is cached, so that its own loads do not hide a further
  // request made for the level.
  const int32_t loads = provider.GetLoadCount();
  const CCacheImage* level = Cache(provider, c.level);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(provider.GetLoadCount(), loads) << "a reduced level asked the source again";
  CExpectedSource expected;
  expected.columns = {{c.num, c.den, c.width}};
  expected.rows = {{c.num, c.den, c.height}};
  expected.planes = {ETileBuffer::kAuxiliary};
  EXPECT_TRUE(MatchesSource(*level, expected));
}

const CLevelCase kLevelCases[] = {
    {"Half", 1400, 1300, {1400, 1300, 0.5f, 300, 46}, 2, 1},
    {"Quarter", 1400, 1300, {1400, 1300, 0.25f, 150, 23}, 4, 1},
    {"Third", 1000, 700, {1000, 700, 1.0f / 3.0f, 200, 30}, 3, 1},
    // The thumbnail of a 1283-pixel area: working size 641, one tile, no margin.
    {"Thumbnail", 1283, 700, {1283, 700, 641.0f / 1283.0f, 641, 0}, 1283, 641},
    // Sizes that no tile divides, and an image smaller than one tile.
    {"OddSizes", 1237, 611, {1237, 611, 0.5f, 300, 46}, 2, 1},
    {"SmallerThanATile", 257, 101, {257, 101, 0.25f, 150, 23}, 4, 1},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Levels, SampleFromFullSizeTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixed positions, independent of CAxisStep, so an error in the expected mapping cannot hide one
// in the sampling: half a pixel times 2 is source pixel 1, and times 4 is source pixel 2, on both
// axes.
TEST(ImageTransfer, ReducedPixelZeroTakesTheCentreOfItsSourceBlock) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  ASSERT_TRUE(provider.CacheSourceImage());
  const CCacheImage* half = Cache(provider, {1400, 1300, 0.5f, 300, 46});
  const CCacheImage* quarter = Cache(provider, {1400, 1300, 0.25f, 150, 23});
  ASSERT_NE(half, nullptr);
  ASSERT_NE(quarter, nullptr);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(ReadSample(half->GetTile(0), ETileBuffer::kColour, 0, 0, c),
              CFakeImageProvider::SourceSample(1, 1, c, 8));
    EXPECT_EQ(ReadSample(quarter->GetTile(0), ETileBuffer::kColour, 0, 0, c),
              CFakeImageProvider::SourceSample(2, 2, c, 8));
  }
}

// Without the full-size source the half level comes from the source at half rate and
// the quarter level is sampled from it; a 1/19 navigator level sampled from the quarter
// level (4.75 quarter pixels a pixel) keeps its proportions up to the far edges.
TEST(ImageTransfer, LevelsSampledFromOtherReducedLevels) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 760, 380);
  ASSERT_TRUE(provider.CacheSourceImage());
  auto source = MakeImage(provider, {760, 380, 1.0f, 600, 92}, false);
  // The image made above only identifies the cached full-size entry by its geometry. The removal
  // must succeed, or the levels below would be sampled from full size and the chains would not
  // apply.
  ASSERT_TRUE(provider.RemoveImage(source.get()));

  const CCacheImage* half = Cache(provider, {760, 380, 0.5f, 300, 46});
  ASSERT_NE(half, nullptr);
  // Taken after the half level, which does ask the source, so that the later comparison covers
  // just the quarter and navigator levels.
  const int32_t loads = provider.GetLoadCount();
  const CCacheImage* quarter = Cache(provider, {760, 380, 0.25f, 150, 23});
  const CCacheImage* navigator = Cache(provider, {760, 380, 1.0f / 19.0f, 600, 0});
  ASSERT_NE(quarter, nullptr);
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(provider.GetLoadCount(), loads);
  // 760 / 19 = 40 and 380 / 19 = 20. With a quarter level of 190 by 95 pixels, that makes 190 / 40
  // = 19 / 4 quarter pixels for each navigator pixel.
  ASSERT_EQ(navigator->GetScaledWidth(), 40);
  ASSERT_EQ(navigator->GetScaledHeight(), 20);

  // The source delivered this level at half rate, so its pixel x is full-size pixel 2x, not 2x +
  // 1.
  const CAxisStep halfColumns{2, 1, 760, false}, halfRows{2, 1, 380, false};
  CExpectedSource expected;
  expected.planes = {ETileBuffer::kAuxiliary};
  expected.columns = {{2, 1, 380}, halfColumns};
  expected.rows = {{2, 1, 190}, halfRows};
  EXPECT_TRUE(MatchesSource(*quarter, expected)) << "quarter";
  // The last column, 39, goes to 79 * 19 / 8 = 187 in the quarter level, 375 in the half level and
  // 750 at full size. A step rounded to 4 or 5 quarter pixels would drift away from this towards
  // the right edge.
  expected.columns = {{19, 4, 190}, {2, 1, 380}, halfColumns};
  expected.rows = {{19, 4, 95}, {2, 1, 190}, halfRows};
  EXPECT_TRUE(MatchesSource(*navigator, expected)) << "navigator";
}

TEST(ImageTransfer, WideSamplesComeFromAWideSourceOnly) {
  CCountingAllocator allocator;
  CFakeSourceOptions options;
  options.depth = 16;
  CFakeImageProvider provider(allocator, 700, 500, options);
  ASSERT_TRUE(provider.CacheSourceImage());  // 8-bit, reduced depth
  // The copy cached above has lost the low bits, so a full-depth copy of the same size is cached
  // beside it to give the wide half level something to sample.
  ASSERT_NE(Cache(provider, {700, 500, 1.0f, 600, 92, false}), nullptr);
  const CCacheImage* half = Cache(provider, {700, 500, 0.5f, 300, 46, false});
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->GetTile(0).GetBitsPerPixel(), 48);
  CExpectedSource expected;
  expected.depth = 16;
  expected.planes = {ETileBuffer::kAuxiliary};
  expected.columns = {{2, 1, 700}};
  expected.rows = {{2, 1, 500}};
  EXPECT_TRUE(MatchesSource(*half, expected));

  // The reduced-depth half level samples the 8-bit source.
  const CCacheImage* reduced = Cache(provider, {700, 500, 0.5f, 300, 46, true});
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->GetTile(0).GetBitsPerPixel(), 24);
  // The positions stay as they were; only the expected values change to the 8-bit form. Both
  // full-size copies are cached by now, so this also shows that the matching depth is chosen.
  expected.depth = 8;
  EXPECT_TRUE(MatchesSource(*reduced, expected));
}

struct CLayoutCase {
  const char* name;
  ETileLayout source;
  ETileLayout target;
  bool grey;
};

// Each buffer is read and written at its own plane offsets: a planar level from an
// interleaved source and the other way round, and single-channel colour.
TEST(ImageTransfer, LayoutsAndChannelCounts) {
  const CLayoutCase cases[] = {
      {"InterleavedRGBToPlanar", ETileLayout::kInterleavedRGB, ETileLayout::kPlanar, false},
      {"InterleavedBGRToPlanar", ETileLayout::kInterleavedBGR, ETileLayout::kPlanar, false},
      {"PlanarToInterleavedRGB", ETileLayout::kPlanar, ETileLayout::kInterleavedRGB, false},
      {"PlanarToInterleavedBGR", ETileLayout::kPlanar, ETileLayout::kInterleavedBGR, false},
      {"GreyPlanar", ETileLayout::kPlanar, ETileLayout::kPlanar, true},
  };
  for (const CLayoutCase& c : cases) {
    CCountingAllocator allocator;
    CFakeSourceOptions options;
    options.layout = c.source;
    options.grey = c.grey;
    CFakeImageProvider provider(allocator, 900, 650, options);
    ASSERT_TRUE(provider.CacheSourceImage());
    // The full-size entry is the sole one in the cache at this point, so the front is the source.
    const CCacheImage* source = &provider.GetCache().front();

    auto half = MakeImage(provider, {900, 650, 0.5f, 300, 46});
    // The layout is set before the copy because the copy creates the buffers, and their plane
    // offsets depend on it.
    for (int32_t i = 0; i < half->GetTileCount(); ++i) half->GetTile(i).SetLayout(c.target);
    ASSERT_TRUE(half->CopyTilesFrom(*source, allocator));
    CExpectedSource expected;
    // A grey source must stay at one channel; a level widened to three would fail the format
    // check.
    expected.channels = c.grey ? 1 : 3;
    expected.planes = {ETileBuffer::kAuxiliary};
    expected.columns = {{2, 1, 900}};
    expected.rows = {{2, 1, 650}};
    EXPECT_TRUE(MatchesSource(*half, expected)) << c.name;
  }
}

// The source's first tile says which planes exist: only those are made and sampled.
TEST(ImageTransfer, PlanesFollowTheSource) {
  struct Case {
    const char* name;
    bool mask, transparency, auxiliary;
    std::vector<ETileBuffer> planes;
  };
  // The cases include planes that are missing as well as present, down to an empty list, where any
  // extra plane on the level is a failure.
  const Case cases[] = {
      {"MaskAndTransparency", true, true, false,
       {ETileBuffer::kSelectionMask, ETileBuffer::kInputTransparency}},
      {"AllThree", true, true, true,
       {ETileBuffer::kSelectionMask, ETileBuffer::kInputTransparency, ETileBuffer::kAuxiliary}},
      {"ColourOnly", false, false, false, {}},
  };
  for (const Case& c : cases) {
    CCountingAllocator allocator;
    CFakeSourceOptions options;
    options.selectionMask = c.mask;
    options.inputTransparency = c.transparency;
    options.auxiliaryPlane = c.auxiliary;
    CFakeImageProvider provider(allocator, 800, 700, options);
    ASSERT_TRUE(provider.CacheSourceImage());
    const CCacheImage* quarter = Cache(provider, {800, 700, 0.25f, 150, 23});
    ASSERT_NE(quarter, nullptr) << c.name;
    CExpectedSource expected;
    expected.planes = c.planes;
    expected.columns = {{4, 1, 800}};
    expected.rows = {{4, 1, 700}};
    EXPECT_TRUE(MatchesSource(*quarter, expected)) << c.name;
  }
}

TEST(ImageTransfer, NothingHappensWithoutTheBufferOrTheSourceTiles) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 800, 700);
  ASSERT_TRUE(provider.CacheSourceImage());
  const CCacheImage& source = provider.GetCache().front();
  auto half = MakeImage(provider, {800, 700, 0.5f, 300, 46});
  // Taken once the tiles exist but before they have buffers, so any memory kept by the calls below
  // shows as a difference.
  const int64_t live = allocator.GetLive();
  half->TransferFrom(half->GetTile(0), source, ETileBuffer::kSelectionMask);
  // Here the source does have the buffer and the target tile does not, which must be enough to
  // make the transfer do nothing rather than create it.
  half->TransferFrom(half->GetTile(0), source, ETileBuffer::kColour);
  EXPECT_FALSE(half->GetTile(0).GetData()->HasBuffer(ETileBuffer::kSelectionMask));
  EXPECT_FALSE(half->GetTile(0).GetData()->HasBuffer(ETileBuffer::kColour));
  EXPECT_EQ(allocator.GetLive(), live);

  auto empty = MakeImage(provider, {800, 700, 1.0f, 600, 92}, false);
  // With no source tiles the copy has to report failure, and it must not leave newly made buffers
  // behind in the target.
  EXPECT_FALSE(half->CopyTilesFrom(*empty, allocator));
  EXPECT_EQ(allocator.GetLive(), live);
}

// Samples whose source tile holds no pixels stay cleared; the rest are taken as usual.
TEST(ImageTransfer, ASourceTileWithoutPixelsLeavesItsSamplesCleared) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 650);
  ASSERT_TRUE(provider.CacheSourceImage());
  const CCacheImage& source = provider.GetCache().front();
  ASSERT_EQ(source.GetTileCount(), 3);
  // The copy must still succeed with this gap. Level pixel x samples column 2x + 1, so 299 reads
  // 599 in the first tile, 300 reads 601 and 599 reads 1199 in the emptied one, and 600 reads 1201
  // in the third. The probes sit on both sides of these edges, and row 40 reads row 81.
  source.GetTile(1).ReleasePixels();  // the cell from 600 to 1200
  auto half = MakeImage(provider, {1400, 650, 0.5f, 300, 46});
  ASSERT_TRUE(half->CopyTilesFrom(source, allocator));
  struct Probe {
    int32_t x;
    bool cleared;
  };
  for (const Probe& probe : {Probe{0, false}, Probe{299, false}, Probe{300, true}, Probe{599, true},
                             Probe{600, false}, Probe{699, false}}) {
    const CImageTile* tile = half->FindTileAt({probe.x, 40}, true);
    ASSERT_NE(tile, nullptr);
    const uint32_t expected =
        probe.cleared ? 0 : CFakeImageProvider::SourceSample(2 * probe.x + 1, 81, 0, 8);
    EXPECT_EQ(ReadSample(*tile, ETileBuffer::kColour, probe.x, 40, 0), expected) << probe.x;
  }
}

TEST(ImageTransfer, RefillingReusesTheBuffersAndClearsStaleSamples) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 800, 700);
  ASSERT_TRUE(provider.CacheSourceImage());
  const CCacheImage& source = provider.GetCache().front();
  auto half = MakeImage(provider, {800, 700, 0.5f, 300, 46});
  ASSERT_TRUE(half->CopyTilesFrom(source, allocator));
  const uint8_t* colour = half->GetTile(1).GetData()->GetBuffer(ETileBuffer::kColour).GetBytes();
  // Overwrites good samples with a recognisable value, so any sample the second copy skips would
  // differ from the source in the final comparison.
  half->GetTile(1).GetData()->GetBuffer(ETileBuffer::kColour).Fill(0xEE);
  // Counted after the first copy has made the buffers; the second copy must add none, and the
  // unchanged address confirms that the tile kept its own memory.
  const int64_t allocations = allocator.GetAllocations();
  ASSERT_TRUE(half->CopyTilesFrom(source, allocator));
  EXPECT_EQ(allocator.GetAllocations(), allocations);
  EXPECT_EQ(half->GetTile(1).GetData()->GetBuffer(ETileBuffer::kColour).GetBytes(), colour);
  CExpectedSource expected;
  expected.planes = {ETileBuffer::kAuxiliary};
  expected.columns = {{2, 1, 800}};
  expected.rows = {{2, 1, 700}};
  EXPECT_TRUE(MatchesSource(*half, expected));
}

}  // namespace
