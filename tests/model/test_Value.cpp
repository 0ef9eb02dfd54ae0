// CValue: the definition beside the value, the control binding and the categories.
#include <gtest/gtest.h>

#include "model/Value.h"

namespace {

using ValueMap = CValueData::ValueMap;

// Builds the percent value that several tests start from, with a different argument in nearly
// every position so that swapped constructor parameters show up. The tests then follow where a
// value lives: in the map under -1 and the current index, or in an outside variable once one is
// bound. Copying and assignment are checked against that split, since the definition travels and
// the binding does not. The category test is separate and uses only the flags.
CValue MakeReduction() {
  return CValue('stvK', "Luminance", "Luminance reduction", "Luminance reduction 2", 0, 100, 100,
                1, 128, CValueKind::kPercent, 2, 3, -1, "LuminanceReduction", false);
}

TEST(ValueTest, FullConstructorTakesItsArgumentsInTableOrder) {
  const CValue value = MakeReduction();
  // A multi-character literal is an int whose value the implementation defines; with the first
  // character in the highest byte this one is 1937012299.
  EXPECT_EQ(value.GetId(), static_cast<int32_t>('stvK'));
  EXPECT_EQ(value.GetLabel(), "Luminance");
  EXPECT_EQ(value.GetLongLabel(), "Luminance reduction");
  EXPECT_EQ(value.GetLongLabel2(), "Luminance reduction 2");
  EXPECT_EQ(value.GetMin(), 0);
  EXPECT_EQ(value.GetMax(), 100);
  EXPECT_EQ(value.GetDefault(), 100);
  EXPECT_EQ(value.GetStep(), 1);
  EXPECT_EQ(value.GetScale(), 128);
  EXPECT_EQ(value.GetKind(), CValueKind::kPercent);
  EXPECT_EQ(value.GetLevel(), 2);
  EXPECT_EQ(value.GetGroup(), 3);
  EXPECT_EQ(value.GetReserved(), -1);
  EXPECT_EQ(value.GetKey(), "LuminanceReduction");
  EXPECT_FALSE(value.IsMultiIndex());
  EXPECT_EQ(value.GetFlags(), 0u);
  EXPECT_EQ(value.GetBinding(), nullptr);
  EXPECT_EQ(value.GetEnumLabelCount(), 0);
  // The value starts at the default.
  EXPECT_EQ(value.GetCurrentValue(), 100);
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 100}}));
}

TEST(ValueTest, DefaultConstructorLeavesTheGroupFieldsAtMinusOne) {
  const CValue value;
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 0}}));
  EXPECT_EQ(value.GetMin(), 0);
  EXPECT_EQ(value.GetMax(), 0);
  EXPECT_EQ(value.GetKind(), 0);
  EXPECT_EQ(value.GetLevel(), -1);
  EXPECT_EQ(value.GetGroup(), -1);
  EXPECT_EQ(value.GetReserved(), -1);
  EXPECT_TRUE(value.GetKey().empty());
  EXPECT_FALSE(value.IsMultiIndex());
}

TEST(ValueTest, ResetToDefaultWritesTheCurrentIndexAndThePlainValue) {
  CValue value = MakeReduction();
  value.SetValueAt(2, 40);
  value.SetValue(40);
  value.SetIndex(2);
  value.ResetToDefault();
  // Both entries held 40. The reset writes the default of 100 under the current index 2 as well as
  // under -1, so neither read returns the old value.
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 100}, {2, 100}}));
}

TEST(ValueTest, BoundValueLivesInTheVariableAlsoThroughTheBaseClass) {
  CValue value = MakeReduction();
  int32_t variable = 12;
  value.SetBinding(&variable);
  CValueData& base = value;
  // The map still holds 100 under -1, so reading 12 through the base reference shows that the
  // variable was consulted.
  EXPECT_EQ(base.GetCurrentValue(), 12);
  base.SetCurrentValue(30);
  EXPECT_EQ(variable, 30);
  // The write of 30 went to the variable alone; the map keeps the value it had before binding.
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 100}}));
  value.ResetToDefault();
  EXPECT_EQ(variable, 100);

  value.SetBinding(nullptr);
  // Without a binding, reads come from the map again.
  EXPECT_EQ(value.GetCurrentValue(), 100);
}

TEST(ValueTest, CopiesTakeTheDefinitionButNotTheBinding) {
  CValue source = MakeReduction();
  source.SetFlags(CValueFlags::kOutputOptions);
  source.SetMultiIndex(true);
  source.AddLabel("a");
  source.AddLabel("b");
  source.SetValueAt(4, 7);
  int32_t sourceVariable = 1;
  source.SetBinding(&sourceVariable);

  const CValue copy(source);
  // A copied pointer would leave two values writing to one variable, and the copy could outlive
  // it.
  EXPECT_EQ(copy.GetBinding(), nullptr);
  EXPECT_EQ(copy.GetFlags(), CValueFlags::kOutputOptions);
  EXPECT_TRUE(copy.IsMultiIndex());
  ASSERT_EQ(copy.GetEnumLabelCount(), 2);
  EXPECT_EQ(*copy.GetEnumLabel(1), "b");
  EXPECT_EQ(copy.GetValueMap(), source.GetValueMap());
  EXPECT_EQ(copy.GetKey(), source.GetKey());

  CValue target;
  int32_t targetVariable = 5;
  target.SetBinding(&targetVariable);
  target.AssignFrom(source);
  // Assignment replaces the definition and the map, but the target stays tied to its own variable.
  EXPECT_EQ(target.GetBinding(), &targetVariable);
  EXPECT_EQ(target.GetLongLabel(), source.GetLongLabel());
  EXPECT_EQ(target.GetValueMap(), source.GetValueMap());
}

TEST(ValueTest, EnumerationLabelsAreLookedUpByValue) {
  CValue value;
  value.AddLabel("Auto");
  value.AddLabel("High");
  EXPECT_EQ(*value.GetEnumLabel(0), "Auto");
  EXPECT_EQ(*value.GetEnumLabel(1), "High");
  // Labels count from 0 in the order they were added. Both ends out of range give null, so a
  // caller must test the pointer before reading it.
  EXPECT_EQ(value.GetEnumLabel(2), nullptr);
  EXPECT_EQ(value.GetEnumLabel(-1), nullptr);
}

TEST(ValueTest, MatchesCategory) {
  struct Case {
    uint32_t flags;
    uint32_t mask;
    bool expected;
  };
  // A shared bit matches at once. Otherwise any category bit in the low half of the flags rules
  // the value out, and so does the exclusion bit, which is the category shifted left by 16. For
  // 0x00D90000 the excluded categories are 0xD9: that contains 0x1 and 0x40 but not 0x2, hence
  // false, false and true in those rows.
  const Case cases[] = {
      {0x1, 0x1, true},
      {0x0, 0x1, true},        // a value of no category goes everywhere ...
      {0x2, 0x1, false},       // ... but one of another category does not
      {0x10000, 0x1, false},   // excluded from category 1
      {0x00D90000, 0x1, false},  // the output options stay out of preset files
      {0x00D90000, 0x2, true},   // and go into the last-used file
      {0x00D90000, 0x40, false},
      {0x0, 0x10, true},
      {0x10, 0x10, true},
      {0x1, 0x10, false},      // preferences are not restored by undo
      {0x100000, 0x10, false},  // kept through the history
      {0x100010, 0x10, true},  // a shared bit wins over an exclusion
      {0x10000, 0x10000, true},
      {0x0, 0x10000, false},   // a mask of exclusions matches only a shared bit
      {0x20000, 0x10000, false},
  };
  for (const Case& c : cases) {
    CValue value;
    value.SetFlags(c.flags);
    EXPECT_EQ(value.MatchesCategory(c.mask), c.expected)
        << std::hex << "flags 0x" << c.flags << " mask 0x" << c.mask;
  }
}

}  // namespace
