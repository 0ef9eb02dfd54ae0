// Value lists: search by id, the copies and comparisons between lists, which values
// a list writes and reads, the display text of a value and the unique ids.
#include <gtest/gtest.h>

#include <string>

#include "model/Clock.h"
#include "model/UniqueId.h"
#include "model/ValueFixtures.h"
#include "model/ValueList.h"

namespace {

using namespace fixtures;
using ValueMap = CValueData::ValueMap;

// Builds short record lists for the tests, keeping order and duplicate ids. The tests pair such
// lists with the value definitions from the fixtures: records carry an id and numbers, while a
// definition with the same id supplies range, key, labels and flags. Snapshots go from definitions
// to records and back by id, and the text form is written and read with the definitions deciding
// what is filtered, clamped or recognised. The last two tests cover the id counter, which takes
// its seed from a clock the test controls.
CValueDataList MakeDataList(std::initializer_list<CValueData> values) {
  CValueDataList list;
  for (const CValueData& value : values) list.Add(value);
  return list;
}

TEST(ValueListTest, FindByIdReturnsTheFirstMatchOrNull) {
  CValueList definitions = MakeDefinitions();
  ASSERT_NE(FindValueById(definitions, kEdge), nullptr);
  EXPECT_EQ(FindValueById(definitions, kEdge)->GetEnumLabelCount(), 4);
  EXPECT_EQ(FindValueById(definitions, 12345), nullptr);

  CValueDataList values = MakeDataList({CValueData(7, 1), CValueData(8, 2), CValueData(7, 3)});
  // Two records carry id 7; the earlier one, with value 1, wins.
  EXPECT_EQ(FindValueDataById(values, 7)->GetValue(), 1);
  EXPECT_EQ(FindValueDataById(values, 9), nullptr);
}

TEST(ValueListTest, CopyValueDataFromValuesReplacesTheTargetWithSnapshots) {
  CValueList definitions = MakeDefinitions();
  CValue& multi = *FindValueById(definitions, kMulti);
  multi.SetValueAt(3, 9);
  multi.SetIndex(3);
  multi.AddToListAt(3, 4);
  // This leftover entry must vanish: the counts below match only if the target is cleared before
  // the copy.
  CValueDataList snapshot = MakeDataList({CValueData(1, 1)});
  CopyValueDataFromValues(snapshot, definitions);
  ASSERT_EQ(snapshot.GetCount(), definitions.GetCount());
  for (size_t i = 0; i < snapshot.GetCount(); ++i) {
    // Equals ignores ids, so they need a check of their own.
    EXPECT_EQ(snapshot[i].GetId(), definitions[i].GetId());
    EXPECT_TRUE(snapshot[i].Equals(definitions[i]));
  }
}

TEST(ValueListTest, SetFromDataListAssignsByIdAndKeepsTheRest) {
  CValueList definitions = MakeDefinitions();
  // The plain 0 is part of the record too, so assigning it replaces the plain value as well as
  // adding index 2.
  CValueData changed(kReduction, 0);
  changed.SetValueAt(2, 30);
  definitions.SetFromDataList(MakeDataList({CValueData(kLevel, -5), changed, CValueData(99, 1)}));
  EXPECT_EQ(FindValueById(definitions, kLevel)->GetValue(), -5);
  const CValue& reduction = *FindValueById(definitions, kReduction);
  EXPECT_EQ(reduction.GetValueMap(), (ValueMap{{-1, 0}, {2, 30}}));
  // Only the data is taken from the record; the key belongs to the definition and stays.
  EXPECT_EQ(reduction.GetKey(), "LuminanceReduction");
  EXPECT_EQ(FindValueById(definitions, kColourDetail)->GetValue(), 0);
  // Id 99 has no match in the list and is dropped, not appended.
  EXPECT_EQ(definitions.GetCount(), MakeDefinitions().GetCount());
}

TEST(ValueListTest, CollectChangedValuesReportsTheSecondListsDifferingValues) {
  const CValueDataList first =
      MakeDataList({CValueData(1, 10), CValueData(2, 20), CValueData(3, 30)});
  CValueDataList result;
  // Comparing a list with itself must report nothing.
  CollectChangedValues(result, first, first);
  EXPECT_TRUE(result.IsEmpty());

  CValueData reindexed(2, 20);
  reindexed.SetIndex(5);  // equal maps, other index: a change
  const CValueDataList second =
      MakeDataList({CValueData(3, 31), reindexed, CValueData(4, 40), CValueData(1, 10)});
  CollectChangedValues(result, first, second);
  ASSERT_EQ(result.GetCount(), 2u);  // in the first list's order; 4 is only in the second
  EXPECT_EQ(result[0].GetId(), 2);
  // The reported record is the second list's version, recognisable by index 5, where the first
  // list has -1.
  EXPECT_EQ(result[0].GetIndex(), 5);
  EXPECT_EQ(result[1].GetId(), 3);
  EXPECT_EQ(result[1].GetValue(), 31);

  CValueDataList none;
  // Ids found only in the first list are not reported either, so an empty second list gives an
  // empty result.
  CollectChangedValues(none, second, MakeDataList({}));
  EXPECT_TRUE(none.IsEmpty());
}

TEST(ValueListTest, DataListWriteLeavesOutValuesThatFailTheMask) {
  const CValueList definitions = MakeDefinitions();
  const CValueDataList values =
      MakeDataList({CValueData(kReduction, 70), CValueData(kOutput, 1), CValueData(555, 2)});
  // Returns the text for one mask and one definition list, so the cases below differ in those two
  // inputs alone.
  auto written = [&](uint32_t mask, const CValueList* defs) {
    std::string text;
    values.Write(text, defs, mask);
    return text;
  };
  // A mask of 0 switches filtering off, which makes this text the reference for the unfiltered
  // case at the end.
  const std::string all = written(0, &definitions);
  EXPECT_NE(all.find("<gms:VM_1937012299>"), std::string::npos);
  EXPECT_NE(all.find("<gms:VM_1885622133>"), std::string::npos);  // 'pdOu'
  EXPECT_NE(all.find("<gms:VM_555>"), std::string::npos);

  const std::string presets = written(CValueFlags::kPresetFile, &definitions);
  EXPECT_EQ(presets.find("VM_1885622133"), std::string::npos);
  EXPECT_NE(presets.find("<gms:VM_1937012299>"), std::string::npos);
  EXPECT_NE(presets.find("<gms:VM_555>"), std::string::npos);  // no definition: written

  // The same value passes another mask, so it is the flags of its definition and not its id that
  // keep it out of presets.
  EXPECT_NE(written(CValueFlags::kLastUsedFile, &definitions).find("VM_1885622133"),
            std::string::npos);
  // Without definitions there are no flags to test, so the mask has no effect and everything is
  // written.
  EXPECT_EQ(written(CValueFlags::kPresetFile, nullptr), all);
}

TEST(ValueListTest, DataListReadFollowsTheDefinitionsAndAppends) {
  const CValueList definitions = MakeDefinitions();
  // One value uses the id form and lies above its maximum of 100; the other uses the key form.
  // They stand in the reverse of the definitions' order.
  const std::string text =
      "<gms:V_1937012299>250</gms:V_1937012299>"
      "<gms:LuminanceAdjustment>-7</gms:LuminanceAdjustment>";

  CValueDataList list = MakeDataList({CValueData(1, 1)});
  EXPECT_FALSE(list.Read("", &definitions));
  EXPECT_FALSE(list.Read(text, nullptr));
  // Both failed reads leave the existing entry alone and append nothing.
  ASSERT_EQ(list.GetCount(), 1u);

  EXPECT_TRUE(list.Read(text, &definitions));
  // One entry was there and two were found. Definitions absent from the text add no record.
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list[1].GetId(), kReduction);  // the definitions' order, not the text's
  EXPECT_EQ(list[1].GetValueMap(), (ValueMap{{-1, 100}}));  // clamped
  EXPECT_EQ(list[2].GetId(), kLevel);
  EXPECT_EQ(list[2].GetValue(), -7);
}

TEST(ValueListTest, ValueListReadKeepsValuesTheTextLacks) {
  CValueList definitions = MakeDefinitions();
  CValue& multi = *FindValueById(definitions, kMulti);
  multi.SetValueAt(4, 12);
  // No definition has id 1, so nothing is found and the read reports failure.
  EXPECT_FALSE(definitions.Read("<gms:V_1>3</gms:V_1>"));
  EXPECT_EQ(multi.GetValueMap(), (ValueMap{{-1, 0}, {4, 12}}));

  EXPECT_TRUE(definitions.Read("<gms:LuminanceReduction>42</gms:LuminanceReduction>"));
  EXPECT_EQ(FindValueById(definitions, kReduction)->GetValue(), 42);
  // A successful read touches just the values it finds; this one has no element in the text and
  // keeps both entries.
  EXPECT_EQ(multi.GetValueMap(), (ValueMap{{-1, 0}, {4, 12}}));
}

TEST(ValueListTest, ListsRoundTripThroughTheirText) {
  CValueList definitions = MakeDefinitions();
  int32_t next = 1;
  for (CValue& value : definitions) {
    // The offsets run 1, 2, 0 and repeat, which keeps values near the minimum, where reading is
    // unlikely to clamp them. Definitions whose maximum lies below their minimum are skipped and
    // set by hand.
    if (value.GetMax() >= value.GetMin()) value.SetValue(value.GetMin() + next++ % 3);
  }
  FindValueById(definitions, kBracket)->SetValue(7);  // kept: no usable range
  FindValueById(definitions, kLevel)->SetValue(-20);
  // A multi-index value reads back as written when its plain value equals the value
  // under its highest index: every item also sets the plain value, in index order.
  CValue& multi = *FindValueById(definitions, kMulti);
  // Reading sets the plain value to -50, 8, 3 and finally 8, which matches the 8 stored under -1.
  // With 9 under index 12 the plain value would come back as 9 and the comparison would fail.
  multi.GetValueMap() = {{-7, -50}, {-1, 8}, {0, 3}, {12, 8}};

  std::string text;
  definitions.Write(text);
  // The reader starts from fresh definitions, so agreement can only come from the text.
  CValueList read = MakeDefinitions();
  ASSERT_TRUE(read.Read(text));
  for (size_t i = 0; i < definitions.GetCount(); ++i) {
    EXPECT_TRUE(read[i].Equals(definitions[i])) << read[i].GetId();
  }

  CValueDataList values;
  CopyValueDataFromValues(values, definitions);
  // The list's own id is not part of the text: the output still equals the one written from the
  // definitions.
  values.SetId(77);
  std::string dataText;
  values.Write(dataText, &definitions, 0);
  EXPECT_EQ(dataText, text);
  CValueDataList dataRead;
  ASSERT_TRUE(dataRead.Read(dataText, &definitions));
  // This list began empty and the text names each definition, so positions line up with the source
  // list.
  ASSERT_EQ(dataRead.GetCount(), values.GetCount());
  for (size_t i = 0; i < values.GetCount(); ++i) {
    EXPECT_EQ(dataRead[i].GetId(), values[i].GetId());
    EXPECT_TRUE(dataRead[i].Equals(values[i])) << values[i].GetId();
  }
}

TEST(ValueListTest, FormatValue) {
  const CValueList definitions = MakeDefinitions();
  struct Case {
    int32_t id;
    int32_t value;
    const char* expected;
  };
  // Labels come first: a switch shows 'On' for nonzero values, even 5, and an enumeration falls
  // back to the bare number when no label fits. Signed kinds put a plus before positive numbers
  // but not before 0, and percent adds its sign at the end. An unknown id prints the plain number.
  const Case cases[] = {
      {kSwitch, 1, "'On'"},
      {kSwitch, 0, "'Off'"},
      {kSwitch, 5, "'On'"},
      {kEdge, 2, "'正常'"},
      {kEdge, 4, "4"},  // the range reaches past the labels
      {kEdge, 5, "5"},
      {kEdge, -1, "-1"},
      {kLevel, 3, "+3"},
      {kLevel, 0, "0"},
      {kLevel, -4, "-4"},
      {kSignedLevel, 20, "+20"},
      {kReduction, 70, "70%"},
      {kColourDetail, 12, "12"},
      {12345, -8, "-8"},  // no definition
      {12345, 8, "8"},
  };
  for (const Case& c : cases) {
    // The prefix shows that the text is appended to and not replaced.
    std::string text = "x=";
    CValueData(c.id, 0).FormatValue(c.value, text, definitions);
    EXPECT_EQ(text, std::string("x=") + c.expected) << c.id << " " << c.value;
  }
  // The definitions are const, so the test changes a copy. The display must use the 55 under
  // current index 3, not the plain value.
  CValue kept = *FindValueById(definitions, kReduction);
  kept.SetIndex(3);
  kept.SetValueAt(3, 55);
  std::string display;
  kept.GetDisplayText(display, definitions);
  EXPECT_EQ(display, "55%");
}

TEST(ValueListTest, UniqueIdsAreSeededWithTheSecondsAndCountUp) {
  CSettableClock clock(1700000000123ull);
  CUniqueIdCounter counter;
  const int32_t first = counter.Next(clock);
  // 1700000000123 ms is 1700000000 whole seconds, and the counter steps once before it returns.
  EXPECT_EQ(first, 1700000001);
  EXPECT_EQ(counter.Next(clock), first + 1);  // the same second, another id
  clock.AdvanceMs(5000);
  // The clock moved on by 5 seconds, but the id grows by 1, so later calls do not look at the
  // time.
  EXPECT_EQ(counter.Next(clock), first + 2);  // seeded once only

  CUniqueIdCounter wrapping;
  // The seed is one below the largest int32_t, so the first id is that maximum and the second
  // crosses over. The product is computed in 64 bits because of the suffix.
  clock.SetTimeMs(2147483646ull * 1000);
  EXPECT_EQ(wrapping.Next(clock), 2147483647);
  EXPECT_EQ(wrapping.Next(clock), -2147483647 - 1);  // wraps without overflow
  EXPECT_EQ(wrapping.Next(clock), -2147483647);
}

TEST(ValueListTest, GetUniqueIdUsesTheInstalledClock) {
  CSettableClock clock(1000000000000ull);
  CClock* previous = SetClock(&clock);
  const int32_t a = GetUniqueId();
  const int32_t b = GetUniqueId();
  // The clock is a local object and must be uninstalled before the test ends; doing it before the
  // checks covers failures too.
  SetClock(previous);
  EXPECT_EQ(b, a + 1);
  // A lower bound is enough here, because the counter behind GetUniqueId may already have been
  // seeded by an earlier call.
  EXPECT_GE(a, 1000000001);
}

}  // namespace
