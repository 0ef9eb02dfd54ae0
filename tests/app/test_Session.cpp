// The session: previews made from, stored from and restored into the live state
// (values and undo position), their ids, and presets applied through the owning
// application.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "app/Preview.h"
#include "app/Session.h"
#include "model/Clock.h"
#include "model/History.h"
#include "model/ValueFixtures.h"
#include "model/ValueList.h"

namespace {

using namespace fixtures;

// The application's side of presets: a table of presets and a log of what the
// product was told.
class CFakeOwner : public CSessionOwner {
 public:
  // Returns a pointer into the map, or null for an unknown id. Elements of a std::map keep their
  // address when others are added, so the pointer stays good as long as the preset is not erased.
  const CValueDataList* FindPreset(int32_t id) override {
    const auto preset = mPresets.find(id);
    return preset != mPresets.end() ? &preset->second : nullptr;
  }
  void OnPresetApplied(const CValueDataList& preset) override { mApplied.push_back(&preset); }

  std::map<int32_t, CValueDataList> mPresets;
  // Keeps addresses, not copies, so a test can tell whether the product was handed the very preset
  // that was found.
  std::vector<const CValueDataList*> mApplied;
};

// For defined ids only, because the lookup result is dereferenced without a check.
int32_t ValueOf(const CSession& session, int32_t id) {
  return FindValueById(session.GetValues(), id)->GetCurrentValue();
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The generator is shared by all sessions on the thread, so without the reset the ids would
    // depend on the tests run before.
    GetPreviewIdGenerator().Reset();
    mPreviousClock = SetClock(&mClock);
    mSession.SetValues(MakeDefinitions());
    // Records the untouched definitions as the state before the first step.
    CopyValueDataFromValues(mSession.GetHistory().GetBaseValues(), mSession.GetValues());
  }
  // The installed clock is a member of this fixture, so the previous one has to be put back before
  // the fixture is destroyed.
  void TearDown() override { SetClock(mPreviousClock); }

  // A change of one value, recorded as the window records it, a second after the
  // last.
  void Change(int32_t id, int32_t value) {
    CValue& definition = *FindValueById(mSession.GetValues(), id);
    CHistoryValueData changed(definition);
    // Has to read the old value before the next line overwrites it. The first Change(kReduction,
    // 70) records 100 as the number and 70 as the current value.
    changed.SetNumber(definition.GetCurrentValue());
    definition.SetCurrentValue(value);
    changed.SetCurrentValue(value);
    CHistoryEntry step;
    step.GetChangedValues().push_back(changed);
    // Taken after the change, so the snapshot shows the values as they stand once the step is
    // done.
    CopyValueDataFromValues(step.GetSnapshot(), mSession.GetValues());
    mClock.AdvanceMs(1000);
    mSession.GetHistory().AddEntry(step);
  }

  CSettableClock mClock{1'700'000'000'000};
  CClock* mPreviousClock = nullptr;
  CSession mSession;
};

TEST_F(SessionTest, NewSessionIsEmpty) {
  const CSession session;
  EXPECT_EQ(session.GetApplication(), nullptr);
  EXPECT_TRUE(session.GetPreviews().empty());
  EXPECT_FALSE(session.GetFlag());
  // The index names the last step in effect, and -1 means there is none.
  EXPECT_EQ(session.GetHistory().GetCurrentIndex(), -1);
  EXPECT_TRUE(session.GetValues().IsEmpty());
  EXPECT_TRUE(session.GetStartValues().IsEmpty());
}

TEST_F(SessionTest, PreviewIdsFollowTheClassicSequencePerThread) {
  // These are the numbers that rand() of the Microsoft C runtime gives from seed 1. The first is
  // 214013 + 2531011 = 2745024, shifted right by 16 bits, which is 41.
  EXPECT_EQ(mSession.AddPreview().GetId(), 41);
  EXPECT_EQ(mSession.AddPreview().GetId(), 18467);
  EXPECT_EQ(mSession.AddPreview().GetId(), 6334);
  EXPECT_EQ(mSession.AddPreview().GetId(), 26500);

  // Another thread starts its own sequence.
  int32_t otherThreadsFirst = 0;
  std::thread([&otherThreadsFirst] {
    CSession session;
    otherThreadsFirst = session.AddPreview().GetId();
  }).join();
  EXPECT_EQ(otherThreadsFirst, 41);
  // The fifth number of this thread's sequence, so the draw on the other thread did not advance
  // it.
  EXPECT_EQ(mSession.AddPreview().GetId(), 19169);
}

TEST_F(SessionTest, PreviewIdsStayUniqueOverManyDraws) {
  // The bare sequence repeats a number within these draws.
  CPreviewIdGenerator generator;
  std::set<int32_t> drawn;
  bool repeated = false;
  for (int i = 0; i < 1000; ++i) repeated |= !drawn.insert(generator.Next()).second;
  // Proves that the draws do contain a repeat. Without one, the uniqueness check that follows
  // would pass even if AddPreview never looked at the ids in use.
  ASSERT_TRUE(repeated);

  std::set<int32_t> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(mSession.AddPreview().GetId());
  EXPECT_EQ(ids.size(), 1000u);

  // A generator that comes round to a live id draws again.
  CSession session;
  GetPreviewIdGenerator().Reset();
  // mSession already has a preview 41, so ids are unique within one session and not across
  // sessions.
  EXPECT_EQ(session.AddPreview().GetId(), 41);
  GetPreviewIdGenerator().Reset();
  // After the reset the generator offers 41 again, which this session holds, so the next number is
  // taken.
  EXPECT_EQ(session.AddPreview().GetId(), 18467);
}

TEST_F(SessionTest, AddedPreviewHoldsTheLiveState) {
  Change(kReduction, 70);
  Change(kLevel, -5);
  // Leaves two steps with only the first in effect, to show that a preview also takes over the
  // undone step and the position: count 2, index 0.
  ASSERT_TRUE(mSession.GetHistory().Undo(1, mSession.GetValues()));

  const CPreview& preview = mSession.AddPreview();
  EXPECT_TRUE(preview.GetName().empty());
  ASSERT_EQ(preview.GetCount(), mSession.GetValues().GetCount());
  for (size_t i = 0; i < preview.GetCount(); ++i) {
    EXPECT_EQ(preview[i].GetId(), mSession.GetValues()[i].GetId());
    EXPECT_TRUE(preview[i].Equals(mSession.GetValues()[i]));
  }
  EXPECT_EQ(preview.GetHistory().GetCount(), 2u);
  EXPECT_EQ(preview.GetHistory().GetCurrentIndex(), 0);
  // The base values are the one part of the history that a new preview does not receive.
  EXPECT_TRUE(preview.GetHistory().GetBaseValues().IsEmpty());
  EXPECT_EQ(mSession.FindPreview(preview.GetId()), &preview);
  EXPECT_EQ(mSession.FindPreview(preview.GetId() + 1), nullptr);
}

TEST_F(SessionTest, RestoreGivesBackTheStateOfTheLastStore) {
  const int32_t id = mSession.AddPreview().GetId();
  mSession.FindPreview(id)->SetName("预览 1");
  // A mark that the session itself would not produce, to show later that storing leaves the
  // preview's own base values alone.
  mSession.FindPreview(id)->GetHistory().GetBaseValues().Add(CValueData(kReduction, 1));

  Change(kReduction, 70);
  Change(kLevel, -5);
  Change(kEdge, 2);
  ASSERT_TRUE(mSession.GetHistory().Undo(1, mSession.GetValues()));
  ASSERT_TRUE(mSession.StorePreview(id));
  // A copy by value, so the changes below do not reach it.
  const CValueList stored = mSession.GetValues();

  // Further changes, then back.
  Change(kReduction, 10);
  Change(kColourDetail, 12);
  ASSERT_TRUE(mSession.RestorePreview(id));

  for (size_t i = 0; i < stored.GetCount(); ++i) {
    SCOPED_TRACE(stored[i].GetId());
    EXPECT_TRUE(mSession.GetValues()[i].Equals(stored[i]));
  }
  const CHistory& history = mSession.GetHistory();
  // The undone kEdge step comes back too: three steps with index 1, so redo is possible.
  EXPECT_EQ(history.GetCount(), 3u);
  EXPECT_EQ(history.GetCurrentIndex(), 1);
  EXPECT_TRUE(history.CanRedo());
  // The live history keeps its own base values; the preview keeps its name and base.
  EXPECT_EQ(history.GetBaseValues().GetCount(), stored.GetCount());
  const CPreview& preview = *mSession.FindPreview(id);
  EXPECT_EQ(preview.GetName(), "预览 1");
  ASSERT_EQ(preview.GetHistory().GetBaseValues().GetCount(), 1u);
  EXPECT_EQ(preview.GetHistory().GetBaseValues()[0].GetValue(), 1);

  // Undo in the restored state reaches the values recorded before the store.
  ASSERT_TRUE(mSession.GetHistory().Undo(2, mSession.GetValues()));
  EXPECT_EQ(ValueOf(mSession, kReduction), 100);
  EXPECT_EQ(ValueOf(mSession, kLevel), 0);
}

TEST_F(SessionTest, RestoreKeepsValuesThePreviewLacks) {
  const int32_t id = mSession.AddPreview().GetId();
  CValue added = MakeDefinition('stNw', 0, 10, 4, CValueKind::kNumber, "");
  mSession.GetValues().Add(added);
  FindValueById(mSession.GetValues(), 'stNw')->SetCurrentValue(9);
  FindValueById(mSession.GetValues(), kReduction)->SetCurrentValue(3);
  ASSERT_TRUE(mSession.RestorePreview(id));
  // The preview was made before this value existed and has no entry for it, so the live 9 stays
  // and is not reset to the default 4.
  EXPECT_EQ(ValueOf(mSession, 'stNw'), 9);
  EXPECT_EQ(ValueOf(mSession, kReduction), 100);
}

TEST_F(SessionTest, UnknownPreviewIdChangesNothing) {
  const int32_t id = mSession.AddPreview().GetId();
  Change(kReduction, 70);
  EXPECT_FALSE(mSession.RestorePreview(id + 1));
  EXPECT_FALSE(mSession.StorePreview(id + 1));
  EXPECT_FALSE(mSession.RemovePreview(id + 1));
  EXPECT_EQ(ValueOf(mSession, kReduction), 70);
  EXPECT_EQ(mSession.GetHistory().GetCount(), 1u);
  EXPECT_EQ(mSession.GetPreviews().size(), 1u);
  // The live value is 70 by now, so the 100 shows that the failed store did not write into the
  // existing preview.
  EXPECT_EQ(FindValueDataById(*mSession.FindPreview(id), kReduction)->GetValue(), 100);
}

TEST_F(SessionTest, RemovePreviewRemovesTheFirstWithTheId) {
  CPreview first;
  first.SetId(5);
  first.SetName("first");
  // The copy takes over id 5. SetPreviews accepts the duplicate, since only AddPreview draws fresh
  // ids.
  CPreview second = first;
  second.SetName("second");
  CPreview other;
  other.SetId(6);
  mSession.SetPreviews({first, other, second});

  EXPECT_TRUE(mSession.RemovePreview(5));
  ASSERT_EQ(mSession.GetPreviews().size(), 2u);
  EXPECT_EQ(mSession.GetPreviews()[0].GetId(), 6);
  EXPECT_EQ(mSession.FindPreview(5)->GetName(), "second");
  EXPECT_TRUE(mSession.RemovePreview(5));
  EXPECT_FALSE(mSession.RemovePreview(5));
  EXPECT_EQ(mSession.GetPreviews().size(), 1u);
}

TEST_F(SessionTest, CopiedPreviewIsWhole) {
  Change(kReduction, 70);
  CPreview& made = mSession.AddPreview();
  made.SetName("预览 2");
  const CPreview copy = made;
  // The source is emptied after copying, so a copy that shared its steps or values would lose them
  // here.
  made.GetHistory().TruncateEntries(-1);
  made.Clear();
  EXPECT_EQ(copy.GetId(), 41);
  EXPECT_EQ(copy.GetName(), "预览 2");
  EXPECT_EQ(copy.GetCount(), mSession.GetValues().GetCount());
  ASSERT_EQ(copy.GetHistory().GetCount(), 1u);
  EXPECT_EQ(copy.GetHistory()[0].GetChangedValues()[0].GetCurrentValue(), 70);
}

TEST_F(SessionTest, ApplyPresetCopiesItsValuesByIdAndTellsTheProduct) {
  EXPECT_FALSE(mSession.ApplyPreset(7));  // no application

  CFakeOwner owner;
  CValueDataList& preset = owner.mPresets[7];
  preset.SetId(7);
  preset.Add(CValueData(kReduction, 40));
  preset.Add(CValueData(kLevel, -8));
  // No definition has this id. Applying the preset must pass over it and must not add a new value.
  preset.Add(CValueData('none', 1));
  mSession.SetApplication(&owner);
  FindValueById(mSession.GetValues(), kColourDetail)->SetCurrentValue(6);

  // An unknown preset has to fail before anything is changed and without telling the owner.
  EXPECT_FALSE(mSession.ApplyPreset(8));
  EXPECT_EQ(ValueOf(mSession, kReduction), 100);
  EXPECT_TRUE(owner.mApplied.empty());

  EXPECT_TRUE(mSession.ApplyPreset(7));
  EXPECT_EQ(ValueOf(mSession, kReduction), 40);
  EXPECT_EQ(ValueOf(mSession, kLevel), -8);
  EXPECT_EQ(ValueOf(mSession, kColourDetail), 6);
  // Compares addresses: the owner is told once, with the object FindPreset returned.
  EXPECT_EQ(owner.mApplied, std::vector<const CValueDataList*>{&preset});
  EXPECT_EQ(FindValueById(mSession.GetValues(), 'none'), nullptr);
}

TEST_F(SessionTest, SettersAssignCopies) {
  Change(kReduction, 70);
  CSession copy;
  copy.SetValues(mSession.GetValues());
  CValueDataList start;
  start.SetId(3);
  start.Add(CValueData(kLevel, 2));
  copy.SetStartValues(start);
  copy.SetHistory(mSession.GetHistory());
  copy.SetSessionValue(CValueData(9, 4));
  copy.SetFlag(true);

  // From here on the sources are changed, so each check below fails if a setter kept a reference
  // in place of a copy.
  mSession.GetHistory().TruncateEntries(-1);
  FindValueById(mSession.GetValues(), kReduction)->SetCurrentValue(1);
  start.Clear();
  EXPECT_EQ(ValueOf(copy, kReduction), 70);
  EXPECT_EQ(copy.GetStartValues().GetId(), 3);
  EXPECT_EQ(copy.GetStartValues().GetCount(), 1u);
  EXPECT_EQ(copy.GetHistory().GetCount(), 1u);
  EXPECT_EQ(copy.GetHistory().GetCurrentIndex(), 0);
  EXPECT_EQ(copy.GetHistory().GetBaseValues().GetCount(), mSession.GetValues().GetCount());
  EXPECT_EQ(copy.GetSessionValue().GetValue(), 4);
  EXPECT_TRUE(copy.GetFlag());
}

}  // namespace
