/*
 * Makes the manager's decisions from plain strings and preset lists, without touching the disk or
 * asking the user. PlanPresetCopy drops unsuitable sources through IsSafeLeafName and marks the
 * remaining steps; PlanReplacesFiles then reads those marks. Names and folders are scanned as GBK
 * text, where the second byte of a character can have the value of an ASCII sign such as a
 * backslash, so character pairs are stepped over whole.
 */
#include "dialogs/PresetManagerRules.h"

#include <array>

#include "model/Utilities.h"

namespace {

constexpr const char* kDeleteQuestionStart = "你确定要永久删除";
// The checked rows a question names; more are shown as dots.
constexpr size_t kNamedRows = 4;
// The longest path the ANSI file functions take, without its terminating zero.
constexpr size_t kMaxAnsiPath = 259;

// "NUL.tar.xml" is cut at its first dot and folded to "nul", and "com1 .xml" loses its blank to
// become "com1"; both are reserved.
bool IsReservedDeviceName(std::string_view name) {
  // A device name is reserved with any extension, and with trailing blanks or dots.
  std::string stem = FoldAsciiCase(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static constexpr std::array<std::string_view, 4> kPlain{"con", "prn", "aux", "nul"};
  for (std::string_view device : kPlain) {
    if (stem == device) return true;
  }
  // The digit must be 1 to 9 and the stem exactly four bytes long, so "com0" and "com10" are
  // allowed.
  return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

// A single name is quoted within the sentence. For six rows the text gives the count 6, then the
// first four names and the dots. A null entry prints no name but still counts in the total and
// uses up one of the four places.
std::string MakeDeleteCheckedQuestion(const std::vector<const std::string*>& names) {
  std::string text = kDeleteQuestionStart;
  if (names.size() == 1) {
    text += "检查预设'";
    if (names[0] != nullptr) text += *names[0];
    text += "'?";
    return text;
  }
  text += std::to_string(names.size());
  text += " 检查预设?\n";
  for (size_t i = 0; i < names.size() && i < kNamedRows; ++i) {
    if (names[i] == nullptr) continue;
    text += "\n'";
    text += *names[i];
    text += "'";
  }
  if (names.size() > kNamedRows) text += "\n...";
  return text;
}

std::string MakeDeleteSelectedQuestion(const std::string& name) {
  return std::string(kDeleteQuestionStart) + "preset '" + name + "'" + "?";
}

std::string MakeCopiedCountText(int32_t count) {
  return std::to_string(count) + (count == 1 ? " file copied" : " files copied");
}

bool IsPresetNameTaken(const CPresetList& presets, const CPreset* self, std::string_view name) {
  for (const CPreset& preset : presets) {
    // The preset itself is recognised by its address, so self must point into this list; a copy of
    // the preset would make its own name count as taken.
    if (&preset == self || preset.IsFactory()) continue;
    if (EqualsIgnoringCase(preset.GetName(), name)) return true;
  }
  return false;
}

bool IsSafeLeafName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // A lead byte at the very end has no partner and is checked like a single byte.
    if (IsGbkLeadByte(name[i]) && i + 1 < name.size()) {
      ++i;  // the second byte of a double-byte character is never a separator
      continue;
    }
    if (byte < 0x20 || byte == '\\' || byte == '/' || byte == ':' || byte == '*' || byte == '?' ||
        byte == '"' || byte == '<' || byte == '>' || byte == '|') {
      return false;
    }
  }
  return !IsReservedDeviceName(name);
}

bool CanUseChosenFolder(std::string_view folder) {
  for (size_t i = 0; i < folder.size(); ++i) {
    // Only a "?" that is not the second byte of a pair refuses the folder.
    if (IsGbkLeadByte(folder[i]) && i + 1 < folder.size()) {
      ++i;
    } else if (folder[i] == '?') {
      return false;
    }
  }
  return !folder.empty();
}

std::vector<CPresetCopyStep> PlanPresetCopy(const std::vector<std::string>& sources,
                                            const std::string& folder,
                                            const std::vector<std::string>& folderNames) {
  std::vector<CPresetCopyStep> plan;
  for (const std::string& source : sources) {
    const std::string_view name = GetFileNamePart(source);
    if (!IsSafeLeafName(name)) continue;
    CPresetCopyStep step;
    step.source = source;
    step.target = folder;
    AppendPathC(step.target, name);
    // A target of 259 bytes is kept and one of 260 is dropped from the plan without a message.
    if (step.target.size() > kMaxAnsiPath) continue;
    for (const std::string& existing : folderNames) {
      if (EqualsIgnoringCase(GetFileNamePart(existing), name)) step.targetExists = true;
    }
    // Cutting the name off "C:\In\a.xml" leaves "C:\In\". The target reuses the source's own name,
    // so comparing the two folders is enough to tell whether a file would be copied onto itself.
    const std::string_view sourceFolder = std::string_view(source).substr(0, source.size() - name.size());
    step.ontoItself = IsSamePath(sourceFolder, folder);
    plan.push_back(std::move(step));
  }
  return plan;
}

bool PlanReplacesFiles(const std::vector<CPresetCopyStep>& plan) {
  for (const CPresetCopyStep& step : plan) {
    if (step.targetExists && !step.ontoItself) return true;
  }
  return false;
}
