// The user's presets in the preset folder: listing and loading them, saving, renaming,
// describing and deleting one, and the one-time import of the previous version's
// presets.
//
// Nothing a user saved is lost: a preset never takes another preset's file, a preset
// that moves to a new file name keeps its old file until the new one is written, and
// every failed write is reported with the list left as it was. Ids are unique in the
// list, and deleting acts on one preset object and its own file.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Preferences.h"
#include "model/Preset.h"
#include "model/PresetFile.h"

// The preset files of the folder: the "xml" files, then the "gms" files, without the
// preferences file and the last-used files, sorted by ComparePresetPaths.
void ListPresetFiles(std::vector<std::string>& out, const std::string& folder);
// Paths in ascending byte order with ASCII letters in lower case.
bool ComparePresetPaths(const std::string& a, const std::string& b);

// Appends every file of ListPresetFiles that holds a preset, in that order. A preset
// whose id another preset of the list (or a reserved id) already has gets a fresh one.
void LoadUserPresets(CPresetList& presets, const CPresetFileContext& context);
// The first preset with the id, or null.
CPreset* FindPresetById(CPresetList& presets, int32_t id);
// A fresh unique id that no preset of the list and no reserved id has.
int32_t MakeUniquePresetId(const CPresetList& presets, const CPresetFileContext& context);

// Saves values as a user preset: the user preset of that name (letters compared
// without case) takes them, otherwise a new preset is appended. The preset gets a
// fresh id and is written, overwriting its own file; when its file name changed, the
// old file is deleted after the new one was written. The saved preset, or null when
// it could not be written (the list then stays as it was).
CPreset* SaveUserPreset(CPresetList& presets, const std::string& name, const std::string& group,
                        const std::string& description, const TValueList<CValueData>& values,
                        const CPresetFileContext& context);
// Writes the preset again under its current name and group, then deletes its old file
// when the path changed. False, with the old file kept, when the write failed.
bool RewritePreset(CPreset& preset, const CPresetFileContext& context);
// The new name or description, written at once; on failure the preset keeps its old
// text and file.
bool RenamePreset(CPreset& preset, const std::string& name, const CPresetFileContext& context);
bool DescribePreset(CPreset& preset, const std::string& description,
                    const CPresetFileContext& context);
// Deletes the preset's own file and removes the preset (an element of the list). A
// factory preset, a preset not in the list, or a file that stays, give false.
bool DeletePreset(CPresetList& presets, const CPreset& preset);
// Removes every preset of the group (compared byte for byte) and deletes each one's
// file; true when any was removed. A preset whose file could not be deleted stays.
bool DeletePresetsOfGroup(CPresetList& presets, const std::string& group);

// Once per installation, when the preference with the id is missing or 0: copies the
// previous version's presets into the preset folder under their own file names (a
// file of that name already there wins, and the old preset is skipped), then sets the
// preference to 1 and saves the preferences. The preset list is not touched; the caller loads it again.
void ImportOldPresets(CPreferences& preferences, int32_t importedPreferenceId,
                      const CPresetFileContext& context);
