// CApplication: the settings files of a run. The preferences and the last-used values
// live in the per-user settings folder, the user's presets in the preset folder the
// preferences name (the settings folder unless the user moved it); the previous
// version's presets are copied over once per installation.
//
// A file that cannot be read leaves what was defined; a save that fails keeps the old
// file (the files layer writes through a temporary file) and is traced, and the run
// goes on: the image the user asked for matters more than the settings of this run.
#include "app/Application.h"

#include "app/FactoryPresets.h"
#include "app/PreferenceSchema.h"
#include "host/Platform.h"
#include "model/LastUsedFile.h"
#include "model/PreferencesFile.h"
#include "model/PresetList.h"

CPresetFileContext CApplication::GetPresetFileContext() {
  return GetPresetFileContext(mPreferences.GetPresetLocation());
}

CPresetFileContext CApplication::GetPresetFileContext(const std::string& folder) {
  CPresetFileContext context;
  context.definitions = &mSession.GetValues();
  context.presetFolder = folder;
  context.settingsId = GetSettingsValueId();
  for (const CFactoryPresetText& preset : GetFactoryPresetTexts()) {
    context.reservedIds.push_back(preset.code);
  }
  context.application = this;
  return context;
}

void CApplication::LoadLastUsed() {
  LoadLastUsedValues(mSession.GetValues(), mPresets, GetPresetFileContext());
}

void CApplication::SaveLastUsed() {
  if (!SaveLastUsedValues(mSession.GetValues(), GetPresetFileContext())) {
    DebugTrace("Grainmend: the last-used values could not be saved\r\n");
  }
}

void CApplication::LoadPreferences() {
  CPreferencesFile file;
  file.LoadPreferences(mPreferences);
}

void CApplication::SavePreferences() {
  CPreferencesFile file;
  if (!file.SavePreferences(mPreferences)) {
    DebugTrace("Grainmend: the preferences could not be saved\r\n");
  }
}

void CApplication::ImportOldPresets() {
  ::ImportOldPresets(mPreferences, kPrefPresetsImported, GetPresetFileContext());
}

void CApplication::LoadPresets(bool withFactoryPresets) {
  LoadPresetsFrom(mPreferences.GetPresetLocation(), withFactoryPresets);
}

void CApplication::LoadPresetsFrom(const std::string& folder, bool withFactoryPresets) {
  mPresets.clear();
  if (withFactoryPresets && mApplicationFunction) {
    mApplicationFunction->DefinePresets(kFactoryPresetGroup);
  }
  LoadUserPresets(mPresets, GetPresetFileContext(folder));
}

CPreset* CApplication::SavePreset(const std::string& name, const std::string& group,
                                  const std::string& description, const CValueDataList& values) {
  return SaveUserPreset(mPresets, name, group, description, values, GetPresetFileContext());
}

bool CApplication::DeletePreset(int32_t id) {
  // Ids are unique in the list: the preset found is the one the caller means.
  const CPreset* preset = FindPreset(id);
  return preset != nullptr && ::DeletePreset(mPresets, *preset);
}

bool CApplication::DeletePresetByName(const std::string& group) {
  return DeletePresetsOfGroup(mPresets, group);
}

bool CApplication::GetDefaultPresetLocation(std::string& out) const {
  return ::GetDefaultPresetLocation(out);
}
