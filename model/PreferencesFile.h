// The preferences file: the preference values and the place of the preset folder, as
// XML/RDF text named "首选项.xml" in the settings folder.
//
//   <rdf:RDF xmlns:rdf="...">
//   <rdf:Document rdf:about="" xmlns:gms="http://.../KV/2.0/prefs/">
//   <gms:预设位置><![CDATA[]]></gms:预设位置>
//   ... one value element per preference, in the order of the definitions ...
//   </rdf:Document></rdf:RDF>
//
// The preset location is written empty while it is the default (the settings folder),
// so the file stays right when the application-data folder moves.
// [host thread]
#pragma once

#include <string>
#include <string_view>

#include "model/GenericFile.h"
#include "model/Preferences.h"

inline constexpr std::string_view kPreferencesNamespace = "http://www.talvorenic.com/KV/2.0/prefs/";

// The default preset folder: the settings folder. False when it cannot be made.
bool GetDefaultPresetLocation(std::string& out);
// The preset location becomes the default one (empty when the settings folder cannot
// be made).
void ResetPresetLocation(CPreferences& preferences);

// Appends the preferences file text, with an empty location when it is the default.
void WritePreferencesText(const CPreferences& preferences, std::string& out,
                          const std::string& defaultLocation);
// Reads every preference the text holds (clamped to its definition; the others keep
// their values) and the preset location; a missing or empty location is the default.
void ReadPreferencesText(CPreferences& preferences, std::string_view text,
                         const std::string& defaultLocation);

class CPreferencesFile : public CGenericFile {
 public:
  // Resets the preset location to the default, then reads the file when there is one.
  // True when the file was read.
  bool LoadPreferences(CPreferences& preferences);
  // Replaces the file; false when the settings folder cannot be made or the write
  // failed (the old file is then kept).
  bool SavePreferences(const CPreferences& preferences);

 private:
  bool Place();
};
