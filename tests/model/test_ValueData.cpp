// CValueData: the plain value under -1, indexed values and lists, and the one-way
// fallback of lookups.
#include <gtest/gtest.h>

#include <vector>

#include "model/ValueData.h"

namespace {

using ValueMap = CValueData::ValueMap;
using IntList = CValueData::IntList;

// Pins down how a record stores and reads numbers: a map from index to value, a second map from
// index to list, and a current index that picks the entry. Reads of a missing index fall back to
// the plain entry under -1, and values then to zero, whereas writes and removals act on the
// entries they address. This helper replaces the whole value map through the mutable reference, so
// a test can also build a record without the plain entry that construction supplies.
CValueData MakeRecord(ValueMap values, int32_t index = CValueData::kNoIndex) {
  CValueData record;
  record.GetValueMap() = std::move(values);
  record.SetIndex(index);
  return record;
}

TEST(ValueDataTest, DefaultRecordReadsZeroEverywhereFromOneEntry) {
  const CValueData record;
  EXPECT_EQ(record.GetId(), 0);
  EXPECT_EQ(record.GetIndex(), -1);
  EXPECT_EQ(record.GetValueMap(), (ValueMap{{-1, 0}}));
  EXPECT_TRUE(record.GetListMap().empty());
  EXPECT_EQ(record.GetValue(), 0);
  EXPECT_EQ(record.GetCurrentValue(), 0);
  // The record is const, so these lookups cannot add entries; -7 shows that a negative index other
  // than -1 falls back too.
  for (int32_t index : {-1, 0, 3, -7}) EXPECT_EQ(record.GetValueAt(index), 0) << index;
}

TEST(ValueDataTest, IdAndValueConstructorSetsThePlainValue) {
  const CValueData record(1937012299, 70);
  EXPECT_EQ(record.GetId(), 1937012299);
  EXPECT_EQ(record.GetIndex(), -1);
  EXPECT_EQ(record.GetValueMap(), (ValueMap{{-1, 70}}));
}

TEST(ValueDataTest, MissingIndexFallsBackToThePlainValueAndPinningMakesItExplicit) {
  CValueData record = MakeRecord({{-1, 7}});
  EXPECT_EQ(record.GetValueAt(5), 7);
  // Pinning stores the 7 that index 5 reads at this moment as an entry of its own.
  record.PinValueAt(5);
  EXPECT_EQ(record.GetValueMap(), (ValueMap{{-1, 7}, {5, 7}}));
  // The fallback reads the plain value at the time of the read, so a pinned index
  // no longer follows it.
  record.SetValue(9);
  EXPECT_EQ(record.GetValueAt(5), 7);
}

TEST(ValueDataTest, MissingPlainValueReadsZero) {
  CValueData record = MakeRecord({{2, 8}});
  EXPECT_EQ(record.GetValue(), 0);
  // Index 4 falls back to -1, which is absent too, so the result is 0 and never the neighbouring
  // entry 2.
  EXPECT_EQ(record.GetValueAt(4), 0);
  EXPECT_EQ(record.GetValueAt(2), 8);
}

TEST(ValueDataTest, CurrentValueFollowsTheCurrentIndex) {
  CValueData record = MakeRecord({{-1, 4}, {2, 8}}, 2);
  EXPECT_EQ(record.GetCurrentValue(), 8);
  record.SetIndex(6);  // not in the map: the plain value
  EXPECT_EQ(record.GetCurrentValue(), 4);
}

TEST(ValueDataTest, SetCurrentValueWritesTheIndexAndThePlainValue) {
  CValueData record = MakeRecord({{-1, 1}}, 3);
  record.SetCurrentValue(9);
  // Writing -1 as well keeps indices without an entry in step with the latest value.
  EXPECT_EQ(record.GetValueMap(), (ValueMap{{-1, 9}, {3, 9}}));

  CValueData plain = MakeRecord({{-1, 1}, {3, 5}});
  plain.SetCurrentValue(2);
  // With the current index at -1 there is one entry to write, and the 5 under index 3 survives.
  EXPECT_EQ(plain.GetValueMap(), (ValueMap{{-1, 2}, {3, 5}}));
}

TEST(ValueDataTest, CollapseToKeepsOnlyWhatTheIndexReads) {
  struct Case {
    int32_t index;
    ValueMap expected;
  };
  // The value is looked up before the other entries go. Index 5 reads the plain 4, which then sits
  // under 5 while -1 disappears; index 2 keeps its own 8.
  const Case cases[] = {
      {-1, {{-1, 4}}},
      {2, {{2, 8}}},
      {5, {{5, 4}}},  // a missing index keeps the plain value it reads
      {0, {}},        // collapsing to 0 empties the map
  };
  for (const Case& c : cases) {
    CValueData record = MakeRecord({{-1, 4}, {2, 8}});
    record.CollapseTo(c.index);
    EXPECT_EQ(record.GetValueMap(), c.expected) << c.index;
  }
  CValueData emptied = MakeRecord({{-1, 4}, {2, 8}});
  emptied.CollapseTo(0);
  // The plain entry is gone as well, so even the plain value reads 0 instead of 4.
  EXPECT_EQ(emptied.GetValue(), 0);
}

TEST(ValueDataTest, EqualsComparesIndexAndMapsButNotIds) {
  CValueData a = MakeRecord({{-1, 4}, {2, 8}}, 2);
  a.SetId(11);
  a.AddToListAt(2, 5);
  // Each variant below starts from this copy or from the original and changes one thing, so a
  // failed comparison points at a single field.
  CValueData b = a;
  b.SetId(22);
  EXPECT_TRUE(a.Equals(b));

  CValueData otherIndex = b;
  otherIndex.SetIndex(-1);
  EXPECT_FALSE(a.Equals(otherIndex));
  CValueData otherValue = b;
  otherValue.SetValueAt(2, 9);
  EXPECT_FALSE(a.Equals(otherValue));
  CValueData extraIndex = b;
  // Index 3 reads 4 in both records, but only this one stores it. Equality compares stored
  // entries, not what lookups return.
  extraIndex.PinValueAt(3);
  EXPECT_FALSE(a.Equals(extraIndex));
  CValueData otherList = b;
  otherList.AddToListAt(2, 6);
  EXPECT_FALSE(a.Equals(otherList));
  CValueData emptyList = a;
  emptyList.RemoveFromListAt(2, 5);  // leaves an empty list under 2
  CValueData noList = a;
  noList.EraseListAt(2);
  // An empty list under 2 and no list under 2 count as different.
  EXPECT_FALSE(emptyList.Equals(noList));
}

TEST(ValueDataTest, AssignCopiesEverything) {
  CValueData source = MakeRecord({{-1, 3}, {1, 6}}, 1);
  source.SetId(42);
  source.AddToList(7);
  CValueData target(5, 5);
  // The source has no list under 9, so the comparison of list maps fails if assignment merges
  // instead of replacing.
  target.AddToListAt(9, 1);
  target.Assign(source);
  EXPECT_EQ(target.GetId(), 42);
  EXPECT_EQ(target.GetIndex(), 1);
  EXPECT_EQ(target.GetValueMap(), source.GetValueMap());
  EXPECT_EQ(target.GetListMap(), source.GetListMap());
}

TEST(ValueDataTest, GetIndicesAppendsAscending) {
  const CValueData record = MakeRecord({{4, 1}, {-3, 1}, {-1, 1}});
  std::vector<int32_t> indices = {99};
  record.GetIndices(indices);
  // The 99 already in the vector stays in front; the output is not cleared first.
  EXPECT_EQ(indices, (std::vector<int32_t>{99, -3, -1, 4}));
}

TEST(ValueDataTest, ListLookupFallsBackToThePlainListOnly) {
  CValueData record;
  // Without any list the lookup gives null, not an empty list, so callers must check before they
  // dereference.
  EXPECT_EQ(record.GetList(), nullptr);
  EXPECT_EQ(record.GetListAt(3), nullptr);

  record.AddToList(1);
  record.AddToList(2);
  ASSERT_NE(record.GetListAt(3), nullptr);
  EXPECT_EQ(*record.GetListAt(3), (IntList{1, 2}));

  // Adding under a missing index starts a list of its own.
  record.AddToListAt(3, 9);
  // The new list holds only 9. The plain 1 and 2 are not copied in, and index 3 stops falling back
  // to them.
  EXPECT_EQ(*record.GetListAt(3), (IntList{9}));
  EXPECT_EQ(*record.GetList(), (IntList{1, 2}));

  record.SetIndex(3);
  record.AddToCurrentList(10);
  EXPECT_EQ(*record.GetCurrentList(), (IntList{9, 10}));
}

TEST(ValueDataTest, RemoveFromListUnlinksOnlyTheFirstEqualElement) {
  CValueData record;
  for (int32_t v : {5, 3, 5, 1}) record.AddToListAt(2, v);
  record.RemoveFromListAt(2, 5);
  // The later 5 keeps its place between 3 and 1.
  EXPECT_EQ(*record.GetListAt(2), (IntList{3, 5, 1}));
  record.RemoveFromListAt(2, 8);  // absent
  record.RemoveFromListAt(4, 3);  // no list under 4
  EXPECT_EQ(*record.GetListAt(2), (IntList{3, 5, 1}));

  record.AddToList(6);
  // Reading index 7 would yield the plain list with 6 in it, yet removal at 7 must leave that list
  // alone.
  record.RemoveFromListAt(7, 6);  // the fallback is for reading only
  EXPECT_EQ(*record.GetList(), (IntList{6}));
  record.RemoveFromList(6);
  // Removing the last element leaves an empty list behind, so the pointer is still non-null here.
  EXPECT_TRUE(record.GetList()->empty());
}

TEST(ValueDataTest, EraseIndexRemovesTheValueAndTheList) {
  CValueData record = MakeRecord({{-1, 1}, {2, 8}});
  record.AddToListAt(2, 4);
  record.AddToListAt(3, 4);
  record.EraseIndex(2);
  EXPECT_EQ(record.GetValueMap(), (ValueMap{{-1, 1}}));
  EXPECT_EQ(record.GetListMap().count(2), 0u);
  // Index 3 has a list but no value, and erasing index 2 must not disturb it.
  EXPECT_EQ(record.GetListMap().count(3), 1u);
  record.EraseValueAt(-1);
  // The plain entry has no special protection and can be erased like the others.
  EXPECT_TRUE(record.GetValueMap().empty());
}

}  // namespace
