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

namespace {

// What the preset files need of the run: the session's definitions, the preset
// folder of the preferences, the preset selector, and the factory codes, which no user
// preset may take even while the factory presets are not in the list.
CPresetFileContext MakePresetFileContext(CApplication& application) {
  CPresetFileContext context;
  context.definitions = &application.GetSession().GetValues();
  context.presetFolder = application.GetPreferences().GetPresetLocation();
  context.settingsId = application.GetSettingsValueId();
  for (const CFactoryPresetText& preset : GetFactoryPresetTexts()) {
    context.reservedIds.push_back(preset.code);
  }
  context.application = &application;
  return context;
}

}  // namespace

void CApplication::LoadLastUsed() {
  LoadLastUsedValues(mSession.GetValues(), mPresets, MakePresetFileContext(*this));
}

void CApplication::SaveLastUsed() {
  if (!SaveLastUsedValues(mSession.GetValues(), MakePresetFileContext(*this))) {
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
  ::ImportOldPresets(mPreferences, kPrefPresetsImported, MakePresetFileContext(*this));
}

void CApplication::LoadPresets(bool withFactoryPresets) {
  mPresets.clear();
  if (withFactoryPresets && mApplicationFunction) {
    mApplicationFunction->DefinePresets(kFactoryPresetGroup);
  }
  LoadUserPresets(mPresets, MakePresetFileContext(*this));
}
