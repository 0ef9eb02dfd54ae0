#include "window/SavePresetCommand.h"

#include "app/Application.h"
#include "host/Platform.h"
#include "model/Preset.h"
#include "window/FilterPresetDropDown.h"
#include "window/GenericFilterDlg.h"
#include "window/PresetTree.h"

namespace {

CSavePresetRunner gRunner = nullptr;

}  // namespace

CSavePresetTexts InitialSaveTexts(const CPreset* preset) {
  CSavePresetTexts texts;
  if (preset == nullptr) return texts;
  texts.name = preset->GetName();
  if (!preset->IsFactory()) {
    texts.group = preset->GetGroup();
    texts.comment = preset->GetDescription();
  }
  return texts;
}

void SetSavePresetRunner(CSavePresetRunner runner) { gRunner = runner; }

void RunSavePresetCommand(CGenericFilterDlg& window) {
  CApplication* application = window.GetApplication();
  if (application == nullptr) return;
  if (gRunner == nullptr) {
    DebugTrace("Grainmend: this build has no save-preset dialog\r\n");
    return;
  }
  CFilterPresetDropDown* presets = window.GetPresetDropDown();
  const CPreset* shown =
      presets != nullptr ? GetPresetOfItem(application->GetPresets(), presets->GetSelectedItem()) : nullptr;
  // Copied now: the save may replace the preset object.
  const CSavePresetTexts initial = InitialSaveTexts(shown);
  if (!gRunner(*application, &window, initial)) return;
  if (presets != nullptr) presets->FillList();
  // The new 'stvS' is a step of its own, which a slider moved at once after does not
  // join; the controls and the preview follow as after any change.
  window.OnParameterChangedAsOwnStep(nullptr, false, true);
}
