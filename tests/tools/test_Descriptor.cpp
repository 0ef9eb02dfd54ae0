// The host's descriptor model: one handle form for the suite and the procedures, the
// text form of --record and --play, and both readers refusing broken input.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/host/Descriptor.h"
#include "tools/host/DescriptorFile.h"

using namespace gm::host;
using namespace gm::filterhost;

namespace {

// Builds the descriptor that the round-trip tests and the broken-bytes test share: seven top-level
// items, each of a different type, with the object holding one nested integer. The order matters,
// because the layout test reads the item count and the first item, 'pdOu' with -7, at fixed byte
// offsets. Adding or moving an item here means updating those offsets and the expected count of 7.
CDescriptor Sample() {
  CDescriptor d;
  d.PutInteger(FourCC("pdOu"), -7);
  // The length leaves out the string's terminator, so the item holds exactly the four bytes 3C 78
  // 2F 3E that the text test looks for.
  d.PutData(FourCC("pdRw"), "<x/>", 4);
  CDescriptorItem unit;
  unit.key = FourCC("stvK");
  unit.type = kTypeUnitFloat;
  unit.code = FourCC("#Prc");
  unit.number = 50.25;
  d.Put(unit);
  CDescriptorItem flag;
  flag.key = FourCC("flag");
  flag.type = kTypeBoolean;
  flag.integer = 1;
  d.Put(flag);
  CDescriptorItem choice;
  choice.key = FourCC("stvA");
  choice.type = kTypeEnumerated;
  choice.code = FourCC("tpPd");
  choice.value = FourCC("pdLw");
  d.Put(choice);
  CDescriptorItem real;
  real.key = 0x01020304;  // not printable: written in hexadecimal
  real.type = kTypeFloat;
  // One third has no finite decimal form, so the text form has to write enough digits for the
  // value to read back equal.
  real.number = 1.0 / 3.0;
  d.Put(real);
  CDescriptorItem object;
  object.key = FourCC("obj ");
  object.type = kTypeObject;
  object.code = FourCC("clss");
  CDescriptorItem inner;
  // Spaces inside and at the end of a key test the text reader: splitting the line at spaces
  // without regard for quotes would break this code apart.
  inner.key = FourCC("a b ");
  inner.type = kTypeInteger;
  inner.integer = 3;
  object.children.push_back(inner);
  d.Put(object);
  return d;
}

TEST(Descriptor, PutReplacesAKeyWhereItStands) {
  CDescriptor d;
  d.PutInteger(FourCC("aaaa"), 1);
  d.PutInteger(FourCC("bbbb"), 2);
  d.PutInteger(FourCC("aaaa"), 3);
  // The third put finds 'aaaa' already there and overwrites 1 with 3 in the first slot. Two items
  // remain and their order is unchanged, where an append would have given three.
  ASSERT_EQ(d.Items().size(), 2u);
  EXPECT_EQ(d.Items()[0].key, FourCC("aaaa"));
  EXPECT_EQ(d.Items()[0].integer, 3);
  EXPECT_EQ(d.Find(FourCC("cccc")), nullptr);
}

TEST(Descriptor, HandleBytesRoundTripEveryType) {
  const CDescriptor d = Sample();
  const std::vector<uint8_t> bytes = d.Serialize();
  CDescriptor back;
  std::string error;
  ASSERT_TRUE(CDescriptor::Parse(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back, d);
  // The layout is ours and fixed: signature, count, then the first item.
  ASSERT_GE(bytes.size(), 20u);
  // Offsets follow from the layout: signature at 0, count at 4, key at 8, type at 12, value at 16.
  // Multi-byte values are stored low byte first, so -7, which is 0xFFFFFFF9, starts with 0xF9.
  EXPECT_EQ(std::memcmp(bytes.data(), "GMD1", 4), 0);
  EXPECT_EQ(bytes[4], 7);
  EXPECT_EQ(bytes[8], 'u');  // 'pdOu' little-endian
  EXPECT_EQ(bytes[12], 'g');  // 'long'
  EXPECT_EQ(bytes[16], 0xF9);  // -7
}

// Gathers byte strings that each break one rule of the layout, then requires the parser to refuse
// every one and to leave a message. Most derive from a valid serialization or carry a valid
// signature, so parsing gets past the start before it fails.
TEST(Descriptor, BrokenHandleBytesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = Sample().Serialize();
  std::vector<std::vector<uint8_t>> broken;
  broken.push_back({});
  broken.push_back({'G', 'M', 'D', '2', 0, 0, 0, 0});
  // The cuts fall in different fields: 6 bytes end inside the count, 13 end inside the first
  // item's type, and the last cut drops only the final byte.
  for (size_t cut : {size_t(6), size_t(13), good.size() - 1}) broken.emplace_back(good.begin(), good.begin() + long(cut));
  std::vector<uint8_t> trailing = good;
  // One byte after a complete descriptor is an error too: the parser has to use up its input
  // exactly.
  trailing.push_back(0);
  broken.push_back(trailing);
  broken.push_back({'G', 'M', 'D', '1', 0xFF, 0xFF, 0xFF, 0x7F});  // a count that cannot fit
  // The item has a complete key but a type code, 'xxxx', that the parser does not know, so it
  // cannot tell how long the value is.
  std::vector<uint8_t> unknown = {'G', 'M', 'D', '1', 1, 0, 0, 0, 'a', 'a', 'a', 'a', 'x', 'x', 'x', 'x', 0};
  broken.push_back(unknown);
  std::vector<uint8_t> data = {'G', 'M', 'D', '1', 1, 0, 0, 0, 'a', 'a', 'a', 'a', 'a', 't', 'd', 't', 0xFF, 0xFF, 0xFF, 0xFF};
  broken.push_back(data);  // raw data longer than the bytes
  std::vector<uint8_t> deep = {'G', 'M', 'D', '1'};
  // Each pass opens one more object: a count of 1, a key, the type 'Objc' stored low byte first,
  // and a class code. The loop runs kMaxDescriptorDepth + 2 times, which goes past the limit.
  for (int level = 0; level <= kMaxDescriptorDepth + 1; ++level) {
    const char bytes[] = {1, 0, 0, 0, 'k', 'k', 'k', 'k', 'c', 'j', 'b', 'O', 'c', 'c', 'c', 'c'};
    deep.insert(deep.end(), bytes, bytes + sizeof(bytes));
  }
  // A zero count closes the innermost object. The bytes are then complete, leaving the depth as
  // the only reason to refuse them.
  for (int i = 0; i < 4; ++i) deep.push_back(0);
  broken.push_back(deep);
  for (const auto& bytes : broken) {
    CDescriptor out;
    std::string error;
    EXPECT_FALSE(CDescriptor::Parse(bytes.data(), bytes.size(), out, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(DescriptorFile, TextRoundTripsEveryType) {
  const CDescriptor d = Sample();
  const std::string text = FormatDescriptorText(d);
  EXPECT_NE(text.find("'pdRw' tdta 3C782F3E"), std::string::npos) << text;
  EXPECT_NE(text.find("'stvA' enum 'tpPd' 'pdLw'"), std::string::npos) << text;
  EXPECT_NE(text.find("0x01020304 doub"), std::string::npos) << text;
  CDescriptor back;
  std::string error;
  ASSERT_TRUE(ParseDescriptorText(text, back, error)) << error;
  EXPECT_EQ(back, d);
}

TEST(DescriptorFile, ReadsCommentsBlankLinesAndCarriageReturns) {
  CDescriptor d;
  std::string error;
  // The comment stands before the header line, and the item line is indented and ends in a
  // carriage return, which must not become part of the number 150.
  ASSERT_TRUE(ParseDescriptorText("# made by hand\r\nGMDESC 1\r\n\r\n  'stvK' long 150\r\n", d, error)) << error;
  ASSERT_NE(d.Find(FourCC("stvK")), nullptr);
  EXPECT_EQ(d.Find(FourCC("stvK"))->integer, 150);
}

TEST(DescriptorFile, BrokenTextIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"", "line 0"},
      {"GMDESC 2\n", "line 1"},
      {"GMDESC 1\n'abcd' long x\n", "line 2"},
      {"GMDESC 1\n'abcd' long 99999999999\n", "line 2"},
      {"GMDESC 1\n'abcd' tdta 3G\n", "line 2"},
      {"GMDESC 1\n'abcd' what 1\n", "line 2"},
      {"GMDESC 1\nabc long 1\n", "line 2"},
      {"GMDESC 1\n'abcd' Objc 'clss' {\n'x   ' long 1\n", "line 3"},
      {"GMDESC 1\n}\n", "line 2"},
      {"GMDESC 1\n'abcd' bool 2\n", "line 2"},
  };
  for (const auto& c : cases) {
    CDescriptor d;
    std::string error;
    EXPECT_FALSE(ParseDescriptorText(c.text, d, error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(DescriptorCodes, PrintableCodesAreQuotedOthersHexadecimal) {
  EXPECT_EQ(CodeText(FourCC("gmR1")), "'gmR1'");
  EXPECT_EQ(CodeText(0x00000001), "0x00000001");
  // A quote inside the code would end the quoted form early, so this code is written in
  // hexadecimal although all four characters are printable.
  EXPECT_EQ(CodeText(FourCC("a'bc")), "0x61276263");
  uint32_t code = 0;
  // The reader takes three forms: quoted, four bare characters, and 0x with eight digits. Three
  // characters, or 0x with only four digits, are refused.
  EXPECT_TRUE(ParseCode("'st4B'", code));
  EXPECT_EQ(code, FourCC("st4B"));
  EXPECT_TRUE(ParseCode("stvK", code));
  EXPECT_EQ(code, FourCC("stvK"));
  EXPECT_TRUE(ParseCode("0x6D6F6465", code));
  EXPECT_EQ(code, FourCC("mode"));
  EXPECT_FALSE(ParseCode("abc", code));
  EXPECT_FALSE(ParseCode("0x1234", code));
}

}  // namespace
