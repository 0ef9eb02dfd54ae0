// The run of a start call over stand-ins of the window, the filter, the host's pixels,
// the descriptor and the files: what is shown, rendered, saved and recorded, the result,
// and the worker limit; the render's images and values; the window and the about box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppStandIns.h"
#include "app/FilterAreaImage.h"
#include "app/FilterParameterSchema.h"
#include "app/PreferenceSchema.h"
#include "host/HostInterface.h"

namespace {

using namespace app_test;
using gm::host::kPlayDialogNone;
using gm::host::kPlayDialogOptional;
using gm::host::kPlayDialogRequired;
using gm::host::kUserCanceledErr;

constexpr int32_t kHostError = CStandInProvider::kHostError;

// The tiles of the stand-in filter area, as the analysis queued them.
int32_t TileCount(const CCall& call) {
  return static_cast<int32_t>(call.Product().profilerRecord.queued.size());
}

int32_t CurrentValue(const CApplication& application, int32_t id) {
  return FindValueById(application.GetSession().GetValues(), id)->GetCurrentValue();
}

// Whether `events` holds `expected` in this order, with anything in between.
bool HoldsInOrder(const CEventLog& events, const std::vector<std::string>& expected) {
  auto at = events.begin();
  for (const std::string& event : expected) {
    at = std::find(at, events.end(), event);
    if (at == events.end()) return false;
    ++at;
  }
  return true;
}

class RunSequenceTest : public ::testing::Test {
 protected:
  CTestPlatform mPlatform;
  CPlatformScope mPlatformScope{&mPlatform};
};

struct RunRow {
  const char* what;
  int16_t playInfo;
  EWindow window;
  int32_t destination;
  // The host's answer on the first load of the analysis, or on the n-th write of the
  // render.
  EHostAnswer analysisAnswer;
  int32_t failWrite;
  EHostAnswer writeAnswer;
  // 'prTc' as the preferences file holds it (-1: not at all), and the processors.
  int32_t storedThreads;
  int32_t processors;
  // Expected.
  bool windowShown;
  bool rendered;  // every tile written back
  bool saved;
  bool descriptorWritten;
  bool finished;
  int32_t failure;  // GetFailureCode when not finished
  int32_t workerLimit;
};

constexpr EHostAnswer kDone = EHostAnswer::kDone;
constexpr EHostAnswer kCancel = EHostAnswer::kCancel;
constexpr EHostAnswer kError = EHostAnswer::kError;
constexpr EWindow kOK = EWindow::kOK;
constexpr int32_t kDenied = kUserCanceledErr;

// The worker limit is the stored 'prTc', or by processor count (1 for one, else 2)
// when it is 0 or not stored, whatever else the run does.
const RunRow kRunRows[] = {
    // what, playInfo, window, 'pdOu', analysis answer, render write and answer, 'prTc',
    // processors; then shown, rendered, saved, recorded, finished, failure, worker limit.
    // Played without the window: always into the current layer, never recorded.
    {"silent, current layer", kPlayDialogNone, kOK, 0, kDone, 0, kDone, -1, 1,
     false, true, true, false, true, 0, 1},
    {"silent, new layer", kPlayDialogNone, kOK, 1, kDone, 0, kDone, 0, 4,
     false, true, true, false, true, 0, 2},
    {"silent, new document", kPlayDialogNone, kOK, 2, kDone, 0, kDone, 3, 1,
     false, true, true, false, true, 0, 3},
    {"dialog optional plays silently", kPlayDialogOptional, kOK, 0, kDone, 0, kDone, 5, 4,
     false, true, true, false, true, 0, 5},
    // With the window: a new layer or document renders nothing and is recorded.
    {"window OK, current layer", kPlayDialogRequired, kOK, 0, kDone, 0, kDone, 0, 1,
     true, true, true, true, true, 0, 1},
    {"window OK, new layer", kPlayDialogRequired, kOK, 1, kDone, 0, kDone, 3, 4,
     true, false, true, true, true, 0, 3},
    {"window OK, new document", kPlayDialogRequired, kOK, 2, kDone, 0, kDone, 5, 1,
     true, false, true, true, true, 0, 5},
    {"window cancelled", kPlayDialogRequired, EWindow::kCancel, 0, kDone, 0, kDone, 0, 8,
     true, false, false, false, false, kDenied, 2},
    {"no window to show", kPlayDialogRequired, EWindow::kNone, 0, kDone, 0, kDone, -1, 4,
     false, false, false, false, false, kDenied, 2},
    // The host ended the call while the analysis read its pixels.
    {"already cancelled", kPlayDialogRequired, kOK, 0, kCancel, 0, kDone, 3, 4,
     false, false, false, false, false, kDenied, 3},
    {"already cancelled, silent", kPlayDialogNone, kOK, 0, kCancel, 0, kDone, 0, 1,
     false, false, false, false, false, kDenied, 1},
    {"host failed in the analysis", kPlayDialogRequired, kOK, 0, kError, 0, kDone, 5, 2,
     false, false, false, false, false, kHostError, 5},
    // The host ended the render: nothing is saved, and a failure is not a cancel.
    {"render cancelled", kPlayDialogRequired, kOK, 0, kDone, 2, kCancel, 0, 2,
     true, false, false, false, false, kDenied, 2},
    {"render failed", kPlayDialogRequired, kOK, 0, kDone, 1, kError, 8, 1,
     true, false, false, false, false, kHostError, 8},
    {"silent render failed", kPlayDialogNone, kOK, 0, kDone, 3, kError, -1, 1,
     false, false, false, false, false, kHostError, 1},
};

TEST_F(RunSequenceTest, WhatARunShowsRendersSavesAndRecords) {
  for (const RunRow& row : kRunRows) {
    SCOPED_TRACE(row.what);
    mPlatform.processors = row.processors;
    CCallScript script;
    script.playInfo = row.playInfo;
    script.destination = row.destination;
    script.storedThreads = row.storedThreads;
    script.failLoad = row.analysisAnswer == kDone ? 0 : 1;
    script.loadAnswer = row.analysisAnswer;
    script.failWrite = row.failWrite;
    script.writeAnswer = row.writeAnswer;
    CCall call(script, row.window);
    call.Initialize();
    CStandInApplication& application = *call.application;

    const bool finished = application.Run();

    const CStandInProvider& provider = *application.GetStandInProvider();
    const bool rendered = provider.GetWrites() == TileCount(call) && TileCount(call) > 0;
    EXPECT_EQ(call.windowRun.ran, row.windowShown);
    EXPECT_EQ(rendered, row.rendered) << provider.GetWrites() << " of " << TileCount(call);
    EXPECT_EQ(application.savedPreferences > 0, row.saved);
    EXPECT_EQ(application.writtenDescriptors > 0, row.descriptorWritten);
    EXPECT_EQ(finished, row.finished);
    if (!finished) {
      EXPECT_EQ(application.GetFailureCode(), row.failure);
    }
    // A render that did not run wrote nothing at all.
    if (!row.rendered && row.failWrite == 0) {
      EXPECT_EQ(provider.GetWrites(), 0);
    }
    EXPECT_EQ(application.GetImageFilter()->GetMaxRunning(), row.workerLimit);
    const std::vector<int32_t>& limits = call.Product().filterRecord.limitsAtRun;
    if (!limits.empty()) {
      EXPECT_EQ(limits, std::vector<int32_t>{row.workerLimit});
    }
  }
}

// A render or an analysis that fails for a reason of its own saves nothing and ends the
// call as out of memory. The render fails when the filter cannot filter its tiles; the
// analysis when a tile's work block cannot be had or a worker refuses a tile, and then
// no window is shown and nothing is rendered: a profile of some tiles only is never
// used. The host's own cancel or error during the analysis keeps its code (kRunRows).
TEST_F(RunSequenceTest, ARunThatFailsOnItsOwnSavesNothing) {
  struct Row {
    const char* what;
    bool filterFails;
    EFilterFault analysisFault;
  } rows[] = {
      {"the render's filter", true, EFilterFault::kNone},
      {"the analysis's work block", false, EFilterFault::kPrepare},
      {"the analysis's worker", false, EFilterFault::kWorker},
  };
  for (const Row& row : rows) {
    for (int16_t playInfo : {kPlayDialogNone, kPlayDialogRequired}) {
      SCOPED_TRACE(testing::Message() << row.what << ", playInfo " << playInfo);
      CCallScript script;
      script.playInfo = playInfo;
      script.filterFails = row.filterFails;
      script.analysisFault = row.analysisFault;
      CCall call(script);
      call.Initialize();
      EXPECT_FALSE(call.application->Run());
      EXPECT_EQ(call.application->GetFailureCode(), gm::host::kMemFullErr);
      EXPECT_EQ(call.application->GetStandInProvider()->GetWrites(), 0);
      EXPECT_EQ(call.application->savedPreferences, 0);
      EXPECT_EQ(call.application->writtenDescriptors, 0);
      if (row.analysisFault != EFilterFault::kNone) {
        EXPECT_FALSE(call.windowRun.ran);
        EXPECT_TRUE(call.Product().filterRecord.queued.empty()) << "nothing rendered";
      }
    }
  }
}

// The analysis runs before the preferences file is read: whatever the file holds, it
// runs with the default count.
TEST_F(RunSequenceTest, TheAnalysisUsesTheDefaultWorkerCount) {
  mPlatform.processors = 4;
  CCallScript script;
  script.playInfo = kPlayDialogNone;
  script.storedThreads = 3;
  CCall call(script);
  call.Initialize();
  ASSERT_TRUE(call.application->Run());
  EXPECT_EQ(call.Product().profilerRecord.limitsAtRun, std::vector<int32_t>{2});
  EXPECT_EQ(call.Product().filterRecord.limitsAtRun, std::vector<int32_t>{3});
}

// The analysis and the render cut the same area into tiles of 600 with their own
// margins, at the host's depth, and queue every tile once, in order.
TEST_F(RunSequenceTest, AnalysisAndRenderQueueEveryTileOfTheirOwnImage) {
  CCallScript script;
  script.playInfo = kPlayDialogNone;
  CCall call(script);
  call.Initialize();
  ASSERT_TRUE(call.application->Run());
  const CStandInProduct& product = call.Product();
  EXPECT_EQ(product.profilersMade, 1);
  struct Pass {
    const char* what;
    const std::vector<CQueuedTile>& tiles;
    int32_t margin;
    bool handResult;
  } passes[] = {
      {"analysis", product.profilerRecord.queued, kAnalysisTileMargin, false},
      {"render", product.filterRecord.queued, kRenderTileMargin, true},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.what);
    ASSERT_EQ(pass.tiles.size(), 6u);  // 1500 by 1300: three columns, two rows
    for (size_t i = 0; i < pass.tiles.size(); ++i) {
      const CQueuedTile& tile = pass.tiles[i];
      EXPECT_EQ(tile.index, static_cast<int32_t>(i));
      EXPECT_EQ(tile.tileSize, 600);
      EXPECT_EQ(tile.margin, pass.margin);
      EXPECT_FALSE(tile.reducedDepth);
      EXPECT_EQ(tile.handResult, pass.handResult);
      EXPECT_FALSE(tile.ownParameters);
    }
  }
  EXPECT_EQ(product.profilerRecord.filtered.load(), 6);
  EXPECT_EQ(product.filterRecord.filtered.load(), 6);
  // Analysis loads, then render loads and writes; the cached copies go first.
  EXPECT_EQ(call.application->GetStandInProvider()->GetLoads(), 12);
  EXPECT_EQ(call.application->GetStandInProvider()->GetWrites(), 6);
  EXPECT_EQ(call.application->GetStandInProvider()->GetReleaseAllCount(), 1);
}

TEST_F(RunSequenceTest, AnEmptyFilterAreaRendersNothingAndStillFinishes) {
  CCallScript script;
  script.playInfo = kPlayDialogNone;
  script.width = 0;
  CCall call(script);
  call.Initialize();
  EXPECT_TRUE(call.application->Run());
  EXPECT_EQ(call.application->GetStandInProvider()->GetWrites(), 0);
}

// The render's values are the current values, except that a definition may ask for
// its default in the final render whatever the window showed.
TEST_F(RunSequenceTest, TheRenderUsesTheCurrentValuesOrTheDefaultWhereAsked) {
  CCallScript script;
  script.playInfo = kPlayDialogNone;
  CCall call(script);
  call.Initialize();
  CStandInApplication& application = *call.application;
  CValue preview('tsPv', "preview only", "", "", 0, 10, 3, 1, 100, 0, 2, 4, -1, "", false);
  preview.SetFlags(CValueFlags::kFinalRenderUsesDefault);
  application.AddParameter(preview);
  CValueList& values = application.GetSession().GetValues();
  FindValueById(values, 'tsPv')->SetCurrentValue(7);
  FindValueById(values, 'stvK')->SetCurrentValue(30);
  FindValueById(values, kOutputDestinationId)->SetCurrentValue(2);

  ASSERT_TRUE(application.Run());

  const std::vector<CValueDataList>& given = call.Product().filterRecord.parameters;
  ASSERT_EQ(given.size(), 1u);
  ASSERT_EQ(given[0].GetCount(), values.GetCount());
  for (size_t i = 0; i < values.GetCount(); ++i) EXPECT_EQ(given[0][i].GetId(), values[i].GetId());
  EXPECT_EQ(FindValueDataById(given[0], 'tsPv')->GetCurrentValue(), 3);
  EXPECT_EQ(FindValueDataById(given[0], 'stvK')->GetCurrentValue(), 30);
  EXPECT_EQ(FindValueDataById(given[0], kOutputDestinationId)->GetCurrentValue(), 2);
  // The session keeps what the user set.
  EXPECT_EQ(CurrentValue(application, 'tsPv'), 7);
}

// The steps of a run with the window, in order.
TEST_F(RunSequenceTest, ARunWithTheWindowTakesItsStepsInOrder) {
  CCall call;
  call.Initialize();
  ASSERT_TRUE(call.application->Run());
  EXPECT_TRUE(HoldsInOrder(call.log, {"provider made", "profiler deleted", "preferences loaded",
                                      "descriptor read", "before modal", "dialog OK",
                                      "after modal", "filter cleared", "preferences saved",
                                      "descriptor written"}));
  EXPECT_FALSE(call.application->silentWhenDescriptorRead);
}

TEST_F(RunSequenceTest, TheWindowRunsWithoutOwnerResizableAndAsStoredMaximised) {
  for (int32_t maximized : {0, 1}) {
    SCOPED_TRACE(maximized);
    CCall call;
    call.Initialize();
    FindValueById(call.application->GetPreferences(), kPrefWindowMaximized)
        ->SetCurrentValue(maximized);
    EXPECT_TRUE(call.application->RunDialog());
    EXPECT_TRUE(call.windowRun.ran);
    EXPECT_EQ(call.windowRun.owner, nullptr);
    EXPECT_EQ(call.windowRun.title, "Grainmend");
    EXPECT_TRUE(call.windowRun.resizable);
    EXPECT_EQ(call.windowRun.startMaximized, maximized == 1);
    EXPECT_TRUE(call.windowRun.wasMainDialog);
    // The window stays the main dialog until the application goes.
    EXPECT_NE(call.application->GetMainDialog(), nullptr);
    EXPECT_TRUE(std::find(call.log.begin(), call.log.end(), "dialog deleted") == call.log.end());
  }
}

// The window's update check lives exactly as long as the window runs: made for it,
// checking on start-up as the application's agent, stopped and gone once it closed.
TEST_F(RunSequenceTest, TheWindowRunsWithItsUpdateCheck) {
  CCall call;
  call.Initialize();
  EXPECT_TRUE(call.application->RunDialog());
  EXPECT_TRUE(HoldsInOrder(call.log, {"agent made for the main dialog", "start-up check by the agent",
                                      "before modal", "dialog OK", "after modal", "agent stopped",
                                      "agent deleted"}));
  EXPECT_EQ(call.application->GetUpdateAgent(), nullptr);
}

TEST_F(RunSequenceTest, AnAboutCallHasNoImageAndShowsTheAboutBox) {
  CCall call;
  call.Initialize(EApplicationCall::kAbout);
  CStandInApplication& application = *call.application;
  EXPECT_EQ(application.GetDataProvider(), nullptr);
  EXPECT_EQ(call.Product().profilersMade, 0);
  EXPECT_NE(application.GetAllocator(), nullptr);
  EXPECT_EQ(application.GetSession().GetValues().GetCount(), 47u);
  EXPECT_EQ(application.GetPreferences().GetCount(), 30u);

  application.ShowMainAbout();

  const CStandInDialog::CRun& about = application.aboutRun;
  EXPECT_TRUE(about.ran);
  EXPECT_EQ(about.owner, nullptr);
  EXPECT_EQ(about.title, "\xB9\xD8\xD3\xDA");  // 关于
  EXPECT_FALSE(about.resizable);
  EXPECT_TRUE(about.wasMainDialog);
  EXPECT_EQ(application.GetMainDialog(), nullptr);
  EXPECT_TRUE(HoldsInOrder(call.log, {"preferences loaded", "dialog OK", "dialog deleted"}));
  EXPECT_FALSE(call.windowRun.ran);
  // With an update check of its own that does not check by itself.
  EXPECT_TRUE(HoldsInOrder(call.log, {"agent made for another dialog", "dialog OK", "agent deleted",
                                      "dialog deleted"}));
  EXPECT_TRUE(std::find(call.log.begin(), call.log.end(), "start-up check by the agent") == call.log.end());
  EXPECT_EQ(application.GetUpdateAgent(), nullptr);
}

// The call's end state: the first host error stays, a cancel never replaces it, and a
// call without either ends as cancelled.
TEST_F(RunSequenceTest, TheFirstHostErrorIsTheCallsResult) {
  struct Step {
    bool cancel;
    int32_t code;
  };
  struct Row {
    const char* what;
    std::vector<Step> steps;
    int32_t failure;
    bool cancelled;
  } rows[] = {
      {"nothing", {}, kUserCanceledErr, false},
      {"cancel", {{true, 0}}, kUserCanceledErr, true},
      {"error, then cancel", {{false, -25}, {true, 0}}, -25, true},
      {"cancel, then error", {{true, 0}, {false, -36}}, -36, true},
      {"two errors", {{false, -36}, {false, -25}}, -36, false},
      {"a cancel code is not an error", {{false, kUserCanceledErr}}, kUserCanceledErr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CCall call;
    for (const Step& step : row.steps) {
      if (step.cancel) {
        call.application->SetCancelled();
      } else {
        call.application->KeepHostError(step.code);
      }
    }
    EXPECT_EQ(call.application->GetFailureCode(), row.failure);
    EXPECT_EQ(call.application->IsCancelled(), row.cancelled);
  }
}

}  // namespace
