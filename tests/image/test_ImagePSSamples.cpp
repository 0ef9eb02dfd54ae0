// What the host-pixel provider makes of single samples: the 16-bit mappings in both
// directions, the transparency it writes back, and the Lab conversions (their batches
// and their ranges).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostProviderHarness.h"
#include "image/ImagePSSamples.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace hpp;

namespace {

// A grey document of one row holding the given samples.
CHostImage GreyRow(const std::vector<uint16_t>& samples, int32_t depth) {
  CHostImage document;
  document.width = int32_t(samples.size());
  document.height = 1;
  document.depth = depth;
  document.model = EColorModel::kGray;
  document.channels = {samples};
  document.targets = {0};
  return document;
}

// The samples of one plane of a tile's colour buffer.
std::vector<uint32_t> PlaneSamples(const CImageTile& tile, int32_t plane) {
  const CMemoryBlock& colour = GetPSTileData(tile)->GetBuffer(ETileBuffer::kColour);
  const int64_t count = int64_t(tile.GetOuterWidth()) * tile.GetOuterHeight();
  std::vector<uint32_t> out;
  for (int64_t i = 0; i < count; ++i) {
    out.push_back(IsWideSamples(tile.GetBitsPerPixel()) ? colour.GetAs<uint16_t>()[plane * count + i]
                                                        : colour.GetBytes()[plane * count + i]);
  }
  return out;
}

struct CLoadCase {
  uint16_t host;     // a 16-bit host sample (0..32768)
  uint16_t wide;     // the full-depth tile sample: twice the host's, at most 65535
  uint8_t reduced;   // the 8-bit copy: the host sample divided by 128, rounded
};

const CLoadCase kLoadCases[] = {
    {0, 0, 0},       {1, 2, 0},          {63, 126, 0},       {64, 128, 1},
    {127, 254, 1},   {128, 256, 1},      {16384, 32768, 128}, {32704, 65408, 255},
    {32767, 65534, 255}, {32768, 65535, 255},
};

TEST(HostProviderSamples, SixteenBitHostSamplesLoadWideAndReduced) {
  std::vector<uint16_t> host;
  for (const CLoadCase& c : kLoadCases) host.push_back(c.host);
  std::vector<uint32_t> cached, wide, grey2;
  CHostRun run = RunInHost(GreyRow(host, 16), {}, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    cached = PlaneSamples(provider.GetCache().front().GetTile(0), 0);
    auto image = MakeRenderImage(provider, 600, 0);
    ASSERT_TRUE(image->GetTile(0).LoadPixels());
    EXPECT_EQ(image->GetTile(0).GetBitsPerPixel(), 48);
    wide = PlaneSamples(image->GetTile(0), 0);
    grey2 = PlaneSamples(image->GetTile(0), 2);
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  for (size_t i = 0; i < std::size(kLoadCases); ++i) {
    SCOPED_TRACE("host sample " + std::to_string(kLoadCases[i].host));
    EXPECT_EQ(wide[i], kLoadCases[i].wide);
    EXPECT_EQ(cached[i], kLoadCases[i].reduced);
  }
  // One grey plane fills all three planes of the tile.
  EXPECT_EQ(grey2, wide);
}

struct CWriteCase {
  uint16_t tile;  // a full-depth tile sample after filtering
  uint16_t host;  // what the 16-bit host receives: (tile + 1) / 2
};

const CWriteCase kWriteCases[] = {
    {65535, 32768}, {65534, 32767}, {65533, 32767}, {32768, 16384},
    {3, 2},         {2, 1},         {1, 1},         {0, 0},
};

// One plane of rows that interleave `planes` planes, each row padded: every plane
// count a request can have and one more, at both depths and both tile widths.
TEST(HostProviderSamples, OnePlaneOfInterleavedRowsLoadsAndStoresAlone) {
  constexpr int32_t kWidth = 5, kHeight = 2, kPad = 3;
  for (int32_t depth : {8, 16}) {
    for (bool wide : {false, true}) {
      if (wide && depth != 16) continue;
      for (int32_t planes = 1; planes <= 5; ++planes) {
        SCOPED_TRACE("depth " + std::to_string(depth) + (wide ? " wide" : "") + ", " +
                     std::to_string(planes) + " planes");
        const int32_t sample = depth == 16 ? 2 : 1;
        const int32_t rowBytes = kWidth * planes * sample + kPad;
        // Host sample of plane p at (x, y): 64 (8 + p) + 8 x + y at 16 bits, its own
        // 8-bit value / 128 rounded, so both tile forms have a value to check.
        auto host = [&](int32_t p, int32_t x, int32_t y) {
          const uint32_t v = uint32_t(64 * (8 + 4 * p + x) + y * 128);
          return depth == 16 ? v : (v >> 7) & 255;
        };
        std::vector<uint8_t> rows(size_t(rowBytes) * kHeight, 0xEE);
        for (int32_t y = 0; y < kHeight; ++y)
          for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t p = 0; p < planes; ++p) {
              uint8_t* at = rows.data() + y * rowBytes + (x * planes + p) * sample;
              const uint32_t v = host(p, x, y);
              at[0] = uint8_t(v);
              if (sample == 2) at[1] = uint8_t(v >> 8);
            }
        const int32_t p = planes - 1;
        std::vector<uint16_t> loaded(kWidth * kHeight);
        std::vector<uint8_t> loaded8(kWidth * kHeight);
        void* tilePlane = wide ? static_cast<void*>(loaded.data()) : loaded8.data();
        image_ps::LoadPlane(image_ps::HostPlaneRows(rows.data(), rowBytes, depth, planes, p), kWidth,
                            kHeight, wide, tilePlane, kWidth);
        int32_t wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
          for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t v = host(p, x, y);
            const uint32_t expected = wide ? 2 * v : depth == 16 ? (v + 64) / 128 : v;
            wrong += (wide ? loaded[y * kWidth + x] : loaded8[y * kWidth + x]) != expected;
          }
        EXPECT_EQ(wrong, 0);
        // Stored back into a copy whose plane p was cleared: plane p as loaded (a
        // reduced sample comes back as its multiple of 128), the other planes and the
        // padding untouched.
        std::vector<uint8_t> back = rows, expected = rows;
        for (int32_t y = 0; y < kHeight; ++y)
          for (int32_t x = 0; x < kWidth; ++x) {
            const size_t at = size_t(y * rowBytes + (x * planes + p) * sample);
            std::fill_n(back.data() + at, sample, uint8_t(0));
            if (wide || depth == 8) continue;
            const uint32_t v = loaded8[y * kWidth + x] * 128u;
            expected[at] = uint8_t(v);
            expected[at + 1] = uint8_t(v >> 8);
          }
        image_ps::StorePlane(tilePlane, kWidth, wide, kWidth, kHeight,
                             image_ps::HostPlaneRows(back.data(), rowBytes, depth, planes, p));
        EXPECT_EQ(back, expected);
      }
    }
  }
}

TEST(HostProviderSamples, WideTileSamplesWriteBackRounded) {
  std::vector<uint16_t> tileValues;
  for (const CWriteCase& c : kWriteCases) tileValues.push_back(c.tile);
  CHostRun run = RunInHost(GreyRow(std::vector<uint16_t>(tileValues.size(), 5), 16), {},
                           [&](CStartCall& call) {
                             CImagePSDataProvider provider(call.allocator, call.runState, call.links);
                             RenderThrough(provider, 600, 0, [&](CImageTile& tile) {
                               uint16_t* samples =
                                   GetPSTileData(tile)->GetBuffer(ETileBuffer::kColour).GetAs<uint16_t>();
                               std::copy(tileValues.begin(), tileValues.end(), samples);
                               IdentityFilter(tile);
                             });
                           });
  ASSERT_TRUE(run.ok) << run.report.Text();
  for (size_t i = 0; i < std::size(kWriteCases); ++i) {
    EXPECT_EQ(run.result.channels[0][i], kWriteCases[i].host) << "tile sample " << kWriteCases[i].tile;
  }
}

// Without the full-size copy a reduced image is read from the host at its rate, from
// the filter area's origin in the coordinates that rate reads.
TEST(HostProviderSamples, AReducedImageWithoutTheSourceIsReadAtItsRate) {
  CDocSpec spec;
  spec.width = 75;
  spec.height = 53;
  const CHostImage document = MakeHostDocument(spec);
  CHostSetup setup;
  setup.tweaks.filterRect = Rect16{4, 6, 50, 70};
  int32_t wrong = -1;
  CHostRun run = RunInHost(document, setup, [&](CStartCall& call) {
    call.allocator.FailAllocation(1);
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    ASSERT_TRUE(provider.GetCache().empty());
    auto half = MakeRenderImage(provider, 300, 46, true);
    half->SetScale(0.5f);
    ASSERT_TRUE(provider.AddImage(*half));
    const CCacheImage& cached = provider.GetCache().front();
    ASSERT_EQ(cached.GetScaledWidth(), 32);
    wrong = 0;
    for (int32_t i = 0; i < cached.GetTileCount(); ++i) {
      const CImageTile& tile = cached.GetTile(i);
      const CRect outer = tile.GetOuterRect();
      for (int32_t c = 0; c < 3; ++c) {
        const std::vector<uint32_t> samples = PlaneSamples(tile, c);
        for (int32_t y = 0; y < outer.Height(); ++y)
          for (int32_t x = 0; x < outer.Width(); ++x)
            wrong += samples[size_t(y * outer.Width() + x)] !=
                     HostSample(document, c, 6 + 2 * (outer.left + x), 4 + 2 * (outer.top + y));
      }
    }
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_EQ(wrong, 0);
  ASSERT_FALSE(run.log.advance.empty());
  EXPECT_EQ(run.log.advance.back().inputRate, 0x20000);
  EXPECT_EQ(run.log.advance.back().inRect.left, 3);
  EXPECT_EQ(run.log.advance.back().inRect.top, 2);
}

// A filter that keeps the auxiliary plane gives the host a transparency back, but only
// where it lies below the transparency the host gave.
class HostProviderTransparency : public ::testing::TestWithParam<int32_t> {};

TEST_P(HostProviderTransparency, WritesOnlyBelowTheInputTransparency) {
  const int32_t depth = GetParam();
  CDocSpec spec;
  spec.kind = EDocKind::kRGB;
  spec.depth = depth;
  spec.width = 40;
  spec.height = 30;
  spec.alpha = true;
  const CHostImage document = MakeHostDocument(spec);
  auto planeValue = [](int32_t x, int32_t y) { return uint8_t((x * 7 + y * 13) & 255); };
  bool wanted = false;
  CHostRun run = RunInHost(document, {}, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    wanted = provider.WantsOutputTransparency();
    RenderThrough(provider, 16, 4, [&](CImageTile& tile) {
      const CRect outer = tile.GetOuterRect();
      uint8_t* plane = GetPSTileData(tile)->GetAuxiliaryPlane().GetBytes();
      for (int32_t y = 0; y < outer.Height(); ++y)
        for (int32_t x = 0; x < outer.Width(); ++x)
          plane[y * outer.Width() + x] = planeValue(outer.left + x, outer.top + y);
    });
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_TRUE(wanted);
  int32_t wrong = 0;
  for (int32_t y = 0; y < spec.height; ++y) {
    for (int32_t x = 0; x < spec.width; ++x) {
      const uint16_t before = HostSample(document, 3, x, y);
      const uint32_t inputByte = depth == 16 ? std::min<uint32_t>((before + 64u) / 128u, 255u) : before;
      const uint8_t v = planeValue(x, y);
      const uint16_t expected = v < inputByte ? uint16_t(depth == 16 ? v << 7 : v) : before;
      wrong += HostSample(run.result, 3, x, y) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(run.source.channels, run.result.channels);
  // The transparency is the plane after the colour planes, written with them.
  int32_t transparencyWrites = 0;
  for (const CAdvanceCall& call : run.log.advance) {
    if (IsEmptyRect(call.outRect)) continue;
    EXPECT_EQ(call.outLo, 0);
    EXPECT_EQ(call.outHi, 3);
    ++transparencyWrites;
  }
  EXPECT_GT(transparencyWrites, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, HostProviderTransparency, ::testing::Values(8, 16));

TEST(HostProviderSamples, AnAuxiliaryPlaneNoFilterFilledWritesNoTransparency) {
  CDocSpec spec;
  spec.depth = 8;
  spec.width = 20;
  spec.height = 10;
  spec.alpha = true;
  CHostRun run = RunInHost(MakeHostDocument(spec), {}, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    RenderThrough(provider, 600, 0, [](CImageTile&) {});
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_EQ(run.source.alpha, run.result.alpha);
  EXPECT_EQ(run.source.channels, run.result.channels);
}

TEST(HostProviderSamples, NoTransparencyGoesToAHostThatTakesNone) {
  CDocSpec spec;
  spec.depth = 8;
  spec.width = 20;
  spec.height = 10;
  spec.alpha = true;
  CHostSetup setup;
  setup.tweaks.edit = [](FilterRecord& record) { record.outTransparencyMask = 0; };
  bool wanted = true;
  CHostRun run = RunInHost(MakeHostDocument(spec), setup, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    wanted = provider.WantsOutputTransparency();
    RenderThrough(provider, 600, 0, [](CImageTile& tile) {
      GetPSTileData(tile)->GetAuxiliaryPlane().Fill(0);
    });
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_FALSE(wanted);
  EXPECT_EQ(run.source.alpha, run.result.alpha);
  for (const CAdvanceCall& call : run.log.advance) {
    if (!IsEmptyRect(call.outRect)) {
      EXPECT_EQ(call.outLo, 0);
      EXPECT_EQ(call.outHi, 2);
    }
  }
}

// Lab images: the conversions go in batches of at most 10000 colours; the emulated
// host reports a call with more.
struct CBatchCase {
  int32_t width, height, depth;
  int32_t calls;  // source load, render load, render write
};

class HostProviderLabBatches : public ::testing::TestWithParam<CBatchCase> {};

TEST_P(HostProviderLabBatches, ConvertInBatchesOfTenThousand) {
  const CBatchCase& c = GetParam();
  CDocSpec spec;
  spec.kind = EDocKind::kLab;
  spec.depth = c.depth;
  spec.width = c.width;
  spec.height = c.height;
  CHostRun run = RunInHost(MakeHostDocument(spec), {}, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    RenderThrough(provider, 600, 0, IdentityFilter);
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  EXPECT_THAT(run.problems, ::testing::IsEmpty());
  // The source copy is 8-bit whatever the depth.
  const int32_t perConversion = c.calls / 3;
  EXPECT_EQ(run.report.Calls("Convert8"), c.depth == 16 ? perConversion : c.calls);
  EXPECT_EQ(run.report.Calls("Convert16"), c.depth == 16 ? 2 * perConversion : 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostProviderLabBatches,
                         ::testing::Values(CBatchCase{99, 100, 8, 3}, CBatchCase{100, 100, 8, 3},
                                           CBatchCase{101, 100, 8, 6}, CBatchCase{101, 100, 16, 6},
                                           CBatchCase{201, 100, 8, 9}));

// A colour space that records what it is given and answers one colour for all.
class CFixedColorSpace : public CImageColorSpace {
 public:
  void Require() override {}
  int32_t Convert8(int32_t, int32_t, Color8* colours, int16_t count) override {
    for (int16_t i = 0; i < count; ++i) {
      for (int c = 0; c < 4; ++c) seen.push_back(colours[i][c]);
      colours[i][1] = colours[i][2] = colours[i][3] = 255;
    }
    return answer;
  }
  int32_t Convert16(int32_t, int32_t, Color16* colours, int16_t count) override {
    for (int16_t i = 0; i < count; ++i) {
      for (int c = 0; c < 4; ++c) seen.push_back(colours[i][c]);
      colours[i][1] = colours[i][2] = colours[i][3] = 32768;
    }
    return answer;
  }
  std::vector<uint32_t> seen;
  int32_t answer = 0;
};

TEST(HostProviderSamples, LabColoursReachTheSuiteAsHostValuesAndReturnFullRange) {
  CDocSpec spec;
  spec.kind = EDocKind::kLab;
  spec.depth = 16;
  spec.width = 5;
  spec.height = 3;
  const CHostImage document = MakeHostDocument(spec);
  CFixedColorSpace colours;
  std::vector<uint32_t> loaded, seenAtLoad;
  CHostRun run = RunInHost(document, {}, [&](CStartCall& call) {
    call.links.colorSpace = &colours;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    colours.seen.clear();
    auto image = MakeRenderImage(provider, 600, 0);
    ASSERT_TRUE(image->GetTile(0).LoadPixels());
    loaded = PlaneSamples(image->GetTile(0), 1);
    seenAtLoad = colours.seen;
    colours.seen.clear();
    IdentityFilter(image->GetTile(0));
    EXPECT_TRUE(provider.WriteTile(image->GetTile(0)));
  });
  ASSERT_TRUE(run.ok) << run.report.Text();
  // 32768 from the suite is the top of the tile's range.
  EXPECT_EQ(loaded, std::vector<uint32_t>(15, 65535));
  ASSERT_EQ(seenAtLoad.size(), 15u * 4u);
  for (int32_t i = 0; i < 15; ++i) {
    EXPECT_EQ(seenAtLoad[size_t(i) * 4], 0u);
    for (int32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(seenAtLoad[size_t(i) * 4 + size_t(c) + 1], document.channels[size_t(c)][size_t(i)]);
    }
  }
  // ... and goes back as 32768; the host then receives the suite's answer.
  std::vector<uint32_t> white;
  for (int32_t i = 0; i < 15; ++i) white.insert(white.end(), {0, 32768, 32768, 32768});
  EXPECT_EQ(colours.seen, white);
  EXPECT_EQ(run.result.channels[0], std::vector<uint16_t>(15, 32768));
}

TEST(HostProviderSamples, ARefusedConversionFailsTheLoadWithTheSuitesCode) {
  CDocSpec spec;
  spec.kind = EDocKind::kLab;
  spec.width = 8;
  spec.height = 8;
  CFixedColorSpace colours;
  colours.answer = -1;
  bool cached = true;
  int32_t kept = 0;
  CHostRun run = RunInHost(MakeHostDocument(spec), {}, [&](CStartCall& call) {
    call.links.colorSpace = &colours;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    auto probe = MakeRenderImage(provider, 600, 92, true);
    cached = provider.ContainsImage(*probe);
    kept = call.runState.GetHostError();
  });
  EXPECT_FALSE(cached);
  EXPECT_EQ(kept, -1);
  EXPECT_EQ(run.startResult, -1);
}

}  // namespace
