// The filter's parameters: one table of definitions, in the order of the session's
// current values (and so of every list copied from them).
//
// The four-character code is a parameter's identity throughout the system: the noise
// filter maps values by it, the window binds its controls by it, the scripting
// descriptor and the terminology resource use it as their key. The group headers use
// the plain numbers 2 to 7; the leaves of a group name their header.
#pragma once

#include <cstdint>
#include <span>

#include "model/Value.h"

// One definition, as the full CValue constructor takes it; the step is 1, the
// reserved field -1 and no parameter carries several values side by side.
struct CParameterRow {
  int32_t id;
  const char* label;
  const char* longLabel;  // null: the short label again
  int32_t minimum;
  int32_t maximum;
  int32_t defaultValue;
  int32_t scale;
  int32_t kind;
  int32_t level;  // CParameterLevel
  int32_t group;  // the header's id for a leaf, -1 otherwise
  const char* key;  // the serialisation key; empty: none
  std::span<const char* const> labels = {};  // one per enumeration value from 0
  uint32_t flags = 0;
};

struct CParameterLevel {
  static constexpr int32_t kStandAlone = 0;
  static constexpr int32_t kGroupHeader = 1;
  static constexpr int32_t kLeaf = 2;
};

// The preset selector: the code of the preset the values came from.
constexpr int32_t kPresetSelectorId = 'stvS';
// The output options.
constexpr int32_t kOutputDestinationId = 'pdOu';  // 0 current layer, 1 new layer, 2 new document
constexpr int32_t kOutputOpacityId = 'pdNo';
constexpr int32_t kOutputTypeId = 'pdOt';
constexpr int32_t kOutputToCurrentLayer = 0;

std::span<const CParameterRow> GetFilterParameterRows();

// The definition of a row at its default, without its enumeration labels and flags
// (they are set on the list's own copy once it was added).
CValue MakeParameterDefinition(const CParameterRow& row);
// Appends the row's enumeration labels and sets its flags.
void CompleteParameterDefinition(CValue& definition, const CParameterRow& row);
