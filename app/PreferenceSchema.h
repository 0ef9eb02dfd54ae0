// The user's preferences: one table of definitions, in the order the preferences file
// stores them. Every code begins with the letters "pr"; the parts of the system that
// read a preference find it by its code.
#pragma once

#include <cstdint>
#include <span>

#include "app/DefinitionRow.h"

// The codes the application itself reads.
constexpr int32_t kPrefWindowMaximized = 'prWz';  // 1: the window opens maximised
constexpr int32_t kPrefThreadCount = 'prTc';      // worker threads; 0: by processor count
constexpr int32_t kPrefPresetsImported = 'prIm';

std::span<const CDefinitionRow> GetPreferenceRows();
