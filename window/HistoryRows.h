// The rows of the undo list, built from a history: the initial state, then one row per
// step telling what it changed. A step that applied a preset reads "预设" with the
// preset's name; other steps group their changes by the parameter group (or by the
// parameter when it has none): one group gives a row named after it with one line per
// change, several give a row "多组更改" with a bold line per group and its changes
// below, drawn by a drawer of its own.
// [host thread]
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHistory;
class CValueList;

// One line of a row with several groups; top and bottom are set when the row is
// measured, in pixels from the top of its text block.
struct CHistoryLine {
  std::string text;
  bool header = false;  // a group's name rather than a change
  int32_t top = 0;
  int32_t bottom = 0;
};
using CHistoryLines = std::vector<CHistoryLine>;

struct CHistoryRow {
  std::string text;
  std::string description;  // the changes of a one-group row, one per line
  uint32_t userValue = 0;   // 0 for the initial state, i + 1 for step i
  bool multiGroup = false;
  CHistoryLines lines;      // a several-group row's lines
};

inline constexpr const char* kHistoryInitialText = "<initial settings>";
inline constexpr const char* kHistoryPresetText = "预设";
inline constexpr const char* kHistoryMultiGroupText = "多组更改";

// The name of the preset with the id, or null when there is none.
using CPresetNameLookup = std::function<const std::string*(int32_t presetId)>;

// The rows in order; `definitions` (the session's current values) format the values.
std::vector<CHistoryRow> BuildHistoryRows(const CHistory& history, const CValueList& definitions,
                                          const CPresetNameLookup& presetName);
