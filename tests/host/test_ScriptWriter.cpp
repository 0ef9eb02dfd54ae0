// Writing the scripting descriptor for the host to record, and playing a recording
// back: through the emulated host's suite, its handle procedures and the text file
// that its --record and --play options write and read.
#include <gtest/gtest.h>

#include "host/DescriptorAdapters.h"
#include "host/HostSuites.h"
#include "host/ScriptTestSupport.h"
#include "tools/host/DescriptorFile.h"

using namespace gm::host;
using namespace gm::filterhost;
using namespace gm::scripttest;

namespace {

// The settings of a run with the window, as the user left them.
CValueList ChosenValues() {
  // kPdOu is left at its default here; tests that care about it set it themselves.
  CValueList values = MakeParameters();
  for (const auto& [id, value] : std::vector<std::pair<uint32_t, int32_t>>{
           {kStvS, 12}, {kStvB, 7}, {kStvK, 55}, {kStvL, 12}, {kSt4S, 3}, {kStvA, 2}, {kStvD, -4},
           {kPdNo, 80}, {kPdOt, 1}}) {
    SetValue(values, id, value);
  }
  return values;
}

// A start call as the application runs it: read the descriptor, and write one back
// unless the call is silent.
struct CCall {
  // The start values mark steps that did not happen. After a silent call writeResult is still 1
  // and recordInfo still -1, since neither is touched.
  CHostOutcome outcome;
  bool show = false;
  int32_t readResult = 1;
  int32_t writeResult = 1;
  int16_t recordInfo = -1;
};

// Both halves share one list of values: what the reader takes from the descriptor is what the
// writer records. A test that plays nothing therefore records the values it passed in.
CCall RunCall(const CHostSetup& setup, CValueList& values,
              const std::function<void(FilterRecord&)>& before = {}) {
  CCall call;
  CStandInPresets presets(values);
  call.outcome = RunStart(setup, [&](FilterRecord& record) {
    if (before) before(record);
    call.readResult = ReadScriptParameters(values, presets, call.show);
    // A silent call must not record, so the writer is not reached.
    if (!call.show) return;
    // Set to a different answer beforehand, so that finding kRecordDialogOptional afterwards
    // proves the writer stored it.
    if (record.descriptorParameters != nullptr) record.descriptorParameters->recordInfo = kRecordDialogNone;
    call.writeResult = WriteScriptParameters(values, presets);
    if (record.descriptorParameters != nullptr) call.recordInfo = record.descriptorParameters->recordInfo;
  });
  return call;
}

// Asks only for the window. Tests that also play a descriptor add it to the setup themselves.
CHostSetup Showing() {
  CHostSetup setup;
  setup.playInfo = kPlayDialogRequired;
  return setup;
}

// Keeps the descriptor's order, so comparing the result checks the sequence of the keys and not
// just their presence.
std::vector<uint32_t> KeysOf(const CDescriptor& descriptor) {
  std::vector<uint32_t> keys;
  for (const CDescriptorItem& item : descriptor.Items()) keys.push_back(item.key);
  return keys;
}

// ---- Writing --------------------------------------------------------------------------

TEST(ScriptWriter, RecordsTheOutputOptionsAroundThePresetTextOfAllValues) {
  CValueList values = ChosenValues();
  SetValue(values, kPdOu, 1);
  const CCall call = RunCall(Showing(), values);
  ExpectBalanced(call.outcome);
  EXPECT_EQ(call.writeResult, 0);
  EXPECT_EQ(call.recordInfo, kRecordDialogOptional);
  ASSERT_TRUE(call.outcome.recorded.has_value());
  const CDescriptor& recorded = *call.outcome.recorded;
  // Has to stop the test on failure, because the lines below index the three items without further
  // checks.
  ASSERT_EQ(KeysOf(recorded), (std::vector<uint32_t>{kPdOu, kPdRw, kPdNo}));
  EXPECT_EQ(recorded.Items()[0].type, kTypeInteger);
  EXPECT_EQ(recorded.Items()[0].integer, 1);
  EXPECT_EQ(recorded.Items()[1].type, kTypeRawData);
  EXPECT_EQ(recorded.Items()[2].type, kTypeInteger);
  EXPECT_EQ(recorded.Items()[2].integer, 80);

  // The text carries every value, the output options too, under the selector's id;
  // it is stored with its length, without a terminating zero.
  const std::vector<uint8_t>& bytes = recorded.Items()[1].data;
  // Guards the call to back(), which is undefined on an empty vector.
  ASSERT_FALSE(bytes.empty());
  EXPECT_NE(bytes.back(), 0);
  // Fresh definitions at their defaults, so the numbers compared below can only come from the
  // recorded text.
  CValueList definitions = MakeParameters();
  CValueDataList preset;
  ASSERT_TRUE(CStandInPresets(definitions)
                  .ReadPresetText(std::string(bytes.begin(), bytes.end()), definitions, preset));
  // The id of the preset is the value of kStvS, 12 in these settings.
  EXPECT_EQ(preset.GetId(), 12);
  ASSERT_EQ(preset.GetCount(), values.GetCount());
  for (const CValue& value : values) {
    const CValueData* read = FindValueDataById(preset, value.GetId());
    ASSERT_NE(read, nullptr) << CodeText(uint32_t(value.GetId()));
    EXPECT_EQ(read->GetCurrentValue(), value.GetCurrentValue()) << CodeText(uint32_t(value.GetId()));
  }
}

TEST(ScriptWriter, WithoutOutputOptionsTheCurrentLayerAndFullOpacityAreRecorded) {
  // This list has no kPdOu and no kPdNo, yet both keys are still written, with 0 and 100 in place
  // of the missing values.
  CValueList values = MakeParametersWithoutOutput();
  const CCall call = RunCall(Showing(), values);
  ExpectBalanced(call.outcome);
  ASSERT_TRUE(call.outcome.recorded.has_value());
  ASSERT_EQ(KeysOf(*call.outcome.recorded), (std::vector<uint32_t>{kPdOu, kPdRw, kPdNo}));
  EXPECT_EQ(call.outcome.recorded->Items()[0].integer, 0);
  EXPECT_EQ(call.outcome.recorded->Items()[2].integer, 100);
}

TEST(ScriptWriter, AHandleNobodyReadIsDisposedBeforeTheNewOneReplacesIt) {
  CValueList values = ChosenValues();
  const CCall call = RunCall(Playing({Long(kStvB, -3)}, kPlayDialogRequired), values, [](FilterRecord& record) {
    // Keeps the reader from consuming the handle, so it is still in the record when the writer
    // puts its own there. Without a disposal at that point the old handle would leak.
    record.descriptorParameters->readDescriptorProcs = nullptr;
  });
  ExpectBalanced(call.outcome);
  EXPECT_EQ(call.writeResult, 0);
  // Exactly one: the old handle. The new one now belongs to the host, and disposing it too would
  // leave the host with a dead handle.
  EXPECT_EQ(call.outcome.report.Calls("handle dispose"), 1);
  ASSERT_TRUE(call.outcome.recorded.has_value());
  EXPECT_EQ(KeysOf(*call.outcome.recorded), (std::vector<uint32_t>{kPdOu, kPdRw, kPdNo}));
}

TEST(ScriptWriter, NothingIsWrittenWhenTheHostAsksForNoneOrCannotMakeOne) {
  const struct {
    const char* name;
    bool withholdSuite;
    bool dropWriteProcs;
  } cases[] = {{"no write procedures", false, true}, {"no descriptor suite", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CValueList values = ChosenValues();
    CHostSetup setup = Showing();
    setup.withholdDescriptorSuite = c.withholdSuite;
    const CCall call = RunCall(setup, values, [&](FilterRecord& record) {
      if (c.dropWriteProcs) record.descriptorParameters->writeDescriptorProcs = nullptr;
    });
    ExpectBalanced(call.outcome);
    // Shows that the writer was reached. A silent call would also record nothing, and the checks
    // below would then prove little.
    EXPECT_TRUE(call.show);
    EXPECT_EQ(call.writeResult, 0);
    EXPECT_FALSE(call.outcome.recorded.has_value());
    // The writer finds out that it cannot deliver before it makes a descriptor, so there is
    // nothing to free.
    EXPECT_EQ(call.outcome.report.Calls("ActionDescriptor Make"), 0);
  }
}

// A host whose suite fails at one step of the writing.
class CFailingSink : public CHostScriptSink {
 public:
  // Listed in the order in which the writer takes the steps, which is also the order of the keys
  // in a recording.
  enum EStep { kMake, kPutOutput, kPutText, kPutOpacity, kCommit };
  CFailingSink(FilterRecord* record, EStep step, int32_t code)
      : CHostScriptSink(record, gActionDescriptorSuite), mStep(step), mCode(code) {}

  // The chosen step returns the code without calling the base class, so the emulated host never
  // sees it. The other steps do their real work.
  int32_t Make() override { return mStep == kMake ? mCode : CHostScriptSink::Make(); }
  int32_t PutInteger(uint32_t key, int32_t value) override {
    // Two steps go through this method, so the key decides which of them fails.
    if ((mStep == kPutOutput && key == kPdOu) || (mStep == kPutOpacity && key == kPdNo)) return mCode;
    return CHostScriptSink::PutInteger(key, value);
  }
  int32_t PutData(uint32_t key, std::string_view data) override {
    return mStep == kPutText ? mCode : CHostScriptSink::PutData(key, data);
  }
  // When this step fails the finished descriptor has not been handed over, and the sink still has
  // to free it.
  int32_t Commit() override { return mStep == kCommit ? mCode : CHostScriptSink::Commit(); }

 private:
  EStep mStep;
  int32_t mCode;
};

TEST(ScriptWriter, TheFirstFailingStepGivesTheResultAndNothingIsRecorded) {
  // Fails each step in turn, so cleanup is tried with nothing made, with a partly filled
  // descriptor and with a complete one.
  for (CFailingSink::EStep step : {CFailingSink::kMake, CFailingSink::kPutOutput, CFailingSink::kPutText,
                                   CFailingSink::kPutOpacity, CFailingSink::kCommit}) {
    SCOPED_TRACE(int(step));
    CValueList values = ChosenValues();
    CStandInPresets presets(values);
    int32_t result = 0;
    const CHostOutcome outcome = RunStart(Showing(), [&](FilterRecord& record) {
      // Each step has its own code, from -108 for kMake to -112 for kCommit, so the result shows
      // that the failing step's code came back unchanged. The sink ends with the callback, before
      // the balance is checked.
      CFailingSink sink(&record, step, -108 - int32_t(step));
      result = WriteScriptParameters(sink, values, presets);
    });
    ExpectBalanced(outcome);  // the descriptor made was freed
    EXPECT_EQ(result, -108 - int32_t(step));
    EXPECT_FALSE(outcome.recorded.has_value());
    EXPECT_EQ(outcome.report.Calls("ActionDescriptor Make"), step == CFailingSink::kMake ? 0 : 1);
  }
}

// ---- Record, then play back ---------------------------------------------------------------

// The file that --record writes and --play reads.
CDescriptor ThroughFile(const CDescriptor& recorded) {
  CDescriptor read;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. If
  // parsing fails, the caller gets whatever was read so far.
  EXPECT_TRUE(ParseDescriptorText(FormatDescriptorText(recorded), read, error)) << error;
  return read;
}

TEST(ScriptRoundTrip, ARecordingPlayedBackSilentlyGivesTheRecordedSettings) {
  CValueList chosen = ChosenValues();
  const CCall record = RunCall(Showing(), chosen);
  ExpectBalanced(record.outcome);
  ASSERT_TRUE(record.outcome.recorded.has_value());
  const CDescriptor action = ThroughFile(*record.outcome.recorded);
  // Checks the file format by itself first, so that a failure further down points to the reader
  // and not to the text file.
  ASSERT_EQ(action, *record.outcome.recorded);

  // Neither setting shows the window, so both must give the recorded values and write nothing
  // back.
  for (int16_t playInfo : {kPlayDialogNone, kPlayDialogOptional}) {
    SCOPED_TRACE(playInfo);
    CValueList played = MakeParameters();  // another run: the defaults
    CHostSetup setup;
    setup.playInfo = playInfo;
    setup.played = action;
    const CCall play = RunCall(setup, played);
    ExpectBalanced(play.outcome);
    EXPECT_FALSE(play.show);
    EXPECT_EQ(play.readResult, 0);  // every key of our own recording was read
    EXPECT_FALSE(play.outcome.recorded.has_value());
    EXPECT_EQ(play.outcome.report.Calls("handle dispose"), 1);
    // The played list began at the defaults, so each setting that differs from them, such as kStvK
    // at 55 against 100, must have come through the recording.
    for (const CValue& value : chosen)
      EXPECT_EQ(ValueOf(played, uint32_t(value.GetId())), value.GetCurrentValue()) << CodeText(uint32_t(value.GetId()));
  }
}

TEST(ScriptRoundTrip, ARecordingPlayedWithTheWindowRecordsTheSameAgain) {
  CValueList chosen = ChosenValues();
  // A value other than the default and other than the 1 used above, so the output choice has to
  // survive both passes.
  SetValue(chosen, kPdOu, 2);
  const CCall first = RunCall(Showing(), chosen);
  ASSERT_TRUE(first.outcome.recorded.has_value());

  CValueList replayed = MakeParameters();
  CHostSetup setup = Showing();
  setup.played = ThroughFile(*first.outcome.recorded);
  // Here reading and writing happen in one call: the played descriptor is consumed first, then a
  // new one is made from the values it gave.
  const CCall second = RunCall(setup, replayed);
  ExpectBalanced(second.outcome);
  EXPECT_TRUE(second.show);
  EXPECT_EQ(second.readResult, 0);
  EXPECT_EQ(second.writeResult, 0);
  ASSERT_TRUE(second.outcome.recorded.has_value());
  // Compares the whole descriptors, so a value that changed a little on each pass would show up
  // here.
  EXPECT_EQ(*second.outcome.recorded, *first.outcome.recorded);
}

}  // namespace
