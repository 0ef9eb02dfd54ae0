/*
 * Turns a preset into XML text and back, and decides which file that text lives in. Saving places
 * a path first, refuses what it must not replace, builds and writes the text, and records the path
 * in the preset last. Loading places the path, reads the text and leaves its meaning to
 * ReadPresetText, so an unreadable file and a readable one without a preset can be told apart. The
 * context supplies the value definitions and the preset folder.
 */
#include "model/PresetFile.h"

#include "model/FileSystem.h"
#include "model/SettingsFolders.h"
#include "model/UniqueId.h"
#include "model/Utilities.h"
#include "model/Value.h"
#include "model/XmlText.h"

namespace {

constexpr std::string_view kIdElement = "ID";
constexpr std::string_view kNameElement = "名称";
constexpr std::string_view kGroupElement = "组";
constexpr std::string_view kDescriptionElement = "描述";
constexpr std::string_view kGmsSuffix = ".gms";
// Beyond this many presets of one file name the folder is not usable anyway.
constexpr int32_t kMaxFileNumber = 10000;

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void ReadTextElement(std::string& target, std::string_view text, std::string_view name) {
  std::string found;
  if (XmlReadElement(found, text, kXmlProductPrefix, name)) target = found;
}

}  // namespace

void WritePresetText(CPreset& preset, std::string& out, const CPresetFileContext& context,
                     uint32_t mask) {
  if (const CValueData* selector = FindValueDataById(preset, context.settingsId)) {
    preset.SetId(selector->GetCurrentValue());
  }
  XmlOpenRdf(out);
  XmlOpenDocument(out, kXmlProductPrefix, kFilterNamespace);
  XmlWriteElement(out, kXmlProductPrefix, kIdElement, std::to_string(preset.GetId()), false);
  XmlWriteElement(out, kXmlProductPrefix, kNameElement, preset.GetName(), true);
  XmlWriteElement(out, kXmlProductPrefix, kGroupElement, preset.GetGroup(), true);
  XmlWriteElement(out, kXmlProductPrefix, kDescriptionElement, preset.GetDescription(), true);
  preset.CValueDataList::Write(out, context.definitions, mask);
  XmlCloseDocument(out);
  XmlCloseTag(out, kXmlRdfPrefix, kXmlRootName);
}

bool ReadPresetText(CPreset& preset, std::string_view text, const CPresetFileContext& context) {
  CValueDataList values;
  // Reading into a separate list lets text without a known value return before the preset is
  // touched.
  if (!values.Read(text, context.definitions)) return false;
  // Nothing clears the preset's list first, so a caller that wants only the file's values passes a
  // preset without elements, as LoadUserPresets does.
  for (const CValueData& value : values) preset.Add(value);
  std::string id;
  const int32_t fileId =
      XmlReadElement(id, text, kXmlProductPrefix, kIdElement) ? XmlParseInteger(id) : 0;
  std::string name = preset.GetName();
  std::string group = preset.GetGroup();
  std::string description = preset.GetDescription();
  ReadTextElement(name, text, kNameElement);
  ReadTextElement(group, text, kGroupElement);
  ReadTextElement(description, text, kDescriptionElement);
  preset.SetName(name);
  preset.SetGroup(group);
  preset.SetDescription(description);
  // The file path must already be set in the preset, because the fallback takes the number from
  // it. A missing ID element counts as 0 and takes the same way.
  preset.SetId(fileId != 0 ? fileId : PresetIdFromFileName(preset));
  return true;
}

int32_t PresetIdFromFileName(const CPreset& preset) {
  std::string_view path = preset.GetFilePath();
  if (EndsWithIgnoringCase(path, kGmsSuffix)) {
    path.remove_suffix(kGmsSuffix.size());
    // Walks back over the trailing digits: Skin12.gms loses its suffix, start stops before the 1,
    // and 12 is parsed. Skin.gms has no digits, so start stays at the end and a fresh id is drawn.
    size_t start = path.size();
    while (start > 0 && path[start - 1] >= '0' && path[start - 1] <= '9') --start;
    if (start < path.size()) return XmlParseInteger(path.substr(start));
  }
  return GetUniqueId();
}

std::string MakePresetFileName(const CPreset& preset, int32_t number) {
  std::string name = preset.GetGroup();
  name += '_';
  name += preset.GetName();
  for (char& c : name) {
    // A two-byte character becomes two underscores, so different names can give one file name; the
    // number tells them apart. Group Portraits and name Soft skin give Portraits_Soft_skin.xml,
    // and number 2 gives Portraits_Soft_skin_2.xml.
    if (!IsAsciiAlphanumeric(c)) c = '_';
  }
  if (number > 1) {
    name += '_';
    name += std::to_string(number);
  }
  name += '.';
  name += kXmlExtension;
  return name;
}

bool CPresetFile::PlaceLastUsed() {
  return SetFolder(kSettingsFolder, kLastUsedFileName, kXmlExtension);
}

bool CPresetFile::PlacePreset(const CPreset& preset, const CPresetFileContext& context,
                              bool findFreeName) {
  CFileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr || context.presetFolder.empty()) return false;
  // Without a search only the plain name is tried and it is taken even when occupied; SavePreset
  // then makes the check for an existing file.
  const int32_t lastNumber = findFreeName ? kMaxFileNumber : 1;
  for (int32_t number = 1; number <= lastNumber; ++number) {
    std::string path = context.presetFolder;
    AppendPathC(path, MakePresetFileName(preset, number));
    // The preset's own file is replaced; any other existing file is left alone.
    if (!findFreeName || IsSamePath(path, preset.GetFilePath()) ||
        !fileSystem->CanOpenForReading(path)) {
      SetPath(path);
      return true;
    }
  }
  return false;
}

bool CPresetFile::SavePreset(CPreset& preset, bool lastUsed, bool overwrite,
                             const CPresetFileContext& context) {
  // Factory presets get no further than the last-used file, so RewritePreset, and with it renaming
  // and describing, fails for them here.
  if (preset.IsFactory() && !lastUsed) return false;
  if (!(lastUsed ? PlaceLastUsed() : PlacePreset(preset, context, overwrite))) return false;
  if (!overwrite && IsReadable()) return false;
  std::string text;
  WritePresetText(preset, text,
                  context, lastUsed ? CValueFlags::kLastUsedFile : CValueFlags::kPresetFile);
  if (!Write(text)) return false;
  // Recorded only after a successful write, so a failed save leaves the preset naming its old
  // file. Callers that want to delete the old file must take its path before the call.
  preset.SetFilePath(GetPath());
  return true;
}

bool CPresetFile::LoadPreset(CPreset& preset, bool lastUsed, const CPresetFileContext& context,
                             bool* heldPreset) {
  // Cleared first, so the early returns below also report that no preset was held.
  if (heldPreset != nullptr) *heldPreset = false;
  if (lastUsed) {
    if (!PlaceLastUsed()) return false;
  } else {
    SetPath(preset.GetFilePath());
  }
  std::string text;
  if (!Read(text)) return false;
  const bool held = ReadPresetText(preset, text, context);
  if (heldPreset != nullptr) *heldPreset = held;
  return true;
}
