// Painting tiles through the host's displayPixels, and the provider's queries: the
// selection's centre, one pixel's colour, the geometry and the load trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostProviderHarness.h"
#include "toolkit/ControlDraw.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace hpp;

namespace {

// The order is top, left, bottom, right, so the area is 65 columns by 47 rows, with its corner at
// column 5, row 3 of the 75 x 53 document.
constexpr Rect16 kArea{3, 5, 50, 70};
// Tiles count along rows, three across and two down. Tile 4's cell is columns 24..48 and rows
// 24..47; the margin of 5 widens it to an outer rectangle of 19..53 by 19..47, clipped at the
// area's bottom edge, hence 34 x 28.
constexpr int32_t kPaintedTile = 4;  // bottom middle of the 24-pixel grid over the area

CDocSpec AreaDocument(int32_t depth, bool mask) {
  CDocSpec spec;
  spec.kind = EDocKind::kRGB;
  spec.depth = depth;
  spec.width = 75;
  spec.height = 53;
  spec.mask = mask;
  spec.area = kArea;
  return spec;
}

// The filter rectangle is set by hand only without a mask; with one, kArea reaches the run through
// the document spec alone.
CHostSetup AreaSetup(bool mask, CTestPlatform* platform) {
  CHostSetup setup;
  if (!mask) setup.tweaks.filterRect = kArea;
  setup.platform = platform;
  return setup;
}

// What the host must draw for a tile: the high byte of each sample, as BGR rows.
std::vector<uint8_t> ExpectedBgr(const CImageTile& tile, int32_t rowBytes) {
  // The tile must still hold its pixels here, because painting releases the colour buffer this
  // reads from.
  const CMemoryBlock& colour = GetPSTileData(tile)->GetBuffer(ETileBuffer::kColour);
  const int32_t w = tile.GetOuterWidth(), h = tile.GetOuterHeight();
  const bool wide = IsWideSamples(tile.GetBitsPerPixel());
  // The zero fill also covers the bytes that pad each row. At a width of 34 a row has 102 sample
  // bytes in 104, and the last two must match the drawn bitmap as well.
  std::vector<uint8_t> bgr(size_t(rowBytes) * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < 3; ++c) {
        // Colour is stored as whole planes, one after another, so channel c starts c * w * h
        // samples in. The index counts samples, not bytes, and so serves both depths.
        const int64_t at = int64_t(c) * w * h + int64_t(y) * w + x;
        const uint8_t v = wide ? uint8_t(colour.GetAs<uint16_t>()[at] >> 8) : colour.GetBytes()[at];
        // Plane 0 is red and goes to the third byte of the pixel, plane 2 is blue and goes to the
        // first. A wide sample of 0x1234 contributes 0x12.
        bgr[size_t(y) * size_t(rowBytes) + size_t(x) * 3 + size_t(2 - c)] = v;
      }
  return bgr;
}

struct CPaintCase {
  int32_t depth;
  bool mask;
};

class HostProviderPaint : public ::testing::TestWithParam<CPaintCase> {};

TEST_P(HostProviderPaint, DrawsTheTileThroughTheHostAndBlitsItsCell) {
  const CPaintCase& c = GetParam();
  CTestPlatform platform;
  CTestDisplay display;
  CTestCanvas& canvas = display.canvas;
  // Everything the checks need is copied out here, since the provider, image and tile live only
  // inside the callback. The buffer addresses are kept for comparison and are not dereferenced
  // after the paint.
  CRect outer, cell, painted;
  void* colourAddress = nullptr;
  void* maskAddress = nullptr;
  std::vector<uint8_t> expected;
  size_t displayCalls = 0, advanceBeforeRedraw = 0, advanceAfterRedraw = 0;
  bool freedColour = false, hasBitmap = false;
  CHostRun run = RunInHost(MakeHostDocument(AreaDocument(c.depth, c.mask)), AreaSetup(c.mask, &platform),
                           [&](CStartCall& call) {
    call.links.display = &display;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    {
      // The inner block ends the image's life while the provider and display still exist. That
      // teardown is what puts the second bitmap in display.deleted.
      auto image = MakeRenderImage(provider, 24, 5);
      CImageTile& tile = image->GetTile(kPaintedTile);
      // A failed assertion in here leaves only the callback, so the checks after the run still
      // execute.
      ASSERT_TRUE(tile.LoadPixels());
      outer = tile.GetOuterRect();
      cell = tile.GetCellRect();
      CImagePSTileData& data = *GetPSTileData(tile);
      colourAddress = data.GetColourBuffer().GetBytes();
      maskAddress = data.GetSelectionMask().GetBytes();
      // Taken before the first paint, which frees the colour buffer. The row length is rounded up
      // to a multiple of four: 34 * 3 = 102 becomes 104.
      expected = ExpectedBgr(tile, (outer.Width() * 3 + 3) & ~3);

      provider.PaintTile(canvas, tile, 10.5f, 20.25f, 50.0, false, &painted);
      freedColour = !data.HasBuffer(ETileBuffer::kColour);
      hasBitmap = provider.HasTileBitmap(tile);
      // Painted again: straight from the bitmap, without the host.
      provider.PaintTile(canvas, tile, 10.5f, 20.25f, 50.0, false, nullptr);
      displayCalls = call.log.display.size();
      // Redrawn: the old bitmap goes, the pixels are read again and drawn anew.
      advanceBeforeRedraw = call.log.advance.size();
      // The redraw flag has to force a new read from the host, because the first paint left the
      // tile with a bitmap but no colour samples. The growth of the advance log shows that read.
      provider.PaintTile(canvas, tile, 0.0f, 0.0f, 100.0, true, nullptr);
      advanceAfterRedraw = call.log.advance.size();
    }
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_THAT(run.problems, ::testing::IsEmpty());
  const int32_t w = outer.Width(), h = outer.Height();
  const int32_t sample = c.depth == 16 ? 2 : 1;

  // One call comes from the first paint and one from the redraw; the repeat in between adds none.
  // The assertion also guards the indexing below.
  ASSERT_EQ(run.log.display.size(), 2u);
  const CDisplayCall& shown = run.log.display[0];
  EXPECT_EQ(shown.map.version, 1);
  EXPECT_EQ(shown.map.bounds.top, 0);
  EXPECT_EQ(shown.map.bounds.left, 0);
  EXPECT_EQ(shown.map.bounds.bottom, h);
  EXPECT_EQ(shown.map.bounds.right, w);
  EXPECT_EQ(shown.map.imageMode, kModeRGBColor);
  EXPECT_EQ(shown.map.colBytes, sample);
  // Strides are in bytes: for 34 x 28 at 16 bits a row is 68 and a plane 1904, at 8 bits 34 and
  // 952.
  EXPECT_EQ(shown.map.rowBytes, sample * w);
  EXPECT_EQ(shown.map.planeBytes, sample * w * h);
  // At 16 bits the map starts one byte in and steps two bytes per column, so the host picks up the
  // high byte of each little-endian sample without a converted copy being made.
  EXPECT_EQ(shown.map.baseAddr, static_cast<uint8_t*>(colourAddress) + (c.depth == 16 ? 1 : 0));
  EXPECT_EQ(shown.map.mat, nullptr);
  EXPECT_EQ(shown.hasMask, c.mask);
  // The mask stays at one byte per pixel whatever the colour depth, so its strides do not scale
  // with the sample size.
  if (c.mask) {
    EXPECT_EQ(shown.mask.next, nullptr);
    EXPECT_EQ(shown.mask.maskData, maskAddress);
    EXPECT_EQ(shown.mask.rowBytes, w);
    EXPECT_EQ(shown.mask.colBytes, 1);
    EXPECT_EQ(shown.mask.maskDescription, kSimplePSMask);
  }
  EXPECT_EQ(shown.source.bottom, h);
  EXPECT_EQ(shown.source.right, w);
  EXPECT_EQ(shown.row, 0);
  EXPECT_EQ(shown.column, 0);
  EXPECT_EQ(shown.context, canvas.MemoryDC());
  EXPECT_EQ(shown.answer, kNoErr);

  // The host drew the whole tile into the bitmap's context.
  ASSERT_EQ(platform.drawings.size(), 2u);
  EXPECT_EQ(platform.drawings[0].context, canvas.MemoryDC());
  EXPECT_EQ(platform.drawings[0].bits.width, w);
  EXPECT_EQ(platform.drawings[0].bits.height, h);
  EXPECT_EQ(platform.drawings[0].bits.bgr, expected);

  // Only the cell is blitted, at the origin plus its place in the tile, scaled.
  const CFloatRect source{float(cell.left - outer.left), float(cell.top - outer.top),
                          float(cell.right - outer.left), float(cell.bottom - outer.top)};
  // At 50 percent the source rectangle 5, 5, 29, 28 lands on 13, 22.75, 25, 34.25. The offset
  // within the tile is scaled, the origin is not.
  const CFloatRect placed{10.5f + source.left * 0.5f, 20.25f + source.top * 0.5f,
                          10.5f + source.right * 0.5f, 20.25f + source.bottom * 0.5f};
  ASSERT_EQ(canvas.blits.size(), 3u);
  EXPECT_EQ(canvas.blits[0].source, source);
  EXPECT_EQ(canvas.blits[0].destination, placed);
  EXPECT_EQ(canvas.blits[1].bitmap, canvas.blits[0].bitmap);
  EXPECT_EQ(canvas.blits[1].destination, placed);
  // The redraw used origin zero and 100 percent, so the destination equals the source rectangle.
  EXPECT_EQ(canvas.blits[2].destination, source);
  // The reported rectangle is rounded edge by edge to the nearest integer: 13, 22.75, 25, 34.25
  // becomes 13, 23, 25, 34.
  EXPECT_EQ(painted, (CRect{int32_t(std::floor(placed.left + 0.5f)), int32_t(std::floor(placed.top + 0.5f)),
                                 int32_t(std::floor(placed.right + 0.5f)),
                                 int32_t(std::floor(placed.bottom + 0.5f))}));
  EXPECT_EQ(canvas.created, (std::vector<std::pair<int32_t, int32_t>>{{w, h}, {w, h}}));
  EXPECT_TRUE(freedColour);
  EXPECT_TRUE(hasBitmap);
  EXPECT_EQ(displayCalls, 1u);
  EXPECT_GT(advanceAfterRedraw, advanceBeforeRedraw);
  // The first bitmap went with the redraw, the second when the image's tiles did.
  EXPECT_EQ(canvas.deleted, std::vector<void*>{canvas.blits[0].bitmap});
  // The two deletions show up in different lists: a redraw deletes through the canvas it was
  // given, while a dying tile has no canvas and goes through the display.
  EXPECT_EQ(display.deleted, std::vector<void*>{canvas.blits[2].bitmap});
}

INSTANTIATE_TEST_SUITE_P(Cases, HostProviderPaint,
                         ::testing::Values(CPaintCase{8, false}, CPaintCase{8, true},
                                           CPaintCase{16, false}, CPaintCase{16, true}),
                         [](const auto& info) {
                           // Yields 8, 8Mask, 16 and 16Mask; the names must be unique within the
                           // suite and free of punctuation.
                           return std::to_string(info.param.depth) + (info.param.mask ? "Mask" : "");
                         });

// A plain test that does not use the parameterised fixture. The parameterised cases run under the
// prefix Cases/, so the two suites stay distinct.
TEST(HostProviderPaint, ATileWithoutPixelsIsNotHandedToTheHost) {
  CTestPlatform platform;
  CTestDisplay display;
  CRect painted;
  CHostRun run = RunInHost(MakeHostDocument(AreaDocument(8, false)), AreaSetup(false, &platform),
                           [&](CStartCall& call) {
    call.links.display = &display;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    auto image = MakeRenderImage(provider, 24, 5);
    call.runState.SetCancelled();  // the host cancelled: the tile cannot be read
    provider.PaintTile(display.canvas, image->GetTile(0), 0.0f, 0.0f, 100.0, false, &painted);
    EXPECT_FALSE(provider.HasTileBitmap(image->GetTile(0)));
  });
  EXPECT_TRUE(run.log.display.empty());
  EXPECT_TRUE(display.canvas.created.empty());
  EXPECT_TRUE(display.canvas.blits.empty());
  // The rectangle is filled in although nothing was drawn: it follows from the tile's cell, the
  // origin and the scale, not from a blit.
  EXPECT_EQ(painted, (CRect{0, 0, 24, 24}));
}

// A painter as the toolkit makes one; the display finds the canvas for it.
class CTestPainter : public ControlDraw {
 public:
  CTestPainter() : ControlDraw(nullptr) {}
  ColorRef Black() override { return ColorRef{}; }
  void RoleColor(ColorRef&, int32_t) override {}
  void FillRect(const CRect&, ColorRef) override {}
};

class CPainterDisplay : public CTestDisplay {
 public:
  CImageTileCanvas* GetCanvas(ControlDraw& painter) override {
    // Recorded before the answer is chosen, so a refused request counts too.
    asked.push_back(&painter);
    return drawable ? &canvas : nullptr;
  }
  std::vector<ControlDraw*> asked;
  bool drawable = true;
};

TEST(HostProviderPaint, PaintRegionDrawsOnThePaintersCanvas) {
  CTestPlatform platform;
  CPainterDisplay display;
  CTestPainter painter;
  CRect withCanvas, withoutCanvas;
  CHostRun run = RunInHost(MakeHostDocument(AreaDocument(8, false)), AreaSetup(false, &platform),
                           [&](CStartCall& call) {
    call.links.display = &display;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    auto image = MakeRenderImage(provider, 24, 5);
    provider.PaintRegion(painter, image->GetTile(1), 0.0f, 0.0f, 200.0, false, &withCanvas);
    provider.DeleteTileBitmap(painter, image->GetTile(1));
    EXPECT_FALSE(provider.HasTileBitmap(image->GetTile(1)));
    display.drawable = false;
    provider.PaintRegion(painter, image->GetTile(1), 0.0f, 0.0f, 200.0, false, &withoutCanvas);
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  // Both paints and the deletion in between each look up the canvas once, the last one getting
  // null.
  EXPECT_EQ(display.asked, (std::vector<ControlDraw*>{&painter, &painter, &painter}));
  EXPECT_EQ(run.log.display.size(), 1u);
  ASSERT_EQ(display.canvas.blits.size(), 1u);
  EXPECT_EQ(display.canvas.deleted, std::vector<void*>{display.canvas.blits[0].bitmap});
  // Tile 1 owns columns 24..48 and rows 0..24, painted at twice the size.
  EXPECT_EQ(withCanvas, (CRect{2 * (24 - 19), 0, 2 * (48 - 19), 48}));
  EXPECT_EQ(withoutCanvas, withCanvas);
}

// ---- Queries ------------------------------------------------------------------------------

struct CSelectionCase {
  const char* name;
  bool mask;
  bool fullBox;
  CPoint expected;  // in the filter area's coordinates
};

// Centres are halved sums, rounded down: (3 + 20) / 2 gives 11 and (2 + 15) / 2 gives 8. The box
// that never grew still sums to 65 and 47, so it gives the same 32, 23 as the case without a mask.
const CSelectionCase kSelectionCases[] = {
    // Without a mask: the centre of the 65 x 47 area.
    {"NoMask", false, false, {32, 23}},
    // 255 over columns 3..20 and rows 2..15 of the area.
    {"FullySelectedBox", true, true, {11, 8}},
    // Nothing fully selected: the box never grows from (width, height)-(0, 0).
    {"NothingFullySelected", true, false, {32, 23}},
};

class HostProviderSelection : public ::testing::TestWithParam<CSelectionCase> {};

TEST_P(HostProviderSelection, CentreOfTheFullySelectedPixels) {
  const CSelectionCase& c = GetParam();
  CDocSpec spec = AreaDocument(8, c.mask);
  spec.fullBox = c.fullBox;
  // No case expects a negative centre, so a query that is never reached fails the checks below.
  CPoint centre{-1, -1}, halfCentre{-1, -1};
  CHostRun run = RunInHost(MakeHostDocument(spec), AreaSetup(c.mask, nullptr), [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    centre = provider.GetSelectionBounds(provider.GetCache().front());
    // A half-size image filled from the copy counts in full-size coordinates.
    auto half = std::make_unique<CImage>();
    half->CopyGeometry(provider.GetCache().front());
    half->SetScale(0.5f);
    ASSERT_TRUE(provider.AddImage(*half));
    // The front of the cache is fetched again after the insertion, so this query measures the
    // half-size image and not the full-size one used above.
    halfCentre = provider.GetSelectionBounds(provider.GetCache().front());
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_EQ(centre, c.expected);
  // Sampling at every second pixel keeps the box's ends within a pixel.
  EXPECT_LE(std::abs(halfCentre.x - c.expected.x), 1);
  EXPECT_LE(std::abs(halfCentre.y - c.expected.y), 1);
}

INSTANTIATE_TEST_SUITE_P(Masks, HostProviderSelection, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The trace callback is a free function with no captured state, so its lines collect here. The
// vector outlives each case and has to be cleared before a run.
std::vector<std::string> gTrace;
void CollectTrace(const char* text) { gTrace.emplace_back(text); }

class HostProviderQueries : public ::testing::TestWithParam<int32_t> {};

TEST_P(HostProviderQueries, AnswerFromTheRecordAndTheTiles) {
  const int32_t depth = GetParam();
  CDocSpec spec = AreaDocument(depth, false);
  spec.alpha = true;
  const CHostImage document = MakeHostDocument(spec);
  gTrace.clear();
  CHostRun run = RunInHost(document, AreaSetup(false, nullptr), [&](CStartCall& call) {
    call.links.trace = CollectTrace;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    EXPECT_EQ(provider.GetWidth(), 65);
    EXPECT_EQ(provider.GetHeight(), 47);
    EXPECT_EQ(provider.GetBitsPerPixel(), 3 * depth);
    EXPECT_TRUE(provider.WantsOutputTransparency());
    EXPECT_EQ(provider.GetFilterRecord(), &call.record);
    EXPECT_EQ(&provider.GetRunState(), &call.runState);
    EXPECT_EQ(provider.GetWrittenTiles(), 0);

    auto image = MakeRenderImage(provider, 24, 5);
    CImageTile& tile = image->GetTile(kPaintedTile);
    // The offsets are asked for before the tile has pixels, so they rest on its geometry alone.
    // They count samples: 952 for green and 1904 for blue at either depth.
    EXPECT_EQ(provider.GetRedOffset(tile), 0);
    EXPECT_EQ(provider.GetGreenOffset(tile), tile.GetOuterWidth() * tile.GetOuterHeight());
    EXPECT_EQ(provider.GetBlueOffset(tile), 2 * tile.GetOuterWidth() * tile.GetOuterHeight());
    // GetPixel reads the tile in when it has no pixels yet.
    const CPoint point{tile.GetOuterRect().left + 3, tile.GetOuterRect().top + 2};
    const uint32_t colour = provider.GetPixel(tile, point);
    uint32_t expected = 0;
    for (int32_t c = 0; c < 3; ++c) {
      // Tile points are relative to the filter area, while the host's samples are addressed in the
      // document. Point 22, 21 is therefore column 27, row 24.
      const uint32_t v = HostSample(document, c, kArea.left + point.x, kArea.top + point.y);
      // Host values at 16 bits run to 32768, so doubling needs the cap: 32768 would become 65536
      // and is held at 65535, giving 255, while 16384 gives 128. Red ends up in the lowest byte.
      expected |= (depth == 16 ? std::min<uint32_t>(2 * v, 65535) >> 8 : v) << (8 * c);
    }
    EXPECT_EQ(colour, expected);
    // The right edge is exclusive, so this point is one past the last column and reads as zero.
    EXPECT_EQ(provider.GetPixel(tile, CPoint{tile.GetOuterRect().right, point.y}), 0u);
    EXPECT_TRUE(provider.WriteTile(tile));
    EXPECT_EQ(provider.GetWrittenTiles(), 1);
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  // The source copy's tile, then the render tile (before its load: no bits yet).
  ASSERT_EQ(gTrace.size(), 2u);
  EXPECT_EQ(gTrace[0], "Index=0, W=65, H=47, BPP=0\r\n");
  EXPECT_EQ(gTrace[1], "Index=4, W=34, H=28, BPP=0\r\n");
}

INSTANTIATE_TEST_SUITE_P(Depths, HostProviderQueries, ::testing::Values(8, 16));

}  // namespace
