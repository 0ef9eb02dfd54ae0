// The preset file: one preset as XML/RDF text, its file name in the preset folder, and
// saving and loading it. The last-used settings are a preset file of their own in the
// settings folder.
//
//   <rdf:RDF xmlns:rdf="...">
//   <rdf:Document rdf:about="" xmlns:gms="http://.../KV/2.0/filter/">
//   <gms:ID>1797594700</gms:ID>
//   <gms:名称><![CDATA[Soft skin]]></gms:名称>
//   <gms:组><![CDATA[Portraits]]></gms:组>
//   <gms:描述><![CDATA[]]></gms:描述>
//   ... one value element per value ...
//   </rdf:Document></rdf:RDF>
//
// The operations take what they need of the run explicitly (CPresetFileContext); the
// application fills it from the session, the preferences and the product.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GenericFile.h"
#include "model/Preset.h"
#include "model/ValueList.h"

// The namespace of the preset files' own elements.
inline constexpr std::string_view kFilterNamespace = "http://www.talvorenic.com/KV/2.0/filter/";

// What preset files need of the run.
struct CPresetFileContext {
  // The definitions the values are read and written with: the session's current
  // values; not owned.
  const CValueList* definitions = nullptr;
  // The folder of the user's presets (the preferences' preset location).
  std::string presetFolder;
  // The id of the preset selector value.
  int32_t settingsId = 0;
  // Ids a new user preset must not take: the factory codes.
  std::vector<int32_t> reservedIds;
  // The application the loaded presets belong to; not owned.
  CApplication* application = nullptr;
};

// Appends the preset's file text; values whose definitions fail the category mask
// are left out. When the values hold the preset selector, the preset's id first
// becomes that value.
void WritePresetText(CPreset& preset, std::string& out, const CPresetFileContext& context,
                     uint32_t mask);
// Reads the values of the text into the preset. False, with nothing changed, when the
// text holds no value of a known parameter. Otherwise the header fields the text has
// replace the preset's, and the id is the ID element's, or PresetIdFromFileName when
// that is 0.
bool ReadPresetText(CPreset& preset, std::string_view text, const CPresetFileContext& context);
// For a ".gms" file (any letter case), the number its name ends in before the
// extension; otherwise, or without digits, a fresh unique id.
int32_t PresetIdFromFileName(const CPreset& preset);
// The file name of a saved preset without the folder: the group, "_" and the name,
// every byte that is not an ASCII letter or digit replaced by "_", then ".xml"; the
// number, from 2 on, is added as "_2" before the extension.
std::string MakePresetFileName(const CPreset& preset, int32_t number = 1);

class CPresetFile : public CGenericFile {
 public:
  // The last-used file: "LastUsed.xml" in the settings folder, written with the
  // last-used category. Otherwise the preset is written to the preset folder under its
  // file name. Overwriting (a save): when that file is another preset's (or no listed
  // preset's), under the next free numbered name instead, so no saved preset is ever
  // replaced by another. Without overwriting (a copy from elsewhere): only under its
  // plain file name, and not at all when a file of that name exists, which wins.
  // True, with the path recorded in the preset, when the file was written.
  bool SavePreset(CPreset& preset, bool lastUsed, bool overwrite, const CPresetFileContext& context);
  // Reads the last-used file, or the preset's own file, into the preset. True when the
  // file could be read, whatever it held; `heldPreset` (may be null) tells whether
  // the text held a preset (ReadPresetText), and the preset changed only then.
  bool LoadPreset(CPreset& preset, bool lastUsed, const CPresetFileContext& context,
                  bool* heldPreset = nullptr);

 private:
  bool PlaceLastUsed();
  bool PlacePreset(const CPreset& preset, const CPresetFileContext& context, bool findFreeName);
};
