// The tile grid of an image: cells, outer rectangles, lookup and geometry identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "FakeImageProvider.h"
#include "ImageTestSupport.h"
#include "image/Image.h"

namespace {

// Each edge list must start with 0 and holds one entry more than there are columns or rows, so {0,
// 600, 1200, 1400} describes three columns. An empty list would wrap the unsigned size() - 1 in
// the test.
struct CSpanCase {
  const char* name;
  CImageSpec spec;
  std::vector<int32_t> columnEdges;  // 0, the end of each column
  std::vector<int32_t> rowEdges;
};

// The provider's own 100 x 100 size plays no part in the cases, whose sizes come from their specs.
// The allocator is declared first, so it exists before the provider that takes it and is destroyed
// after it.
class ImageGridTest : public ::testing::TestWithParam<CSpanCase> {
 protected:
  CCountingAllocator mAllocator;
  CFakeImageProvider mProvider{mAllocator, 100, 100};
};

// The cells partition the scaled image in row-major order along the expected edges,
// and each outer rectangle is its cell grown by the margin, clamped to the image.
TEST_P(ImageGridTest, CutsCellsAndOuterRectangles) {
  const CSpanCase& c = GetParam();
  auto image = MakeImage(mProvider, c.spec);
  const size_t columns = c.columnEdges.size() - 1, rows = c.rowEdges.size() - 1;
  // Stops the test on a wrong count, so that the loop below never asks for a tile that was not
  // cut.
  ASSERT_EQ(image->GetTileCount(), static_cast<int32_t>(columns * rows));
  // The last edge doubles as the expected scaled size, which ties the grid to the image: cells may
  // neither stop short of it nor run past it.
  const int32_t width = c.columnEdges.back(), height = c.rowEdges.back();
  EXPECT_EQ(image->GetScaledWidth(), width);
  EXPECT_EQ(image->GetScaledHeight(), height);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t col = 0; col < columns; ++col) {
      // Row-major numbering: in the 1400 x 1300 grid, row 1 and column 2 give 1 * 3 + 2 = 5.
      const int32_t index = static_cast<int32_t>(r * columns + col);
      const CImageTile& tile = image->GetTile(index);
      const CRect cell{c.columnEdges[col], c.rowEdges[r], c.columnEdges[col + 1],
                            c.rowEdges[r + 1]};
      EXPECT_EQ(tile.GetCellRect(), cell) << "tile " << index;
      const int32_t m = c.spec.margin;
      // The clamp works per side. Tile 5 of the 1400 x 1300 grid has the cell {1200, 600, 1400,
      // 1300} and grows only left and up, to {1108, 508, 1400, 1300}. In a 40 x 30 image with
      // margin 92 the outer rectangle is the image itself.
      const CRect outer{std::max(cell.left - m, 0), std::max(cell.top - m, 0),
                             std::min(cell.right + m, width), std::min(cell.bottom + m, height)};
      EXPECT_EQ(tile.GetOuterRect(), outer) << "tile " << index;
      EXPECT_EQ(tile.GetIndex(), index);
      EXPECT_EQ(tile.GetImage(), image.get());
      EXPECT_TRUE(tile.GetFlag());
    }
  }
}

// The boundary is a quarter of the tile size, compared in scaled pixels. With 600-pixel tiles that
// is 150: a width of 1350 leaves 150 and gets a third column, while 1349 leaves 149, which makes
// the second column 749 wide. Columns and rows are decided separately, as in the third-scale case,
// where 133 stands alone but 33 joins its neighbour.
const CSpanCase kSpanCases[] = {
    // The remainder of 100 rows is below a quarter tile and joins the last row.
    {"Grid1400x1300", {1400, 1300, 1.0f, 600, 92}, {0, 600, 1200, 1400}, {0, 600, 1300}},
    {"Width1330", {1330, 600, 1.0f, 600, 92}, {0, 600, 1330}, {0, 600}},
    {"RemainderOfExactlyAQuarter", {1350, 10, 1.0f, 600, 92}, {0, 600, 1200, 1350}, {0, 10}},
    {"RemainderJustBelowAQuarter", {1349, 10, 1.0f, 600, 92}, {0, 600, 1349}, {0, 10}},
    {"ExactMultiple", {1200, 1200, 1.0f, 600, 92}, {0, 600, 1200}, {0, 600, 1200}},
    {"SmallerThanOneTile", {500, 300, 1.0f, 600, 92}, {0, 500}, {0, 300}},
    {"MarginWiderThanTheImage", {40, 30, 1.0f, 600, 92}, {0, 40}, {0, 30}},
    {"OnePixel", {1, 1, 1.0f, 600, 92}, {0, 1}, {0, 1}},
    // 1001 x 501 at half size is cut as 500 x 250: truncated, not rounded.
    {"HalfOf1001x501", {1001, 501, 0.5f, 300, 46}, {0, 300, 500}, {0, 250}},
    // Scales that do not divide the size: 1000 / 3 is cut as 333, 760 / 19 as 40.
    {"ThirdOf1000x700", {1000, 700, 1.0f / 3.0f, 200, 30}, {0, 200, 333}, {0, 233}},
    {"NavigatorScale", {760, 380, 1.0f / 19.0f, 600, 0}, {0, 40}, {0, 20}},
    {"QuarterLevel", {1400, 1300, 0.25f, 150, 23}, {0, 150, 300, 350}, {0, 150, 325}},
    // A tile size below 4 has no quarter: every remainder forms its own column.
    {"TinyTiles", {5, 2, 1.0f, 2, 1}, {0, 2, 4, 5}, {0, 2}},
    // A thumbnail scale of 750 / 3001 keeps its 750th pixel although the float scale
    // times 3001 lies just below 750.
    {"ThumbnailScale", {3001, 2000, 750.0f / 3001.0f, 750, 0}, {0, 750}, {0, 499}},
    {"ThumbnailScale1283", {1283, 600, 641.0f / 1283.0f, 641, 0}, {0, 641}, {0, 299}},
    {"NoMargin", {1300, 900, 1.0f, 600, 0}, {0, 600, 1300}, {0, 600, 900}},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ImageGridTest, ::testing::ValuesIn(kSpanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageGrid, TopMiddleTileOf1400x1300) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  auto image = MakeImage(provider, {1400, 1300, 1.0f, 600, 92});
  ASSERT_EQ(image->GetTileCount(), 6);
  EXPECT_EQ(image->GetTile(1).GetCellRect(), (CRect{600, 0, 1200, 600}));
  // The margin of 92 gives 600 - 92 = 508, 1200 + 92 = 1292 and 600 + 92 = 692. The top is already
  // at the image edge and stays 0.
  EXPECT_EQ(image->GetTile(1).GetOuterRect(), (CRect{508, 0, 1292, 692}));
  // The largest outer tile is not the tile size plus two margins: the last row is 700
  // tall, so its inner tiles are 792 tall.
  EXPECT_EQ(image->GetMaxTileWidth(), 784);
  // The last row ends at the image edge and gains a margin only above, 700 + 92 = 792. The widest
  // tile is in the middle column, which gains one on both sides: 600 + 184 = 784.
  EXPECT_EQ(image->GetMaxTileHeight(), 792);
}

struct CRefusedCase {
  const char* name;
  CImageSpec spec;
  bool factory;
};

// Nothing is cut where a grid cannot be: a tile size that would never advance, an
// empty image, no factory to make the tiles.
TEST(ImageGrid, RefusesWhatCannotBeCut) {
  // The size is checked after scaling as well: 3 x 0.25 is 0.75, which truncates to 0 although the
  // unscaled image is not empty.
  const CRefusedCase cases[] = {
      {"ZeroTileSize", {1400, 1300, 1.0f, 0, 92}, true},
      {"NegativeTileSize", {1400, 1300, 1.0f, -600, 92}, true},
      {"ZeroWidth", {0, 1300, 1.0f, 600, 92}, true},
      {"NegativeHeight", {1400, -1, 1.0f, 600, 92}, true},
      {"ScaledToNothing", {3, 3, 0.25f, 600, 92}, true},
      {"NoFactory", {1400, 1300, 1.0f, 600, 92}, false},
  };
  for (const CRefusedCase& c : cases) {
    CCountingAllocator allocator;
    CFakeImageProvider provider(allocator, 100, 100);
    // Passing false leaves the cutting to the explicit CreateTiles call below, whose result is
    // what the test checks.
    auto image = MakeImage(provider, c.spec, false);
    if (!c.factory) image->SetTileFactory(nullptr);
    EXPECT_FALSE(image->CreateTiles()) << c.name;
    // A refused image must still answer queries: no tiles, a largest width of 0, and a null lookup
    // even for the origin.
    EXPECT_EQ(image->GetTileCount(), 0) << c.name;
    EXPECT_EQ(image->GetMaxTileWidth(), 0) << c.name;
    EXPECT_EQ(image->FindTileAt({0, 0}, true), nullptr) << c.name;
  }
}

TEST(ImageGrid, CuttingAgainReleasesThePreviousTiles) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  auto image = MakeImage(provider, {1400, 1300, 1.0f, 600, 92});
  ASSERT_TRUE(image->GetTile(0).LoadPixels());
  image->SetTileLayout(300, 46);
  ASSERT_TRUE(image->CreateTiles());
  // 1400 leaves 200 after four 300-pixel columns and 1300 leaves 100 after four rows. Both reach
  // the quarter of 75, so the grid is 5 x 5.
  EXPECT_EQ(image->GetTileCount(), 25);
  EXPECT_EQ(provider.GetDeleteTilesCount(), 1);
  // Only tile 0 of the old grid held pixels and no new tile has loaded any, so zero live memory
  // shows that the old buffers were freed.
  EXPECT_EQ(allocator.GetLive(), 0);
}

// With alreadyScaled false the point is in full-size coordinates and is scaled before the search;
// with true it is compared with the cells directly.
struct CLookupCase {
  const char* name;
  CPoint point;
  bool alreadyScaled;
  int32_t expected;  // tile index, -1 for none
};

TEST(ImageGrid, FindTileAtCountsAllFourEdgesAndPrefersTheEarlierTile) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  auto full = MakeImage(provider, {1400, 1300, 1.0f, 600, 92});
  // Right and bottom edges belong to a cell, so {600, 10} lies in tiles 0 and 1 and the lower
  // index wins. The same rule puts {1400, 1300} in tile 5, although it is one past the last pixel.
  const CLookupCase fullCases[] = {
      {"Origin", {0, 0}, true, 0},
      {"SeamBetweenColumns", {600, 10}, true, 0},
      {"RightOfTheSeam", {601, 10}, true, 1},
      {"SeamBetweenRows", {10, 600}, true, 0},
      {"FarCornerIncluded", {1400, 1300}, true, 5},
      {"BeyondTheRightEdge", {1401, 0}, true, -1},
      {"LeftOfTheImage", {-1, 0}, true, -1},
  };
  for (const CLookupCase& c : fullCases) {
    const CImageTile* tile = full->FindTileAt(c.point, c.alreadyScaled);
    EXPECT_EQ(tile ? tile->GetIndex() : -1, c.expected) << c.name;
  }
  // Half size: 700 x 650 in columns 0-300, 300-600, 600-700.
  auto half = MakeImage(provider, {1400, 1300, 0.5f, 300, 46});
  // {1000, 100} appears both ways: scaled it becomes {500, 50} in the second column, taken as it
  // is it lies beyond the width of 700. {1300, 0} becomes 650, in the third column.
  const CLookupCase halfCases[] = {
      {"FullSizePointIsScaled", {1000, 100}, false, 1},
      {"ScaledPointAsItIs", {500, 50}, true, 1},
      {"FullSizeFarColumn", {1300, 0}, false, 2},
      {"ScaledPointBeyond", {1000, 100}, true, -1},
  };
  for (const CLookupCase& c : halfCases) {
    const CImageTile* tile = half->FindTileAt(c.point, c.alreadyScaled);
    EXPECT_EQ(tile ? tile->GetIndex() : -1, c.expected) << c.name;
  }
}

TEST(ImageGrid, TileFlagTrueReachesEveryTileFalseOnlyTheImage) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  auto image = MakeImage(provider, {1400, 1300, 1.0f, 600, 92});
  // Alternating flags make both directions visible: after false the even tiles must still be set,
  // and after true the odd ones must have changed.
  for (int32_t i = 0; i < image->GetTileCount(); ++i) image->GetTile(i).SetFlag(i % 2 == 0);
  image->SetTileFlag(false);
  EXPECT_FALSE(image->GetTileFlag());
  EXPECT_TRUE(image->GetTile(0).GetFlag());
  EXPECT_FALSE(image->GetTile(1).GetFlag());
  image->SetTileFlag(true);
  EXPECT_TRUE(image->GetTileFlag());
  for (int32_t i = 0; i < image->GetTileCount(); ++i) EXPECT_TRUE(image->GetTile(i).GetFlag());
}

TEST(ImageGeometry, IdentityIsSizeTileLayoutScaleAndDepth) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  const CImageSpec base{1400, 1300, 0.5f, 300, 46, true};
  auto reference = MakeImage(provider, base);
  // Gives the reference a flag, tiles and a factory that the copy must not take over, while the
  // two still count as the same geometry.
  reference->SetTileFlag(true);

  CImage copy;
  copy.CopyGeometry(*reference);
  EXPECT_TRUE(copy.IsSameGeometry(*reference));
  EXPECT_EQ(copy.GetTileCount(), 0);
  EXPECT_EQ(copy.GetTileFactory(), nullptr);
  EXPECT_FALSE(copy.GetTileFlag());
  EXPECT_FLOAT_EQ(copy.GetScalePercent(), 50.0f);

  // Each entry differs from the base in exactly one field, so a comparison that drops a field
  // fails on that entry alone.
  const CImageSpec differing[] = {
      {1401, 1300, 0.5f, 300, 46, true}, {1400, 1299, 0.5f, 300, 46, true},
      {1400, 1300, 0.25f, 300, 46, true}, {1400, 1300, 0.5f, 301, 46, true},
      {1400, 1300, 0.5f, 300, 45, true}, {1400, 1300, 0.5f, 300, 46, false},
  };
  for (const CImageSpec& spec : differing) {
    auto other = MakeImage(provider, spec, false);
    EXPECT_FALSE(other->IsSameGeometry(*reference));
  }
}

TEST(ImageGeometry, NewImageIsEmptyAtFullScale) {
  CImage image;
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetTileCount(), 0);
  EXPECT_EQ(image.GetScale(), 1.0f);
  EXPECT_FALSE(image.GetReducedDepth());
  // An image that was never cut has no tile array at all, not an empty one, so callers of GetTiles
  // must expect null while GetTileCount still answers 0.
  EXPECT_EQ(image.GetTiles(), nullptr);
  EXPECT_EQ(image.GetTileFactory(), nullptr);
}

TEST(ImageGeometry, ScaleLengthTruncatesButKeepsIntendedIntegers) {
  struct Case {
    int32_t length;
    float scale;
    int32_t expected;
  };
  // Truncation goes toward zero, so -1.5 becomes -1. Only products a hair below an integer are
  // lifted to it: 3000 * 750 / 3001 is about 749.75 and must stay 749, so the tolerance cannot be
  // widened into rounding.
  const Case cases[] = {
      {1001, 0.5f, 500},         {1400, 1.0f, 1400},      {1400, 0.25f, 350},
      {3001, 750.0f / 3001, 750}, {3000, 750.0f / 3001, 749}, {2999, 750.0f / 3001, 749},
      {-3, 0.5f, -1},            {0, 0.5f, 0},            {7, 0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleLength(c.length, c.scale), c.expected) << c.length << " x " << c.scale;
  }
  // Every thumbnail size of the working-size rule (size = m / (m / 640)) survives.
  for (int32_t m = 641; m <= 30000; ++m) {
    // The integer divisions matter: 3001 / 640 is 4 and 3001 / 4 is 750. Starting at 641 keeps the
    // divisor at 1 or more.
    const int32_t size = m / (m / 640);
    ASSERT_EQ(ScaleLength(m, static_cast<float>(size) / static_cast<float>(m)), size) << m;
  }
}

TEST(ImageTile, PlaneOffsetsByLayout) {
  struct Case {
    ETileLayout layout;
    CPlaneOffsets expected;
  };
  const Case cases[] = {
      {ETileLayout::kPlanar, {0, 50, 100, 1}},
      {ETileLayout::kInterleavedRGB, {0, 1, 2, 3}},
      {ETileLayout::kInterleavedBGR, {2, 1, 0, 3}},
  };
  for (const Case& c : cases) {
    CImageTile tile;
    // An origin away from zero shows that the plane size comes from the differences, 10 x 5 = 50,
    // and not from the right and bottom edges. Planar offsets are multiples of that 50,
    // interleaved ones stay within a step of 3.
    tile.SetOuterRect({3, 4, 13, 9});
    tile.SetLayout(c.layout);
    const CPlaneOffsets offsets = tile.GetPlaneOffsets();
    EXPECT_EQ(offsets.red, c.expected.red);
    EXPECT_EQ(offsets.green, c.expected.green);
    EXPECT_EQ(offsets.blue, c.expected.blue);
    EXPECT_EQ(offsets.step, c.expected.step);
  }
}

TEST(ImageTile, BufferSizesAreComputedIn64Bits) {
  CImageTile tile;
  // 50000 x 50000 is 2.5 billion, above the signed 32-bit maximum, and three planes of it exceed
  // the unsigned one too. At 48 bits each sample takes two bytes, which doubles the colour buffer.
  tile.SetOuterRect({0, 0, 50000, 50000});
  tile.SetBitsPerPixel(24);
  EXPECT_EQ(tile.GetPlaneBytes(), 2'500'000'000u);
  EXPECT_EQ(tile.GetColourBufferBytes(), 7'500'000'000u);
  tile.SetBitsPerPixel(48);
  EXPECT_EQ(tile.GetColourBufferBytes(), 15'000'000'000u);
  // The right edge lies left of the left edge, a width of -5. The size must be 0, since a negative
  // product turned unsigned would be a huge request.
  tile.SetOuterRect({10, 10, 5, 20});
  EXPECT_EQ(tile.GetPlaneBytes(), 0u);
}

// A tile with no image or factory behind it still loads successfully and already owns its data
// object.
TEST(ImageTile, BaseTileLoadsTriviallyAndCountsItsSizes) {
  CImageTile tile;
  tile.SetOuterRect({508, 0, 1292, 692});
  tile.SetCellRect({600, 0, 1200, 600});
  EXPECT_TRUE(tile.LoadPixels());
  EXPECT_EQ(tile.GetOuterWidth(), 784);
  EXPECT_EQ(tile.GetOuterHeight(), 692);
  EXPECT_EQ(tile.GetCellWidth(), 600);
  EXPECT_EQ(tile.GetCellHeight(), 600);
  EXPECT_NE(tile.GetData(), nullptr);
  EXPECT_TRUE(tile.GetFlag());
}

TEST(ImageRelease, TilesReleaseTheirPixelsAndGoBackToTheFactoryOnce) {
  CCountingAllocator allocator;
  CFakeImageProvider provider(allocator, 1400, 1300);
  {
    auto image = MakeImage(provider, {1400, 1300, 1.0f, 600, 92});
    for (int32_t i = 0; i < image->GetTileCount(); ++i) ASSERT_TRUE(image->GetTile(i).LoadPixels());
    EXPECT_GT(allocator.GetLive(), 0);
    image->ReleaseTiles();
    EXPECT_EQ(image->GetTileCount(), 0);
    EXPECT_EQ(provider.GetDeleteTilesCount(), 1);
    EXPECT_EQ(allocator.GetLive(), 0);
    image->ReleaseTiles();  // nothing left to release
    EXPECT_EQ(provider.GetDeleteTilesCount(), 1);
    // Cuts a new grid so that the destructor has something to hand back, which raises the delete
    // count to 2. The image goes through its factory even then, so the provider must outlive it.
    ASSERT_TRUE(image->CreateTiles());
  }
  // Destruction releases as well.
  EXPECT_EQ(provider.GetDeleteTilesCount(), 2);
}

TEST(ImageRelease, WithoutAFactoryTheImageDestroysItsArray) {
  CCountingAllocator allocator;
  CImage image;
  // SetTiles takes ownership of the array and, as the checks below show, numbers its tiles and
  // points them at the image, just as cutting does.
  image.SetTiles(std::make_unique<TImageTileArray<CImageTile>>(3));
  ASSERT_EQ(image.GetTileCount(), 3);
  EXPECT_EQ(image.GetTile(2).GetIndex(), 2);
  EXPECT_EQ(image.GetTile(2).GetImage(), &image);
  // Gives one tile a 12-byte buffer, so the zero live count at the end proves that destroying the
  // array also frees what its tiles hold.
  image.GetTile(1).GetData()->EnsureBuffer(ETileBuffer::kColour, allocator, 12);
  image.ReleaseTiles();
  EXPECT_EQ(image.GetTileCount(), 0);
  EXPECT_EQ(allocator.GetLive(), 0);
}

}  // namespace
