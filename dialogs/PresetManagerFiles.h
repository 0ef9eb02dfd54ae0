// The file operations of the preset manager, on the folder the manager shows (which
// is saved as the preset folder only when the user confirms it): a rename or comment
// written at once, the checked presets deleted, preset files copied into a folder.
//
// Every write goes through a temporary file that then replaces the target, so a
// failed write keeps the old file and says so; no name leaves the folder it is meant
// for. [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Preset.h"

class CApplication;
class CGenericControl;
class CPresetManagerServices;

// A rename (isName) or new description of one of the application's presets, whose
// file is in the folder. True when the tree may keep the edited text: the text was
// written, or nothing needed writing. A name another user preset has (letters
// without case), a name whose file would not be a plain file of the folder, and a
// failed write are refused with a message, the preset and its file as they were.
bool CommitPresetEdit(CApplication& application, const std::string& folder, CPreset& preset,
                      bool isName, const std::string& text, CPresetManagerServices& services,
                      CGenericControl* owner);

// Copies the files into the folder and reports how many were copied. When a file of
// the same name (letters without case) is there already, the user is asked once
// whether such files are replaced; a file copied onto itself is left out (it is
// neither copied nor counted), and so is a source whose name would leave the folder.
// The number copied.
int32_t CopyPresetFiles(const std::vector<std::string>& sources, const std::string& folder,
                        CPresetManagerServices& services, CGenericControl* owner);

// Deletes the application's presets with the ids and their files; the number deleted.
int32_t DeletePresetsById(CApplication& application, const std::vector<int32_t>& ids);
