/*
 * Stores the values of the last run by packing them into a temporary preset and passing it through
 * the preset file code, and restores them the same way. Both directions work on a copy of the
 * context whose definitions point at the current values, so the caller's context stays as it was.
 */
#include "model/LastUsedFile.h"

#include "model/PresetList.h"

namespace {

constexpr int32_t kLeafLevel = 2;

// The selector takes the first preset's id, or the id when a preset has it; with no
// presets it stays.
void SelectPreset(CValueList& current, CPresetList& presets, int32_t settingsId,
                  const int32_t* savedId) {
  CValue* selector = FindValueById(current, settingsId);
  if (selector == nullptr || presets.empty()) return;
  selector->SetCurrentValue(presets.front().GetId());
  if (savedId != nullptr && FindPresetById(presets, *savedId) != nullptr) {
    selector->SetCurrentValue(*savedId);
  }
}

}  // namespace

bool SaveLastUsedValues(const CValueList& current, const CPresetFileContext& context) {
  CPreset lastUsed(context.application);
  for (const CValue& value : current) {
    // The selector is kept whatever its level, as it has to travel with the leaf values.
    if (value.GetLevel() == kLeafLevel || value.GetId() == context.settingsId) {
      lastUsed.Add(CValueData(value));
    }
  }
  CPresetFileContext lastUsedContext = context;
  lastUsedContext.definitions = &current;
  CPresetFile file;
  return file.SavePreset(lastUsed, true, true, lastUsedContext);
}

bool LoadLastUsedValues(CValueList& current, CPresetList& presets,
                        const CPresetFileContext& context) {
  // Done before the file is tried, so that a failed load still leaves the first preset selected.
  SelectPreset(current, presets, context.settingsId, nullptr);
  CPresetFileContext lastUsedContext = context;
  lastUsedContext.definitions = &current;
  CPreset lastUsed(context.application);
  CPresetFile file;
  if (!file.LoadPreset(lastUsed, true, lastUsedContext)) return false;
  current.SetFromDataList(lastUsed);
  const int32_t savedId = lastUsed.GetId();
  // Comes after the values are applied, because they may include the selector itself; an id that
  // no longer has a preset then gives way to the first one.
  SelectPreset(current, presets, context.settingsId, &savedId);
  return true;
}
