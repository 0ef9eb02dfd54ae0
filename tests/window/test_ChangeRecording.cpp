// The change rules on plain lists: what a report records, merges and hands to the view,
// the values every preview shares or the history keeps, the undo list's timing, and
// the control-update rules.
#include <gtest/gtest.h>

#include "WindowFixtures.h"
#include "window/ChangeRecording.h"

namespace {

class ChangeRecording : public CWindowTest {
 protected:
  // As the window starts: the history's base values are the values it opened with.
  ChangeRecording() { CopyValueDataFromValues(History().GetBaseValues(), Session().GetValues()); }

  CValueDataList Snapshot() {
    CValueDataList list;
    CopyValueDataFromValues(list, Session().GetValues());
    return list;
  }
  // One report: the values as they are now against the last applied ones.
  CChangeOutcome Report(bool suspended = false) {
    const CValueDataList now = Snapshot();
    const CChangeOutcome outcome = RecordChanges(mLastApplied, now, Session().GetValues(), suspended,
                                                 Session().GetHistory());
    mLastApplied = now;
    return outcome;
  }
  CHistory& History() { return Session().GetHistory(); }
  const CHistoryEntry& Step(size_t i) { return History()[i]; }

  CValueDataList mLastApplied = Snapshot();
};

TEST_F(ChangeRecording, ReportsMakeStepsMergeWithinTheIntervalAndDropTheRedoTail) {
  // A slider change: one step holding the new value, the old one and the labels.
  Value('stvK').SetCurrentValue(60);
  CChangeOutcome outcome = Report();
  EXPECT_TRUE(outcome.changed && outcome.needsRender && outcome.recorded);
  ASSERT_EQ(History().GetCount(), 1u);
  ASSERT_EQ(Step(0).GetChangedValues().size(), 1u);
  const CHistoryValueData& change = Step(0).GetChangedValues()[0];
  EXPECT_EQ(change.GetId(), 'stvK');
  EXPECT_EQ(change.GetCurrentValue(), 60);
  EXPECT_EQ(change.GetNumber(), 100);
  EXPECT_EQ(change.GetText1(), "亮度");
  EXPECT_EQ(change.GetText2(), "噪点减少");
  EXPECT_EQ(FindValueDataById(Step(0).GetSnapshot(), 'stvK')->GetCurrentValue(), 60);
  EXPECT_EQ(History().GetCurrentIndex(), 0);

  // The same value again: nothing changed, nothing recorded.
  clock.AdvanceMs(100);
  outcome = Report();
  EXPECT_FALSE(outcome.changed || outcome.recorded);

  // A drag: reports 100 ms apart for two seconds stay one step, from where it began.
  for (int32_t i = 1; i <= 20; ++i) {
    clock.AdvanceMs(100);
    Value('stvK').SetCurrentValue(60 - i);
    EXPECT_TRUE(Report().recorded);
  }
  ASSERT_EQ(History().GetCount(), 1u);
  EXPECT_EQ(Step(0).GetChangedValues()[0].GetCurrentValue(), 40);
  EXPECT_EQ(Step(0).GetChangedValues()[0].GetNumber(), 100);

  // 600 ms later another slider: a second step.
  clock.AdvanceMs(600);
  Value('stvL').SetCurrentValue(30);
  Report();
  ASSERT_EQ(History().GetCount(), 2u);
  EXPECT_EQ(Step(1).GetChangedValues()[0].GetText2(), "噪点减少");

  // Undo both, then change: the undone steps go, the change is the only step.
  ASSERT_TRUE(History().Undo(2, Session().GetValues()));
  mLastApplied = Snapshot();
  EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
  clock.AdvanceMs(100);
  Value('stvB').SetCurrentValue(-5);
  Report();
  ASSERT_EQ(History().GetCount(), 1u);
  EXPECT_EQ(Step(0).GetChangedValues()[0].GetId(), 'stvB');
  EXPECT_EQ(Step(0).GetChangedValues()[0].GetText2(), "降噪程度");
  EXPECT_FALSE(History().CanRedo());
}

TEST_F(ChangeRecording, WhatGoesToTheView) {
  struct CRow {
    const char* what;
    bool lastAppliedEmpty;
    bool suspended;
    CChangeOutcome outcome;
    bool handed;
  };
  const CRow rows[] = {
      {"the first report of the window", true, false, {true, false, false}, true},
      {"a change that renders", false, false, {true, true, true}, true},
      {"only values that do not render", false, false, {true, false, false}, false},
      {"no change (a history move, the quality, a preview switch)", false, false, {}, true},
      {"a suspended report (a preview switch)", false, true, {}, true},
  };
  for (const CRow& row : rows) {
    EXPECT_EQ(ShouldHandToView(row.lastAppliedEmpty, row.suspended, row.outcome), row.handed) << row.what;
  }
}

TEST_F(ChangeRecording, OutputOptionsSpreadToEveryPreviewAndStepAndRecordNothing) {
  Value('stvK').SetCurrentValue(50);
  Report();
  Session().AddPreview();
  Session().AddPreview();
  // An output option: shared by every preview, kept through the history, neither
  // recorded nor rendered.
  clock.AdvanceMs(1000);
  Value('pdOt').SetCurrentValue(1);
  SpreadSharedValues(Session().GetValues(), Session().GetPreviews(), History());
  const CChangeOutcome outcome = Report();
  EXPECT_TRUE(outcome.changed);
  EXPECT_FALSE(outcome.needsRender || outcome.recorded);
  EXPECT_FALSE(ShouldHandToView(false, false, outcome));
  EXPECT_EQ(History().GetCount(), 1u);
  for (const CPreview& preview : Session().GetPreviews()) {
    EXPECT_EQ(FindValueDataById(preview, 'pdOt')->GetCurrentValue(), 1);
    EXPECT_EQ(FindValueDataById(preview, 'stvK')->GetCurrentValue(), 50);  // not shared
  }
  EXPECT_EQ(FindValueDataById(Step(0).GetSnapshot(), 'pdOt')->GetCurrentValue(), 1);
  EXPECT_EQ(FindValueDataById(History().GetBaseValues(), 'pdOt')->GetCurrentValue(), 1);
  // Undo leaves it; it is kept through the history.
  ASSERT_TRUE(History().Undo(1, Session().GetValues()));
  EXPECT_EQ(Value('pdOt').GetCurrentValue(), 1);
  EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
}

TEST_F(ChangeRecording, SuspendedReportsAndUnknownValuesRecordNothing) {
  Value('stvK').SetCurrentValue(10);
  EXPECT_FALSE(Report(true).changed);
  EXPECT_TRUE(History().IsEmpty());
  // A value the last applied values lack is never seen as changed.
  mLastApplied.RemoveAt(0);
  const int32_t firstId = Session().GetValues()[0].GetId();
  Session().GetValues()[0].SetCurrentValue(7);
  CValueDataList now = Snapshot();
  const CChangeOutcome outcome =
      RecordChanges(mLastApplied, now, Session().GetValues(), false, History());
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(FindValueDataById(mLastApplied, firstId), nullptr);
}

TEST(ControlUpdateRules, TheAddPreviewButtonAndTheRangePage) {
  EXPECT_TRUE(IsAddPreviewEnabled(99, 100));
  EXPECT_FALSE(IsAddPreviewEnabled(100, 100));
  EXPECT_FALSE(IsAddPreviewEnabled(0, 0));
  struct CRow {
    int32_t page, levels, reductions;
    bool apply, levelsShown, reductionsShown;
  };
  const CRow rows[] = {
      {2, 1, 0, true, true, false},
      {2, 0, 1, true, false, true},
      {2, 1, 1, true, true, false},  // the levels switch wins
      {2, 0, 0, false, false, false},
      {0, 1, 0, false, false, false},
      {1, 0, 1, false, false, false},
  };
  for (const CRow& row : rows) {
    const CRangeGroupsShown shown = RangeGroupsFor(row.page, row.levels, row.reductions);
    EXPECT_EQ(shown.apply, row.apply) << row.page << row.levels << row.reductions;
    EXPECT_EQ(shown.levels, row.levelsShown);
    EXPECT_EQ(shown.reductions, row.reductionsShown);
  }
  EXPECT_EQ(DecidePostUpdate(true), EPostUpdate::kTickNow);
  EXPECT_EQ(DecidePostUpdate(false), EPostUpdate::kStartDelay);
}

}  // namespace
