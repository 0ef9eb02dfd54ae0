// One value as an XML/RDF element: the writer's bytes, and the reader's forms,
// clamping, items and precedence.
#include <gtest/gtest.h>

#include <string>

#include "model/ValueSerializer.h"
#include "model/ValueFixtures.h"

namespace {

using namespace fixtures;
using ValueMap = CValueData::ValueMap;

// Returns the text of one value, the form the byte comparisons and the long round trip use.
// Writing needs the value alone and puts each map entry into a numbered item holding index and
// value; reading also needs a definition, which supplies key, range and whether indices are kept.
// The reader tries the sequence form, then the single id form, then the key form, and clamps what
// it finds. A read that finds no element must leave the value as it was.
std::string Written(const CValueData& value) {
  std::string text;
  CValueSerializer::WriteElement(value, text);
  return text;
}

TEST(ValueSerializerTest, WriterBytes) {
  EXPECT_EQ(Written(CValueData(1937012299, 70)),
            "<gms:VM_1937012299>\r\n<rdf:Seq>\r\n<rdf:_1>-1,70</rdf:_1>\r\n</rdf:Seq>\r\n"
            "</gms:VM_1937012299>\r\n");

  // The object form gets no definition here: writing does not depend on one, unlike reading.
  CValueData plain(1937012299, 70);
  std::string throughTheObject;
  CValueSerializer(&plain, nullptr).Write(throughTheObject);
  EXPECT_EQ(throughTheObject, Written(plain));

  CValueData indexed(-7, -3);
  indexed.SetValueAt(-20, 5);
  indexed.SetValueAt(2, -2147483647 - 1);
  indexed.AddToListAt(2, 9);  // lists are not written
  indexed.SetIndex(2);        // nor is the current index
  // Items are numbered from 1 in ascending index order, so -20 comes first and the plain entry
  // under -1 second.
  EXPECT_EQ(Written(indexed),
            "<gms:VM_-7>\r\n<rdf:Seq>\r\n<rdf:_1>-20,5</rdf:_1>\r\n<rdf:_2>-1,-3</rdf:_2>\r\n"
            "<rdf:_3>2,-2147483648</rdf:_3>\r\n</rdf:Seq>\r\n</gms:VM_-7>\r\n");

  CValueData empty;
  // Collapsing to 0 empties the map, and a value without entries writes no element at all, not an
  // empty sequence.
  empty.CollapseTo(0);
  EXPECT_EQ(Written(empty), "");
}

// One reader input with its outcome: found is what Read returns, expected the complete map
// afterwards.
struct ReadCase {
  const char* name;
  int32_t id;
  const char* text;
  bool found;
  ValueMap expected;
};

// Every case starts from the plain value 9.
TEST(ValueSerializerTest, ReaderForms) {
  // Finding the element and changing the value are separate: a sequence without a usable first
  // item still returns true and leaves the 9. Each accepted item writes its index and the plain
  // value, so 3,7 followed by 4,-9 ends with -9 under -1. For a value that is not multi-index only
  // the plain value remains. An inverted range turns clamping off, which is why 5 and -3 pass
  // unchanged for kBracket.
  const ReadCase cases[] = {
      {"single value", kLevel, "<gms:V_1937012290>-4</gms:V_1937012290>", true, {{-1, -4}}},
      {"clamped to the maximum", kColourDetail, "<gms:V_1936995412>250</gms:V_1936995412>", true,
       {{-1, 20}}},
      {"raised to the minimum", kColourDetail, "<gms:V_1936995412>-3</gms:V_1936995412>", true,
       {{-1, 0}}},
      {"not a number", kLevel, "<gms:V_1937012290>x</gms:V_1937012290>", true, {{-1, 0}}},
      {"key form", kReduction, "<gms:LuminanceReduction> 55 </gms:LuminanceReduction>", true,
       {{-1, 55}}},
      {"Chinese key", kColourDetail, "<gms:色彩细节保护>7</gms:色彩细节保护>", true,
       {{-1, 7}}},
      {"V_ before the key", kReduction,
       "<gms:LuminanceReduction>1</gms:LuminanceReduction><gms:V_1937012299>2</gms:V_1937012299>",
       true, {{-1, 2}}},
      {"empty key is no form", kOutput, "<gms:>1</gms:>", false, {{-1, 9}}},
      {"another id", kLevel, "<gms:V_19370122900>5</gms:V_19370122900>", false, {{-1, 9}}},
      {"closing tag first", kLevel, "</gms:V_1937012290>1<gms:V_1937012290>", false, {{-1, 9}}},
      {"no range is kept", kBracket, "<gms:V_1886536304>5</gms:V_1886536304>", true, {{-1, 5}}},
      {"no range, negative", kBracket, "<gms:V_1886536304>-3</gms:V_1886536304>", true,
       {{-1, -3}}},
      {"sequence wins", kLevel,
       "<gms:VM_1937012290><rdf:Seq><rdf:_1>-1,3</rdf:_1></rdf:Seq></gms:VM_1937012290>"
       "<gms:V_1937012290>4</gms:V_1937012290>",
       true, {{-1, 3}}},
      {"sequence clamped", kColourDetail,
       "<gms:VM_1936995412><rdf:_1>-1,21</rdf:_1></gms:VM_1936995412>", true, {{-1, 20}}},
      {"last item sets the plain value", kMulti,
       "<gms:VM_1937001801>\r\n<rdf:Seq>\r\n<rdf:_1>-1,5</rdf:_1>\r\n<rdf:_2>2,8</rdf:_2>\r\n"
       "</rdf:Seq>\r\n</gms:VM_1937001801>\r\n",
       true, {{-1, 8}, {2, 8}}},
      {"not multi-index keeps the plain value", kLevel,
       "<gms:VM_1937012290><rdf:_1>-1,5</rdf:_1><rdf:_2>2,8</rdf:_2></gms:VM_1937012290>", true,
       {{-1, 8}}},
      {"item without a comma", kMulti,
       "<gms:VM_1937001801><rdf:_1>7</rdf:_1><rdf:_2>3,4</rdf:_2></gms:VM_1937001801>", true,
       {{-1, 4}, {3, 4}}},
      {"empty index part is index 0", kMulti,
       "<gms:VM_1937001801><rdf:_1>,6</rdf:_1></gms:VM_1937001801>", true, {{-1, 6}, {0, 6}}},
      {"value stops at the next comma", kMulti,
       "<gms:VM_1937001801><rdf:_1>1,2,3</rdf:_1></gms:VM_1937001801>", true, {{-1, 2}, {1, 2}}},
      {"items in numbering order", kMulti,
       "<gms:VM_1937001801><rdf:_2>4,-9</rdf:_2><rdf:_1>3,7</rdf:_1></gms:VM_1937001801>", true,
       {{-1, -9}, {3, 7}, {4, -9}}},
      {"numbering stops at a gap", kMulti,
       "<gms:VM_1937001801><rdf:_1>1,1</rdf:_1><rdf:_3>3,3</rdf:_3></gms:VM_1937001801>", true,
       {{-1, 1}, {1, 1}}},
      {"no first item", kMulti,
       "<gms:VM_1937001801><rdf:_2>2,2</rdf:_2></gms:VM_1937001801>", true, {{-1, 9}}},
      {"leading zero is another item", kMulti,
       "<gms:VM_1937001801><rdf:_01>2,2</rdf:_01></gms:VM_1937001801>", true, {{-1, 9}}},
      {"item closed before opened", kMulti,
       "<gms:VM_1937001801></rdf:_1><rdf:_1>2,2</rdf:_1></gms:VM_1937001801>", true, {{-1, 9}}},
      {"CDATA around the items", kMulti,
       "<gms:VM_1937001801><![CDATA[<rdf:_1>5,6</rdf:_1>]]></gms:VM_1937001801>", true,
       {{-1, 6}, {5, 6}}},
      {"negative id", -7, "<gms:VM_-7><rdf:_1>-1,12</rdf:_1></gms:VM_-7>", true, {{-1, 12}}},
  };
  CValueList definitions = MakeDefinitions();
  // The loop dereferences the lookup unchecked, so the negative id needs a definition before the
  // table runs.
  definitions.Add(MakeDefinition(-7, -100, 100, 9, CValueKind::kNumber, ""));
  for (const ReadCase& c : cases) {
    const CValue& definition = *FindValueById(definitions, c.id);
    // A fresh value per case keeps one result from leaking into the next.
    CValueData value(c.id, 9);
    EXPECT_EQ(CValueSerializer(&value, &definition).Read(c.text), c.found) << c.name;
    EXPECT_EQ(value.GetValueMap(), c.expected) << c.name;
    // Items that name other indices fill the map but do not move the current index.
    EXPECT_EQ(value.GetIndex(), -1) << c.name;
  }
}

TEST(ValueSerializerTest, ReaderNeedsTheDefinitionAndLeavesAMissingValueAlone) {
  const CValueList definitions = MakeDefinitions();
  const CValue& definition = *FindValueById(definitions, kMulti);
  // Copies only the data part of the definition, giving a plain value of 0 to start from.
  CValueData value(definition);
  value.SetValueAt(4, 4);
  value.SetIndex(4);
  // This text is valid for the value, so the first two failures come from the null pointer alone.
  const std::string text = "<gms:V_1937001801>3</gms:V_1937001801>";
  EXPECT_FALSE(CValueSerializer(&value, nullptr).Read(text));
  EXPECT_FALSE(CValueSerializer(nullptr, &definition).Read(text));
  EXPECT_FALSE(CValueSerializer(&value, &definition).Read("<gms:V_1>3</gms:V_1>"));
  // Index 4 would be lost if the reader cleared the map before it had found an element.
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 0}, {4, 4}}));
  EXPECT_EQ(value.GetIndex(), 4);
}

TEST(ValueSerializerTest, AValueIsItsOwnDefinitionAndABoundOneReadsIntoItsVariable) {
  CValue value = MakeDefinition(kReduction, 0, 100, 100, CValueKind::kPercent, "");
  int32_t variable = 1;
  value.SetBinding(&variable);
  // The same object serves as target and definition, so its range must still be intact when the
  // value is written: 140 is cut to 100.
  EXPECT_TRUE(CValueSerializer(&value, &value).Read("<gms:V_1937012299>140</gms:V_1937012299>"));
  // The variable started at 1, so this is the check that shows the read went through the binding.
  EXPECT_EQ(variable, 100);
  EXPECT_EQ(value.GetValueMap(), (ValueMap{{-1, 100}}));
}

TEST(ValueSerializerTest, LongSequencesReadEveryItem) {
  const CValueList definitions = MakeDefinitions();
  const CValue& definition = *FindValueById(definitions, kMulti);
  CValueData source(kMulti, 0);
  // Item numbers run past 40000, so finding each one by searching again from the start of the text
  // would take quadratic time.
  constexpr int32_t kItems = 40000;
  // The values cycle from -50 to 50, which lies inside the definition's range, so clamping changes
  // none of them.
  for (int32_t i = 0; i < kItems; ++i) source.SetValueAt(i, i % 101 - 50);
  // The last item also sets the plain value when read back. Index 39999 holds 39999 % 101 - 50 =
  // -47, so the source needs -47 under -1 for the two to be equal.
  source.SetValue(source.GetValueAt(kItems - 1));
  const std::string text = Written(source);
  ASSERT_GT(text.size(), 1000000u);
  CValueData read(definition);
  ASSERT_TRUE(CValueSerializer(&read, &definition).Read(text));
  EXPECT_TRUE(read.Equals(source));
}

}  // namespace
