// The undo history with a set clock: which changes merge into one step, what undo,
// redo and a jump restore, which values they leave alone, how a kept value is
// written through every step, and how steps are cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "model/Clock.h"
#include "model/History.h"
#include "model/ValueFixtures.h"
#include "model/ValueList.h"

namespace {

using fixtures::MakeDefinition;

constexpr int32_t kSlider = 'stvK';
constexpr int32_t kOther = 'stvB';

CValueList MakeValues() {
  CValueList values;
  values.Add(MakeDefinition(kSlider, 0, 100, 0, CValueKind::kPercent, "LuminanceReduction"));
  values.Add(MakeDefinition(kOther, -20, 20, 0, CValueKind::kNumber, "LuminanceAdjustment"));
  return values;
}

int32_t ValueOf(const CValueList& values, int32_t id) {
  return FindValueById(values, id)->GetCurrentValue();
}

// Changes the current values and builds the step the window would record for it: the
// new data of each changed value with its previous value and label, and a snapshot.
CHistoryEntry Change(CValueList& values, std::initializer_list<std::pair<int32_t, int32_t>> changes,
                     const char* label = "label") {
  CHistoryEntry step;
  for (const auto& [id, value] : changes) {
    CValue& definition = *FindValueById(values, id);
    const int32_t previous = definition.GetCurrentValue();
    definition.SetCurrentValue(value);
    CHistoryValueData changed(definition);
    changed.SetNumber(previous);
    changed.SetText1(label);
    changed.SetText2("group");
    step.GetChangedValues().push_back(changed);
  }
  CopyValueDataFromValues(step.GetSnapshot(), values);
  return step;
}

class HistoryTest : public ::testing::Test {
 protected:
  static constexpr uint64_t kStart = 1'700'000'000'000;

  void SetUp() override {
    mPrevious = SetClock(&mClock);
    CopyValueDataFromValues(mHistory.GetBaseValues(), mValues);
  }
  void TearDown() override { SetClock(mPrevious); }

  // Records a change of the slider at the given time after the start.
  void RecordAt(uint64_t offsetMs, int32_t value) {
    mClock.SetTimeMs(kStart + offsetMs);
    mHistory.AddEntry(Change(mValues, {{kSlider, value}}));
  }

  CSettableClock mClock{kStart};
  CClock* mPrevious = nullptr;
  CValueList mValues = MakeValues();
  CHistory mHistory;
};

TEST_F(HistoryTest, NewHistoryHasNothingToMove) {
  EXPECT_EQ(mHistory.GetCurrentIndex(), -1);
  EXPECT_FALSE(mHistory.CanUndo());
  EXPECT_FALSE(mHistory.CanRedo());
  EXPECT_FALSE(mHistory.GoTo(-1, mValues));
  EXPECT_FALSE(mHistory.GoTo(0, mValues));
  EXPECT_FALSE(mHistory.Redo(1, mValues));
  EXPECT_EQ(CHistory().GetBaseValues().GetCount(), 0u);
}

TEST_F(HistoryTest, ChangeWithinHalfASecondOfTheLastJoinsTheStep) {
  struct Case {
    int64_t delayMs;  // from the first change to the second; negative: the clock went back
    size_t steps;
    EHistoryMerge merge = EHistoryMerge::kWithinWindow;  // of the second change
  };
  for (const Case& c : {Case{0, 1}, Case{300, 1}, Case{499, 1}, Case{500, 1}, Case{501, 2},
                        Case{600, 2}, Case{-1, 2}, Case{-10'000, 2},
                        Case{0, 2, EHistoryMerge::kNever}, Case{300, 2, EHistoryMerge::kNever}}) {
    SCOPED_TRACE(c.delayMs);
    SCOPED_TRACE(static_cast<int>(c.merge));
    CHistory history;
    mClock.SetTimeMs(kStart);
    history.AddEntry(Change(mValues, {{kSlider, 10}}));
    const uint64_t now = kStart + static_cast<uint64_t>(c.delayMs);
    mClock.SetTimeMs(now);
    history.AddEntry(Change(mValues, {{kSlider, 20}}), c.merge);
    ASSERT_EQ(history.GetCount(), c.steps);
    EXPECT_EQ(history.GetCurrentIndex(), static_cast<int32_t>(c.steps) - 1);
    EXPECT_EQ(history[c.steps - 1].GetTimeMs(), now);
  }
}

TEST_F(HistoryTest, NothingJoinsAStepOfItsOwn) {
  mClock.SetTimeMs(kStart);
  mHistory.AddEntry(Change(mValues, {{kSlider, 10}}), EHistoryMerge::kNever);
  mClock.SetTimeMs(kStart + 100);
  mHistory.AddEntry(Change(mValues, {{kSlider, 20}}));
  ASSERT_EQ(mHistory.GetCount(), 2u);
  EXPECT_TRUE(mHistory[0].IsSealed());
  EXPECT_FALSE(mHistory[1].IsSealed());
  // The step after it merges as any other does.
  mClock.SetTimeMs(kStart + 200);
  mHistory.AddEntry(Change(mValues, {{kSlider, 30}}));
  EXPECT_EQ(mHistory.GetCount(), 2u);
}

TEST_F(HistoryTest, MergedStepsTimeMovesOnWithTheDrag) {
  // Reports every 400 ms stay one step although the drag outlasts half a second.
  for (uint64_t t : {0, 400, 800, 1200}) RecordAt(t, static_cast<int32_t>(t / 100));
  ASSERT_EQ(mHistory.GetCount(), 1u);
  EXPECT_EQ(mHistory[0].GetTimeMs(), kStart + 1200);
  // 600 ms after the last report: a new step, even on the same slider.
  RecordAt(1800, 30);
  EXPECT_EQ(mHistory.GetCount(), 2u);
  EXPECT_EQ(mHistory.GetCurrentIndex(), 1);
}

TEST_F(HistoryTest, MergeKeepsTheFirstChangesTextsAndTakesTheLatestValues) {
  mHistory.AddEntry(Change(mValues, {{kSlider, 10}}, "first"));
  mClock.AdvanceMs(200);
  mHistory.AddEntry(Change(mValues, {{kSlider, 40}, {kOther, -3}}, "second"));

  ASSERT_EQ(mHistory.GetCount(), 1u);
  const CHistoryEntry& step = mHistory[0];
  ASSERT_EQ(step.GetChangedValues().size(), 2u);
  const CHistoryValueData& slider = step.GetChangedValues()[0];
  EXPECT_EQ(slider.GetId(), kSlider);
  EXPECT_EQ(slider.GetNumber(), 0);  // where the drag began
  EXPECT_EQ(slider.GetCurrentValue(), 40);
  EXPECT_EQ(slider.GetText1(), "first");
  const CHistoryValueData& other = step.GetChangedValues()[1];
  EXPECT_EQ(other.GetId(), kOther);
  EXPECT_EQ(other.GetCurrentValue(), -3);
  EXPECT_EQ(other.GetText1(), "second");
  EXPECT_EQ(other.GetText2(), "group");
  EXPECT_EQ(ValueOf(mValues, kSlider), 40);
  EXPECT_EQ(FindValueDataById(step.GetSnapshot(), kSlider)->GetCurrentValue(), 40);
  EXPECT_EQ(FindValueDataById(step.GetSnapshot(), kOther)->GetCurrentValue(), -3);
}

TEST_F(HistoryTest, UndoRedoAndGoToWalkTheSteps) {
  // Base 0, then steps setting the slider to 10, 20, 30.
  RecordAt(0, 10);
  RecordAt(1000, 20);
  RecordAt(2000, 30);
  ASSERT_EQ(mHistory.GetCount(), 3u);

  enum class Op { kUndo, kRedo, kGoTo };
  struct Move {
    Op op;
    int32_t argument;
    bool moved;
    int32_t index;
    int32_t slider;
    bool canUndo;
    bool canRedo;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const Move moves[] = {
      {Op::kRedo, 1, false, 2, 30, true, false},  // already at the last step
      {Op::kUndo, 1, true, 1, 20, true, true},
      {Op::kUndo, 1, true, 0, 10, true, true},
      {Op::kUndo, 1, true, -1, 0, false, true},   // the base values
      {Op::kUndo, 1, false, -1, 0, false, true},  // nothing before them
      {Op::kRedo, 4, false, -1, 0, false, true},  // past the last step
      {Op::kRedo, 3, true, 2, 30, true, false},
      {Op::kUndo, kMax, false, 2, 30, true, false},
      {Op::kRedo, kMax, false, 2, 30, true, false},
      {Op::kUndo, kMin, false, 2, 30, true, false},
      {Op::kGoTo, 0, true, 0, 10, true, true},
      {Op::kGoTo, 0, false, 0, 10, true, true},  // the current step
      {Op::kGoTo, 3, false, 0, 10, true, true},
      {Op::kGoTo, -2, false, 0, 10, true, true},
      {Op::kGoTo, -1, true, -1, 0, false, true},
      {Op::kGoTo, 1, true, 1, 20, true, true},
      {Op::kUndo, 2, true, -1, 0, false, true},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(m.op) << " " << m.argument);
    bool moved = false;
    switch (m.op) {
      case Op::kUndo:
        moved = mHistory.Undo(m.argument, mValues);
        break;
      case Op::kRedo:
        moved = mHistory.Redo(m.argument, mValues);
        break;
      case Op::kGoTo:
        moved = mHistory.GoTo(m.argument, mValues);
        break;
    }
    EXPECT_EQ(moved, m.moved);
    EXPECT_EQ(mHistory.GetCurrentIndex(), m.index);
    EXPECT_EQ(ValueOf(mValues, kSlider), m.slider);
    EXPECT_EQ(mHistory.CanUndo(), m.canUndo);
    EXPECT_EQ(mHistory.CanRedo(), m.canRedo);
  }
  EXPECT_EQ(mHistory.GetCount(), 3u);  // moving removes nothing
}

TEST_F(HistoryTest, RestoresOnlyValuesOfTheHistoryCategory) {
  struct Case {
    uint32_t flags;
    bool restored;
  };
  const Case cases[] = {
      {0, true},  // an ordinary filter parameter
      {CValueFlags::kHistory, true},
      {CValueFlags::kHistory | CValueFlags::kKeptThroughHistory, true},  // 0x10 wins
      {CValueFlags::kPresetFile, false},  // names a category, not the history's
      {CValueFlags::kKeptThroughHistory, false},
      {CValueFlags::kOutputOptions, false},
      {CValueFlags::Excluded(CValueFlags::kPresetFile), true},
  };
  CValueList values;
  for (size_t i = 0; i < std::size(cases); ++i) {
    CValue& value =
        values.Add(MakeDefinition(static_cast<int32_t>(i + 1), 0, 100, 5, CValueKind::kNumber, ""));
    value.SetFlags(cases[i].flags);
  }
  CHistory history;
  CopyValueDataFromValues(history.GetBaseValues(), values);
  CHistoryEntry step;
  for (CValue& value : values) value.SetCurrentValue(50);
  CopyValueDataFromValues(step.GetSnapshot(), values);
  history.AddEntry(step);
  for (CValue& value : values) value.SetCurrentValue(70);

  ASSERT_TRUE(history.Undo(1, values));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << cases[i].flags);
    EXPECT_EQ(values[i].GetCurrentValue(), cases[i].restored ? 5 : 70);
  }
  ASSERT_TRUE(history.Redo(1, values));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(values[i].GetCurrentValue(), cases[i].restored ? 50 : 70);
  }
}

TEST_F(HistoryTest, RestoreLeavesValuesTheSourceLacks) {
  // A preview's history has no base values of its own.
  mHistory.GetBaseValues().Clear();
  RecordAt(0, 10);
  ASSERT_TRUE(mHistory.Undo(1, mValues));
  EXPECT_EQ(mHistory.GetCurrentIndex(), -1);
  EXPECT_EQ(ValueOf(mValues, kSlider), 10);
}

TEST_F(HistoryTest, ChangeAfterUndoDropsTheUndoneSteps) {
  RecordAt(0, 10);
  RecordAt(1000, 20);
  RecordAt(2000, 30);
  ASSERT_TRUE(mHistory.Undo(2, mValues));
  RecordAt(2100, 15);  // step 0 is 2100 ms old: a new step
  ASSERT_EQ(mHistory.GetCount(), 2u);
  EXPECT_EQ(mHistory.GetCurrentIndex(), 1);
  EXPECT_EQ(mHistory[1].GetChangedValues()[0].GetCurrentValue(), 15);
  EXPECT_FALSE(mHistory.CanRedo());

  // Undone to the base values, a change replaces every step.
  ASSERT_TRUE(mHistory.GoTo(-1, mValues));
  RecordAt(3000, 5);
  ASSERT_EQ(mHistory.GetCount(), 1u);
  EXPECT_EQ(mHistory.GetCurrentIndex(), 0);
}

TEST_F(HistoryTest, ChangeAfterUndoMayJoinTheNowCurrentStep) {
  RecordAt(0, 10);
  RecordAt(1000, 20);
  RecordAt(2000, 30);
  ASSERT_TRUE(mHistory.Undo(2, mValues));
  // The system clock was set back to just after step 0's change.
  RecordAt(300, 12);
  ASSERT_EQ(mHistory.GetCount(), 1u);
  EXPECT_EQ(mHistory.GetCurrentIndex(), 0);
  EXPECT_EQ(mHistory[0].GetChangedValues()[0].GetCurrentValue(), 12);
  EXPECT_EQ(mHistory[0].GetTimeMs(), kStart + 300);
}

TEST_F(HistoryTest, PropagatedValueNoLongerMovesWithTheHistory) {
  RecordAt(0, 10);
  RecordAt(1000, 20);
  // A step whose snapshot lacks the value gets a copy of it.
  CHistoryEntry bare;
  bare.GetSnapshot().Add(CValueData(kSlider, 25));
  mClock.AdvanceMs(1000);
  mHistory.AddEntry(bare);

  FindValueById(mValues, kOther)->SetCurrentValue(7);
  mHistory.PropagateValue(kOther, mValues);
  mHistory.PropagateValue(12345, mValues);  // unknown: nothing happens
  for (const CHistoryEntry& step : mHistory) {
    ASSERT_EQ(step.GetSnapshot().GetCount(), 2u);
    EXPECT_EQ(FindValueDataById(step.GetSnapshot(), kOther)->GetCurrentValue(), 7);
  }
  EXPECT_EQ(FindValueDataById(mHistory.GetBaseValues(), kOther)->GetCurrentValue(), 7);
  EXPECT_EQ(mHistory.GetBaseValues().GetCount(), 2u);

  ASSERT_TRUE(mHistory.GoTo(-1, mValues));
  EXPECT_EQ(ValueOf(mValues, kSlider), 0);
  EXPECT_EQ(ValueOf(mValues, kOther), 7);
  ASSERT_TRUE(mHistory.Redo(3, mValues));
  EXPECT_EQ(ValueOf(mValues, kSlider), 25);
  EXPECT_EQ(ValueOf(mValues, kOther), 7);
}

TEST_F(HistoryTest, TruncateEntriesCutsTheTailAndKeepsTheIndexOnAStep) {
  struct Case {
    int32_t current;
    int32_t count;
    size_t steps;
    int32_t index;
  };
  for (const Case& c :
       {Case{3, 0, 4, 3}, Case{3, 1, 3, 2}, Case{1, 2, 2, 1}, Case{3, 3, 1, 0}, Case{3, 4, 0, -1},
        Case{3, 7, 0, -1}, Case{3, -1, 0, -1}, Case{2, -5, 0, -1}, Case{-1, 2, 2, -1}}) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.count);
    CHistory history;
    for (int i = 0; i < 4; ++i) {
      mClock.AdvanceMs(1000);
      history.AddEntry(Change(mValues, {{kSlider, i}}));
    }
    history.SetCurrentIndex(c.current);
    history.TruncateEntries(c.count);
    EXPECT_EQ(history.GetCount(), c.steps);
    EXPECT_EQ(history.GetCurrentIndex(), c.index);
  }
}

TEST_F(HistoryTest, CopiedStepsCarryTheirChangesTimesAndSnapshots) {
  RecordAt(0, 10);
  RecordAt(1000, 20);
  ASSERT_TRUE(mHistory.Undo(1, mValues));

  CHistory copy;
  copy.GetBaseValues().Add(CValueData(kSlider, 99));
  copy.CopyStepsFrom(mHistory);
  ASSERT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(copy.GetCurrentIndex(), 0);
  EXPECT_EQ(copy[1].GetTimeMs(), kStart + 1000);
  EXPECT_EQ(copy[1].GetChangedValues()[0].GetNumber(), 10);
  EXPECT_EQ(copy[1].GetChangedValues()[0].GetText1(), "label");
  EXPECT_EQ(FindValueDataById(copy[1].GetSnapshot(), kSlider)->GetCurrentValue(), 20);
  // The base values stay the copy's own.
  ASSERT_EQ(copy.GetBaseValues().GetCount(), 1u);
  EXPECT_EQ(copy.GetBaseValues()[0].GetValue(), 99);

  // The copy is independent of the original.
  copy[1].GetChangedValues().clear();
  EXPECT_EQ(mHistory[1].GetChangedValues().size(), 1u);
}

}  // namespace
