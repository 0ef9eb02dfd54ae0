// The module's resources as the builders write them: parsed back and compared with
// what a host must find, and the exact bytes of the parts whose layout a host relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostInterface.h"
#include "resources/ExpectedResources.h"
#include "resources/PluginResourceReader.h"
#include "resources/PluginResources.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The expectation only records the failure and carries on, so the bounds are tested again before
// any iterator is formed. The empty result then differs from the expected bytes as well.
Bytes Slice(const Bytes& bytes, size_t offset, size_t count) {
  EXPECT_LE(offset + count, bytes.size());
  if (offset + count > bytes.size()) return {};
  return Bytes(bytes.begin() + ptrdiff_t(offset), bytes.begin() + ptrdiff_t(offset + count));
}

// Leaves out the terminating zero, so tests spell zeros out where the layout has them. Codes are
// passed in file order, reversed: "MIB8" stands for '8BIM'.
Bytes Ascii(const char* text) {
  return Bytes(text, text + std::char_traits<char>::length(text));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The offset of a property's 16-byte header, found by walking the lengths.
size_t PropertyOffset(const Bytes& pipl, size_t index) {
  // The first property follows the 2-byte reserved word, the 4-byte version and the 4-byte count.
  size_t at = 10;
  for (size_t i = 0; i < index; ++i) {
    // The length sits 12 bytes into the header. Its low two bytes are enough below 65536, and
    // nothing is rounded up because the builder's lengths already include the padding. Property 0
    // has length 4, so property 1 starts at 10 + 16 + 4 = 30.
    at += 16 + (pipl[at + 12] | (pipl[at + 13] << 8));
  }
  return at;
}

// Uses an expectation because GoogleTest's fatal assertions need a function returning void. After
// a failed parse the caller still gets the info and goes on with it.
CPiplInfo ParsedPipl() {
  const Bytes pipl = BuildPipl();
  CPiplInfo info;
  std::string error;
  EXPECT_TRUE(ParsePipl(pipl.data(), pipl.size(), info, error)) << error;
  return info;
}

CTerminologyInfo ParsedTerminology() {
  const Bytes terminology = BuildTerminology();
  CTerminologyInfo info;
  std::string error;
  EXPECT_TRUE(ParseTerminology(terminology.data(), terminology.size(), info, error)) << error;
  return info;
}

TEST(PluginResources, PiplParsesToTheExpectedProperties) {
  ExpectPiplMatches(ParsedPipl());
}

TEST(PluginResources, TerminologyParsesToTheExpectedSuite) {
  ExpectTerminologyMatches(ParsedTerminology());
}

// Fourteen presets with the codes 'setA' to 'setN' come first, and Custom with 'setO' closes the
// list. The order matters, since each value is checked by its index.
TEST(PluginResources, SettingsEnumerationNamesEveryPresetAndCustom) {
  const CTerminologyInfo info = ParsedTerminology();
  const CTermEnumeration* settings = info.FindEnumeration(gm::host::FourCC("tpSt"));
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->values.size(), 15u);
  for (size_t i = 0; i < 14; ++i) {
    const CTermEnumValue& v = settings->values[i];
    // The last letter is the low byte of the code, so adding i steps through the alphabet: 'setA'
    // + 13 is 'setN'.
    EXPECT_EQ(v.code, gm::host::FourCC("setA") + i) << v.name;
    for (char c : v.name) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << v.name;
  }
  EXPECT_EQ(settings->values[14].code, gm::host::FourCC("setO"));
  EXPECT_EQ(settings->values[14].name, "Custom");
  // The descriptor reader decodes 'tpPt', but the terminology does not declare it.
  EXPECT_EQ(info.FindEnumeration(gm::host::FourCC("tpPt")), nullptr);
}

TEST(PluginResources, PiplHeaderAndFirstPropertyBytes) {
  const Bytes pipl = BuildPipl();
  // Reserved word 1, version 0 and a count of 10 properties, the last two in four bytes each.
  EXPECT_EQ(Slice(pipl, 0, 10),
            (Bytes{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00}));
  // '8BIM' 'kind' id 0, length 4, '8BFM': codes byte-reversed.
  EXPECT_EQ(Slice(pipl, 10, 20),
            Concat({Ascii("MIB8dnik"), Bytes{0, 0, 0, 0, 4, 0, 0, 0}, Ascii("MFB8")}));
}

// Properties 0 and 7 have tests of their own. The indices are positions in the file, so inserting
// or moving a property means renumbering the cases here.
TEST(PluginResources, PiplPropertyBytes) {
  const Bytes pipl = BuildPipl();
  struct Case {
    size_t index;
    Bytes header;  // key and length
    Bytes data;
  };
  const Bytes zeros2(2, 0), zeros5(5, 0);
  const Case cases[] = {
      // A length byte, the 13 characters, padding to 16.
      {1, Concat({Ascii("eman"), Bytes{16, 0, 0, 0}}),
       Concat({Bytes{13}, Ascii("Grainmend5.07"), zeros2})},
      {3, Concat({Ascii("srev"), Bytes{4, 0, 0, 0}}), Bytes{0x00, 0x00, 0x04, 0x00}},
      {4, Concat({Ascii("68xw"), Bytes{12, 0, 0, 0}}), Concat({Ascii("PluginMain"), zeros2})},
      {5, Concat({Ascii("edom"), Bytes{4, 0, 0, 0}}), Bytes{0x5D, 0x40, 0x00, 0x00}},
      // Version 0, class and event 'gmR1', terminology 16001, the scope, zeros to 56.
      {6, Concat({Ascii("mtsh"), Bytes{56, 0, 0, 0}}),
       Concat({Bytes{0, 0, 0, 0}, Ascii("1Rmg1Rmg"), Bytes{0x81, 0x3E},
               Ascii("8db7970f-1a73-4426-b762-89bd34743970"), zeros5})},
      {8, Concat({Ascii("yllf"), Bytes{4, 0, 0, 0}}), Bytes{0x80, 0x00, 0x00, 0x00}},
      {9, Concat({Ascii("icif"), Bytes{28, 0, 0, 0}}),
       Bytes{0x04, 0x01, 0x06, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01,
             0x06, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01, 0x06, 0x00, 0x04, 0x01, 0x0E, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The offset is the sum of the lengths before it, so a wrong length in an earlier property
    // also shows up here, as a vendor code that is not where it should be.
    const size_t at = PropertyOffset(pipl, c.index);
    EXPECT_EQ(Slice(pipl, at, 4), Ascii("MIB8"));
    EXPECT_EQ(Slice(pipl, at + 4, 4), Slice(c.header, 0, 4));
    EXPECT_EQ(Slice(pipl, at + 8, 4), (Bytes{0, 0, 0, 0}));
    // The case's header holds the key in its first four bytes and the length in the next four. In
    // the file, the id checked above stands between them.
    EXPECT_EQ(Slice(pipl, at + 12, 4), Slice(c.header, 4, 4));
    EXPECT_EQ(Slice(pipl, at + 16, c.data.size()), c.data);
  }
}

// The stored length covers text, zero and padding: 193 + 1 + 2 = 196. The 5 bytes sliced from
// position 191 are therefore the last of the property.
TEST(PluginResources, EnableConditionIsZeroTerminatedAndPaddedTo196) {
  const Bytes pipl = BuildPipl();
  const size_t at = PropertyOffset(pipl, 7);
  // Key and id in one slice of 8 bytes, the vendor code before them being skipped.
  EXPECT_EQ(Slice(pipl, at + 4, 8), Concat({Ascii("lbne"), Bytes{0, 0, 0, 0}}));
  EXPECT_EQ(Slice(pipl, at + 12, 4), (Bytes{196, 0, 0, 0}));
  EXPECT_EQ(Slice(pipl, at + 16, 3), Ascii("in "));
  // 193 characters, the terminating zero and two bytes of padding.
  EXPECT_EQ(Slice(pipl, at + 16 + 191, 5), Concat({Ascii("1)"), Bytes{0, 0, 0}}));
  // The next header follows directly on the padding, with no gap.
  EXPECT_EQ(at + 16 + 196, PropertyOffset(pipl, 8));
}

TEST(PluginResources, TerminologyHeaderAndEventBytes) {
  const Bytes t = BuildTerminology();
  // Texts carry one length byte and codes are reversed, so "SvtstSpt" is the key 'stvS' followed
  // by the type 'tpSt', the enumeration whose values are the presets.
  const Bytes expected = Concat({
      Bytes{0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
            0x00},  // 1, 1.0, language, script, 1 suite
      Bytes{10},
      Ascii("Talvorenic"),
      Bytes{28},
      Ascii("Talvorenic Grainmend Plug-in"),
      Ascii("1Rmg"),
      Bytes{0x01, 0x00, 0x01, 0x00, 0x01, 0x00},  // level, version, 1 event
      Bytes{9},
      Ascii("Grainmend"),
      Bytes{28},
      Ascii("Talvorenic Grainmend Plug-in"),
      Ascii("1Rmg1Rmg"),
      Ascii("llun"),
      Bytes{0, 0x00, 0x00},  // reply: empty description, flags 0
      Ascii("RmI#"),
      Bytes{0, 0x00, 0xB0},  // direct parameter: flags 0xB000
      Bytes{40, 0},          // parameters
      Bytes{8},
      Ascii("settings"),
      Ascii("SvtstSpt"),
      Bytes{21},
      Ascii("Noise Filter Settings"),
      Bytes{0x00, 0x20},
  });
  // Compares only the beginning, up to the flags of the first of the 40 parameters. What follows
  // may change without touching this test.
  EXPECT_EQ(Slice(t, 0, expected.size()), expected);
}

// Measured back from the end, since the offset depends on every text before it. A match also shows
// that no byte follows the last value.
TEST(PluginResources, TerminologyEndsWithTheSettingsEnumeration) {
  const Bytes t = BuildTerminology();
  // ... "Full (weaker noise)" 'setN' "Full (weaker noise)", "Custom" 'setO' "Custom".
  const Bytes tail = Concat({Ascii("Ntes"), Bytes{19}, Ascii("Full (weaker noise)"), Bytes{6},
                             Ascii("Custom"), Ascii("Otes"), Bytes{6}, Ascii("Custom")});
  // Stops the test before the unsigned subtraction below could wrap around on a short resource.
  ASSERT_GE(t.size(), tail.size());
  EXPECT_EQ(Slice(t, t.size() - tail.size(), tail.size()), tail);
}

}  // namespace
