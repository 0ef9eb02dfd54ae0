// The last-used settings: the leaf parameter values and the preset selector of the
// last run that ended with OK, kept as a preset file "LastUsed.xml" in the settings
// folder and written with the last-used category (the output options included).
// [host thread]
#pragma once

#include <cstdint>

#include "model/Preset.h"
#include "model/PresetFile.h"
#include "model/ValueList.h"

// Saves a copy of every leaf value and of the preset selector of the current values,
// in their order; false when the file could not be written.
bool SaveLastUsedValues(const CValueList& current, const CPresetFileContext& context);
// Selects the first preset, then applies the last-used file's values to the current
// values (by id; values it lacks keep theirs) and selects the file's preset when the
// list still has it. With no presets at all the selector is left to the file. True
// when the file was read.
bool LoadLastUsedValues(CValueList& current, CPresetList& presets,
                        const CPresetFileContext& context);
