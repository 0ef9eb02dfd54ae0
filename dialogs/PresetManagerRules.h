// The rules of the preset manager that need no window: its questions and reports, the
// name a renamed preset may take, the names a copied file may have, and the plan of a
// copy into a folder.
//
// Every file name is compared with its ASCII letters folded, as the Windows file
// system compares them, and every folder after its separators were made one form, so
// "A.xml" meets "a.xml" and "C:\Presets\" meets "c:/presets". [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Preset.h"

// The caption of every message of the manager.
inline constexpr const char* kPresetManagerCaption = "Grainmend";

// The question before the checked rows are deleted; `names` holds the checked rows in
// tree order, each with its preset's name, or null for a row without a preset.
std::string MakeDeleteCheckedQuestion(const std::vector<const std::string*>& names);
// The question before the selected preset is deleted.
std::string MakeDeleteSelectedQuestion(const std::string& name);
// "1 file copied", "3 files copied".
std::string MakeCopiedCountText(int32_t count);

inline constexpr const char* kNameTakenMessage =
    "A preset with the specified name already exists. Please specify a different name.";
inline constexpr const char* kOverwriteQuestion =
    "There are already some presets with the same names in the destination folder, overwrite?";
inline constexpr const char* kUnsafeNameMessage =
    "This name cannot be used for a preset file. Please specify a different name.";
inline constexpr const char* kWriteFailedMessage =
    "The preset could not be written; its file was kept as it was.";
inline constexpr const char* kUnrepresentableFolderMessage =
    "The name of this folder cannot be used here. Please choose a folder whose name has "
    "only characters of the system's code page.";

// Whether another user preset of the list (not `self`, not a factory preset) has the
// name, letters compared without case.
bool IsPresetNameTaken(const CPresetList& presets, const CPreset* self, std::string_view name);
// Whether a file name stays inside the folder it is joined to: not empty, not "." or
// "..", no separator, colon, wildcard or control character, and no reserved device
// name ("CON", "nul.xml", "COM1"...).
bool IsSafeLeafName(std::string_view name);
// Whether the folder picker could hand the folder's name over: the ANSI picker turns
// characters the code page lacks into "?", which no real name holds.
bool CanUseChosenFolder(std::string_view folder);

// One file of a copy into a folder.
struct CPresetCopyStep {
  std::string source;
  std::string target;
  // A file of that name (letters without case) is in the folder.
  bool targetExists = false;
  // The source is the target itself.
  bool ontoItself = false;
};
// The copy of the source files into the folder, whose files are `folderNames`: one
// step per source whose name is safe and whose target path fits the ANSI limit, in
// the order of the sources.
std::vector<CPresetCopyStep> PlanPresetCopy(const std::vector<std::string>& sources,
                                            const std::string& folder,
                                            const std::vector<std::string>& folderNames);
// Whether the plan would replace a file other than its own source, so the user must
// be asked.
bool PlanReplacesFiles(const std::vector<CPresetCopyStep>& plan);
