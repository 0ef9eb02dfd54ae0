// The host's application and the scripting descriptor, in the emulated host in
// process: a recording carries every parameter in its preset text, and playing it
// back restores them; preset text that is not ours changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "host/HostInterface.h"
#include "host/ScriptTestSupport.h"
#include "model/PresetFile.h"

namespace {

using namespace gm::scripttest;
using gm::filterhost::CDescriptor;
using gm::filterhost::CDescriptorItem;
using gm::host::FilterRecord;
using gm::host::kPlayDialogNone;
using gm::host::kPlayDialogRequired;

constexpr int32_t kFirstFactoryPreset = 'setA';
constexpr int32_t kNightPreset = 'setC';

// The host's application of a start call, with the product's definitions and the
// factory presets, as far as the descriptor needs them; it keeps what its last reading
// of the descriptor answered.
class CPlayingApplication : public CPSPluginApplication {
 public:
  CPlayingApplication() {
    Initialize(std::make_unique<CGMApplication>(this), EApplicationCall::kAbout);
    LoadPresets(true);
  }
  bool ReadDescriptor() override { return read = CPSPluginApplication::ReadDescriptor(); }

  bool read = false;
};

std::unique_ptr<CPlayingApplication> MakeApplication() { return std::make_unique<CPlayingApplication>(); }

// Every leaf value away from its default, the output options included, and a factory
// preset selected.
void ChangeEveryValue(CValueList& values) {
  for (CValue& value : values) {
    if (value.GetLevel() != 2 || value.GetMin() >= value.GetMax()) continue;
    value.SetCurrentValue(value.GetDefault() != value.GetMax() ? value.GetMax() : value.GetMin());
  }
  FindValueById(values, kPresetSelectorId)->SetCurrentValue(kNightPreset);
}

// What a call with the window hands the host for recording.
CDescriptor Record(CPSPluginApplication& application) {
  CHostSetup setup;
  setup.playInfo = kPlayDialogRequired;
  bool written = false;
  const CHostOutcome outcome = RunStart(setup, [&](FilterRecord&) { written = application.WriteDescriptor(); });
  ExpectBalanced(outcome);
  EXPECT_TRUE(written);
  EXPECT_TRUE(outcome.recorded.has_value());
  return outcome.recorded.value_or(CDescriptor());
}

std::string PresetTextOf(const CDescriptor& descriptor) {
  const CDescriptorItem* item = descriptor.Find(FourCC("pdRw"));
  return item != nullptr ? std::string(item->data.begin(), item->data.end()) : std::string();
}

// The application of a call that plays the items, after its last-used values and the
// descriptor were read as the run reads them.
std::unique_ptr<CPlayingApplication> Play(const std::vector<CDescriptorItem>& items,
                                          int16_t playInfo = kPlayDialogNone) {
  std::unique_ptr<CPlayingApplication> played = MakeApplication();
  const CHostOutcome outcome =
      RunStart(Playing(items, playInfo), [&](FilterRecord&) { played->LoadLastUsed(); });
  ExpectBalanced(outcome);
  return played;
}

const CValueList& ValuesOf(const CApplication& application) {
  return application.GetSession().GetValues();
}

TEST(ApplicationScript, PlayingARecordingRestoresEveryValue) {
  std::unique_ptr<CPlayingApplication> recording = MakeApplication();
  ChangeEveryValue(recording->GetSession().GetValues());
  const CDescriptor recorded = Record(*recording);
  const std::vector<uint32_t> keys = {FourCC("pdOu"), FourCC("pdRw"), FourCC("pdNo")};
  ASSERT_EQ(recorded.Items().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(recorded.Items()[i].key, keys[i]);

  const std::unique_ptr<CPlayingApplication> played = Play(recorded.Items());
  EXPECT_TRUE(played->read);
  EXPECT_TRUE(played->IsSilent());
  const CValueList& expected = recording->GetSession().GetValues();
  ASSERT_EQ(ValuesOf(*played).GetCount(), expected.GetCount());
  for (size_t i = 0; i < expected.GetCount(); ++i) {
    EXPECT_EQ(ValuesOf(*played)[i].GetId(), expected[i].GetId());
    EXPECT_EQ(ValuesOf(*played)[i].GetCurrentValue(), expected[i].GetCurrentValue())
        << gm::filterhost::CodeText(uint32_t(expected[i].GetId()));
  }
  EXPECT_EQ(FindValueById(ValuesOf(*played), kPresetSelectorId)->GetCurrentValue(), kNightPreset);
  // The start values are the played ones.
  const CValueDataList& start = played->GetSession().GetStartValues();
  EXPECT_EQ(FindValueDataById(start, 'stvK')->GetCurrentValue(),
            FindValueById(expected, 'stvK')->GetCurrentValue());
  // Recording the played call again gives the same preset text.
  EXPECT_EQ(PresetTextOf(Record(*played)), PresetTextOf(recorded));
}

// The preset text is a preset file's text: the selected preset's code as its ID, and
// every parameter, whatever the preset files leave out.
TEST(ApplicationScript, TheRecordedPresetTextIsAPresetOfEveryParameter) {
  std::unique_ptr<CPlayingApplication> recording = MakeApplication();
  FindValueById(recording->GetSession().GetValues(), kPresetSelectorId)->SetCurrentValue(kNightPreset);
  const std::string text = PresetTextOf(Record(*recording));
  EXPECT_NE(text.find("<gms:ID>" + std::to_string(kNightPreset) + "</gms:ID>"), std::string::npos) << text;
  CPreset preset;
  ASSERT_TRUE(ReadPresetText(preset, text, recording->GetPresetFileContext()));
  EXPECT_EQ(preset.GetId(), kNightPreset);
  for (const CValue& value : recording->GetSession().GetValues()) {
    if (value.GetLevel() != 2) continue;
    EXPECT_NE(FindValueDataById(preset, value.GetId()), nullptr) << value.GetId();
  }
}

TEST(ApplicationScript, PresetTextIsReadFirstAndOnlyWhenItIsAPreset) {
  std::unique_ptr<CPlayingApplication> recording = MakeApplication();
  CValueList& recorded = recording->GetSession().GetValues();
  FindValueById(recorded, 'stvK')->SetCurrentValue(33);
  FindValueById(recorded, 'stvB')->SetCurrentValue(4);
  FindValueById(recorded, kPresetSelectorId)->SetCurrentValue(kNightPreset);
  const std::string preset = PresetTextOf(Record(*recording));
  const CValueList defaults = MakeApplication()->GetSession().GetValues();

  struct Case {
    const char* name;
    std::vector<CDescriptorItem> items;
    bool read;
    std::vector<std::pair<uint32_t, int32_t>> expected;  // others keep their defaults
  } cases[] = {
      {"garbage", {Data(kPdRw, "<gms:ID>12</gms:ID> garbage \x01\x02"), Long(FourCC("st4S"), 6)}, true,
       {{kStvS, kFirstFactoryPreset}, {FourCC("st4S"), 6}}},
      {"a preset text without values", {Data(kPdRw, "<rdf:RDF><gms:ID>12</gms:ID></rdf:RDF>")}, true,
       {{kStvS, kFirstFactoryPreset}}},
      {"empty", {Data(kPdRw, "")}, true, {{kStvS, kFirstFactoryPreset}}},
      {"our own keys between the parameters",
       {Long(kStvB, 2), Data(kPdRw, preset), Enum(FourCC("npYG"), FourCC("tpPu"), FourCC("slLO")),
        Long(FourCC("cnRn"), 1), Long(FourCC("npYH"), 5), Long(kPdOu, 1), Long(FourCC("st4S"), 6)},
       true,
       {{kStvB, 2}, {kStvK, 33}, {FourCC("st4S"), 6}, {kStvS, kNightPreset}, {kPdOu, 1}}},
      {"an unknown key after the preset text",
       {Data(kPdRw, preset), Long(FourCC("zzzz"), 1), Long(kStvB, 3)}, false,
       {{kStvB, 4}, {kStvK, 33}, {kStvS, kNightPreset}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CPlayingApplication> played = Play(c.items);
    EXPECT_EQ(played->read, c.read);
    CValueList expected = defaults;
    for (const auto& [id, value] : c.expected) FindValueById(expected, int32_t(id))->SetCurrentValue(value);
    for (const CValue& value : expected) {
      EXPECT_EQ(FindValueById(ValuesOf(*played), value.GetId())->GetCurrentValue(), value.GetCurrentValue())
          << gm::filterhost::CodeText(uint32_t(value.GetId()));
    }
  }
}

}  // namespace
