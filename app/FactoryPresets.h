// The fourteen presets the filter comes with. They are not stored in files: every
// time the preset list is loaded with them they are built again from one constant
// table, ahead of the user's presets.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/Preset.h"
#include "model/ValueList.h"

class CApplication;

// The group every factory preset is listed under.
inline constexpr const char* kFactoryPresetGroup = "通用预设";

// One pair of the table: a parameter id and its value in the parameter's own units;
// the pair (0, preset code) ends each preset.
struct CPresetPair {
  int32_t id;
  int32_t value;
};

struct CFactoryPresetText {
  int32_t code;
  const char* name;
  const char* description;
};

std::span<const CPresetPair> GetFactoryPresetPairs();
// The names and descriptions, in table order.
std::span<const CFactoryPresetText> GetFactoryPresetTexts();

// Appends the factory presets in table order. Each holds its own pairs first, then
// every leaf definition other than the preset selector at its default, so that a
// preset sets every parameter exactly once; its id is its code, and it belongs to
// `application` and `group`.
void AppendFactoryPresets(CPresetList& presets, CApplication* application,
                          const TValueList<CValue>& definitions, int32_t settingsId,
                          const std::string& group);
