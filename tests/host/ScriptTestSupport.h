// What the scripting descriptor's tests share: a few parameter definitions of each
// kind with their real ids and ranges, a stand-in for the application's presets, and
// one start call in the emulated host whose module runs a test's code with the call's
// globals set as the entry point sets them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/HostInterface.h"
#include "host/ScriptDescriptor.h"
#include "model/ValueList.h"
#include "tools/host/Descriptor.h"
#include "tools/host/HostReport.h"

namespace gm::scripttest {

using gm::host::FourCC;

// The ids the tests use, from the schema.
constexpr uint32_t kStvS = FourCC("stvS"), kStvB = FourCC("stvB"), kStvK = FourCC("stvK"),
                   kStvL = FourCC("stvL"), kSt4S = FourCC("st4S"), kStvA = FourCC("stvA"),
                   kStvD = FourCC("stvD"), kPdOu = FourCC("pdOu"), kPdNo = FourCC("pdNo"),
                   kPdOt = FourCC("pdOt"), kPdRw = FourCC("pdRw");

// Fifteen definitions in the schema's order: the preset selector, group headers,
// integer levels, percentage reductions, an enumeration and the output options.
CValueList MakeParameters();
// The same without the output options and their header.
CValueList MakeParametersWithoutOutput();

// The current value of the id; fails the test when the list lacks it.
int32_t ValueOf(const CValueList& values, uint32_t id);
void SetValue(CValueList& values, uint32_t id, int32_t value);

// Preset text through the value serialiser, with the preset's id as its ID element:
// what the preset files will write, without the names.
class CStandInPresets : public CScriptPresets {
 public:
  // Factory presets are applied to `current`.
  explicit CStandInPresets(CValueList& current) : mCurrent(current) {}

  void AddFactoryPreset(int32_t code, std::vector<std::pair<uint32_t, int32_t>> values);
  int32_t Applied() const { return mApplied; }

  bool ReadPresetText(std::string_view text, const CValueList& definitions, CValueDataList& preset) override;
  void WritePresetText(const CValueDataList& preset, const CValueList& definitions, uint32_t mask,
                       std::string& out) override;
  bool ApplyPreset(int32_t code) override;

 private:
  CValueList& mCurrent;
  std::map<int32_t, CValueDataList> mFactory;
  int32_t mApplied = 0;
};

// The preset text of the definitions' defaults with some values changed.
std::string PresetText(const CValueList& definitions, int32_t id,
                       const std::vector<std::pair<uint32_t, int32_t>>& changes);

// Items of a descriptor a script or a recording holds.
gm::filterhost::CDescriptorItem Long(uint32_t key, int32_t value);
gm::filterhost::CDescriptorItem UnitFloat(uint32_t key, double value);
gm::filterhost::CDescriptorItem Float(uint32_t key, double value);
gm::filterhost::CDescriptorItem Bool(uint32_t key, bool value);
gm::filterhost::CDescriptorItem Enum(uint32_t key, uint32_t type, uint32_t value);
gm::filterhost::CDescriptorItem Data(uint32_t key, const std::string& bytes);

struct CHostSetup {
  int16_t playInfo = gm::host::kPlayDialogNone;
  std::optional<gm::filterhost::CDescriptor> played;
  bool withholdDescriptorSuite = false;
};

struct CHostOutcome {
  bool ran = false;  // every selector answered 0
  gm::filterhost::CHostReport report;
  std::optional<gm::filterhost::CDescriptor> recorded;
};

// A call that plays the items.
CHostSetup Playing(std::vector<gm::filterhost::CDescriptorItem> items,
                   int16_t playInfo = gm::host::kPlayDialogNone);

// One filter call (parameters to finish) of a 2 x 2 RGB document; `start` runs inside
// the start selector. The host is closed before this returns, so the report holds
// its balance lines and every leak it found.
CHostOutcome RunStart(const CHostSetup& setup, const std::function<void(gm::host::FilterRecord&)>& start);

// What every call must leave: every selector answered 0; no descriptor, read token
// or handle leaked, nothing misused, no suite held.
void ExpectBalanced(const CHostOutcome& outcome);

}  // namespace gm::scripttest
