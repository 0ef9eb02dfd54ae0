/*
 * Builds the inputs of the scripting tests and runs a test's code inside one filter call.
 * Parameter lists feed PresetText, which writes preset text through CStandInPresets, and the item
 * builders fill the descriptor that Playing puts into a setup. RunStart stores the test's function
 * in gStart, since the module entry is a plain function, and ModuleMain calls it during the start
 * selector. The outcome then carries the host's report and the recorded descriptor back to the
 * test. As gStart is shared, calls of RunStart must not overlap.
 */
#include "host/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include "host/HostSuites.h"
#include "host/PluginGlobals.h"
#include "model/XmlText.h"
#include "tools/ToolsTestImages.h"
#include "tools/host/FilterHost.h"

namespace gm::scripttest {

using namespace gm::host;
using namespace gm::filterhost;

namespace {

constexpr uint32_t kOutputFlags = 0x00D90000;

CValue Definition(int32_t id, const char* label, int32_t minimum, int32_t maximum, int32_t defaultValue,
                  int32_t scale, int32_t kind, int32_t level, int32_t group, const char* key) {
  return CValue(id, label, label, label, minimum, maximum, defaultValue, 1, scale, kind, level, group, -1, key,
                false);
}

void AddLabels(CValueList& values, uint32_t id, std::initializer_list<const char*> labels) {
  // The value is used unchecked, so the id must already be in the list.
  CValue* value = FindValueById(values, int32_t(id));
  for (const char* label : labels) value->AddLabel(label);
}

std::function<void(FilterRecord&)> gStart;

// The start selector as the entry point runs it: the call's globals set, and every
// suite released before the call returns.
void ModuleMain(int16_t selector, void* record, intptr_t*, int16_t*) {
  // The other selectors do nothing, and the result argument is never written, so it keeps what the
  // host put there.
  if (selector != kSelectorStart) return;
  FilterRecord& r = *static_cast<FilterRecord*>(record);
  gFilterRecord = &r;
  gBasicSuite = r.sSPBasic;
  gPluginRef = r.plugInRef;
  gStart(r);
  // Releasing goes through gBasicSuite, so it has to happen before that pointer is cleared;
  // otherwise the host would still count the suites as held.
  ReleaseHostSuites();
  gFilterRecord = nullptr;
  gBasicSuite = nullptr;
  gPluginRef = nullptr;
}

}  // namespace

CValueList MakeParameters() {
  CValueList values = MakeParametersWithoutOutput();
  values.Add(Definition(7, "Output Options", -1, 1, 0, 100, 0, 1, -1, ""));
  values.Add(Definition(int32_t(FourCC("pdOu")), "Output On New Layer", 0, 2, 0, 100, 4, 2, 5, ""));
  values.Add(Definition(int32_t(FourCC("pdNo")), "Opacity", 0, 100, 100, 100, 0, 2, 5, ""));
  values.Add(Definition(int32_t(FourCC("pdOt")), "Output Type", 0, 1, 0, 100, 4, 2, 5, ""));
  AddLabels(values, FourCC("pdOu"), {"Current Layer", "New Layer", "New Document"});
  AddLabels(values, FourCC("pdOt"), {"Current Preview", "All Previews"});
  // The header, id 7, gets the flags as well as the three options under it.
  for (int32_t id : {7, int32_t(FourCC("pdOu")), int32_t(FourCC("pdNo")), int32_t(FourCC("pdOt"))})
    FindValueById(values, id)->SetFlags(kOutputFlags);
  return values;
}

CValueList MakeParametersWithoutOutput() {
  CValueList values;
  // In these rows the last number is the id of the level 1 row above, as 2 for stvB and 3 for stvK
  // and stvL; rows of level 0 or 1 have -1.
  values.Add(Definition(int32_t(FourCC("stvS")), "滤镜设置", 0, 40, 0, 0, 0, 0, -1, ""));
  values.Add(Definition(2, "降噪程度", -1, 1, 0, 100, 0, 1, -1, "NoiseLevel"));
  values.Add(Definition(int32_t(FourCC("stvB")), "亮度", -20, 20, 0, 500, 0, 2, 2, "LuminanceAdjustment"));
  values.Add(Definition(3, "噪点减少", -1, 1, 0, 100, 0, 1, -1, "NoiseReduction"));
  values.Add(Definition(int32_t(FourCC("stvK")), "亮度", 0, 100, 100, 128, 1, 2, 3, "LuminanceReduction"));
  values.Add(Definition(int32_t(FourCC("stvL")), "颜色", 0, 100, 100, 128, 1, 2, 3, "ColorReduction"));
  values.Add(Definition(4, "细节", -1, 1, 0, 100, 0, 1, -1, "DetailProtection"));
  values.Add(Definition(int32_t(FourCC("st4S")), "亮度", 0, 20, 0, 100, 0, 2, 4, "LuminanceDetailProtection"));
  values.Add(Definition(int32_t(FourCC("stvA")), "边缘平滑", 0, 4, 0, 100, 4, 2, 4, "边缘平滑"));
  values.Add(Definition(5, "频率", -1, 1, 0, 100, 0, 1, -1, "频率调整"));
  values.Add(Definition(int32_t(FourCC("stvD")), "高频率", -20, 20, 0, 500, 2, 2, 5, "高频率调整"));
  AddLabels(values, FourCC("stvA"), {"自动", "高", "正常", "低"});
  return values;
}

int32_t ValueOf(const CValueList& values, uint32_t id) {
  const CValue* value = FindValueById(values, int32_t(id));
  if (value == nullptr) {
    // A fatal ASSERT can't be used in a function that returns a value, so the failure is recorded
    // and INT32_MIN, which is below the minimum of each definition here, is returned.
    ADD_FAILURE() << "no value " << CodeText(id);
    return INT32_MIN;
  }
  return value->GetCurrentValue();
}

void SetValue(CValueList& values, uint32_t id, int32_t value) {
  CValue* target = FindValueById(values, int32_t(id));
  // This ends only SetValue; the caller goes on with the failure recorded.
  ASSERT_NE(target, nullptr) << CodeText(id);
  target->SetCurrentValue(value);
}

void CStandInPresets::AddFactoryPreset(int32_t code, std::vector<std::pair<uint32_t, int32_t>> values) {
  CValueDataList preset;
  preset.SetId(code);
  for (const auto& [id, value] : values) preset.Add(CValueData(int32_t(id), value));
  // A second preset with the same code replaces the first.
  mFactory[code] = preset;
}

bool CStandInPresets::ReadPresetText(std::string_view text, const CValueList& definitions, CValueDataList& preset) {
  if (!preset.Read(text, &definitions)) return false;
  std::string id;
  // A text without an ID element still reads, with id 0.
  preset.SetId(XmlReadElement(id, text, kXmlProductPrefix, "ID") ? XmlParseInteger(id) : 0);
  return true;
}

void CStandInPresets::WritePresetText(const CValueDataList& preset, const CValueList& definitions, uint32_t mask,
                                      std::string& out) {
  XmlOpenRdf(out);
  XmlOpenDocument(out, kXmlProductPrefix, "http://filters.invalid/KV/2.0/filter/");
  // Written under the prefix and name that ReadPresetText looks for, so the id survives a round
  // trip.
  XmlWriteElement(out, kXmlProductPrefix, "ID", std::to_string(preset.GetId()), false);
  preset.Write(out, &definitions, mask);
  XmlCloseDocument(out);
  XmlCloseTag(out, kXmlRdfPrefix, kXmlRootName);
}

bool CStandInPresets::ApplyPreset(int32_t code) {
  auto preset = mFactory.find(code);
  if (preset == mFactory.end()) return false;
  mCurrent.SetFromDataList(preset->second);
  // Counts successes only: an unknown code has returned above with the current values unchanged.
  ++mApplied;
  return true;
}

std::string PresetText(const CValueList& definitions, int32_t id,
                       const std::vector<std::pair<uint32_t, int32_t>>& changes) {
  CValueList values = definitions;
  // The reset comes before the changes, so current values in the definitions don't reach the text
  // and only the listed ids can differ from their defaults.
  for (CValue& value : values) value.ResetToDefault();
  for (const auto& [key, value] : changes) SetValue(values, key, value);
  CValueDataList preset;
  CopyValueDataFromValues(preset, values);
  preset.SetId(id);
  std::string text;
  // The constructor needs a list for ApplyPreset to work on; writing does not touch it.
  CStandInPresets(values).WritePresetText(preset, definitions, CValueFlags::kDescriptor, text);
  return text;
}

namespace {
CDescriptorItem Item(uint32_t key, uint32_t type) {
  CDescriptorItem item;
  item.key = key;
  item.type = type;
  return item;
}
}  // namespace

CDescriptorItem Long(uint32_t key, int32_t value) {
  CDescriptorItem item = Item(key, kTypeInteger);
  item.integer = value;
  return item;
}

CDescriptorItem UnitFloat(uint32_t key, double value) {
  CDescriptorItem item = Item(key, kTypeUnitFloat);
  item.code = FourCC("#Prc");
  item.number = value;
  return item;
}

CDescriptorItem Float(uint32_t key, double value) {
  CDescriptorItem item = Item(key, kTypeFloat);
  item.number = value;
  return item;
}

CDescriptorItem Bool(uint32_t key, bool value) {
  CDescriptorItem item = Item(key, kTypeBoolean);
  // A boolean travels in the integer member, as 1 or 0.
  item.integer = value ? 1 : 0;
  return item;
}

CDescriptorItem Enum(uint32_t key, uint32_t type, uint32_t value) {
  CDescriptorItem item = Item(key, kTypeEnumerated);
  item.code = type;
  item.value = value;
  return item;
}

CDescriptorItem Data(uint32_t key, const std::string& bytes) {
  CDescriptorItem item = Item(key, kTypeRawData);
  // Copied by length, so zero bytes inside the string are kept.
  item.data.assign(bytes.begin(), bytes.end());
  return item;
}

CHostSetup Playing(std::vector<CDescriptorItem> items, int16_t playInfo) {
  CHostSetup setup;
  setup.playInfo = playInfo;
  // Engages the optional, so an empty item list still plays an empty descriptor, whereas a default
  // CHostSetup gives the host none.
  setup.played = CDescriptor();
  setup.played->Items() = std::move(items);
  return setup;
}

CHostOutcome RunStart(const CHostSetup& setup, const std::function<void(FilterRecord&)>& start) {
  CHostOutcome outcome;
  gStart = start;
  {
    CModuleBinding module;
    module.entry = ModuleMain;
    module.path = "C:\\filters\\grainmend.8bf";
    module.instance = reinterpret_cast<void*>(0x400000);
    CFilterHost host(module, nullptr, outcome.report);
    if (setup.withholdDescriptorSuite) host.Withhold(ESuite::kDescriptor);
    host.SetPlayInfo(setup.playInfo);
    if (setup.played) host.SetDescriptor(*setup.played);
    outcome.ran = host.RunFilter(gm::filterhost::testing::MakeDocument(2, 2, 8, EColorModel::kRGB));
    host.Close();
    outcome.recorded = host.Recorded();
  }
  // Drops the stored copy with anything it captured, after the host has gone out of scope.
  gStart = nullptr;
  return outcome;
}

void ExpectBalanced(const CHostOutcome& outcome) {
  EXPECT_TRUE(outcome.ran) << outcome.report.Text();
  EXPECT_FALSE(outcome.report.HasProblems()) << outcome.report.Text();
}

}  // namespace gm::scripttest
