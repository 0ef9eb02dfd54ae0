/*
 * Holds the expected content of the plug-in's PiPL and terminology resources and compares parsed
 * resources with it. Parameters and enumerations are kept as text tables, which are split into
 * lines and fields, trimmed, and turned into structures with four-character codes. The two Expect
 * functions check the single fields against literals and the lists entry by entry, so order counts
 * as well as content. List sizes are asserted before indexing, and a failed assertion leaves only
 * the function it stands in, so the calling test goes on.
 */
#include "resources/ExpectedResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "host/HostInterface.h"

using gm::host::FourCC;

namespace {

// One parameter per line: name | key | type | description | flags (hex).
constexpr std::string_view kParameters = R"(
settings                           | stvS | tpSt | Noise Filter Settings              | 2000
luminance Noise Level              | stvB | long | Luminance Noise Level              | 0000
color Noise Level                  | stvC | long | Color Noise Level                  | 0000
luminance Noise Reduction          | stvK | long | Luminance Noise Reduction          | 0000
color Noise Reduction              | stvL | long | Color Noise Reduction              | 0000
high Frequency Noise Level         | stvD | long | High Frequency Noise Level         | 0000
mid Frequency Noise Level          | stvE | long | Mid Frequency Noise Level          | 0000
low Frequency Noise Level          | stvF | long | Low Frequency Noise Level          | 0000
very Low Frequency Noise Level     | stvG | long | Very Low Frequency Noise Level     | 0000
high Frequency Noise Reduction     | stvM | long | High Frequency Noise Reduction     | 0000
mid Frequency Noise Reduction      | stvN | long | Mid Frequency Noise Reduction      | 0000
low Frequency Noise Reduction      | stvO | long | Low Frequency Noise Reduction      | 0000
very Low Frequency Noise Reduction | stvP | long | Very Low Frequency Noise Reduction | 0000
shadows Noise Level                | stvQ | long | Shadows Noise Level                | 0000
Midtones Noise Level               | stvR | long | Midtones Noise Level               | 0000
highlights Noise Level             | stvT | long | Highlights Noise Level             | 0000
shadows Noise Reduction            | st4B | long | Shadows Noise Reduction            | 0000
Midtones Noise Reduction           | st4C | long | Midtones Noise Reduction           | 0000
highlights Noise Reduction         | st4E | long | Highlights Noise Reduction         | 0000
reds Noise Level                   | st4F | long | Reds Noise Level                   | 0000
yellows Noise Level                | st4H | long | Yellows Noise Level                | 0000
greens Noise Level                 | st4J | long | Greens Noise Level                 | 0000
cyans Noise Level                  | st4K | long | Cyans Noise Level                  | 0000
blues Noise Level                  | st4L | long | Blues Noise Level                  | 0000
magentas Noise Level               | st4M | long | Magentas Noise Level               | 0000
neutrals Noise Level               | st4N | long | Neutrals Noise Level               | 0000
reds Noise Reduction               | st41 | long | Reds Noise Reduction               | 0000
yellows Noise Reduction            | st43 | long | Yellows Noise Reduction            | 0000
greens Noise Reduction             | st45 | long | Greens Noise Reduction             | 0000
cyans Noise Reduction              | st46 | long | Cyans Noise Reduction              | 0000
blues Noise Reduction              | st47 | long | Blues Noise Reduction              | 0000
magentas Noise Reduction           | st48 | long | Magentas Noise Reduction           | 0000
neutrals Noise Reduction           | st49 | long | Neutrals Noise Reduction           | 0000
luminance Detail Protection        | st4S | long | Luminance Detail Protection        | 0000
color Detail Protection            | st4T | long | Color Detail Protection            | 0000
sharpening                         | stvH | long | Sharpening                         | 0000
contrast                           | stvU | long | Contrast                           | 0000
edge Smoothening                   | stvA | tpPd | Edge Smoothening                   | 2000
self Learning                      | npYG | tpPu | self learning                      | 2000
profile                            | npYH | long | noise profile                      | 4000
)";

// One enumeration per line: type: name=code; ... (each name is also the description).
constexpr std::string_view kEnumerations = R"(
tpPs: Auto Detect=psAu; Small=psSm; Medium=psMd; Large=psLg
tpGs: Film Grain=gsFg; Digital Noise=gsDn
tpOt: Color=otCl; Black And White=otBw
tpNt: Black And White=tnTa; Sepia=tnTb; Copper=tnTc; Kallitype=tnTd; Selenium=tnTe; Silver Gelatin=tnTf; Palladium=tnTg; Platinum Palladium=tnTh; Platinum=tnTi; Silver=tnTj; Cyanotype=tnTk; Red=tnTl; Magenta=tnTm; Blue=tnTn; Green=tnTo; Olive=tnTp; Yellow=tnTq; Custom=tnTr
tpPd: Auto=pdAu; High=pdHi; Normal=pdNm; Low=pdLw
tpPu: Learn&Apply=slLA; LearnOnly=slLO; ApplyOnly=slAO; Disable=slDs
tpFc: Red=fcC1; Orange=fcC2; YellowOrange=fcC3; Yellow=fcC4; Green=fcC5; Cyan=fcC6; Blue=fcC7; Magenta=fcC8; Custom=fcC9
tpFf: 35mm=ffC1; 6x4.5=ffC2; 6x6=ffC3; 6x7=ffC4; 6x8=ffC5; 6x9=ffC6; 6x12=ffC7; 6x17=ffC8
tpMm: None=mmNn; White=mmWt; Black=mmBl
tpSt: Default=setA; Landscape=setB; Night Scene=setC; Portrait=setD; Film Grain Effect=setE; Stronger noise=setF; Stronger luma noise=setG; Stronger color noise=setH; Weaker noise=setI; Full noise reduction=setJ; Full (stronger noise)=setK; Full (stronger luma noise)=setL; Full (stronger color noise)=setM; Full (weaker noise)=setN; Custom=setO
)";

// The pieces join into one string without anything between them, so the space at the end of a
// piece is part of the compared text.
constexpr std::string_view kEnableCondition =
    "in (PSHOP_ImageMode, RGBMode, LabMode, GrayScaleMode, RGB48Mode, Gray16Mode, Lab48Mode) "
    "|| (PSHOP_ImageMode == CMYKMode || PSHOP_ImageMode == MultichannelMode) && "
    "(PSHOP_NumTargetChannels == 1)";

// Only spaces are removed, not tabs, and a text of nothing but spaces gives an empty string. For "
// ab " the first kept position is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(s.substr(begin, s.find_last_not_of(' ') - begin + 1));
}

// There is one part more than there are separators, and empty parts are kept: "a||b" gives "a", ""
// and "b", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t next = s.find(separator, at);
    // For the last part next is npos, and next - at is then a huge length, which substr cuts to
    // the end of the text.
    parts.push_back(Trim(s.substr(at, next - at)));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// The raw tables begin and end with a line break, which Split turns into empty parts. They are
// dropped here, so a blank line in a table does no harm.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string& line : Split(text, '\n')) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A wrong length is reported with EXPECT because the ASSERT macros cannot be used in a function
// that returns a value. The code then goes on with at most four characters, and the zeroed buffer
// ends the string. Since the fields are trimmed, a code that ends in a space could not be written
// in the tables: it would arrive here with three characters.
uint32_t Code(const std::string& text) {
  EXPECT_EQ(text.size(), 4u) << text;
  char c[5] = {};
  text.copy(c, 4);
  return FourCC(c);
}

}  // namespace

// The lengths are the data bytes of each property, in the order in which the resource must hold
// them. The length of "fici", for example, is the seven cases of four bytes checked in
// ExpectPiplMatches: 7 * 4 = 28.
std::vector<CExpectedPiplProperty> ExpectedPiplProperties() {
  return {{"kind", 4}, {"name", 16}, {"catg", 12},  {"vers", 4}, {"wx86", 12},
          {"mode", 4}, {"hstm", 56}, {"enbl", 196}, {"flly", 4}, {"fici", 28}};
}

std::vector<CTermParameter> ExpectedTermParameters() {
  std::vector<CTermParameter> parameters;
  for (const std::string& line : Lines(kParameters)) {
    const std::vector<std::string> f = Split(line, '|');
    // Each line must have all five columns, as the fields are taken by index without a check. The
    // last is read as hexadecimal, so "2000" becomes 0x2000, or 8192, and a text that is no number
    // makes stoul throw.
    parameters.push_back(
        {f[0], Code(f[1]), Code(f[2]), f[3], uint16_t(std::stoul(f[4], nullptr, 16))});
  }
  return parameters;
}

std::vector<CTermEnumeration> ExpectedTermEnumerations() {
  std::vector<CTermEnumeration> enumerations;
  for (const std::string& line : Lines(kEnumerations)) {
    // The first colon ends the type, so "tpMm: None=mmNn; White=mmWt; Black=mmBl" gives the type
    // tpMm and three values. A semicolon after the last value would add an empty one, which Code
    // reports.
    const size_t colon = line.find(':');
    CTermEnumeration e{Code(line.substr(0, colon)), {}};
    for (const std::string& value : Split(std::string_view(line).substr(colon + 1), ';')) {
      // The last equals sign divides name and code, so a name could contain one itself.
      // "Learn&Apply=slLA" gives the name "Learn&Apply" and the code slLA.
      const size_t equals = value.rfind('=');
      const std::string name = value.substr(0, equals);
      e.values.push_back({name, Code(value.substr(equals + 1)), name});
    }
    enumerations.push_back(e);
  }
  return enumerations;
}

// The properties are checked twice over: first the raw list with vendor, key, id and length, then
// the values decoded from it. A property that moves to another place fails here even if its
// content is unchanged.
void ExpectPiplMatches(const CPiplInfo& pipl) {
  const std::vector<CExpectedPiplProperty> expected = ExpectedPiplProperties();
  // The loop indexes both lists by i, so it must not run when the sizes differ.
  ASSERT_EQ(pipl.properties.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    const CPiplProperty& p = pipl.properties[i];
    EXPECT_EQ(p.vendor, FourCC("8BIM"));
    EXPECT_EQ(p.key, Code(expected[i].key));
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.data.size(), expected[i].length);
  }
  EXPECT_EQ(pipl.reserved, 1);
  EXPECT_EQ(pipl.listVersion, 0);
  EXPECT_EQ(pipl.kind, FourCC("8BFM"));
  EXPECT_EQ(pipl.name, "Grainmend5.07");
  EXPECT_EQ(pipl.category, "Talvorenic");
  EXPECT_EQ(pipl.version, 0x00040000u);
  EXPECT_EQ(pipl.entryPoint, "PluginMain");
  EXPECT_EQ(pipl.modes, (std::vector<uint8_t>{0x5D, 0x40, 0x00, 0x00}));
  EXPECT_EQ(pipl.hstmVersion, 0);
  // The same code gmR1 is expected as the suite id, event class and event id in
  // ExpectTerminologyMatches, so a change to it has to be made in both resources and both
  // functions.
  EXPECT_EQ(pipl.hstmClass, FourCC("gmR1"));
  EXPECT_EQ(pipl.hstmEvent, FourCC("gmR1"));
  EXPECT_EQ(pipl.terminologyId, 16001);
  EXPECT_EQ(pipl.scope, "8db7970f-1a73-4426-b762-89bd34743970");
  EXPECT_EQ(pipl.enableCondition, kEnableCondition);
  EXPECT_EQ(pipl.flly, (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x00}));
  const std::vector<uint8_t> flat = {0x04, 0x01, 0x06, 0x00}, selection = {0x04, 0x01, 0x0E, 0x00};
  std::vector<uint8_t> cases;
  // The blocks are added in the order of the cases, three flat and four selection, so exchanging
  // two different cases fails although the length stays 28. The list holds pointers, which avoids
  // copying the vectors.
  for (const auto* c : {&flat, &selection, &selection, &flat, &selection, &flat, &selection}) {
    cases.insert(cases.end(), c->begin(), c->end());
  }
  EXPECT_EQ(pipl.fici, cases);
}

void ExpectTerminologyMatches(const CTerminologyInfo& t) {
  EXPECT_EQ(t.reserved, 1);
  EXPECT_EQ(t.versionMajor, 1);
  EXPECT_EQ(t.versionMinor, 0);
  EXPECT_EQ(t.language, 0);
  EXPECT_EQ(t.script, 0);
  EXPECT_EQ(t.suiteName, "Talvorenic");
  EXPECT_EQ(t.suiteDescription, "Talvorenic Grainmend Plug-in");
  EXPECT_EQ(t.suiteId, FourCC("gmR1"));
  EXPECT_EQ(t.suiteLevel, 1);
  EXPECT_EQ(t.suiteVersion, 1);
  EXPECT_EQ(t.eventName, "Grainmend");
  EXPECT_EQ(t.eventDescription, "Talvorenic Grainmend Plug-in");
  EXPECT_EQ(t.eventClass, FourCC("gmR1"));
  EXPECT_EQ(t.eventId, FourCC("gmR1"));
  EXPECT_EQ(t.replyType, FourCC("null"));
  EXPECT_EQ(t.replyDescription, "");
  EXPECT_EQ(t.replyFlags, 0);
  EXPECT_EQ(t.directType, FourCC("#ImR"));
  EXPECT_EQ(t.directDescription, "");
  EXPECT_EQ(t.directFlags, 0xB000);
  EXPECT_EQ(t.classCount, 0);
  EXPECT_EQ(t.comparisonCount, 0);

  const std::vector<CTermParameter> parameters = ExpectedTermParameters();
  // This count checks the table itself: a line lost or added by mistake shows up here, before the
  // resource is compared with it.
  ASSERT_EQ(parameters.size(), 40u);
  ASSERT_EQ(t.parameters.size(), parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    // The name in the trace tells which parameter failed, as the compared keys and types are plain
    // numbers in the output.
    SCOPED_TRACE(parameters[i].name);
    EXPECT_EQ(t.parameters[i].name, parameters[i].name);
    EXPECT_EQ(t.parameters[i].key, parameters[i].key);
    EXPECT_EQ(t.parameters[i].type, parameters[i].type);
    EXPECT_EQ(t.parameters[i].description, parameters[i].description);
    EXPECT_EQ(t.parameters[i].flags, parameters[i].flags);
  }

  const std::vector<CTermEnumeration> enumerations = ExpectedTermEnumerations();
  // As with the parameters, the table's own size is fixed first and the resource is compared with
  // it afterwards.
  ASSERT_EQ(enumerations.size(), 10u);
  ASSERT_EQ(t.enumerations.size(), enumerations.size());
  for (size_t i = 0; i < enumerations.size(); ++i) {
    const CTermEnumeration& want = enumerations[i];
    const CTermEnumeration& got = t.enumerations[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.type, want.type);
    // Values are compared by position, so their number must agree before the inner loop indexes
    // got.values.
    ASSERT_EQ(got.values.size(), want.values.size());
    for (size_t v = 0; v < want.values.size(); ++v) {
      SCOPED_TRACE(want.values[v].name);
      EXPECT_EQ(got.values[v].name, want.values[v].name);
      EXPECT_EQ(got.values[v].code, want.values[v].code);
      // The table has no column for this text; ExpectedTermEnumerations fills it with the name, so
      // a description that differs from its name fails.
      EXPECT_EQ(got.values[v].description, want.values[v].description);
    }
  }
}
