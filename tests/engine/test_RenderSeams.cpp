// Tiles and seams: the pyramid of a tile reaches further than its margin, so a tiled
// render differs from a render of the whole image as one tile. The differences are
// measured and held to the bounds recorded here: how far the two renders lie apart, and
// how much sharper the image changes across a seam than across its neighbouring lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/ImageFilterDriver.h"
#include "engine/ParameterFixture.h"
#include "engine/RenderMeasures.h"
#include "engine/TestNoiseProfile.h"

namespace {

struct CDifference {
  int32_t maximum = 0;
  double mean = 0.0;
  int32_t percentile999 = 0;  // 99.9 per cent of the samples differ by at most this
};

CDifference Compare(const CTestImage& a, const CTestImage& b) {
  std::vector<int32_t> d(a.samples.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    d[i] = std::abs(int32_t{a.samples[i]} - int32_t{b.samples[i]});
    sum += d[i];
  }
  CDifference result;
  result.mean = sum / static_cast<double>(d.size());
  std::sort(d.begin(), d.end());
  result.maximum = d.back();
  result.percentile999 = d[d.size() * 999 / 1000];
  return result;
}

// The mean absolute step between pixel column x - 1 and x (or row y - 1 and y), over
// all three channels, on the 0..255 scale.
double ColumnStep(const CTestImage& image, int32_t x) {
  double sum = 0.0;
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = 0; y < image.height; ++y) {
      sum += std::abs(ToUnit255(image, c * image.Pixels() + y * image.width + x) -
                      ToUnit255(image, c * image.Pixels() + y * image.width + x - 1));
    }
  }
  return sum / (3.0 * image.height);
}

double RowStep(const CTestImage& image, int32_t y) {
  double sum = 0.0;
  for (int c = 0; c < 3; ++c) {
    for (int32_t x = 0; x < image.width; ++x) {
      sum += std::abs(ToUnit255(image, c * image.Pixels() + y * image.width + x) -
                      ToUnit255(image, c * image.Pixels() + (y - 1) * image.width + x));
    }
  }
  return sum / (3.0 * image.width);
}

// How much larger the step across a seam is than the mean step across the three lines
// on either side of it.
template <typename TStep>
double SeamExcess(const CTestImage& image, int32_t at, TStep step) {
  double beside = 0.0;
  for (int32_t k : {-3, -2, -1, 1, 2, 3}) beside += step(image, at + k);
  return step(image, at) - beside / 6.0;
}

// The worst seam: how much more a seam line of the tiled render stands out from its
// neighbours than the same line of the whole-image render does.
double WorstSeamExcess(const CTestImage& tiled, const CTestImage& whole,
                       const std::vector<CTestTile>& tiles) {
  std::vector<int32_t> columns, rows;
  for (const CTestTile& t : tiles) {
    if (t.cell.left > 0 &&
        std::find(columns.begin(), columns.end(), t.cell.left) == columns.end()) {
      columns.push_back(t.cell.left);
    }
    if (t.cell.top > 0 && std::find(rows.begin(), rows.end(), t.cell.top) == rows.end()) {
      rows.push_back(t.cell.top);
    }
  }
  double worst = -1e9;
  for (int32_t x : columns) {
    const double e = SeamExcess(tiled, x, ColumnStep) - SeamExcess(whole, x, ColumnStep);
    std::printf("  seam at column %d: %.4f\n", x, e);
    worst = std::max(worst, e);
  }
  for (int32_t y : rows) {
    const double e = SeamExcess(tiled, y, RowStep) - SeamExcess(whole, y, RowStep);
    std::printf("  seam at row %d: %.4f\n", y, e);
    worst = std::max(worst, e);
  }
  return worst;
}

struct CSeamBounds {
  int32_t bits;
  int32_t maximum;  // in the image's own units
  double mean;      // in the image's own units
  int32_t percentile999;
  double seamExcess;  // on the 0..255 scale
};

TEST(RenderSeams, TiledAndWholeRendersStayCloseAndSeamsStayInvisible) {
  // Measured when recorded: 8 bits max 31, mean 0.043, 99.9 per cent 2, worst seam
  // 0.006; 16 bits max 9902, mean 10.8, 99.9 per cent 600, worst seam 0.008. The largest
  // differences lie on thin lines where the two renders' coarse grids fall differently
  // (the whole image's grid starts at 0, a tile's at its outer origin).
  const CSeamBounds bounds[] = {
      {8, 40, 0.06, 3, 0.05},
      {16, 11000, 16.0, 800, 0.05},
  };
  for (const CSeamBounds& b : bounds) {
    const CTestImage input = MakeTilingImage(b.bits);
    const CParameterList parameters = DefaultParameters();
    const CTestImage tiled =
        RenderImage(input, parameters, TestNoiseProfile(), {600, 92, false, 4});
    const CTestImage whole = RenderImage(input, parameters, TestNoiseProfile(), {600, 92, true, 1});
    const CDifference d = Compare(tiled, whole);
    const std::vector<CTestTile> tiles = CutTiles(input.width, input.height, 600, 92);
    std::printf("%d bits: difference max %d, mean %.4f, 99.9%% %d\n", b.bits, d.maximum, d.mean,
                d.percentile999);
    const double excess = WorstSeamExcess(tiled, whole, tiles);
    EXPECT_LE(d.maximum, b.maximum) << b.bits;
    EXPECT_LE(d.mean, b.mean) << b.bits;
    EXPECT_LE(d.percentile999, b.percentile999) << b.bits;
    EXPECT_LE(excess, b.seamExcess) << b.bits;
  }
}

// The seams measured above lie where the product's grid puts them.
TEST(RenderSeams, TheGridCutsTheImageAsTheProductDoes) {
  const std::vector<CTestTile> tiles = CutTiles(1400, 1300, 600, 92);
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(tiles[1].cell, (CRect{600, 0, 1200, 600}));
  EXPECT_EQ(tiles[1].outer, (CRect{508, 0, 1292, 692}));
  EXPECT_EQ(tiles[5].cell, (CRect{1200, 600, 1400, 1300}));
  EXPECT_EQ(tiles[5].outer, (CRect{1108, 508, 1400, 1300}));
}

}  // namespace
