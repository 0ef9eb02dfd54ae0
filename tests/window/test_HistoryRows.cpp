// The rows of the undo list from a history: the initial row, the preset step, one group
// against several, the groups in byte order, and the values as the list shows them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/FilterParameterSchema.h"
#include "model/History.h"
#include "model/Value.h"
#include "window/HistoryRows.h"

namespace {

// Ids written as four-character literals: their numeric values are implementation-defined, so the
// tests compare no raw number and need just that each id matches its definition below.
constexpr int32_t kSwitch = 'tSwi';
constexpr int32_t kSigned = 'tSig';
constexpr int32_t kPercent = 'tPct';

// kSwitch and kSigned differ in id, name and range and in nothing else. The tests expect 'On' for
// the first and '+1' for the second, so changing a range here can change those texts.
CValueList Definitions() {
  CValueList list;
  list.Add(CValue(kSwitch, "Switch", "", "", 0, 1, 0, 1, 1, CValueKind::kNumber, 2, 2, 0, "", false));
  list.Add(CValue(kSigned, "Signed", "", "", -20, 20, 0, 1, 1, CValueKind::kNumber, 2, 2, 0, "", false));
  list.Add(CValue(kPercent, "Percent", "", "", 0, 100, 0, 1, 1, CValueKind::kPercent, 2, 3, 0, "", false));
  list.Add(CValue(kPresetSelectorId, "Preset", "", "", 0, 40, 0, 1, 1, CValueKind::kNumber, 0, -1, 0, "", false));
  return list;
}

struct CChange {
  int32_t id;
  int32_t from;
  int32_t to;
  const char* label;
  const char* group;
};

// The new value goes in through CValueData and the old one through SetNumber: {kSigned, -3, 5}
// stores 5 and then -3, and has to read back as "from -3 to +5". Swapping the two would reverse
// the expected texts.
CHistoryEntry Step(std::initializer_list<CChange> changes) {
  CHistoryEntry step;
  for (const CChange& c : changes) {
    CHistoryValueData value(CValueData(c.id, c.to));
    value.SetNumber(c.from);
    value.SetText1(c.label);
    value.SetText2(c.group);
    step.GetChangedValues().push_back(value);
  }
  return step;
}

// Row 0 is the initial settings, so the step at index i comes back as row i + 1. The lookup
// returns a pointer into the local map, which is gone when this function returns; a row therefore
// has to hold its own copy of the name.
std::vector<CHistoryRow> Rows(std::initializer_list<CHistoryEntry> steps) {
  CHistory history;
  for (const CHistoryEntry& step : steps) history.Add(step);
  const std::map<int32_t, std::string> presets{{12, "夜景"}};
  return BuildHistoryRows(history, Definitions(), [&](int32_t id) -> const std::string* {
    auto found = presets.find(id);
    return found != presets.end() ? &found->second : nullptr;
  });
}

// Marks headers with "# " so that one vector comparison checks the texts, their order and the
// header flag together. Without the parentheses a header would come out as just "# ", its text
// lost.
std::vector<std::string> LineTexts(const CHistoryRow& row) {
  std::vector<std::string> texts;
  for (const CHistoryLine& line : row.lines) texts.push_back((line.header ? "# " : "") + line.text);
  return texts;
}

TEST(HistoryRows, AnEmptyHistoryHasTheInitialRowAlone) {
  const auto rows = Rows({});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "<initial settings>");
  EXPECT_EQ(rows[0].description, "");
  EXPECT_EQ(rows[0].userValue, 0u);
}

TEST(HistoryRows, OneGroupIsNamedAfterItAndListsItsChanges) {
  const auto rows = Rows({Step({{kSigned, -3, 5, "亮度", "降噪程度"}}),
                          Step({{kSigned, 5, 0, "亮度", "降噪程度"}, {kSwitch, 0, 1, "颜色", "降噪程度"}}),
                          Step({{kPercent, 100, 40, "锐化", ""}})});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].text, "降噪程度");
  EXPECT_EQ(rows[1].description, "亮度 from -3 to +5");
  EXPECT_EQ(rows[1].userValue, 1u);
  EXPECT_FALSE(rows[1].multiGroup);
  // Zero takes no sign, unlike +5, and the changes of one group are joined by a line break.
  EXPECT_EQ(rows[2].description, "亮度 from +5 to 0\n颜色 from 'Off' to 'On'");
  // No group header: the parameter names its own group.
  EXPECT_EQ(rows[3].text, "锐化");
  EXPECT_EQ(rows[3].description, "锐化 from 100% to 40%");
  EXPECT_EQ(rows[3].userValue, 3u);
}

TEST(HistoryRows, SeveralGroupsShowEachInByteOrderWithItsChanges) {
  // kSigned and kPercent each occur under two groups, so changes have to be gathered by group name
  // and not merged by id.
  const auto rows = Rows({Step({{kSigned, 0, 1, "x", "亮度组"},
                                {kPercent, 0, 2, "y", "a"},
                                {kSigned, 1, 2, "z", "B"},
                                {kPercent, 2, 3, "w", "ab"},
                                {kSwitch, 1, 0, "v", "a"}})});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].text, "多组更改");
  EXPECT_TRUE(rows[1].multiGroup);
  EXPECT_EQ(rows[1].description, "");
  // Unsigned bytes: upper case before lower case before GBK; a shorter key first on a
  // common prefix; within a group the changes keep their order.
  const std::vector<std::string> expected{"# B",         "z from +1 to +2", "# a",        "y from 0% to 2%",
                                          "v from 'On' to 'Off'", "# ab", "w from 2% to 3%", "# 亮度组",
                                          "x from 0 to +1"};
  EXPECT_EQ(LineTexts(rows[1]), expected);
}

TEST(HistoryRows, APresetStepReadsPresetWithItsNameAlone) {
  // The preset change comes second in this step and still decides the whole row; the kSigned
  // change leaves no trace in the text.
  const auto rows = Rows({Step({{kSigned, 0, 3, "亮度", "降噪程度"}, {kPresetSelectorId, 0, 12, "Preset", ""}}),
                          Step({{kPresetSelectorId, 12, 30, "Preset", ""}})});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].text, "预设");
  EXPECT_EQ(rows[1].description, "夜景");
  EXPECT_FALSE(rows[1].multiGroup);
  EXPECT_EQ(rows[2].text, "预设");
  EXPECT_EQ(rows[2].description, "");  // no preset with that id
}

}  // namespace
