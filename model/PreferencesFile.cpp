/*
 * Turns the preferences into XML text and back, and ties that text to one file in the settings
 * folder. Loading resets the preset location before it touches the file, so a failed read leaves
 * the default in place. Saving builds the complete text first and then replaces the file in one
 * write.
 */
#include "model/PreferencesFile.h"

#include "model/SettingsFolders.h"
#include "model/Utilities.h"
#include "model/XmlText.h"

namespace {

constexpr std::string_view kLocationElement = "预设位置";

}  // namespace

bool GetDefaultPresetLocation(std::string& out) { return GetSettingsFolder(out); }

void ResetPresetLocation(CPreferences& preferences) {
  std::string location;
  GetDefaultPresetLocation(location);
  preferences.SetPresetLocation(location);
}

void WritePreferencesText(const CPreferences& preferences, std::string& out,
                          const std::string& defaultLocation) {
  const std::string& location = preferences.GetPresetLocation();
  XmlOpenRdf(out);
  XmlOpenDocument(out, kXmlProductPrefix, kPreferencesNamespace);
  const bool isDefault = location.empty() || IsSameFolder(location, defaultLocation);
  XmlWriteElement(out, kXmlProductPrefix, kLocationElement, isDefault ? "" : location, true);
  preferences.CValueList::Write(out);
  XmlCloseDocument(out);
  XmlCloseTag(out, kXmlRdfPrefix, kXmlRootName);
}

void ReadPreferencesText(CPreferences& preferences, std::string_view text,
                         const std::string& defaultLocation) {
  preferences.CValueList::Read(text);
  std::string location;
  // The local string stays empty when the element is absent, so a missing and an empty location
  // take the same path below.
  XmlReadElement(location, text, kXmlProductPrefix, kLocationElement);
  preferences.SetPresetLocation(location.empty() ? defaultLocation : location);
}

bool CPreferencesFile::Place() {
  return SetFolder(kSettingsFolder, kPreferencesFileName, kXmlExtension);
}

bool CPreferencesFile::LoadPreferences(CPreferences& preferences) {
  ResetPresetLocation(preferences);
  std::string text;
  // Place has to come first, since it sets the path that Read opens.
  if (!Place() || !Read(text)) return false;
  // The fallback is a reference to the location just reset, inside the object being filled. The
  // reader assigns the location last, and assigning a string to itself leaves it unchanged.
  ReadPreferencesText(preferences, text, preferences.GetPresetLocation());
  return true;
}

bool CPreferencesFile::SavePreferences(const CPreferences& preferences) {
  std::string defaultLocation;
  // Without the default location the text could not tell a default folder from a chosen one, so
  // nothing is written.
  if (!GetDefaultPresetLocation(defaultLocation) || !Place()) return false;
  std::string text;
  WritePreferencesText(preferences, text, defaultLocation);
  return Write(text);
}
