// How the host-pixel provider ends: records it cannot serve, a host without the
// colour-space suite, a host that cancels or fails at a chosen call, a host that says
// yes and delivers nothing, and memory that runs out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "HostProviderHarness.h"
#include "host/HostError.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace hpp;

namespace {

constexpr Rect16 kArea{3, 5, 50, 70};

CDocSpec Document(EDocKind kind, int32_t depth = 8) {
  CDocSpec spec;
  spec.kind = kind;
  spec.depth = depth;
  spec.width = 75;
  spec.height = 53;
  return spec;
}

// ---- Records the filter does not take -------------------------------------------------

struct CRecordCase {
  const char* name;
  EDocKind kind;
  int16_t mode;            // -1: the host's own
  int16_t planes;          // -1: the host's own, likewise below
  int16_t inLayerPlanes;
  int16_t outLayerPlanes;
  int32_t depth;           // 0: the host's own
  int16_t expected;        // the start call's result word
};

const CRecordCase kRecordCases[] = {
    {"RGB", EDocKind::kRGB, -1, -1, -1, -1, 0, 0},
    {"RGBWithoutLayerCounts", EDocKind::kRGB, -1, 3, 0, 0, 0, 0},
    {"RGBCountingItsTransparency", EDocKind::kRGB, -1, 4, 0, 0, 0, kFilterBadParameters},
    {"RGBTwoPlanes", EDocKind::kRGB, -1, -1, 2, 2, 0, kFilterBadParameters},
    {"RGBFourPlanes", EDocKind::kRGB, -1, -1, 4, 4, 0, kFilterBadParameters},
    {"RGBReadThreeWriteOne", EDocKind::kRGB, -1, -1, 3, 1, 0, kFilterBadParameters},
    {"GreyThreePlanes", EDocKind::kRGB, kModeGrayScale, -1, -1, -1, 0, kFilterBadParameters},
    {"CMYKComposite", EDocKind::kRGB, kModeCMYKColor, 4, 4, 4, 0, kFilterBadParameters},
    {"LabTwoPlanes", EDocKind::kLab, -1, -1, 2, 2, 0, kFilterBadParameters},
    {"LabOneChannel", EDocKind::kLabOneChannel, -1, -1, -1, -1, 0, 0},
    {"MultichannelOne", EDocKind::kMultichannel, kModeMultichannel, -1, -1, -1, 0, 0},
    {"IndexedColour", EDocKind::kGrey, kModeIndexedColor, -1, -1, -1, 0, kFilterBadParameters},
    {"ThirtyTwoBits", EDocKind::kRGB, -1, -1, -1, -1, 32, kFilterBadParameters},
};

class HostProviderRecords : public ::testing::TestWithParam<CRecordCase> {};

TEST_P(HostProviderRecords, TakesOnlyThePlaneCountsOfItsModes) {
  const CRecordCase& c = GetParam();
  CHostSetup setup;
  setup.tweaks.edit = [&](FilterRecord& record) {
    if (c.mode >= 0) record.imageMode = c.mode;
    if (c.planes >= 0) record.planes = c.planes;
    if (c.inLayerPlanes >= 0) record.inLayerPlanes = c.inLayerPlanes;
    if (c.outLayerPlanes >= 0) record.outLayerPlanes = c.outLayerPlanes;
    if (c.depth != 0) record.depth = c.depth;
  };
  CHostRun run = RunInHost(MakeHostDocument(Document(c.kind)), setup, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    RenderThrough(provider, 24, 5, IdentityFilter);
  });
  EXPECT_EQ(run.startResult, c.expected);
  if (c.expected != 0) {
    EXPECT_EQ(run.advanceCalls, 0);  // refused before any pixel was asked for
  } else {
    EXPECT_GT(run.advanceCalls, 0);
    EXPECT_THAT(run.problems, ::testing::IsEmpty());
  }
  EXPECT_EQ(run.source.channels, run.result.channels);
}

INSTANTIATE_TEST_SUITE_P(Records, HostProviderRecords, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A host without the colour-space suite --------------------------------------------

struct CSuiteCase {
  EDocKind kind;
  int16_t expected;
};

class HostProviderWithoutColourSpace : public ::testing::TestWithParam<CSuiteCase> {};

TEST_P(HostProviderWithoutColourSpace, OnlyALabImageNeedsIt) {
  const CSuiteCase& c = GetParam();
  CHostSetup setup;
  setup.withheld = {ESuite::kColorSpace};
  bool rendered = false;
  CHostRun run = RunInHost(MakeHostDocument(Document(c.kind, 16)), setup, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    const CRenderResult render = RenderThrough(provider, 24, 5, IdentityFilter);
    rendered = render.written == render.tiles;
  });
  EXPECT_EQ(run.startResult, c.expected);
  EXPECT_EQ(rendered, c.expected == 0);
  if (c.expected != 0) {
    EXPECT_EQ(run.advanceCalls, 0);
  }
  EXPECT_EQ(run.source.channels, run.result.channels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostProviderWithoutColourSpace,
                         ::testing::Values(CSuiteCase{EDocKind::kLab, kErrPlugInHostInsufficient},
                                           CSuiteCase{EDocKind::kLabOneChannel, 0},
                                           CSuiteCase{EDocKind::kRGB, 0}));

// ---- The host cancels or fails at the n-th call ----------------------------------------

// RGB without transparency over the area, rendered in 24-pixel tiles: the source copy
// takes call 1, render tile k reads with call 2 + 2k and writes with call 3 + 2k.
struct CFaultCase {
  const char* name;
  int32_t call;
  OSErr code;
  bool withholdData;  // the host answers 0 at that call but sends no rows
  bool sourceCached;
  int32_t written;    // tiles written back before the render stopped
};

const CFaultCase kFaultCases[] = {
    {"CancelWhileCaching", 1, kUserCanceledErr, false, false, 0},
    {"CancelReadingTheFirstTile", 2, kUserCanceledErr, false, true, 0},
    {"CancelWritingTheFirstTile", 3, kUserCanceledErr, false, true, 0},
    {"CancelReadingTheThirdTile", 6, kUserCanceledErr, false, true, 2},
    {"ErrorWhileCaching", 1, -36, false, false, 0},
    {"ErrorReadingTheSecondTile", 4, -39, false, true, 1},
    {"ErrorWritingTheLastTile", 3 + 2 * 5, -1, false, true, 5},
    {"NothingDeliveredToRead", 2, kErrPlugInHostInsufficient, true, true, 0},
    {"NothingHandedOutToWrite", 5, kErrPlugInHostInsufficient, true, true, 1},
};

class HostProviderFaults : public ::testing::TestWithParam<CFaultCase> {};

TEST_P(HostProviderFaults, TheRunEndsAtTheCallAndAsksNothingMore) {
  const CFaultCase& c = GetParam();
  CHostSetup setup;
  setup.tweaks.filterRect = kArea;
  if (!c.withholdData) {
    setup.faultCall = c.call;
    setup.faultCode = c.code;
  }
  bool cached = false, loadedAfter = true, writtenAfter = true;
  CRenderResult render;
  CTestRunState state;
  size_t callsAtEnd = 0;
  CHostRun run = RunInHost(MakeHostDocument(Document(EDocKind::kRGB)), setup, [&](CStartCall& call) {
    if (c.withholdData) call.log.withholdDataFrom = c.call;
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    auto probe = MakeRenderImage(provider, 600, 92, true);
    cached = provider.ContainsImage(*probe);
    render = RenderThrough(provider, 24, 5, IdentityFilter);
    callsAtEnd = call.log.advance.size();
    // Whatever else asks for pixels now gets none, and the host hears nothing.
    auto again = MakeRenderImage(provider, 24, 5);
    loadedAfter = again->GetTile(0).LoadPixels();
    writtenAfter = provider.WriteTile(again->GetTile(0));
    state = call.runState;
  });
  EXPECT_EQ(cached, c.sourceCached);
  EXPECT_TRUE(render.ended);
  EXPECT_EQ(render.written, c.written);
  EXPECT_FALSE(loadedAfter);
  EXPECT_FALSE(writtenAfter);
  EXPECT_EQ(run.log.advance.size(), callsAtEnd);
  EXPECT_EQ(run.advanceCalls, c.call);
  EXPECT_EQ(state.IsCancelled(), c.code == kUserCanceledErr);
  EXPECT_EQ(state.GetHostError(), c.code == kUserCanceledErr ? 0 : c.code);
  EXPECT_EQ(run.startResult, c.code);
  EXPECT_FALSE(run.rectsLeftSet);
  // Progress counts the tiles that were written, and no more.
  std::vector<std::pair<int32_t, int32_t>> progress;
  for (int32_t done = 2; done <= c.written; done += 2) progress.emplace_back(done, render.tiles);
  EXPECT_EQ(run.log.progress, progress);
}

INSTANTIATE_TEST_SUITE_P(Calls, HostProviderFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Memory ------------------------------------------------------------------------------

// The n-th allocation of a render tile's load fails: colour buffer, then the
// auxiliary plane (RGB without mask or transparency has no other).
class HostProviderMemory : public ::testing::TestWithParam<int32_t> {};

TEST_P(HostProviderMemory, AFailedAllocationFailsTheLoadAndFreesTheTile) {
  const int32_t failing = GetParam();
  CHostRun run = RunInHost(MakeHostDocument(Document(EDocKind::kRGB)), {}, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    auto image = MakeRenderImage(provider, 24, 5);
    provider.ReleaseAllTiles();
    const int64_t live = call.allocator.GetLive();
    const size_t calls = call.log.advance.size();
    call.allocator.FailAllocation(failing);
    CImageTile& tile = image->GetTile(0);
    EXPECT_FALSE(tile.LoadPixels());
    EXPECT_EQ(call.allocator.GetLive(), live);
    EXPECT_EQ(call.log.advance.size(), calls);  // the host was not asked
    EXPECT_FALSE(call.runState.HasEnded());
    EXPECT_TRUE(tile.LoadPixels());  // memory is back: so are the pixels
    EXPECT_TRUE(provider.WriteTile(tile));
  });
  EXPECT_TRUE(run.ok) << run.report.Text();
}

INSTANTIATE_TEST_SUITE_P(Allocations, HostProviderMemory, ::testing::Values(1, 2));

TEST(HostProviderMemory, ASourceThatDoesNotFitIsNotCached) {
  CHostRun run = RunInHost(MakeHostDocument(Document(EDocKind::kRGB)), {}, [&](CStartCall& call) {
    call.allocator.FailAllocation(1);
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    EXPECT_TRUE(provider.GetCache().empty());
    EXPECT_FALSE(call.runState.HasEnded());
    const CRenderResult render = RenderThrough(provider, 24, 5, IdentityFilter);
    EXPECT_EQ(render.written, render.tiles);
  });
  EXPECT_TRUE(run.ok) << run.report.Text();
  EXPECT_EQ(run.source.channels, run.result.channels);
}

// ---- A host that reports a mask and sends none -------------------------------------

TEST(HostProviderMask, AMaskNeverSentCountsAsFullySelected) {
  CHostSetup setup;
  setup.tweaks.maskWithoutData = true;
  int32_t unselected = -1;
  CHostRun run = RunInHost(MakeHostDocument(Document(EDocKind::kRGB)), setup, [&](CStartCall& call) {
    CImagePSDataProvider provider(call.allocator, call.runState, call.links);
    const CImageTile& tile = provider.GetCache().front().GetTile(0);
    const CMemoryBlock& mask = GetPSTileData(tile)->GetBuffer(ETileBuffer::kSelectionMask);
    ASSERT_FALSE(mask.IsEmpty());
    unselected = 0;
    for (uint64_t i = 0; i < mask.GetSize(); ++i) unselected += mask.GetBytes()[i] != 255;
    RenderThrough(provider, 24, 5, IdentityFilter);
  });
  EXPECT_TRUE(run.ok) << run.report.Text();
  EXPECT_EQ(unselected, 0);
  EXPECT_EQ(run.source.channels, run.result.channels);
}

}  // namespace
