/*
 * Walks an undo history once and turns it into display rows that hold their own copies of the
 * text. Each step is searched for a preset choice first, and only when there is none are its
 * changes written as lines and sorted into groups. The number of groups then picks the row's
 * layout. No state is kept between calls, so the list is rebuilt whole each time.
 */
#include "window/HistoryRows.h"

#include <map>

#include "app/FilterParameterSchema.h"
#include "model/History.h"
#include "model/ValueList.h"

namespace {

// Groups keyed by name. std::string orders by unsigned bytes, a shorter key first on a
// common prefix, so GBK names sort after ASCII ones.
using CGroups = std::map<std::string, std::vector<std::string>>;

// The first change with the selector's id wins; null sends StepRow on to grouping.
const CHistoryValueData* FindPresetChoice(const CHistoryEntry& step) {
  for (const CHistoryValueData& change : step.GetChangedValues()) {
    if (change.GetId() == kPresetSelectorId) return &change;
  }
  return nullptr;
}

// Both formatting calls are handed the line itself, so the order of the statements is the order of
// the text.
std::string ChangeLine(const CHistoryValueData& change, const CValueList& definitions) {
  std::string line = change.GetText1();
  line += " from ";
  change.FormatValue(change.GetNumber(), line, definitions);
  line += " to ";
  change.GetDisplayText(line, definitions);
  return line;
}

CGroups GroupChanges(const CHistoryEntry& step, const CValueList& definitions) {
  CGroups groups;
  for (const CHistoryValueData& change : step.GetChangedValues()) {
    // Two changed parameters without a group therefore count as two groups and lead to the
    // several-group layout.
    const std::string& key = change.GetText2().empty() ? change.GetText1() : change.GetText2();
    // The key's first use creates its group. Within a group the changes keep the step's order,
    // while the groups themselves come out in key order.
    groups[key].push_back(ChangeLine(change, definitions));
  }
  return groups;
}

CHistoryRow StepRow(const CHistoryEntry& step, const CValueList& definitions,
                    const CPresetNameLookup& presetName) {
  CHistoryRow row;
  if (const CHistoryValueData* choice = FindPresetChoice(step)) {
    // A preset says what the step did; the values it brought are not listed.
    row.text = kHistoryPresetText;
    // Calling an empty std::function would throw, hence the test. An unknown id leaves only the
    // description empty.
    const std::string* name = presetName ? presetName(choice->GetCurrentValue()) : nullptr;
    if (name != nullptr) row.description = *name;
    return row;
  }
  const CGroups groups = GroupChanges(step, definitions);
  if (groups.size() <= 1) {
    // A step without changes still gets a row, a blank one, so rows and steps stay in line.
    if (groups.empty()) return row;
    row.text = groups.begin()->first;
    for (const std::string& line : groups.begin()->second) {
      // The break goes before every line but the first, so "a" and "b" give "a\nb" with none at
      // the end.
      if (!row.description.empty()) row.description += '\n';
      row.description += line;
    }
    return row;
  }
  row.text = kHistoryMultiGroupText;
  row.multiGroup = true;
  // One group with one change and another with two give five lines: header, change, header,
  // change, change.
  for (const auto& [key, lines] : groups) {
    row.lines.push_back(CHistoryLine{key, true});
    for (const std::string& line : lines) row.lines.push_back(CHistoryLine{line, false});
  }
  return row;
}

}  // namespace

std::vector<CHistoryRow> BuildHistoryRows(const CHistory& history, const CValueList& definitions,
                                          const CPresetNameLookup& presetName) {
  std::vector<CHistoryRow> rows;
  CHistoryRow initial;
  initial.text = kHistoryInitialText;
  rows.push_back(std::move(initial));
  // Row 0 is the initial state, so each row's userValue equals its index in the result.
  uint32_t userValue = 1;
  for (const CHistoryEntry& step : history) {
    CHistoryRow row = StepRow(step, definitions, presetName);
    row.userValue = userValue++;
    rows.push_back(std::move(row));
  }
  return rows;
}
