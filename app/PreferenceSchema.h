// The user's preferences: one table of definitions, in the order the preferences file
// stores them. Every code begins with the letters "pr"; the parts of the system that
// read a preference find it by its code.
#pragma once

#include <cstdint>
#include <span>

#include "model/Value.h"

// One preference, as the full CValue constructor takes it. The step is 1, the scale
// 100, the level 0, the group and the reserved field -1, the key empty, the flags 0.
struct CPreferenceRow {
  int32_t id;
  const char* label;
  const char* longLabel;  // null: the short label again
  int32_t minimum;
  int32_t maximum;
  int32_t defaultValue;
  int32_t kind;
  std::span<const char* const> labels = {};  // one per enumeration value from 0
};

// The codes the application itself reads.
constexpr int32_t kPrefWindowMaximized = 'prWz';  // 1: the window opens maximised
constexpr int32_t kPrefThreadCount = 'prTc';      // worker threads; 0: by processor count
constexpr int32_t kPrefPresetsImported = 'prIm';

std::span<const CPreferenceRow> GetPreferenceRows();

// The definition of a row at its default, without its enumeration labels (they are
// added to the list's own copy once it was added).
CValue MakePreferenceDefinition(const CPreferenceRow& row);
