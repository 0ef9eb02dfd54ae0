// One row of a definition table (the filter parameters, the preferences): the fields
// of the full CValue constructor that differ between definitions. The step is 1, the
// reserved field -1, and no definition carries several values side by side.
#pragma once

#include <cstdint>
#include <span>

#include "model/Value.h"

struct CDefinitionRow {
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

// The definition of a row at its default, without its enumeration labels and flags
// (they are set on the list's own copy once it was added).
CValue MakeDefinition(const CDefinitionRow& row);
// Appends the row's enumeration labels and sets its flags.
void CompleteDefinition(CValue& definition, const CDefinitionRow& row);
