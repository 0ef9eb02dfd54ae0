/*
 * Carries out the manager's changes to presets and preset files, and reports refusals and copy
 * counts to the user through the services. An edit enters at CommitPresetEdit, which gets the file
 * context of the folder and sends a name on to CommitName, while a description is written
 * directly. A copy first lists the folder, then plans every step, asks at most one question and
 * only then writes. Deletion passes ids to the application and counts the successes.
 */
#include "dialogs/PresetManagerFiles.h"

#include <set>

#include "app/Application.h"
#include "dialogs/PresetManagerRules.h"
#include "dialogs/PresetManagerServices.h"
#include "model/FileSystem.h"
#include "model/GenericFile.h"
#include "model/PresetFile.h"
#include "model/PresetList.h"
#include "model/Utilities.h"

namespace {

// The extension of a file name (after its last dot), or empty.
std::string ExtensionOf(std::string_view name) {
  // "a.b.xml" gives "xml"; a name that ends in a dot gives an empty extension, just like a name
  // without one.
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// The names of the folder's files that could meet the sources: those with the
// extensions of the sources (the system's search compares them without case).
std::vector<std::string> ListFolderNames(const std::vector<std::string>& sources,
                                         const std::string& folder) {
  std::vector<std::string> names;
  CFileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr) return names;
  // Folding before the insert makes "A.XML" and "b.xml" share one entry, so the folder is searched
  // once for "xml" and its files are not listed twice.
  std::set<std::string> extensions;
  for (const std::string& source : sources) {
    extensions.insert(FoldAsciiCase(ExtensionOf(GetFileNamePart(source))));
  }
  for (const std::string& extension : extensions) {
    if (!extension.empty()) fileSystem->FindFiles(NormalisePath(folder), extension, names);
  }
  return names;
}

// One file's bytes into the target, through a temporary file beside it.
bool CopyOneFile(const std::string& source, const std::string& target) {
  // The source is read completely before the target is opened for writing, so an unreadable source
  // leaves an existing target alone.
  CFileSystem* fileSystem = GetFileSystem();
  std::string bytes;
  if (fileSystem == nullptr || !fileSystem->ReadWholeFile(source, bytes)) return false;
  CGenericFile file;
  file.SetPath(target);
  return file.Write(bytes);
}

bool CommitName(CApplication& application, const CPresetFileContext& context, CPreset& preset,
                const std::string& name, CPresetManagerServices& services, CGenericControl* owner) {
  // An unchanged name is accepted before any check or write. A change of case only, "film" to
  // "Film", goes on to the rename, because this comparison is exact.
  if (name == preset.GetName()) return true;
  if (IsPresetNameTaken(application.GetPresets(), &preset, name)) {
    services.Inform(owner, kNameTakenMessage);
    return false;
  }
  // The file name is derived from a whole preset, so the new name is tried on a copy; the real
  // preset changes only in RenamePreset, after both checks have passed.
  CPreset renamed = preset;
  renamed.SetName(name);
  if (!IsSafeLeafName(MakePresetFileName(renamed))) {
    services.Inform(owner, kUnsafeNameMessage);
    return false;
  }
  if (!RenamePreset(preset, name, context)) {
    services.Inform(owner, kWriteFailedMessage);
    return false;
  }
  return true;
}

}  // namespace

bool CommitPresetEdit(CApplication& application, const std::string& folder, CPreset& preset,
                      bool isName, const std::string& text, CPresetManagerServices& services,
                      CGenericControl* owner) {
  // Factory presets are never written; the edit ends here without a message.
  if (preset.IsFactory()) return true;
  const CPresetFileContext context = application.GetPresetFileContext(folder);
  if (isName) return CommitName(application, context, preset, text, services, owner);
  if (!DescribePreset(preset, text, context)) {
    services.Inform(owner, kWriteFailedMessage);
    return false;
  }
  return true;
}

int32_t CopyPresetFiles(const std::vector<std::string>& sources, const std::string& folder,
                        CPresetManagerServices& services, CGenericControl* owner) {
  const std::vector<CPresetCopyStep> plan = PlanPresetCopy(sources, folder, ListFolderNames(sources, folder));
  // The question is asked only if the plan would replace something; otherwise overwrite stays
  // false, which then blocks nothing.
  const bool overwrite = PlanReplacesFiles(plan) && services.AskYesNo(owner, kOverwriteQuestion);
  int32_t copied = 0;
  for (const CPresetCopyStep& step : plan) {
    // Answering No skips just the files that exist already: of three sources with one present in
    // the folder, the other two are still copied.
    if (step.ontoItself || (step.targetExists && !overwrite)) continue;
    if (CopyOneFile(step.source, step.target)) ++copied;
  }
  services.Inform(owner, MakeCopiedCountText(copied));
  return copied;
}

int32_t DeletePresetsById(CApplication& application, const std::vector<int32_t>& ids) {
  int32_t deleted = 0;
  // An id that cannot be deleted is left out of the count and does not stop the ones after it.
  for (int32_t id : ids) {
    if (application.DeletePreset(id)) ++deleted;
  }
  return deleted;
}
