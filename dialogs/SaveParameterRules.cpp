/*
 * Decides what a saved preset may contain and what the save dialog suggests. MakeSubsetValues
 * turns the offered group headers into check-box values, and MakeSubsetValueList later reads those
 * same values back to pick the parameters to keep. The two meet through ids: a box carries its
 * header's id, and a parameter names its group by that id. Nothing here keeps state, so the caller
 * holds the boxes between the two calls.
 */
#include "dialogs/SaveParameterRules.h"

#include <algorithm>

#include "model/Utilities.h"

namespace {

// The bit above the categories: preset files are among the categories left out.
constexpr uint32_t kPresetFileExcluded = CValueFlags::Excluded(CValueFlags::kPresetFile);
constexpr int32_t kGroupHeaderLevel = 1;
constexpr int32_t kParameterLevel = 2;

// The first box with the group's id decides. A group without a box counts as unchecked, so
// parameters of groups that were not offered stay out of the preset.
bool IsChecked(const std::vector<CValue>& subsets, int32_t group) {
  for (const CValue& subset : subsets) {
    if (subset.GetId() == group) return subset.GetCurrentValue() == 1;
  }
  return false;
}

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (!ListContains(list, text)) list.push_back(text);
}

}  // namespace

// The preset-file flag wins at once; only a header without it must have all category bits and the
// excluded bit clear.
bool IsOfferedGroup(const CValue& value) {
  if (value.GetLevel() != kGroupHeaderLevel) return false;
  const uint32_t flags = value.GetFlags();
  return (flags & CValueFlags::kPresetFile) != 0 ||
         (flags & (CValueFlags::kCategoryBits | kPresetFileExcluded)) == 0;
}

std::vector<CValue> MakeSubsetValues(const CValueList& values) {
  std::vector<CValue> subsets;
  for (const CValue& value : values) {
    if (!IsOfferedGroup(value)) continue;
    CValue subset;
    subset.SetId(value.GetId());
    subset.SetLevel(kGroupHeaderLevel);
    subset.SetLabel(value.GetLabel());
    subset.SetMin(0);
    subset.SetMax(1);
    subset.SetDefault(1);
    subset.SetCurrentValue(1);
    subsets.push_back(subset);
  }
  return subsets;
}

CValueDataList MakeSubsetValueList(const CValueList& values, const std::vector<CValue>& subsets,
                                   int32_t selectorId) {
  CValueDataList list;
  for (const CValue& value : values) {
    if (value.GetLevel() != kParameterLevel || value.GetId() == selectorId) continue;
    if (IsChecked(subsets, value.GetGroup())) list.Add(CValueData(value));
  }
  return list;
}

bool ListContains(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

CSaveSuggestions MakeSaveSuggestions(const CPresetList& presets) {
  CSaveSuggestions suggestions;
  for (const CPreset& preset : presets) {
    if (!preset.IsFactory() && !preset.GetGroup().empty()) AddOnce(suggestions.groups, preset.GetGroup());
    AddOnce(suggestions.names, preset.GetName());
  }
  std::sort(suggestions.names.begin(), suggestions.names.end());
  std::sort(suggestions.groups.begin(), suggestions.groups.end());
  return suggestions;
}

std::string CutToBuffer(std::string_view text, size_t bufferSize) {
  // Without this test, 0 - 1 would wrap to the largest size_t and nothing would be cut.
  if (bufferSize == 0) return std::string();
  return std::string(CutAtCharacterBoundary(text, bufferSize - 1));
}
