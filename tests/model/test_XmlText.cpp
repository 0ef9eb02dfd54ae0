// The XML/RDF text functions: the exact bytes of the frame and the elements, finding
// elements by their exact tags, CDATA, and the number reader.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "model/ValueList.h"
#include "model/XmlText.h"

namespace {

// The GBK bytes of the element names of the preset header.
constexpr std::string_view kNameGbk = "\xC3\xFB\xB3\xC6";         // 名称
constexpr std::string_view kGroupGbk = "\xD7\xE9";                // 组
constexpr std::string_view kDescriptionGbk = "\xC3\xE8\xCA\xF6";  // 描述

// The parts are joined by length, so the GBK constants can stand between plain literals and the
// expected text is compared byte for byte.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

TEST(XmlTextTest, FrameAndElementBytes) {
  std::string text;
  // The name is appended, and an empty prefix drops the colon as well: the two calls around the
  // bar give "gms:ID" and then "ID".
  XmlQualifiedName(text, "gms", "ID");
  text += '|';
  XmlQualifiedName(text, "", "ID");
  EXPECT_EQ(text, "gms:ID|ID");

  // The Xml writers append to the text they are given, so it is emptied before each new
  // expectation.
  text.clear();
  XmlOpenRdf(text);
  EXPECT_EQ(text, "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\r\n");

  text.clear();
  XmlOpenDocument(text, "gms", "http://example.invalid/KV/2.0/filter/");
  EXPECT_EQ(text,
            "<rdf:Document rdf:about=\"\" "
            "xmlns:gms=\"http://example.invalid/KV/2.0/filter/\">\r\n");

  text.clear();
  XmlWriteElement(text, "gms", "ID", "42", false);
  XmlWriteElement(text, "gms", "Note", "a<b", false);  // plain text is not escaped
  XmlWriteElement(text, "gms", "Name", "Soft skin", true);
  // Closing the document adds no line end, unlike the elements before it, so both closing tags
  // share the last line.
  XmlCloseDocument(text);
  XmlCloseTag(text, "rdf", "RDF");
  EXPECT_EQ(text,
            "<gms:ID>42</gms:ID>\r\n"
            "<gms:Note>a<b</gms:Note>\r\n"
            "<gms:Name><![CDATA[Soft skin]]></gms:Name>\r\n"
            "</rdf:Document></rdf:RDF>");
}

TEST(XmlTextTest, ChineseElementNamesAreWrittenAsGbk) {
  std::string text;
  XmlWriteElement(text, "gms", "名称", "人像", true);
  // An empty content written as CDATA still gets its section, so the element holds <![CDATA[]]>
  // and not nothing.
  XmlWriteElement(text, "gms", "组", "", true);
  EXPECT_EQ(text, Join({"<gms:", kNameGbk, "><![CDATA[\xC8\xCB\xCF\xF1]]></gms:", kNameGbk,
                        ">\r\n<gms:", kGroupGbk, "><![CDATA[]]></gms:", kGroupGbk, ">\r\n"}));
}

// A whole preset document as the preset files hold it: frame, header, values.
TEST(XmlTextTest, DocumentWithValueListGoldenBytes) {
  CValueDataList values;
  // The id is a four-character constant and is written as a decimal number: 'stvK' is 0x7374764B,
  // which gives the tag VM_1937012299.
  values.Add(CValueData('stvK', 70));
  CValueData& edge = values.Add(CValueData('stvA', 2));
  // This adds a second entry to the same value. The plain value 2 is written under index -1 as
  // "-1,2" in rdf:_1, and this one as "3,-1" in rdf:_2.
  edge.SetValueAt(3, -1);
  std::string text;
  XmlOpenRdf(text);
  XmlOpenDocument(text, kXmlProductPrefix, "http://example.invalid/KV/2.0/filter/");
  XmlWriteElement(text, kXmlProductPrefix, "ID", "1936028737", false);
  XmlWriteElement(text, kXmlProductPrefix, "名称", "Soft skin", true);
  XmlWriteElement(text, kXmlProductPrefix, "组", "通用预设", true);
  XmlWriteElement(text, kXmlProductPrefix, "描述", "", true);
  values.Write(text, nullptr, 0);
  XmlCloseDocument(text);
  XmlCloseTag(text, kXmlRdfPrefix, kXmlRootName);

  const std::string expected = Join({
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\r\n",
      "<rdf:Document rdf:about=\"\" xmlns:gms=\"http://example.invalid/KV/2.0/filter/\">\r\n",
      "<gms:ID>1936028737</gms:ID>\r\n",
      "<gms:", kNameGbk, "><![CDATA[Soft skin]]></gms:", kNameGbk, ">\r\n",
      "<gms:", kGroupGbk, "><![CDATA[\xCD\xA8\xD3\xC3\xD4\xA4\xC9\xE8]]></gms:", kGroupGbk, ">\r\n",
      "<gms:", kDescriptionGbk, "><![CDATA[]]></gms:", kDescriptionGbk, ">\r\n",
      "<gms:VM_1937012299>\r\n<rdf:Seq>\r\n<rdf:_1>-1,70</rdf:_1>\r\n</rdf:Seq>\r\n"
      "</gms:VM_1937012299>\r\n",
      "<gms:VM_1937012289>\r\n<rdf:Seq>\r\n<rdf:_1>-1,2</rdf:_1>\r\n<rdf:_2>3,-1</rdf:_2>\r\n"
      "</rdf:Seq>\r\n</gms:VM_1937012289>\r\n",
      "</rdf:Document></rdf:RDF>"});
  EXPECT_EQ(text, expected);
}

// The tag must match exactly, in case and without inner spaces, and the first match wins. A
// closing tag that comes before the opening one makes the read fail, even when a whole element
// follows it.
TEST(XmlTextTest, ReadElementFindsExactTagsInOrder) {
  struct Case {
    const char* source;
    const char* name;
    bool found;
    const char* content;
  };
  const Case cases[] = {
      {"x<gms:A>12</gms:A>y", "A", true, "12"},
      {"<gms:A></gms:A>", "A", true, ""},
      {"<gms:AB>1</gms:AB><gms:A>2</gms:A>", "A", true, "2"},
      {"<gms:A>1</gms:A><gms:A>2</gms:A>", "A", true, "1"},
      {"<gms:A><![CDATA[x y]]></gms:A>", "A", true, "x y"},
      {"<gms:a>1</gms:a>", "A", false, ""},
      {"<gms:A>1", "A", false, ""},
      {"</gms:A>", "A", false, ""},                   // only the closing tag
      {"</gms:A>1<gms:A>2</gms:A>", "A", false, ""},  // the closing tag first
      {"<gms:A >1</gms:A>", "A", false, ""},
      {"<A>1</A>", "A", false, ""},
  };
  for (const Case& c : cases) {
    // The text is filled beforehand to show that a failed read leaves the caller's string as it
    // was, while an empty element does replace it with "".
    std::string out = "untouched";
    EXPECT_EQ(XmlReadElement(out, c.source, "gms", c.name), c.found) << c.source;
    EXPECT_EQ(out, c.found ? c.content : "untouched") << c.source;
  }
  std::string out;
  // With an empty prefix the tag searched for is <A>, without a colon.
  EXPECT_TRUE(XmlReadElement(out, "<A>5</A>", "", "A"));
  EXPECT_EQ(out, "5");
  const std::string chinese = Join({"<gms:", kNameGbk, ">n</gms:", kNameGbk, ">"});
  EXPECT_TRUE(XmlReadElement(out, chinese, "gms", "名称"));
  EXPECT_EQ(out, "n");
}

TEST(XmlTextTest, ReadElementStaysWithinTheGivenLength) {
  const char buffer[] = "<gms:A>1</gms:A>";
  std::string out;
  // The array has 17 bytes with its terminator. A view of 15 cuts off the last '>', so the closing
  // tag is incomplete although the missing byte lies right behind the view; a view of 16 holds the
  // whole element.
  EXPECT_FALSE(XmlReadElement(out, std::string_view(buffer, sizeof(buffer) - 2), "gms", "A"));
  EXPECT_TRUE(XmlReadElement(out, std::string_view(buffer, sizeof(buffer) - 1), "gms", "A"));
  const char number[] = "123456";
  // The digits go on after the view, so 12 shows that the reader stops at the given length and not
  // at the terminator.
  EXPECT_EQ(XmlParseInteger(std::string_view(number, 2)), 12);
}

// With a complete section, the text outside it is dropped; without one, the text comes back whole.
// Neighbouring sections are joined: "a]]" and ">b" give "a]]>b", which is how a text can carry the
// end marker itself.
TEST(XmlTextTest, StripCData) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"ab<![CDATA[inner]]>cd", "inner"},
      {"<![CDATA[]]>", ""},
      {"]]>x<![CDATA[y", "]]>x<![CDATA[y"},  // the markers in the wrong order
      {"<![CDATA[open", "<![CDATA[open"},    // no end
      {"<![CDATA[a]]]]><![CDATA[>b]]>", "a]]>b"},
      {"<![CDATA[<![CDATA[x]]>", "<![CDATA[x"},
  };
  for (const Case& c : cases) {
    // The old content must be gone afterwards, also where the result is empty.
    std::string out = "old";
    XmlStripCData(out, c.text);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

// Texts from outside (imported presets, a host's recorded actions) can hold anything.
TEST(XmlTextTest, CDataTextReadsBackExactlyAndHidesWhatItHolds) {
  // In the last text, 0xD5 and the following ']' (0x5D) would form one GBK character, so a search
  // that steps by characters would miss the end marker there.
  const std::string texts[] = {
      "a]]>b",
      "]]>",
      "]]]]>>",
      Join({"x</gms:", kNameGbk, ">y"}),
      "<gms:V_1937012299>5</gms:V_1937012299>",
      "<![CDATA[",
      Join({"\xD5", "]]>"}),  // a lead byte before the marker
  };
  for (const std::string& name : texts) {
    std::string document;
    // The same text goes into two elements with a value list behind them, so a marker or tag that
    // leaks out of the first would spoil one of the later reads.
    XmlWriteElement(document, "gms", "名称", name, true);
    XmlWriteElement(document, "gms", "描述", name, true);
    CValueDataList values;
    values.Add(CValueData('stvK', 70));
    values.Write(document, nullptr, 0);

    std::string read;
    ASSERT_TRUE(XmlReadElement(read, document, "gms", "名称")) << name;
    EXPECT_EQ(read, name);
    ASSERT_TRUE(XmlReadElement(read, document, "gms", "描述")) << name;
    EXPECT_EQ(read, name);
    CValueList definitions;
    // None of the numbers given to this definition is 70, so reading 70 proves that the value came
    // from the list. A result of 5 would mean that the element hidden in the texts was taken for a
    // real one.
    definitions.Add(CValue('stvK', "", "", "", 0, 100, 100, 1, 128, 1, 2, 3, -1, "", false));
    ASSERT_TRUE(definitions.Read(document)) << name;
    EXPECT_EQ(definitions[0].GetValue(), 70) << name;
  }
}

TEST(XmlTextTest, TagsInsideCDataAreNotElements) {
  CValueList definitions;
  definitions.Add(CValue(7, "", "", "", 0, 100, 1, 1, 0, 0, 0, -1, -1, "Key", false));
  // The section holds the value in three forms, each with its own number, so a wrong result of 99,
  // 98 or 97 tells which form was found inside the CDATA.
  const std::string injected =
      "<gms:Name><![CDATA[<gms:V_7>99</gms:V_7><gms:Key>98</gms:Key>"
      "<gms:VM_7><rdf:Seq><rdf:_1>-1,97</rdf:_1></rdf:Seq></gms:VM_7>]]></gms:Name>";
  // Read reports false when it finds no value, and the definition keeps its 1.
  EXPECT_FALSE(definitions.Read(injected));
  EXPECT_EQ(definitions[0].GetValue(), 1);

  // Files of the earlier writer read as before.
  EXPECT_TRUE(definitions.Read("<gms:Name><![CDATA[old]]></gms:Name>\r\n<gms:V_7>42</gms:V_7>"));
  EXPECT_EQ(definitions[0].GetValue(), 42);
  std::string name;
  // The section ends at the first end marker, so "b" and the second marker fall outside it and are
  // dropped.
  EXPECT_TRUE(XmlReadElement(name, "<gms:Name><![CDATA[a]]>b]]></gms:Name>", "gms", "Name"));
  EXPECT_EQ(name, "a");
  // A section without an end hides nothing.
  EXPECT_TRUE(definitions.Read("<gms:Name><![CDATA[x</gms:Name><gms:V_7>43</gms:V_7>"));
  EXPECT_EQ(definitions[0].GetValue(), 43);
}

TEST(XmlTextTest, FindOutsideCData) {
  const std::string_view text = "<![CDATA[ab]]>ab<![CDATA[ab";
  // The first "ab" is at 9, inside the closed section that ends at 13, so the search gives 14.
  EXPECT_EQ(XmlFindOutsideCData(text, "ab"), 14u);
  EXPECT_EQ(XmlFindOutsideCData(text, "ab", 15), 25u);  // an open section is plain text
  EXPECT_EQ(XmlFindOutsideCData(text, "zz"), std::string_view::npos);
}

// Leading white space and one sign are accepted, then decimal digits up to the first other
// character. No digits give 0, and a number beyond 32 bits stops at the nearest limit instead of
// wrapping, however long it is.
TEST(XmlTextTest, ParseInteger) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"70", 70},
      {"-12", -12},
      {"+5", 5},
      {"  \t\r\n-8", -8},
      {" 12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"0x1F", 0},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MAX},
      {"-2147483649", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
      {"-99999999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlParseInteger(c.text), c.expected) << c.text;
}

}  // namespace
