// The host-pixel provider over the emulated host, in every mode and depth the filter
// takes: a load followed by a write-back gives the host its image back, each tile
// writes its own cell and nothing else, and the host is asked in the expected way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostProviderHarness.h"
#include "tools/host/ColorConvert.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace hpp;

namespace {

constexpr int32_t kWidth = 75;
constexpr int32_t kHeight = 53;
// The filter area when it does not start at the image's corner.
constexpr Rect16 kArea{3, 5, 50, 70};
// A render grid small enough to give several tiles, with remainders on both axes.
constexpr int32_t kTileSize = 24;
constexpr int32_t kMargin = 5;

struct CRoundTripCase {
  EDocKind kind;
  int32_t depth;
  bool mask;
  bool alpha;
  bool offset;
  int32_t padding;  // extra bytes at the end of every row the host hands out
};

std::string CaseName(const ::testing::TestParamInfo<CRoundTripCase>& info) {
  const CRoundTripCase& c = info.param;
  return std::string(DocKindName(c.kind)) + std::to_string(c.depth) + (c.mask ? "_Mask" : "") +
         (c.alpha ? "_Alpha" : "") + (c.offset ? "_Offset" : "_Corner") + "_Pad" +
         std::to_string(c.padding);
}

std::vector<CRoundTripCase> AllCases(bool withLab) {
  std::vector<CRoundTripCase> cases;
  for (EDocKind kind : {EDocKind::kGrey, EDocKind::kRGB, EDocKind::kLab, EDocKind::kLabOneChannel,
                        EDocKind::kCMYKOneChannel, EDocKind::kMultichannel}) {
    if (!withLab && kind == EDocKind::kLab) continue;
    for (int32_t depth : {8, 16})
      for (bool mask : {false, true})
        for (bool alpha : {false, true}) {
          // One targeted channel comes without the layer's transparency.
          if (alpha && !IsComposite(kind)) continue;
          for (bool offset : {false, true})
            for (int32_t padding : {0, 6}) cases.push_back({kind, depth, mask, alpha, offset, padding});
        }
  }
  return cases;
}

CDocSpec SpecFor(const CRoundTripCase& c) {
  CDocSpec spec;
  spec.kind = c.kind;
  spec.depth = c.depth;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.alpha = c.alpha;
  spec.mask = c.mask;
  if (c.offset) spec.area = kArea;
  spec.seed = uint32_t(c.depth * 31 + int32_t(c.kind) * 7 + (c.mask ? 3 : 0));
  return spec;
}

CHostSetup SetupFor(const CRoundTripCase& c) {
  CHostSetup setup;
  setup.extraRowBytes = c.padding;
  setup.tweaks = TweaksFor(c.kind, c.depth);
  if (c.offset && !c.mask) setup.tweaks.filterRect = kArea;
  return setup;
}

// A 16-bit host value as the cache's 8-bit copy holds it: divided by 128, rounded.
uint32_t Reduced(uint32_t v, int32_t depth) {
  if (depth == 8) return v;
  const uint32_t r = (v + 64) / 128;
  return r > 255 ? 255 : r;
}

int32_t ColourPlanes(EDocKind kind) { return kind == EDocKind::kRGB || kind == EDocKind::kLab ? 3 : 1; }

// The cached source holds the filter area at 8 bits: colour (converted to RGB for a
// Lab image), mask and transparency.
void ExpectSourceCache(const CImagePSDataProvider& provider, const CHostImage& document,
                       const Rect16& filterRect, EDocKind kind) {
  ASSERT_FALSE(provider.GetCache().empty());
  const CCacheImage& source = provider.GetCache().back();
  EXPECT_TRUE(source.GetReducedDepth());
  EXPECT_EQ(source.GetWidth(), filterRect.right - filterRect.left);
  const int32_t planes = ColourPlanes(kind);
  int32_t mismatches = 0;
  for (int32_t i = 0; i < source.GetTileCount(); ++i) {
    const CImageTile& tile = source.GetTile(i);
    const CImagePSTileData& data = *GetPSTileData(tile);
    ASSERT_EQ(tile.GetBitsPerPixel(), 24);
    const CRect outer = tile.GetOuterRect();
    const int64_t plane = int64_t(outer.Width()) * outer.Height();
    for (int32_t y = outer.top; y < outer.bottom; ++y) {
      for (int32_t x = outer.left; x < outer.right; ++x) {
        const int32_t hx = filterRect.left + x, hy = filterRect.top + y;
        const int64_t at = int64_t(y - outer.top) * outer.Width() + (x - outer.left);
        uint16_t expected[3];
        for (int32_t c = 0; c < 3; ++c) {
          expected[c] = uint16_t(Reduced(HostSample(document, c < planes ? c : 0, hx, hy), document.depth));
        }
        if (kind == EDocKind::kLab) LabToRgb(expected, 255);
        for (int32_t c = 0; c < 3; ++c) {
          mismatches += data.GetBuffer(ETileBuffer::kColour).GetBytes()[c * plane + at] != expected[c];
        }
        if (!document.mask.empty()) {
          mismatches += data.GetBuffer(ETileBuffer::kSelectionMask).GetBytes()[at] !=
                        document.mask[size_t(hy) * size_t(document.width) + size_t(hx)];
        }
        if (document.DeliversTransparency()) {
          mismatches += data.GetBuffer(ETileBuffer::kInputTransparency).GetBytes()[at] !=
                        Reduced(HostSample(document, planes, hx, hy), document.depth);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every sample of every plane (colour and transparency) of the whole document.
int32_t CountDifferences(const CHostImage& a, const CHostImage& b, const Rect16& region,
                         bool inside, int32_t tolerance) {
  int32_t differences = 0;
  for (int32_t y = 0; y < a.height; ++y) {
    for (int32_t x = 0; x < a.width; ++x) {
      if (Inside(region, x, y) != inside) continue;
      const size_t at = size_t(y) * size_t(a.width) + size_t(x);
      for (size_t c = 0; c < a.channels.size(); ++c) {
        differences += std::abs(int32_t(a.channels[c][at]) - int32_t(b.channels[c][at])) > tolerance;
      }
      if (!a.alpha.empty()) differences += a.alpha[at] != b.alpha[at];
    }
  }
  return differences;
}

// Every plane a read or a write needs in one call from plane 0 (a read: the colour
// planes and the transparency; a write: the colour planes); every rectangle inside the
// filter area; a read or a write, never both; the mask asked for exactly when the host
// has one; full rate, white padding.
void ExpectProtocol(const std::vector<CAdvanceCall>& calls, const Rect16& filterRect, bool haveMask,
                    int32_t colourPlanes, bool transparency) {
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("advanceState call " + std::to_string(i + 1));
    const CAdvanceCall& call = calls[i];
    const bool reads = !IsEmptyRect(call.inRect);
    const bool writes = !IsEmptyRect(call.outRect);
    EXPECT_NE(reads, writes);
    if (reads) {
      EXPECT_EQ(call.inLo, 0);
      EXPECT_EQ(call.inHi, colourPlanes - (transparency ? 0 : 1));
      EXPECT_TRUE(Within(call.inRect, filterRect));
      EXPECT_EQ(call.inputRate, 0x10000);
      EXPECT_EQ(call.inputPadding, 255);
    }
    if (writes) {
      EXPECT_EQ(call.outLo, 0);
      EXPECT_EQ(call.outHi, colourPlanes - 1);  // the filter dropped the auxiliary plane
      EXPECT_TRUE(Within(call.outRect, filterRect));
    }
    EXPECT_EQ(!IsEmptyRect(call.maskRect), haveMask);
    if (haveMask) {
      EXPECT_TRUE(Within(call.maskRect, filterRect));
      EXPECT_EQ(call.maskRate, 0x10000);
      EXPECT_EQ(call.maskPadding, 255);
    }
  }
}

// After tiles 2, 4, 6 ... and the last, rising, out of the render's tile count.
void ExpectProgress(const std::vector<std::pair<int32_t, int32_t>>& progress, int32_t tiles) {
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t done = 1; done <= tiles; ++done) {
    if (done % 2 == 0 || done == tiles) expected.emplace_back(done, tiles);
  }
  EXPECT_EQ(progress, expected);
}

class HostProviderRoundTrip : public ::testing::TestWithParam<CRoundTripCase> {};

TEST_P(HostProviderRoundTrip, IdentityRenderGivesTheHostItsImageBack) {
  const CRoundTripCase& c = GetParam();
  const CHostImage document = MakeHostDocument(SpecFor(c));
  Rect16 filterRect{};
  CRenderResult render;
  int64_t liveAfter = -1;
  CHostRun run = RunInHost(document, SetupFor(c), [&](CStartCall& call) {
    filterRect = call.record.filterRect;
    {
      CImagePSDataProvider provider(call.allocator, call.runState, call.links);
      ExpectSourceCache(provider, document, filterRect, c.kind);
      render = RenderThrough(provider, kTileSize, kMargin, IdentityFilter);
    }
    liveAfter = call.allocator.GetLive();
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_THAT(run.problems, ::testing::IsEmpty());
  EXPECT_FALSE(run.rectsLeftSet);
  EXPECT_EQ(liveAfter, 0);
  EXPECT_GT(render.tiles, 1);
  EXPECT_EQ(render.written, render.tiles);

  // Lab goes through RGB and back: within the conversion's step inside the area.
  const int32_t tolerance = c.kind == EDocKind::kLab ? 1 : 0;
  EXPECT_EQ(CountDifferences(run.source, run.result, filterRect, true, tolerance), 0);
  EXPECT_EQ(CountDifferences(run.source, run.result, filterRect, false, 0), 0);

  const int32_t planes = ColourPlanes(c.kind);
  const bool transparency = document.DeliversTransparency();
  ExpectProtocol(run.log.advance, filterRect, c.mask, planes, transparency);
  // The source cache is one tile; the render reads and writes each tile once.
  EXPECT_EQ(run.advanceCalls, 1 + 2 * render.tiles);
  ExpectProgress(run.log.progress, render.tiles);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HostProviderRoundTrip, ::testing::ValuesIn(AllCases(true)),
                         CaseName);

// Each tile paints its whole outer rectangle with its own value: the host must show
// each value exactly over that tile's cell, and nothing outside the filter area.
class HostProviderCells : public ::testing::TestWithParam<CRoundTripCase> {};

uint16_t StampValue(int32_t index, int32_t depth) {
  const uint32_t v = uint32_t(index) * 37u + 11u;
  return uint16_t(depth == 16 ? (v * 613u) % 32769u : v % 256u);
}

TEST_P(HostProviderCells, EachTileWritesItsOwnCellOnly) {
  const CRoundTripCase& c = GetParam();
  const CHostImage document = MakeHostDocument(SpecFor(c));
  Rect16 filterRect{};
  std::vector<CRect> cells;
  CHostRun run = RunInHost(document, SetupFor(c), [&](CStartCall& call) {
    filterRect = call.record.filterRect;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    RenderThrough(provider, kTileSize, kMargin, [&](CImageTile& tile) {
      cells.push_back(tile.GetCellRect());
      const uint16_t value = StampValue(tile.GetIndex(), c.depth);
      CMemoryBlock& colour = GetPSTileData(tile)->GetBuffer(ETileBuffer::kColour);
      if (c.depth == 16) {
        uint16_t* samples = colour.GetAs<uint16_t>();
        for (uint64_t i = 0; i < colour.GetSize() / 2; ++i) samples[i] = uint16_t(2 * value);
      } else {
        colour.Fill(uint8_t(value));
      }
      IdentityFilter(tile);
    });
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_THAT(run.problems, ::testing::IsEmpty());
  const int32_t planes = ColourPlanes(c.kind);
  int32_t wrong = 0, uncovered = 0;
  for (int32_t y = filterRect.top; y < filterRect.bottom; ++y) {
    for (int32_t x = filterRect.left; x < filterRect.right; ++x) {
      int32_t owner = -1;
      for (size_t i = 0; i < cells.size() && owner < 0; ++i) {
        if (cells[i].Contains(x - filterRect.left, y - filterRect.top)) owner = int32_t(i);
      }
      if (owner < 0) {
        ++uncovered;
        continue;
      }
      for (int32_t p = 0; p < planes; ++p) wrong += HostSample(run.result, p, x, y) != StampValue(owner, c.depth);
    }
  }
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(CountDifferences(run.source, run.result, filterRect, false, 0), 0);
  // Channels that are not targeted, and the transparency, stay as they were.
  int32_t untouched = 0;
  for (size_t ch = 0; ch < run.source.channels.size(); ++ch) {
    bool targeted = false;
    for (int32_t t : run.source.targets) targeted |= t == int32_t(ch);
    if (!targeted) untouched += run.source.channels[ch] != run.result.channels[ch];
  }
  untouched += run.source.alpha != run.result.alpha;
  EXPECT_EQ(untouched, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HostProviderCells, ::testing::ValuesIn(AllCases(false)), CaseName);

// A host that honours only requests from plane 0, answering any other with plane 0,
// ends with the document a host that honours every plane ends with: a filter that
// moves each colour plane its own way and keeps an auxiliary plane (a transparency to
// write where the host takes one) leaves the same samples in both.
class HostProviderPlanesFromZero : public ::testing::TestWithParam<CRoundTripCase> {};

void MoveEachPlane(CImageTile& tile) {
  CImagePSTileData& data = *GetPSTileData(tile);
  const uint64_t n = tile.GetPlaneBytes();
  CMemoryBlock& colour = data.GetBuffer(ETileBuffer::kColour);
  for (uint64_t p = 0; p < 3; ++p) {
    const uint32_t step = 37u * uint32_t(p + 1);
    if (IsWideSamples(tile.GetBitsPerPixel())) {
      uint16_t* samples = colour.GetAs<uint16_t>() + p * n;
      for (uint64_t i = 0; i < n; ++i) samples[i] = uint16_t(samples[i] + 2 * step);
    } else {
      uint8_t* samples = colour.GetBytes() + p * n;
      for (uint64_t i = 0; i < n; ++i) samples[i] = uint8_t(samples[i] + step);
    }
  }
  const CRect outer = tile.GetOuterRect();
  uint8_t* auxiliary = data.GetAuxiliaryPlane().GetBytes();
  for (int32_t y = 0; y < outer.Height(); ++y)
    for (int32_t x = 0; x < outer.Width(); ++x)
      auxiliary[y * outer.Width() + x] = uint8_t(((outer.left + x) * 7 + (outer.top + y) * 13) & 255);
}

TEST_P(HostProviderPlanesFromZero, GivesTheResultOfAHostThatHonoursEveryPlane) {
  const CRoundTripCase& c = GetParam();
  const CHostImage document = MakeHostDocument(SpecFor(c));
  CHostRun runs[2];
  for (bool fromZeroOnly : {false, true}) {
    CHostSetup setup = SetupFor(c);
    setup.planesFromZeroOnly = fromZeroOnly;
    runs[fromZeroOnly] = RunInHost(document, setup, [&](CStartCall& call) {
      CImagePSDataProvider provider(call.allocator, call.runState, call.links);
      RenderThrough(provider, kTileSize, kMargin, MoveEachPlane);
    });
    ASSERT_TRUE(runs[fromZeroOnly].ok) << runs[fromZeroOnly].report.Text();
    EXPECT_THAT(runs[fromZeroOnly].problems, ::testing::IsEmpty());
  }
  EXPECT_TRUE(runs[1].result.channels == runs[0].result.channels);
  EXPECT_TRUE(runs[1].result.alpha == runs[0].result.alpha);
  // Every targeted channel was changed, so a plane read or written in another's
  // place would show.
  for (int32_t target : document.targets) {
    EXPECT_NE(runs[0].result.channels[size_t(target)], document.channels[size_t(target)]) << target;
  }
  if (document.DeliversTransparency()) {
    EXPECT_NE(runs[0].result.alpha, document.alpha);
  }
}

std::vector<CRoundTripCase> PlanesFromZeroCases() {
  std::vector<CRoundTripCase> cases;
  for (const CRoundTripCase& c : AllCases(true)) {
    if (c.padding == 0) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HostProviderPlanesFromZero, ::testing::ValuesIn(PlanesFromZeroCases()),
                         CaseName);

}  // namespace
