// The resource reader on outside data: small resources written here field by field,
// each corrupted in one way, must be refused with a message naming the fault, and no
// truncation of a valid resource may be accepted or read past its end (the sanitizer
// build checks the latter: every input lives in a buffer of exactly its size).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/HostInterface.h"
#include "resources/PluginResourceReader.h"
#include "resources/PluginResources.h"

namespace {

using gm::host::FourCC;
using Bytes = std::vector<uint8_t>;

// Appends fields at the end of `bytes`, numbers low byte first. Each method returns the writer
// itself, so a record is written as one chain in file order.
class CTestWriter {
 public:
  CTestWriter& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Low byte first: 0xB000 goes out as 00 B0. U32 sends its low half first in the same way, so a
  // code from FourCC ends up with its letters reversed.
  CTestWriter& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  CTestWriter& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  // The array reference takes only literals of four letters plus the terminating zero, so a code
  // of the wrong length does not compile.
  CTestWriter& Code(const char (&c)[5]) { return U32(FourCC(c)); }
  CTestWriter& Raw(const Bytes& v) {
    bytes.insert(bytes.end(), v.begin(), v.end());
    return *this;
  }
  // No terminating zero or padding follows. The length is cut to eight bits while the whole string
  // is appended, so the two agree only up to 255 characters.
  CTestWriter& Text(const std::string& s) {  // one length byte
    U8(uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  Bytes bytes;
};

// ---- A small PiPL -------------------------------------------------------------------

struct CTestProperty {
  uint32_t vendor;
  uint32_t key;
  Bytes data;           // written as it stands, then padded to a multiple of 4
  // Wider than the 32-bit field it fills, so that -1 stays distinct from every length a test can
  // ask for: 0xFFFFFFFF is kept as 4294967295 and written out, not replaced by the data's size.
  int64_t length = -1;  // the length field; -1 for the data's size
};

// A valid resource of two properties as it stands. A test changes single fields before calling
// Write, and the count and lengths follow the properties unless they are set explicitly.
struct CTestPipl {
  uint16_t reserved = 1;
  uint32_t version = 0;
  int64_t count = -1;  // -1 for the number of properties
  std::vector<CTestProperty> properties = {
      {FourCC("8BIM"), FourCC("wx86"), {'M', 'a', 'i', 'n', 0, 0, 0, 0}},
      {FourCC("8BIM"), FourCC("name"), {3, 'A', 'b', 'c'}},
  };
  // Written after the last property and not counted. With a count of 3, fifteen zeros here are one
  // byte short of a third 16-byte header, so the reader runs out inside the length field.
  Bytes trailer;

  // A header of 2 + 4 + 4 bytes, then for each property 16 bytes of vendor, key, id and length,
  // its data and the padding. The defaults give 10 + (16 + 8) + (16 + 4) = 54 bytes.
  Bytes Write() const {
    CTestWriter w;
    w.U16(reserved).U32(version).U32(uint32_t(count < 0 ? properties.size() : count));
    for (const CTestProperty& p : properties) {
      w.U32(p.vendor).U32(p.key).U32(0).U32(uint32_t(p.length < 0 ? p.data.size() : p.length));
      // The outer remainder turns a padding of 4 into none: 5 bytes of data get 3 zeros, 8 bytes
      // get 0. The length field above does not include these zeros.
      w.Raw(p.data).Raw(Bytes((4 - p.data.size() % 4) % 4, 0));
    }
    return w.Raw(trailer).bytes;
  }
};

// ---- A small terminology ---------------------------------------------------------------

struct CTestTerminology {
  uint16_t reserved = 1;
  uint16_t suites = 1;
  uint16_t events = 1;
  int32_t parameterCount = -1;  // -1 for the one parameter written
  int32_t valueCount = -1;  // -1 for the two values written
  bool withClassAndComparison = false;
  // -1 for the number of classes written, which is 1 or 0 depending on withClassAndComparison.
  int32_t classCount = -1;
  Bytes trailer;

  // Writes one suite with one event, then the lists of classes, comparisons and enumerations. The
  // count fields can be made to lie, but the items written stay the same, so a raised count sends
  // the reader into whatever bytes come next.
  Bytes Write() const {
    CTestWriter w;
    w.U16(reserved).U8(1).U8(0).U16(0).U16(0).U16(suites);
    w.Text("Suite").Text("A suite").Code("tsSu").U16(1).U16(1).U16(events);
    w.Text("Event").Text("An event").Code("tsCl").Code("tsEv");
    // The reply, of type 'null' with an empty description and flags 0, then the direct parameter
    // with flags 0xB000. Both stand before the parameter count.
    w.Code("null").Text("").U16(0).Code("#ImR").Text("").U16(0xB000);
    w.U16(uint16_t(parameterCount < 0 ? 1 : parameterCount));
    w.Text("level").Code("tsLv").Code("long").Text("Level").U16(0);
    if (withClassAndComparison) {
      w.U16(uint16_t(classCount < 0 ? 1 : classCount));
      w.Text("class").Code("tsCs").Text("A class");
      w.U16(1).Text("prop").Code("tsPr").Code("long").Text("A property").U16(0);
      // One element, reachable by two key forms, index and name. The line after it is the
      // comparison list, which starts with its own count.
      w.U16(1).Code("tsEl").U16(2).Code("indx").Code("name");
      w.U16(1).Text("equals").Code("tsEq").Text("Equality");
    } else {
      // Both counts are written even when the lists are empty, because the enumerations are found
      // only by reading past them.
      w.U16(uint16_t(classCount < 0 ? 0 : classCount)).U16(0);
    }
    w.U16(1).Code("tsTy").U16(uint16_t(valueCount < 0 ? 2 : valueCount));
    w.Text("One").Code("tsV1").Text("One").Text("Two").Code("tsV2").Text("Two");
    return w.Raw(trailer).bytes;
  }
};

// Parses from a buffer of exactly the input's size, so a read past it is caught.
bool Parse(bool pipl, const Bytes& input, std::string& error) {
  const std::unique_ptr<uint8_t[]> exact(new uint8_t[input.size() + (input.empty() ? 1 : 0)]);
  std::copy(input.begin(), input.end(), exact.get());
  // Empty input is passed as a null pointer with size 0, so the parsers have to check the size
  // before they touch the data. The spare byte allocated above is never handed to them.
  const uint8_t* data = input.empty() ? nullptr : exact.get();
  if (pipl) {
    CPiplInfo info;
    return ParsePipl(data, input.size(), info, error);
  }
  CTerminologyInfo info;
  return ParseTerminology(data, input.size(), info, error);
}

// The baseline for the refusals below: a refused corruption proves something only if the same
// fixture is accepted uncorrupted.
TEST(PluginResourceReader, SmallResourcesParse) {
  const Bytes pipl = CTestPipl().Write();
  CPiplInfo p;
  std::string error;
  ASSERT_TRUE(ParsePipl(pipl.data(), pipl.size(), p, error)) << error;
  EXPECT_EQ(p.entryPoint, "Main");
  EXPECT_EQ(p.name, "Abc");
  ASSERT_NE(p.Find(FourCC("wx86")), nullptr);
  // The property keeps all 8 bytes, zeros included, while entryPoint ends at the first zero.
  EXPECT_EQ(p.Find(FourCC("wx86"))->data.size(), 8u);
  EXPECT_EQ(p.Find(FourCC("kind")), nullptr);

  // The enumerations come last, so reading 'tsV2' correctly in both rounds shows that the reader
  // steps over the class and comparison lists by the right number of bytes, filled or empty.
  for (bool withClass : {false, true}) {
    CTestTerminology fixture;
    fixture.withClassAndComparison = withClass;
    const Bytes bytes = fixture.Write();
    CTerminologyInfo t;
    ASSERT_TRUE(ParseTerminology(bytes.data(), bytes.size(), t, error)) << error;
    EXPECT_EQ(t.classCount, withClass ? 1 : 0);
    EXPECT_EQ(t.comparisonCount, withClass ? 1 : 0);
    ASSERT_EQ(t.parameters.size(), 1u);
    EXPECT_EQ(t.parameters[0].key, FourCC("tsLv"));
    ASSERT_EQ(t.enumerations.size(), 1u);
    ASSERT_EQ(t.enumerations[0].values.size(), 2u);
    EXPECT_EQ(t.enumerations[0].values[1].code, FourCC("tsV2"));
    EXPECT_EQ(t.enumerations[0].values[1].description, "Two");
  }
}

// The length field says 5 but the next header starts 8 bytes on, so the reader has to round up to
// a multiple of 4. Stepping by 5 would take the padding for the start of a header and lose the
// name.
TEST(PluginResourceReader, LengthWithoutPaddingStillFindsTheNextProperty) {
  CTestPipl fixture;
  fixture.properties[0].data = {'M', 'a', 'i', 'n', 0};  // length 5, three bytes of padding
  const Bytes bytes = fixture.Write();
  CPiplInfo p;
  std::string error;
  ASSERT_TRUE(ParsePipl(bytes.data(), bytes.size(), p, error)) << error;
  EXPECT_EQ(p.properties[0].data.size(), 5u);
  EXPECT_EQ(p.entryPoint, "Main");
  EXPECT_EQ(p.name, "Abc");
}

// Both the decoding of a name and Find go by the vendor as well as the key. The property stays in
// the list, yet the name remains empty and Find returns null.
TEST(PluginResourceReader, OtherVendorsPropertiesAreKeptButNotDecoded) {
  CTestPipl fixture;
  fixture.properties[1].vendor = FourCC("ABCD");
  fixture.properties[1].data = {200};  // would be refused as an '8BIM' name
  const Bytes bytes = fixture.Write();
  CPiplInfo p;
  std::string error;
  ASSERT_TRUE(ParsePipl(bytes.data(), bytes.size(), p, error)) << error;
  EXPECT_EQ(p.properties.size(), 2u);
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.Find(FourCC("name")), nullptr);
}

// Each row corrupts a valid fixture in one way; the message names the fault.
template <typename Fixture>
struct CRefusal {
  const char* what;
  // A plain function pointer, which lambdas without captures convert to. It changes the fixture
  // before Write, so the corruption is expressed in fields and not in byte offsets.
  void (*corrupt)(Fixture&);
  const char* message;  // a part of the error text
};

using P = CTestPipl;
using T = CTestTerminology;

// clang-format off
const CRefusal<CTestPipl> kPiplRefusals[] = {
    {"reserved word",          [](P& f) { f.reserved = 2; },                 "reserved word is not 1"},
    {"list version",           [](P& f) { f.version = 1; },                  "unknown list version 1"},
    {"huge count",             [](P& f) { f.count = 0xFFFFFFFF; },           "property count 4294967295"},
    {"count past the end",     [](P& f) { f.count = 3; },                    "property count 3 exceeds"},
    {"last property cut short", [](P& f) { f.count = 3; f.trailer = Bytes(15, 0); },
                                                                             "truncated property length"},
    {"length past the end",    [](P& f) { f.properties[1].length = 0x7FFFFFF0; }, "truncated property data"},
    {"largest length",         [](P& f) { f.properties[0].length = 0xFFFFFFFF; }, "truncated property data"},
    {"trailing bytes",         [](P& f) { f.trailer = {0, 0, 0, 0}; },       "4 unexpected bytes"},
    {"entry without zero",     [](P& f) { f.properties[0].data = {'M', 'a', 'i', 'n'}; },
                                                                             "'wx86': text without a terminating zero"},
    {"name past its data",     [](P& f) { f.properties[1].data = {9, 'A', 'b', 'c'}; },
                                                                             "'name': text longer than its data"},
    {"name without length",    [](P& f) { f.properties[1].data = {}; },      "'name': no length byte"},
    {"short kind",             [](P& f) { f.properties.push_back({FourCC("8BIM"), FourCC("kind"), {1, 2}}); },
                                                                             "'kind': shorter than 4 bytes"},
    {"short scripting",        [](P& f) { f.properties.push_back({FourCC("8BIM"), FourCC("hstm"), Bytes(12, 0)}); },
                                                                             "'hstm': shorter than 14 bytes"},
    {"scope without zero",     [](P& f) { f.properties.push_back({FourCC("8BIM"), FourCC("hstm"), Bytes(16, 'x')}); },
                                                                             "'hstm': text without a terminating zero"},
};

// A count of 65535 is refused by its own value, a slightly raised one by the read that runs out.
// With 3 parameters, the second starts in the zero class count: an empty name, 8 bytes of key and
// type, then the last byte of 'tsTy', 't' or 116, as the description's length, with only 26 bytes
// left.
const CRefusal<CTestTerminology> kTerminologyRefusals[] = {
    {"reserved word",          [](T& f) { f.reserved = 0; },                 "reserved word is not 1"},
    {"two suites",             [](T& f) { f.suites = 2; },                   "2 suites instead of one"},
    {"no event",               [](T& f) { f.events = 0; },                   "0 events instead of one"},
    {"huge parameter count",   [](T& f) { f.parameterCount = 0xFFFF; },      "parameter count 65535"},
    {"parameters past the end", [](T& f) { f.parameterCount = 3; },          "truncated parameter"},
    {"huge value count",       [](T& f) { f.valueCount = 0xFFFF; },          "enumeration value count 65535"},
    {"values past the end",    [](T& f) { f.valueCount = 3; },               "truncated enumeration value"},
    {"huge class count",       [](T& f) { f.classCount = 0xFFFF; },          "class count 65535"},
    {"classes past the end",   [](T& f) { f.withClassAndComparison = true; f.classCount = 2; }, "truncated"},
    {"trailing bytes",         [](T& f) { f.trailer = {0}; },                "1 unexpected bytes"},
};
// clang-format on

template <typename Fixture, size_t N>
void ExpectRefusals(bool pipl, const CRefusal<Fixture> (&refusals)[N]) {
  for (const CRefusal<Fixture>& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // A new fixture for each row, so that one corruption does not carry over into the next.
    Fixture fixture;
    refusal.corrupt(fixture);
    std::string error;
    EXPECT_FALSE(Parse(pipl, fixture.Write(), error));
    // Without the message check, a row would also pass when the parser stumbled over something
    // other than the intended fault.
    EXPECT_NE(error.find(refusal.message), std::string::npos) << error;
  }
}

TEST(PluginResourceReader, CorruptResourcesAreRefused) {
  // The flag has to agree with the table: the fixture type is deduced from the table, but Parse
  // chooses the parser by the flag alone.
  ExpectRefusals(true, kPiplRefusals);
  ExpectRefusals(false, kTerminologyRefusals);
  std::string error;
  EXPECT_FALSE(Parse(true, {}, error));
  EXPECT_NE(error.find("PiPL: truncated reserved word"), std::string::npos) << error;
  EXPECT_FALSE(Parse(false, {}, error));
  EXPECT_NE(error.find("terminology: truncated reserved word"), std::string::npos) << error;
}

// Works for every length because a count or a length announces whatever follows it and neither
// format has an optional tail. The module's own resources are included for their longer texts and
// lists.
TEST(PluginResourceReader, EveryTruncationIsRefused) {
  CTestTerminology withClass;
  withClass.withClassAndComparison = true;
  const struct {
    const char* what;
    bool pipl;
    Bytes whole;
  } inputs[] = {
      {"small PiPL", true, CTestPipl().Write()},
      {"small terminology", false, CTestTerminology().Write()},
      {"terminology with a class", false, withClass.Write()},
      {"module PiPL", true, BuildPipl()},
      {"module terminology", false, BuildTerminology()},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.what);
    std::string error;
    // The whole input must parse first, otherwise refusing its prefixes would show nothing.
    ASSERT_TRUE(Parse(input.pipl, input.whole, error)) << error;
    // From the empty prefix up to one byte short of the whole, so 0 to 53 for the small PiPL.
    for (size_t size = 0; size < input.whole.size(); ++size) {
      const Bytes truncated(input.whole.begin(), input.whole.begin() + ptrdiff_t(size));
      // Cleared so that the text checked below comes from this call and not from the previous
      // length.
      error.clear();
      ASSERT_FALSE(Parse(input.pipl, truncated, error)) << "accepted " << size << " bytes";
      ASSERT_FALSE(error.empty()) << size;
    }
  }
}

}  // namespace
