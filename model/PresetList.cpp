/*
 * Keeps the list of presets and the files behind it in step. Loading lists the folder, reads each
 * file into a new preset and settles its id against the presets already in the list, so ids depend
 * on the load order. Changes are made to a copy, which is written first; then the old file is
 * deleted and the copy replaces the listed preset, so a failed write leaves the list alone.
 * Deletion likewise removes the file before the list entry. Import reuses loading and saving with
 * two contexts that differ in their folder.
 */
#include "model/PresetList.h"

#include <algorithm>

#include "model/PreferencesFile.h"
#include "model/SettingsFolders.h"
#include "model/UniqueId.h"
#include "model/Utilities.h"

namespace {

// Files of the settings folder that are never presets, compared by their whole name.
bool IsReservedFileName(std::string_view name) {
  const std::string preferences = std::string(kPreferencesFileName) + "." + kXmlExtension;
  const std::string lastUsed = std::string(kLastUsedFileName) + "." + kXmlExtension;
  for (const std::string& reserved : {preferences, lastUsed, std::string("Last Used.gms")}) {
    if (EqualsIgnoringCase(name, reserved)) return true;
  }
  return false;
}

// Presets are told apart by address, not by id or name. With a null exception each preset in the
// list counts, including one that is about to be replaced.
bool IsIdTaken(const CPresetList& presets, const CPreset* except, int32_t id,
               const CPresetFileContext& context) {
  if (std::find(context.reservedIds.begin(), context.reservedIds.end(), id) !=
      context.reservedIds.end()) {
    return true;
  }
  return std::any_of(presets.begin(), presets.end(), [&](const CPreset& preset) {
    return &preset != except && preset.GetId() == id;
  });
}

// Factory presets are passed over, so saving under a factory preset's name adds a user preset and
// leaves the factory one as it is.
CPreset* FindUserPresetByName(CPresetList& presets, const std::string& name) {
  for (CPreset& preset : presets) {
    if (!preset.IsFactory() && EqualsIgnoringCase(preset.GetName(), name)) return &preset;
  }
  return nullptr;
}

// Deletes a file the preset left behind; a file that cannot be deleted is kept.
void DeleteOldFile(const std::string& oldPath, const std::string& newPath) {
  // Changing Soft skin to soft skin alters only the letter case of the path, which still names the
  // same file. Without the comparison the file just written would be deleted.
  if (oldPath.empty() || IsSamePath(oldPath, newPath)) return;
  CGenericFile file;
  file.SetPath(oldPath);
  file.Delete();
}

}  // namespace

void ListPresetFiles(std::vector<std::string>& out, const std::string& folder) {
  CGenericFile directory;
  directory.SetPath(folder);
  std::vector<std::string> paths;
  directory.ListFiles(paths, kXmlExtension);
  // Relies on ListFiles appending, so that the files found by the first call stay in the list.
  directory.ListFiles(paths, kGmsExtension);
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [](const std::string& path) {
                               return IsReservedFileName(GetFileNamePart(path));
                             }),
              paths.end());
  // Only the new paths are sorted; whatever the caller already had in the output keeps its place
  // in front.
  std::stable_sort(paths.begin(), paths.end(), ComparePresetPaths);
  out.insert(out.end(), paths.begin(), paths.end());
}

bool ComparePresetPaths(const std::string& a, const std::string& b) {
  return CompareIgnoringCase(a, b) < 0;
}

int32_t MakeUniquePresetId(const CPresetList& presets, const CPresetFileContext& context) {
  int32_t id = GetUniqueId();
  while (id == 0 || IsIdTaken(presets, nullptr, id, context)) id = GetUniqueId();
  return id;
}

void LoadUserPresets(CPresetList& presets, const CPresetFileContext& context) {
  std::vector<std::string> paths;
  ListPresetFiles(paths, context.presetFolder);
  for (const std::string& path : paths) {
    CPreset preset(context.application);
    preset.SetFilePath(path);
    CPresetFile file;
    bool heldPreset = false;
    // A file that holds no preset (a foreign or empty file) is never listed.
    if (!file.LoadPreset(preset, false, context, &heldPreset) || !heldPreset) continue;
    // The first preset loaded keeps a shared id and later ones get a new one. The change is made
    // in memory only; the file keeps its old id.
    if (IsIdTaken(presets, nullptr, preset.GetId(), context)) {
      preset.SetId(MakeUniquePresetId(presets, context));
    }
    presets.push_back(preset);
  }
}

CPreset* FindPresetById(CPresetList& presets, int32_t id) {
  for (CPreset& preset : presets) {
    if (preset.GetId() == id) return &preset;
  }
  return nullptr;
}

CPreset* SaveUserPreset(CPresetList& presets, const std::string& name, const std::string& group,
                        const std::string& description, const TValueList<CValueData>& values,
                        const CPresetFileContext& context) {
  CPreset* existing = FindUserPresetByName(presets, name);
  // Starting from a copy of the existing preset carries its file path along, which lets
  // PlacePreset recognise that file as its own and overwrite it.
  CPreset saved = existing != nullptr ? *existing : CPreset(context.application);
  saved.SetName(name);
  saved.SetGroup(group);
  saved.SetDescription(description);
  saved.SetElements(values.GetElements());
  saved.SetId(MakeUniquePresetId(presets, context));
  // Must be taken before SavePreset, which replaces the path in the preset. It is empty for a new
  // preset, and DeleteOldFile then does nothing.
  const std::string oldPath = saved.GetFilePath();
  CPresetFile file;
  if (!file.SavePreset(saved, false, true, context)) return nullptr;
  DeleteOldFile(oldPath, saved.GetFilePath());
  if (existing != nullptr) {
    *existing = saved;
    return existing;
  }
  // Appending can move the whole vector, so pointers to presets obtained earlier must not be used
  // after this call.
  presets.push_back(saved);
  return &presets.back();
}

bool RewritePreset(CPreset& preset, const CPresetFileContext& context) {
  CPreset saved = preset;
  const std::string oldPath = preset.GetFilePath();
  CPresetFile file;
  // A new name that differs only in replaced characters, such as Soft-skin for Soft skin, gives
  // the same file name and is written over the preset's own file.
  if (!file.SavePreset(saved, false, true, context)) return false;
  DeleteOldFile(oldPath, saved.GetFilePath());
  preset = saved;
  return true;
}

bool RenamePreset(CPreset& preset, const std::string& name, const CPresetFileContext& context) {
  CPreset renamed = preset;
  renamed.SetName(name);
  if (!RewritePreset(renamed, context)) return false;
  // The copy also carries the new file path, so name and path change together in the caller's
  // preset.
  preset = renamed;
  return true;
}

bool DescribePreset(CPreset& preset, const std::string& description,
                    const CPresetFileContext& context) {
  CPreset described = preset;
  described.SetDescription(description);
  if (!RewritePreset(described, context)) return false;
  preset = described;
  return true;
}

bool DeletePreset(CPresetList& presets, const CPreset& preset) {
  if (preset.IsFactory()) return false;
  for (auto element = presets.begin(); element != presets.end(); ++element) {
    // The argument must be the list's own element; a copy with equal contents is not found and
    // gives false.
    if (&*element != &preset) continue;
    CGenericFile file;
    file.SetPath(element->GetFilePath());
    if (!element->GetFilePath().empty() && !file.Delete()) return false;
    // Later presets move down by one, so the caller's reference no longer names the deleted preset
    // after this.
    presets.erase(element);
    return true;
  }
  return false;
}

bool DeletePresetsOfGroup(CPresetList& presets, const std::string& group) {
  bool removed = false;
  for (size_t index = 0; index < presets.size();) {
    const CPreset& preset = presets[index];
    CGenericFile file;
    file.SetPath(preset.GetFilePath());
    // The file is deleted as part of this condition, and only when the group matches, because the
    // first test ends the evaluation for other groups.
    if (preset.GetGroup() != group || (!preset.GetFilePath().empty() && !file.Delete())) {
      ++index;
      continue;
    }
    // The index stays, since the next preset slides into this place. The group argument must not
    // refer to a string inside the list, because erasing moves those strings.
    presets.erase(presets.begin() + static_cast<ptrdiff_t>(index));
    removed = true;
  }
  return removed;
}

void ImportOldPresets(CPreferences& preferences, int32_t importedPreferenceId,
                      const CPresetFileContext& context) {
  CValue* imported = FindValueById(preferences, importedPreferenceId);
  if (imported != nullptr && imported->GetCurrentValue() != 0) return;
  // The copy points loading at the old folder, while saving below uses the caller's context and so
  // writes to the current preset folder.
  CPresetFileContext oldContext = context;
  // Returning before the preference is set means the import is tried again on a later call.
  if (!GetOldSettingsFolder(oldContext.presetFolder)) return;
  CPresetList oldPresets;
  LoadUserPresets(oldPresets, oldContext);
  for (CPreset& preset : oldPresets) {
    // Without overwriting: a file of the same name already there wins, and the old
    // preset is not copied under another name, so importing again never duplicates.
    CPresetFile file;
    file.SavePreset(preset, false, false, context);
  }
  if (imported != nullptr) imported->SetCurrentValue(1);
  CPreferencesFile preferencesFile;
  preferencesFile.SavePreferences(preferences);
}
