// The tables of the PiPL and terminology resources and their builders.
//
// Both layouts are little-endian; a four-character code is written as the 32-bit
// integer it forms ('8BIM' comes out as the bytes "MIB8"). Strings of the terminology
// carry one length byte and no padding; PiPL data is padded with zeros to a multiple of
// 4 bytes and its length field counts the padding, which reads the same whether or not
// a host rounds the length up itself.
#include "resources/PluginResources.h"

#include <array>
#include <stdexcept>

#include "host/HostInterface.h"

using gm::host::FourCC;

namespace {

// ---- Tables -----------------------------------------------------------------------------

constexpr std::array<uint8_t, 4> kModes = {0x5D, 0x40, 0x00, 0x00};
// Written byte for byte as the data of 'flly'. Four bytes need no padding.
constexpr std::array<uint8_t, 4> kFilterFlags = {0x80, 0x00, 0x00, 0x00};
// Seven cases (flat, flat with selection, floating selection, editable transparency
// without and with selection, protected transparency without and with selection), each
// input handling, output handling, flags 1, flags 2.
constexpr std::array<uint8_t, 28> kFilterCaseInfo = {
    0x04, 0x01, 0x06, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01,
    0x06, 0x00, 0x04, 0x01, 0x0E, 0x00, 0x04, 0x01, 0x06, 0x00, 0x04, 0x01, 0x0E, 0x00};

// The adjacent literals form one string of 193 characters. With its terminating zero it takes 194
// bytes, so the 196 given in the property table adds two zeros. A condition longer than 195
// characters makes ZeroPadTo throw until that number is raised.
constexpr std::string_view kEnableCondition =
    "in (PSHOP_ImageMode, RGBMode, LabMode, GrayScaleMode, RGB48Mode, Gray16Mode, "
    "Lab48Mode) || (PSHOP_ImageMode == CMYKMode || PSHOP_ImageMode == MultichannelMode) "
    "&& (PSHOP_NumTargetChannels == 1)";

// The two codes are the event class and event id that kTermSuite also declares, and the resource
// id tells the host which terminology to open. Change them in both tables together, or the
// registration points to an event the terminology does not describe. PiplPropertyData reads this
// record directly for the 'hstm' row, whose own text and number stay empty.
constexpr CPiplScripting kScripting = {0, FourCC("gmR1"), FourCC("gmR1"), kPluginResourceId,
                                       "8db7970f-1a73-4426-b762-89bd34743970"};

// clang-format off
constexpr CPiplPropertyDef kPiplProperties[] = {
    {FourCC("kind"), EPiplForm::kCode,       FourCC("8BFM"), {},                 {},               0},
    {FourCC("name"), EPiplForm::kPascalText, 0,              "Grainmend5.07",    {},               0},
    {FourCC("catg"), EPiplForm::kPascalText, 0,              "Talvorenic",       {},               0},
    {FourCC("vers"), EPiplForm::kInt32,      0x00040000,     {},                 {},               0},
    {FourCC("wx86"), EPiplForm::kCText,      0,              "PluginMain",       {},               0},
    {FourCC("mode"), EPiplForm::kBytes,      0,              {},                 kModes,           0},
    {FourCC("hstm"), EPiplForm::kScripting,  0,              {},                 {},               56},
    {FourCC("enbl"), EPiplForm::kCText,      0,              kEnableCondition,   {},               196},
    {FourCC("flly"), EPiplForm::kBytes,      0,              {},                 kFilterFlags,     0},
    {FourCC("fici"), EPiplForm::kBytes,      0,              {},                 kFilterCaseInfo,  0},
};

// The values are positional: versions, language and script first, then the suite, its event, the
// reply and the direct parameter. There is room for one suite and one event, matching the counts
// of 1 that BuildTerminology writes and ParseTerminology insists on.
constexpr CTermSuiteDef kTermSuite = {
    1, 0, 0, 0,
    "Talvorenic", "Talvorenic Grainmend Plug-in", FourCC("gmR1"), 1, 1,
    "Grainmend", "Talvorenic Grainmend Plug-in", FourCC("gmR1"), FourCC("gmR1"),
    FourCC("null"), "", 0x0000,
    FourCC("#ImR"), "", 0xB000,
};

// Each row holds name, key, type, description and flags, and rows are written in this order. The
// key identifies a parameter in scripting, so it must be unique and should stay as it is once
// scripts have been recorded with it. The keys do not follow the row order and cannot be derived
// from it. Rows whose type is 'tpSt', 'tpPd' or 'tpPu' take their choices from the enumeration of
// that type in kTermEnumerations.
constexpr CTermParameterDef kTermParameters[] = {
    {"settings",                           FourCC("stvS"), FourCC("tpSt"), "Noise Filter Settings",              0x2000},
    {"luminance Noise Level",              FourCC("stvB"), FourCC("long"), "Luminance Noise Level",              0x0000},
    {"color Noise Level",                  FourCC("stvC"), FourCC("long"), "Color Noise Level",                  0x0000},
    {"luminance Noise Reduction",          FourCC("stvK"), FourCC("long"), "Luminance Noise Reduction",          0x0000},
    {"color Noise Reduction",              FourCC("stvL"), FourCC("long"), "Color Noise Reduction",              0x0000},
    {"high Frequency Noise Level",         FourCC("stvD"), FourCC("long"), "High Frequency Noise Level",         0x0000},
    {"mid Frequency Noise Level",          FourCC("stvE"), FourCC("long"), "Mid Frequency Noise Level",          0x0000},
    {"low Frequency Noise Level",          FourCC("stvF"), FourCC("long"), "Low Frequency Noise Level",          0x0000},
    {"very Low Frequency Noise Level",     FourCC("stvG"), FourCC("long"), "Very Low Frequency Noise Level",     0x0000},
    {"high Frequency Noise Reduction",     FourCC("stvM"), FourCC("long"), "High Frequency Noise Reduction",     0x0000},
    {"mid Frequency Noise Reduction",      FourCC("stvN"), FourCC("long"), "Mid Frequency Noise Reduction",      0x0000},
    {"low Frequency Noise Reduction",      FourCC("stvO"), FourCC("long"), "Low Frequency Noise Reduction",      0x0000},
    {"very Low Frequency Noise Reduction", FourCC("stvP"), FourCC("long"), "Very Low Frequency Noise Reduction", 0x0000},
    {"shadows Noise Level",                FourCC("stvQ"), FourCC("long"), "Shadows Noise Level",                0x0000},
    {"Midtones Noise Level",               FourCC("stvR"), FourCC("long"), "Midtones Noise Level",               0x0000},
    {"highlights Noise Level",             FourCC("stvT"), FourCC("long"), "Highlights Noise Level",             0x0000},
    {"shadows Noise Reduction",            FourCC("st4B"), FourCC("long"), "Shadows Noise Reduction",            0x0000},
    {"Midtones Noise Reduction",           FourCC("st4C"), FourCC("long"), "Midtones Noise Reduction",           0x0000},
    {"highlights Noise Reduction",         FourCC("st4E"), FourCC("long"), "Highlights Noise Reduction",         0x0000},
    {"reds Noise Level",                   FourCC("st4F"), FourCC("long"), "Reds Noise Level",                   0x0000},
    {"yellows Noise Level",                FourCC("st4H"), FourCC("long"), "Yellows Noise Level",                0x0000},
    {"greens Noise Level",                 FourCC("st4J"), FourCC("long"), "Greens Noise Level",                 0x0000},
    {"cyans Noise Level",                  FourCC("st4K"), FourCC("long"), "Cyans Noise Level",                  0x0000},
    {"blues Noise Level",                  FourCC("st4L"), FourCC("long"), "Blues Noise Level",                  0x0000},
    {"magentas Noise Level",               FourCC("st4M"), FourCC("long"), "Magentas Noise Level",               0x0000},
    {"neutrals Noise Level",               FourCC("st4N"), FourCC("long"), "Neutrals Noise Level",               0x0000},
    {"reds Noise Reduction",               FourCC("st41"), FourCC("long"), "Reds Noise Reduction",               0x0000},
    {"yellows Noise Reduction",            FourCC("st43"), FourCC("long"), "Yellows Noise Reduction",            0x0000},
    {"greens Noise Reduction",             FourCC("st45"), FourCC("long"), "Greens Noise Reduction",             0x0000},
    {"cyans Noise Reduction",              FourCC("st46"), FourCC("long"), "Cyans Noise Reduction",              0x0000},
    {"blues Noise Reduction",              FourCC("st47"), FourCC("long"), "Blues Noise Reduction",              0x0000},
    {"magentas Noise Reduction",           FourCC("st48"), FourCC("long"), "Magentas Noise Reduction",           0x0000},
    {"neutrals Noise Reduction",           FourCC("st49"), FourCC("long"), "Neutrals Noise Reduction",           0x0000},
    {"luminance Detail Protection",        FourCC("st4S"), FourCC("long"), "Luminance Detail Protection",        0x0000},
    {"color Detail Protection",            FourCC("st4T"), FourCC("long"), "Color Detail Protection",            0x0000},
    {"sharpening",                         FourCC("stvH"), FourCC("long"), "Sharpening",                         0x0000},
    {"contrast",                           FourCC("stvU"), FourCC("long"), "Contrast",                           0x0000},
    {"edge Smoothening",                   FourCC("stvA"), FourCC("tpPd"), "Edge Smoothening",                   0x2000},
    {"self Learning",                      FourCC("npYG"), FourCC("tpPu"), "self learning",                      0x2000},
    {"profile",                            FourCC("npYH"), FourCC("long"), "noise profile",                      0x4000},
};

// In this and the following value tables a row is a label and its code. The label is written
// twice, as name and as description, and must fit in 255 bytes. Codes must differ within a table,
// since they tell the choices apart.
constexpr CTermEnumValueDef kSizeValues[] = {
    {"Auto Detect", FourCC("psAu")}, {"Small", FourCC("psSm")}, {"Medium", FourCC("psMd")},
    {"Large", FourCC("psLg")}};
constexpr CTermEnumValueDef kGrainSourceValues[] = {
    {"Film Grain", FourCC("gsFg")}, {"Digital Noise", FourCC("gsDn")}};
constexpr CTermEnumValueDef kOutputTypeValues[] = {
    {"Color", FourCC("otCl")}, {"Black And White", FourCC("otBw")}};
// The codes run from 'tnTa' to 'tnTr' in row order. Labels are not unique across tables: "Black
// And White" is 'tnTa' here but 'otBw' among the output types, so a label means something only
// together with its enumeration's type.
constexpr CTermEnumValueDef kToningValues[] = {
    {"Black And White", FourCC("tnTa")}, {"Sepia", FourCC("tnTb")},
    {"Copper", FourCC("tnTc")},          {"Kallitype", FourCC("tnTd")},
    {"Selenium", FourCC("tnTe")},        {"Silver Gelatin", FourCC("tnTf")},
    {"Palladium", FourCC("tnTg")},       {"Platinum Palladium", FourCC("tnTh")},
    {"Platinum", FourCC("tnTi")},        {"Silver", FourCC("tnTj")},
    {"Cyanotype", FourCC("tnTk")},       {"Red", FourCC("tnTl")},
    {"Magenta", FourCC("tnTm")},         {"Blue", FourCC("tnTn")},
    {"Green", FourCC("tnTo")},           {"Olive", FourCC("tnTp")},
    {"Yellow", FourCC("tnTq")},          {"Custom", FourCC("tnTr")}};
// The choices of the "edge Smoothening" parameter, tied to it by the type 'tpPd'.
constexpr CTermEnumValueDef kEdgeSmoothingValues[] = {
    {"Auto", FourCC("pdAu")}, {"High", FourCC("pdHi")}, {"Normal", FourCC("pdNm")},
    {"Low", FourCC("pdLw")}};
// The choices of the "self Learning" parameter, tied to it by the type 'tpPu'.
constexpr CTermEnumValueDef kSelfLearningValues[] = {
    {"Learn&Apply", FourCC("slLA")}, {"LearnOnly", FourCC("slLO")},
    {"ApplyOnly", FourCC("slAO")},   {"Disable", FourCC("slDs")}};
constexpr CTermEnumValueDef kFilterColorValues[] = {
    {"Red", FourCC("fcC1")},    {"Orange", FourCC("fcC2")}, {"YellowOrange", FourCC("fcC3")},
    {"Yellow", FourCC("fcC4")}, {"Green", FourCC("fcC5")},  {"Cyan", FourCC("fcC6")},
    {"Blue", FourCC("fcC7")},   {"Magenta", FourCC("fcC8")}, {"Custom", FourCC("fcC9")}};
constexpr CTermEnumValueDef kFilmFormatValues[] = {
    {"35mm", FourCC("ffC1")}, {"6x4.5", FourCC("ffC2")}, {"6x6", FourCC("ffC3")},
    {"6x7", FourCC("ffC4")},  {"6x8", FourCC("ffC5")},   {"6x9", FourCC("ffC6")},
    {"6x12", FourCC("ffC7")}, {"6x17", FourCC("ffC8")}};
constexpr CTermEnumValueDef kMatteValues[] = {
    {"None", FourCC("mmNn")}, {"White", FourCC("mmWt")}, {"Black", FourCC("mmBl")}};
// The choices of the "settings" parameter, through the type 'tpSt'. The codes run from 'setA' to
// 'setO' in row order.
constexpr CTermEnumValueDef kSettingsValues[] = {
    {"Default", FourCC("setA")},
    {"Landscape", FourCC("setB")},
    {"Night Scene", FourCC("setC")},
    {"Portrait", FourCC("setD")},
    {"Film Grain Effect", FourCC("setE")},
    {"Stronger noise", FourCC("setF")},
    {"Stronger luma noise", FourCC("setG")},
    {"Stronger color noise", FourCC("setH")},
    {"Weaker noise", FourCC("setI")},
    {"Full noise reduction", FourCC("setJ")},
    {"Full (stronger noise)", FourCC("setK")},
    {"Full (stronger luma noise)", FourCC("setL")},
    {"Full (stronger color noise)", FourCC("setM")},
    {"Full (weaker noise)", FourCC("setN")},
    {"Custom", FourCC("setO")}};

// Joins each type code to its value table. The values are held as a span, so the count written to
// the resource follows the table's length when a row is added. A parameter's type must match a
// code here exactly for its choices to be found.
constexpr CTermEnumerationDef kTermEnumerations[] = {
    {FourCC("tpPs"), kSizeValues},
    {FourCC("tpGs"), kGrainSourceValues},
    {FourCC("tpOt"), kOutputTypeValues},
    {FourCC("tpNt"), kToningValues},
    {FourCC("tpPd"), kEdgeSmoothingValues},
    {FourCC("tpPu"), kSelfLearningValues},
    {FourCC("tpFc"), kFilterColorValues},
    {FourCC("tpFf"), kFilmFormatValues},
    {FourCC("tpMm"), kMatteValues},
    {FourCC("tpSt"), kSettingsValues},
};
// clang-format on

// ---- Writing ------------------------------------------------------------------------

// Appends little-endian values. A table entry that does not fit its layout (a text of
// more than 255 bytes, a value longer than its fixed size) is a fault in the table and
// stops the build of the resource.
class CResourceWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  // Splitting by shifts gives the low byte first whatever the byte order of the machine that
  // builds the resource: 0x1234 becomes 34 12.
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  // The low half goes first, so the interface version 0x00040000 becomes 00 00 04 00.
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  // Same bytes as U32; the separate name shows at the call that the value is a four-character
  // code.
  void Code(uint32_t code) { U32(code); }
  void Bytes(std::span<const uint8_t> v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
  void PascalText(std::string_view text) {
    // Checked before the cast below, which would turn a length of 256 into 0 and make a reader
    // take the text itself for the next fields.
    if (text.size() > 255) throw std::length_error("text longer than 255 bytes");
    U8(uint8_t(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  // Has no length limit, but the text must not contain a zero byte, as a reader stops at the first
  // one.
  void CText(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    U8(0);
  }
  // Counts from the start of the whole buffer, not from the last value written, so it suits only a
  // writer that holds a single value. A longer value throws instead of being cut off.
  void ZeroPadTo(size_t size) {
    if (bytes_.size() > size) throw std::length_error("value longer than its fixed size");
    bytes_.resize(size, 0);
  }
  size_t Size() const { return bytes_.size(); }
  // Gives out the buffer itself so that the builders can move it into their result; the writer is
  // not to be used after that.
  std::vector<uint8_t>& Data() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Adding 3 and clearing the two lowest bits gives the next multiple of 4: 11 becomes 12, while 12
// and 0 stay as they are.
constexpr size_t RoundUp4(size_t n) { return (n + 3) & ~size_t(3); }

// Builds the data of one property in a writer of its own, since ZeroPadTo pads the whole buffer.
// The form decides which field of the row is used: number, text or bytes.
std::vector<uint8_t> PiplPropertyData(const CPiplPropertyDef& def) {
  CResourceWriter w;
  switch (def.form) {
    case EPiplForm::kCode: w.Code(def.number); break;
    case EPiplForm::kInt32: w.U32(def.number); break;
    case EPiplForm::kPascalText: w.PascalText(def.text); break;
    case EPiplForm::kCText: w.CText(def.text); break;
    case EPiplForm::kBytes: w.Bytes(def.bytes); break;
    // The layout must match DecodeScripting: 4 + 4 + 4 + 2 = 14 bytes, then the scope as
    // zero-terminated text.
    case EPiplForm::kScripting:
      w.U32(uint32_t(kScripting.version));
      w.Code(kScripting.eventClass);
      w.Code(kScripting.eventId);
      w.U16(uint16_t(kScripting.terminologyId));
      w.CText(kScripting.scope);
      break;
  }
  // A paddedSize of 0 means the next multiple of 4. "Grainmend5.07" takes 1 + 13 = 14 bytes and is
  // padded to 16. The scripting data takes 14 + 36 + 1 = 51 bytes, which would round to 52, but
  // its row fixes the size at 56. A fixed size should itself be a multiple of 4, so that the
  // length field covers all the padding.
  w.ZeroPadTo(def.paddedSize != 0 ? def.paddedSize : RoundUp4(w.Size()));
  // Data() returns a reference to a member, so without the move the vector would be copied.
  return std::move(w.Data());
}

// The field order must stay the same as in ReadTermParameter, because nothing in the resource
// marks where a field begins.
void WriteTermParameter(CResourceWriter& w, const CTermParameterDef& p) {
  w.PascalText(p.name);
  w.Code(p.key);
  w.Code(p.type);
  w.PascalText(p.description);
  w.U16(p.flags);
}

void WriteTermEnumeration(CResourceWriter& w, const CTermEnumerationDef& e) {
  w.Code(e.type);
  // The count precedes the values and is the only sign of where they end. It has 16 bits, so a
  // table may hold at most 65535 rows.
  w.U16(uint16_t(e.values.size()));
  for (const CTermEnumValueDef& v : e.values) {
    w.PascalText(v.name);
    w.Code(v.code);
    // The tables have no separate description, so the label serves again. "Auto Detect" thus takes
    // 12 + 4 + 12 = 28 bytes.
    w.PascalText(v.name);
  }
}

}  // namespace

// These accessors hand out views of the constant tables, which last as long as the program, so
// callers may keep them. They let other code compare a parsed resource with its source.
std::span<const CPiplPropertyDef> GetPiplProperties() { return kPiplProperties; }
const CPiplScripting& GetPiplScripting() { return kScripting; }
const CTermSuiteDef& GetTerminologySuite() { return kTermSuite; }
std::span<const CTermParameterDef> GetTerminologyParameters() { return kTermParameters; }
std::span<const CTermEnumerationDef> GetTerminologyEnumerations() { return kTermEnumerations; }

// Writes a 10-byte header, then for each row 16 bytes of property header and the padded data. With
// the tables above the data comes to 336 bytes, so the whole resource has 10 + 10 * 16 + 336 =
// 506. ParsePipl reads the same layout.
std::vector<uint8_t> BuildPipl() {
  CResourceWriter w;
  w.U16(1);  // reserved
  w.U32(0);  // list version
  // Taken from the table, so a new row is counted without a change here.
  w.U32(uint32_t(std::size(kPiplProperties)));
  for (const CPiplPropertyDef& def : kPiplProperties) {
    // Built before the header is written, because the length that precedes the data must include
    // its padding.
    const std::vector<uint8_t> data = PiplPropertyData(def);
    w.Code(gm::host::kPhotoshopSignature);
    w.Code(def.key);
    w.U32(0);  // property id
    // As the length is already a multiple of 4, ReadPiplProperty finds no further padding to skip.
    w.U32(uint32_t(data.size()));
    w.Bytes(data);
  }
  return std::move(w.Data());
}

// Writes the fields in exactly the order in which ReadTermHeader, ReadTermEvent and
// ReadTermSuiteTail read them. A field added, dropped or moved here needs the same change there,
// as the format carries no field names or offsets.
std::vector<uint8_t> BuildTerminology() {
  const CTermSuiteDef& s = kTermSuite;
  CResourceWriter w;
  // The reader refuses any other value.
  w.U16(1);  // reserved
  w.U8(s.versionMajor);
  w.U8(s.versionMinor);
  w.U16(uint16_t(s.language));
  w.U16(uint16_t(s.script));
  w.U16(1);  // suites
  w.PascalText(s.suiteName);
  w.PascalText(s.suiteDescription);
  w.Code(s.suiteId);
  w.U16(uint16_t(s.suiteLevel));
  w.U16(uint16_t(s.suiteVersion));
  w.U16(1);  // events
  w.PascalText(s.eventName);
  w.PascalText(s.eventDescription);
  w.Code(s.eventClass);
  w.Code(s.eventId);
  // The event has no reply data to describe, so the type is 'null' with an empty description, yet
  // all three reply fields must be present.
  w.Code(s.replyType);
  w.PascalText(s.replyDescription);
  w.U16(s.replyFlags);
  w.Code(s.directType);
  w.PascalText(s.directDescription);
  w.U16(s.directFlags);
  // Must equal the number of records the loop writes; both come from the same table.
  w.U16(uint16_t(std::size(kTermParameters)));
  for (const CTermParameterDef& p : kTermParameters) WriteTermParameter(w, p);
  // Both zero counts are needed although nothing follows them: without them a reader would take
  // the enumeration count for the class count.
  w.U16(0);  // classes
  w.U16(0);  // comparison operators
  w.U16(uint16_t(std::size(kTermEnumerations)));
  for (const CTermEnumerationDef& e : kTermEnumerations) WriteTermEnumeration(w, e);
  // No padding is added at the end, since ParseTerminology refuses bytes after the last
  // enumeration.
  return std::move(w.Data());
}
