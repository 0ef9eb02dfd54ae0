// The rules of the save-preset dialog that need no window: which parameter groups a
// preset may be cut to, the names and groups it suggests, the values a preset of the
// checked groups holds, and how a typed text fits its buffer. [host thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Preset.h"
#include "model/Value.h"
#include "model/ValueList.h"

// The name and group buffers, and the comment's; each keeps its last byte for the
// terminator.
inline constexpr size_t kSaveNameBufferSize = 200;
inline constexpr size_t kSaveCommentBufferSize = 500;

// A group header the user may leave out of a preset: one whose values go into preset
// files, or one that claims no category at all (the output options, which preset files
// never hold, are not offered).
bool IsOfferedGroup(const CValue& value);
// One check-box value per offered group header of the values, in their order: the
// header's id and label, level 1, 0 to 1, checked.
std::vector<CValue> MakeSubsetValues(const CValueList& values);
// The parameters (level 2) of the values whose group has a checked subset value, in
// the order of the values; the selector is never one of them.
CValueDataList MakeSubsetValueList(const CValueList& values, const std::vector<CValue>& subsets,
                                   int32_t selectorId);

// Whether the list holds exactly the text.
bool ListContains(const std::vector<std::string>& list, std::string_view text);
struct CSaveSuggestions {
  std::vector<std::string> names;   // of every preset, the factory ones too
  std::vector<std::string> groups;  // of the user's presets that have one
};
// What the two drop-downs offer: each text once, in ascending byte order.
CSaveSuggestions MakeSaveSuggestions(const CPresetList& presets);

// The text as a buffer of the size takes it: at most size - 1 bytes, cut before a
// double-byte character that would not fit whole.
std::string CutToBuffer(std::string_view text, size_t bufferSize);
// OK saves with a name, a group or both; with neither it does nothing.
inline bool CanSavePreset(std::string_view name, std::string_view group) {
  return !name.empty() || !group.empty();
}

// What the user is told when the preset file could not be written.
inline constexpr const char* kSaveFailedMessage =
    "The preset could not be saved; an existing file of that name was kept as it was.";
