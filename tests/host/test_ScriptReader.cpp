// Reading the host's scripting descriptor into the current values, through the
// emulated host's descriptor suite and read procedures.
#include <gtest/gtest.h>

#include <limits>

#include "host/DescriptorAdapters.h"
#include "host/HostSuites.h"
#include "host/ScriptTestSupport.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace gm::scripttest;

namespace {

// ---- Enumerations ---------------------------------------------------------------------

TEST(DecodeScriptEnum, MapsEveryTypeAndFallsBackToItsOwnDefault) {
  // Each row pairs an enumeration type and a value code with the number expected. Letters and
  // digits count from the first code of their group: 'tnTr' is 17 after 'tnTa', and 'fcC9' is 8
  // after 'fcC1'. A code foreign to the type gives that type's default, which is 8 for 'tpFc' but
  // 0 for 'tpFf'. The row at 'tnTa' + 0x10003 expects 3, so a distance too large for 16 bits
  // counts by its low bits.
  const struct {
    uint32_t type;
    uint32_t value;
    int32_t expected;
  } cases[] = {
      {FourCC("tpPd"), FourCC("pdAu"), 0}, {FourCC("tpPd"), FourCC("pdHi"), 1}, {FourCC("tpPd"), FourCC("pdNm"), 2},
      {FourCC("tpPd"), FourCC("pdLw"), 3}, {FourCC("tpPd"), FourCC("slLO"), 0},
      {FourCC("tpPu"), FourCC("slLA"), 0}, {FourCC("tpPu"), FourCC("slLO"), 1}, {FourCC("tpPu"), FourCC("slAO"), 2},
      {FourCC("tpPu"), FourCC("slDs"), 3}, {FourCC("tpPu"), FourCC("pdHi"), 0},
      {FourCC("tpPs"), FourCC("psAu"), 0}, {FourCC("tpPs"), FourCC("psSm"), 1}, {FourCC("tpPs"), FourCC("psMd"), 2},
      {FourCC("tpPs"), FourCC("psLg"), 3}, {FourCC("tpPs"), FourCC("psXX"), 0},
      {FourCC("tpGs"), FourCC("gsDn"), 1}, {FourCC("tpGs"), FourCC("gsFg"), 0},
      {FourCC("tpOt"), FourCC("otBw"), 1}, {FourCC("tpOt"), FourCC("otCl"), 0},
      {FourCC("tpMm"), FourCC("mmBl"), 2}, {FourCC("tpMm"), FourCC("mmWt"), 1}, {FourCC("tpMm"), FourCC("mmNn"), 0},
      {FourCC("tpFc"), FourCC("fcC1"), 0}, {FourCC("tpFc"), FourCC("fcC9"), 8}, {FourCC("tpFc"), FourCC("fcC0"), 8},
      {FourCC("tpFc"), FourCC("aaaa"), 8},
      {FourCC("tpFf"), FourCC("ffC1"), 0}, {FourCC("tpFf"), FourCC("ffC8"), 7}, {FourCC("tpFf"), FourCC("ffC0"), 0},
      {FourCC("tpNt"), FourCC("tnTa"), 0}, {FourCC("tpNt"), FourCC("tnTc"), 2}, {FourCC("tpNt"), FourCC("tnTr"), 17},
      {FourCC("tpNt"), FourCC("tnTa") + 0x10003, 3}, {FourCC("tpNt"), FourCC("tnT0"), 0},
      {FourCC("tpPt"), FourCC("dtFi"), 1}, {FourCC("tpPt"), FourCC("dtMe"), 2}, {FourCC("tpPt"), FourCC("dtML"), 3},
      {FourCC("tpPt"), FourCC("dtLg"), 4}, {FourCC("tpPt"), FourCC("dtXX"), 0},
      {FourCC("tpSp"), FourCC("spAA"), 0}, {FourCC("tpSt"), FourCC("setB"), 0}, {FourCC("tpXX"), FourCC("pdLw"), 0},
  };
  for (const auto& c : cases) {
    // The function takes the value before the type, the reverse of the table's columns. Both are
    // uint32_t, so the compiler would not notice a swap.
    EXPECT_EQ(DecodeScriptEnum(c.value, c.type), c.expected) << CodeText(c.type) << " " << CodeText(c.value);
  }
}

// ---- The key cases ----------------------------------------------------------------------

// The values before the descriptor is read, as the last-used file left them.
CValueList LastUsedValues() {
  // The numbers differ from the defaults, so a test can tell a value that was kept from one that
  // was reset: kStvB is 9 here and 0 by default, kStvK is 60 here and 100 by default.
  CValueList values = MakeParameters();
  SetValue(values, kStvS, 5);
  SetValue(values, kStvB, 9);
  SetValue(values, kStvK, 60);
  return values;
}

// The result starts at 1 so that a callback that never ran cannot pass for a successful read,
// which gives 0.
struct CReadResult {
  CHostOutcome outcome;
  CValueList values;
  bool show = false;
  int32_t result = 1;
  int32_t presetsApplied = 0;
};

// One read of the call's descriptor into LastUsedValues(), with the factory preset
// 'setB' available to scripts.
CReadResult Read(const CHostSetup& setup, const std::function<void(FilterRecord&)>& before = {}) {
  CReadResult r;
  // Filled before the presets are built, because their constructor takes these values.
  r.values = LastUsedValues();
  CStandInPresets presets(r.values);
  // None of the three numbers equals a last-used value, so applying the preset shows in each of
  // them.
  presets.AddFactoryPreset(int32_t(FourCC("setB")), {{kStvK, 80}, {kStvL, 90}, {kStvA, 3}});
  r.outcome = RunStart(setup, [&](FilterRecord& record) {
    // The hook runs ahead of the reader so that a test can take parts of the record away, such as
    // the read procedures, before they are looked at.
    if (before) before(record);
    r.result = ReadScriptParameters(r.values, presets, r.show);
  });
  // Counts how often a factory preset was applied, which tells a preset that was really chosen
  // from keys that happen to give the same numbers.
  r.presetsApplied = presets.Applied();
  return r;
}

using Changes = std::vector<std::pair<uint32_t, int32_t>>;

// One descriptor and the state it must leave behind. Only differences from the last-used values
// are listed, so an empty list claims that nothing changed.
struct CKeyCase {
  const char* name;
  std::vector<CDescriptorItem> items;
  int32_t result;
  Changes expected;  // values after the read; the others keep LastUsedValues()
  int32_t presetsApplied = 0;
};

// The rows fix the order of reading. Preset text is applied first wherever it stands in the
// descriptor, then the keys in their order. An error stops the reading at its key but does not
// undo the keys before it: with kStvB, an unknown key and kSt4S, only kStvB changes.
TEST(ScriptReader, ReadsEachKeyByWhatTheDescriptorHolds) {
  const CValueList definitions = MakeParameters();
  // Carries the id 77, which ends up in kStvS, and two values. Where a row also has a key for
  // kStvB, the key wins over the text's 4, while kStvK takes 33 from the text.
  const std::string preset = PresetText(definitions, 77, {{kStvB, 4}, {kStvK, 33}});
  // Far outside int32_t, where a direct conversion from double is undefined. The range row expects
  // 100 for it and -20 for its negative, so the limits have to be applied before the conversion.
  const double huge = 1e300;
  // Some results worth tracing: 42.9 is cut to 42, not rounded to 43; 150 stops at 100 and -50 at
  // -20; NaN becomes 0, not the default of 100. Choosing 'setB' sets kStvL to 90, and the key
  // after it then lowers it to 12. A preset code the list lacks overwrites the last-used 5 with 0
  // and applies nothing.
  const CKeyCase cases[] = {
      {"each kind of parameter",
       {Long(kStvB, -5), UnitFloat(kStvK, 42.9), Long(kStvL, 37), Bool(kPdOt, true),
        Enum(kStvA, FourCC("tpPd"), FourCC("pdLw")), Long(kStvD, -20), Long(kPdOu, 1), Long(kPdNo, 80)},
       0,
       {{kStvB, -5}, {kStvK, 42}, {kStvL, 37}, {kPdOt, 1}, {kStvA, 3}, {kStvD, -20}, {kPdOu, 1}, {kPdNo, 80}}},
      {"integers, as the terminology declares them, for a percentage and a switch",
       {Long(kStvK, 55), Long(kPdOt, 1)}, 0, {{kStvK, 55}, {kPdOt, 1}}},
      {"ranges clamp",
       {UnitFloat(kStvK, 150), UnitFloat(kStvL, huge), Long(kStvB, -50), Long(kSt4S, 21), Long(kStvA, 9),
        UnitFloat(kStvD, -huge), Long(kPdNo, 101)},
       0,
       {{kStvK, 100}, {kStvL, 100}, {kStvB, -20}, {kSt4S, 20}, {kStvA, 4}, {kStvD, -20}, {kPdNo, 100}}},
      {"a number that is none",
       {UnitFloat(kStvK, std::numeric_limits<double>::quiet_NaN())}, 0, {{kStvK, 0}}},
      {"enumerations",
       {Enum(kStvA, FourCC("tpPd"), FourCC("pdHi")), Enum(kSt4S, FourCC("tpNt"), FourCC("tnTc")),
        Enum(kStvD, FourCC("tpFc"), FourCC("fcC0")), Enum(kStvS, FourCC("tpSt"), FourCC("setO")),
        Enum(kPdOu, FourCC("tpXX"), FourCC("pdHi"))},
       0,
       {{kStvA, 1}, {kSt4S, 2}, {kStvD, 8}, {kStvS, 0}, {kPdOu, 0}}},
      {"a factory preset chosen by its code, then a key after it",
       {Enum(kStvS, FourCC("tpSt"), FourCC("setB")), Long(kStvL, 12)},
       0,
       {{kStvS, int32_t(FourCC("setB"))}, {kStvK, 80}, {kStvL, 12}, {kStvA, 3}},
       1},
      {"a factory preset the list lacks reads as 0",
       {Enum(kStvS, FourCC("tpSt"), FourCC("setM"))}, 0, {{kStvS, 0}}},
      {"an unknown key ends the reading; what came before stays",
       {Long(kStvB, 3), Long(FourCC("zzzz"), 1), Long(kSt4S, 6)}, kErrUnknownKey, {{kStvB, 3}}},
      {"our own keys between the parameters",
       {Long(kStvB, 2), Data(kPdRw, preset), Enum(FourCC("npYG"), FourCC("tpPu"), FourCC("slLO")),
        Long(FourCC("cnRn"), 1), Long(FourCC("npYH"), 5), Long(kSt4S, 6)},
       0,
       {{kStvB, 2}, {kStvK, 33}, {kSt4S, 6}, {kStvS, 77}}},
      {"the preset text first, then the keys",
       {Long(kStvB, -1), Data(kPdRw, preset)}, 0, {{kStvB, -1}, {kStvK, 33}, {kStvS, 77}}},
      {"preset text that is not a preset changes nothing",
       {Data(kPdRw, "<gms:ID>12</gms:ID> garbage \x01\x02"), Long(kSt4S, 6)}, 0, {{kSt4S, 6}}},
      {"empty preset text", {Data(kPdRw, "")}, 0, {}},
      {"preset text of another type", {Long(kPdRw, 5), Long(kSt4S, 6)}, 0, {{kSt4S, 6}}},
      // A key starts from its default: a read that fails leaves the default, not the
      // last-used value.
      {"a type the definition cannot take ends the reading; the value keeps its default",
       {Float(kStvB, 2.5), Long(kSt4S, 6)}, kErrWrongType, {{kStvB, 0}}},
      {"a failed read of a percentage leaves its default",
       {Long(kStvB, 3), Float(kStvK, 2.5)}, kErrWrongType, {{kStvB, 3}, {kStvK, 100}}},
  };
  for (const CKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Playing() gets no play info here, and its default must not ask for the window, as show is
    // expected to be false in every row, the failing ones included.
    const CReadResult r = Read(Playing(c.items));
    ExpectBalanced(r.outcome);
    EXPECT_EQ(r.result, c.result);
    EXPECT_FALSE(r.show);
    EXPECT_EQ(r.presetsApplied, c.presetsApplied);
    // Built from the full last-used list and then patched, so the loop below also catches a value
    // that changed without being listed.
    CValueList expected = LastUsedValues();
    for (const auto& [id, value] : c.expected) SetValue(expected, id, value);
    for (const CValue& value : expected)
      EXPECT_EQ(ValueOf(r.values, uint32_t(value.GetId())), value.GetCurrentValue()) << CodeText(uint32_t(value.GetId()));
    // The reader took the handle: it was disposed through the handle procedures.
    EXPECT_EQ(r.outcome.report.Calls("handle dispose"), 1);
  }
}

// The expected keys are counted from the definitions, so adding a parameter does not break the
// test. The number is searched for in the emulated host's report, which ties the test to the
// wording of that message.
TEST(ScriptReader, OpensTheKeysWithEveryValueIdAndTheProfileKey) {
  const CReadResult r = Read(Playing({Long(kStvB, 1)}));
  ExpectBalanced(r.outcome);
  const size_t expected = MakeParameters().GetCount() + 1;
  EXPECT_NE(r.outcome.report.Text().find("the module expects " + std::to_string(expected) + " keys"), std::string::npos)
      << r.outcome.report.Text();
}

TEST(ScriptReader, PresetTextIsTakenUpToOneMebibyte) {
  // The text sets kStvB to 4 and the id to 77, against last-used values of 9 and 5, so both checks
  // below show whether it was taken.
  const std::string text = PresetText(MakeParameters(), 77, {{kStvB, 4}});
  // The limit itself is still accepted; one byte more is refused.
  for (const auto& [length, taken] : {std::pair{kMaxScriptPresetText, true}, std::pair{kMaxScriptPresetText + 1, false}}) {
    SCOPED_TRACE(length);
    std::string padded = text;
    // Trailing spaces bring the text to the exact length and leave it readable as a preset.
    padded.resize(size_t(length), ' ');
    const CReadResult r = Read(Playing({Data(kPdRw, padded)}));
    ExpectBalanced(r.outcome);
    EXPECT_EQ(ValueOf(r.values, kStvB), taken ? 4 : 9);
    EXPECT_EQ(ValueOf(r.values, kStvS), taken ? 77 : 5);
    // Text that is too long is turned down on its length alone: its bytes are never fetched, so no
    // buffer of that size is needed.
    EXPECT_EQ(r.outcome.report.Calls("ActionDescriptor GetData"), taken ? 1 : 0);
  }
}

// A host that answers a negative length for the preset text.
class CNegativeLengthSource : public CHostScriptSource {
 public:
  using CHostScriptSource::CHostScriptSource;
  // Answers success, so the length itself is the only sign that something is wrong.
  int32_t GetDataLength(uint32_t, int32_t& length) override {
    length = -5;
    return 0;
  }
};

TEST(ScriptReader, ANegativePresetTextLengthIsIgnored) {
  CValueList values = LastUsedValues();
  CStandInPresets presets(values);
  bool show = true;
  int32_t result = 1;
  CDescriptor played;
  // The preset text is valid and would set kStvB to 4, so a kStvB that stays at 9 can only come
  // from the refused length.
  played.Items() = {Data(kPdRw, PresetText(values, 77, {{kStvB, 4}})), Long(kSt4S, 6)};
  const CHostOutcome outcome = RunStart(Playing(played.Items()), [&](FilterRecord& record) {
    // The source is handed to the reader directly, through the overload that takes one, so that
    // the altered answer reaches it. The other calls still go to the emulated host.
    CNegativeLengthSource source(&record, gActionDescriptorSuite);
    result = ReadScriptParameters(source, values, presets, show);
  });
  ExpectBalanced(outcome);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ValueOf(values, kStvB), 9);
  // Ignoring the text is not an error: the keys after it are read as usual.
  EXPECT_EQ(ValueOf(values, kSt4S), 6);
  EXPECT_EQ(outcome.report.Calls("ActionDescriptor GetData"), 0);
}

// A host that cannot make a descriptor from the handle it passed.
class CUnreadableSource : public CHostScriptSource {
 public:
  using CHostScriptSource::CHostScriptSource;
  // Fails before the suite is asked to open anything, so the handle stays with the host.
  int32_t Open() override { return kErrWrongType; }
};

TEST(ScriptReader, AHandleTheSuiteCannotOpenIsNotReadAtAll) {
  CValueList values = LastUsedValues();
  CStandInPresets presets(values);
  // Both start values are the opposite of what is expected, so the reader has to set them itself,
  // even on this early exit.
  bool show = true;
  int32_t result = 0;
  const CHostOutcome outcome =
      RunStart(Playing({Data(kPdRw, PresetText(values, 77, {{kStvB, 4}})), Long(kSt4S, 6)}), [&](FilterRecord& record) {
        CUnreadableSource source(&record, gActionDescriptorSuite);
        result = ReadScriptParameters(source, values, presets, show);
      });
  ExpectBalanced(outcome);  // the handle went back to the host untouched
  EXPECT_EQ(result, kErrWrongType);
  EXPECT_FALSE(show);
  EXPECT_EQ(ValueOf(values, kStvB), 9);
  // The key is not read either, although the read procedures are there: a failed opening ends the
  // whole reading, not just the part that uses the suite.
  EXPECT_EQ(ValueOf(values, kSt4S), 0);
  EXPECT_EQ(outcome.report.Calls("ActionDescriptor HasKey"), 0);
  EXPECT_EQ(outcome.report.Calls("read open"), 0);
  EXPECT_EQ(outcome.report.Calls("handle dispose"), 0);
}

// ---- Whether the window shows, and what is read at all --------------------------------

TEST(ScriptReader, PlayInfoAloneDecidesTheWindow) {
  // The show column follows playInfo in every row, whether or not a descriptor or the suite is
  // present. The read column needs both of them. The two are independent: a silent call still
  // reads, and a call with the window may have nothing to read.
  const struct {
    const char* name;
    int16_t playInfo;
    bool descriptor;
    bool withholdSuite;
    bool show;
    bool read;
  } cases[] = {
      {"display only if needed", kPlayDialogOptional, true, false, false, true},
      {"display", kPlayDialogRequired, true, false, true, true},
      {"silent", kPlayDialogNone, true, false, false, true},
      {"no descriptor, display", kPlayDialogRequired, false, false, true, false},
      {"no descriptor, silent", kPlayDialogNone, false, false, false, false},
      {"no descriptor suite, display", kPlayDialogRequired, true, true, true, false},
      {"no descriptor suite, silent", kPlayDialogNone, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHostSetup setup = Playing({Long(kStvB, -3)}, c.playInfo);
    // Cleared after Playing() has filled it, so the row keeps its play info and loses only the
    // descriptor.
    if (!c.descriptor) setup.played = std::nullopt;
    setup.withholdDescriptorSuite = c.withholdSuite;
    const CReadResult r = Read(setup);
    EXPECT_TRUE(r.outcome.ran) << r.outcome.report.Text();
    EXPECT_FALSE(r.outcome.report.HasProblems()) << r.outcome.report.Text();
    // Having nothing to read counts as success, so a first run without a recording is no error.
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.show, c.show);
    // -3 comes from the descriptor and 9 is the last-used value.
    EXPECT_EQ(ValueOf(r.values, kStvB), c.read ? -3 : 9);
    // No descriptor object is made from a null handle.
    if (!c.descriptor) {
      EXPECT_EQ(r.outcome.report.Calls("ActionDescriptor HandleToDescriptor"), 0);
    }
  }
}

TEST(ScriptReader, WithoutDescriptorParametersTheWindowShowsAndTheValuesStay) {
  const CReadResult r =
      Read(Playing({Long(kStvB, -3)}), [](FilterRecord& record) { record.descriptorParameters = nullptr; });
  EXPECT_EQ(r.result, 0);
  // With no parameters there is no play info to ask for silence, so the window is the fallback.
  EXPECT_TRUE(r.show);
  EXPECT_EQ(ValueOf(r.values, kStvB), 9);
  // The reader gives up before it even looks for the suite.
  EXPECT_EQ(r.outcome.report.Calls("AcquireSuite"), 0);
  // The host got its handle back untouched.
  EXPECT_FALSE(r.outcome.report.HasProblems()) << r.outcome.report.Text();
}

TEST(ScriptReader, WithoutReadProceduresOnlyThePresetTextIsRead) {
  const std::string preset = PresetText(MakeParameters(), 77, {{kStvK, 33}});
  const CReadResult r = Read(Playing({Data(kPdRw, preset), Long(kStvB, -3)}), [](FilterRecord& record) {
    // The preset text is read through the descriptor suite, so it survives this loss; the single
    // keys need the read procedures.
    record.descriptorParameters->readDescriptorProcs = nullptr;
  });
  ExpectBalanced(r.outcome);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(ValueOf(r.values, kStvK), 33);
  EXPECT_EQ(ValueOf(r.values, kStvB), 0);  // the preset text's, not the key's
  EXPECT_EQ(r.outcome.report.Calls("read open"), 0);
  // The handle was not the reader's to dispose: the host takes it back.
  EXPECT_EQ(r.outcome.report.Calls("handle dispose"), 0);
}

}  // namespace
