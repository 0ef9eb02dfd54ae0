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

#include "app/DefinitionRow.h"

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

std::span<const CDefinitionRow> GetFilterParameterRows();
