// The window's command that saves the current settings as a user preset (the "保存"
// button, Ctrl+S, the sliders' menu). It opens the save-preset dialog over the window
// with the texts of the preset the drop-down shows; after a save the drop-down shows
// the new preset as current, and the window records the change of preset as a step of
// its own and refreshes as after any change. The dialog lives above the window in the
// libraries; the entry installs it. [host thread]
#pragma once

#include <string>

class CApplication;
class CGenericControl;
class CGenericFilterDlg;
class CPreset;

// What the dialog's fields show when it opens.
struct CSavePresetTexts {
  std::string name;
  std::string group;
  std::string comment;
};
// The texts for the preset the drop-down shows: its name, group and description; a
// factory preset only lends its name; no preset leaves all three empty.
CSavePresetTexts InitialSaveTexts(const CPreset* preset);

// Runs the dialog over the owner; true when a preset was saved and made current.
using CSavePresetRunner = bool (*)(CApplication& application, CGenericControl* owner,
                                   const CSavePresetTexts& initial);
void SetSavePresetRunner(CSavePresetRunner runner);

void RunSavePresetCommand(CGenericFilterDlg& window);
