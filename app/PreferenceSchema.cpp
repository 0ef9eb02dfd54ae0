/*
 * Holds the preferences as one constant table and hands it out as a span. Preference() fills in
 * the columns that are the same for each row, so the table states only what differs.
 * CGMApplicationMeta::DefinePreferences appends a definition per row in table order and then
 * completes the rows that have labels.
 */
#include "app/PreferenceSchema.h"

#include <array>

namespace {

// On/off preferences are plain numbers from 0 to 1, such as 'prWz' with the default 0 and 'prMm'
// with the default 1.
constexpr int32_t kNumber = CValueKind::kNumber;
// Marks 'prPb' and 'prTb'; 'prBl' also runs from 0 to 100 but is a plain number.
constexpr int32_t kPercent = CValueKind::kPercent;
constexpr int32_t kEnum = CValueKind::kEnumeration;
// The largest int32_t, used as the maximum where a preference has no upper bound of its own, as in
// 'prCg' and 'prU3'.
constexpr int32_t kLargest = 2147483647;

// The position is the stored value, so the default 0 of 'prTm' selects the first label.
constexpr std::array<const char*, 2> kThemeLabels = {"黑色", "银色"};
// Nine labels match the range 0 to 8 of 'prTc'. Because the automatic choice takes position 0, the
// stored value equals the number shown: 3 selects "3".
constexpr std::array<const char*, 9> kThreadCountLabels = {"自动", "1", "2", "3", "4",
                                                           "5",    "6", "7", "8"};

// A preference: the scale 100, the level 0, no group, no key and no flags.
constexpr CDefinitionRow Preference(int32_t id, const char* label, const char* longLabel,
                                    int32_t minimum, int32_t maximum, int32_t defaultValue,
                                    int32_t kind, std::span<const char* const> labels = {}) {
  // The values are positional and must follow the member order of CDefinitionRow. With the flags
  // fixed at 0, only rows with labels, 'prTm' and 'prTc', go through the completing step.
  return {id, label, longLabel, minimum, maximum, defaultValue, 100, kind, 0, -1, "", labels, 0};
}

// id, short label, long label (null: the short one), minimum, maximum, default, kind,
// then, where a row has them, the enumeration labels.
constexpr CDefinitionRow kRows[] = {
    Preference('prWw', "窗口宽度", nullptr, 1050, 3000, 1050, kNumber),
    Preference('prWh', "窗口高度", nullptr, 752, 3000, 752, kNumber),
    Preference('prWz', "窗口最大化", nullptr, 0, 1, 0, kNumber),
    Preference('prCg', "折叠组", nullptr, 0, kLargest, 0, kNumber),
    Preference('prTm', "颜色主题", nullptr, 0, 1, 0, kEnum, kThemeLabels),
    Preference('prBl', "亮度", nullptr, 0, 100, 80, kNumber),
    Preference('prPb', "主预览", "主预览背景颜色", 0, 100, 50, kPercent),
    Preference('prTb', "Thumbnail", "Thumbnail Background Color", 0, 100, 20, kPercent),
    Preference('prMm', "Match Background with Mask Color", nullptr, 0, 1, 1, kNumber),
    Preference('prTc', "线程计数", nullptr, 0, 8, 0, kEnum, kThreadCountLabels),
    Preference('prPm', "预览模式", nullptr, 0, 1, 1, kNumber),
    Preference('prPs', "Preview Split View", nullptr, 0, 2, 0, kNumber),
    Preference('prMe', "Auto Expand Preview", "Auto Expand Mask Preview", 0, 1, 1, kNumber),
    Preference('prMl', "Default Latitude", nullptr, 10, 100, 40, kNumber),
    Preference('prSe', "Auto-switch to \"Expand Mask Color\"", nullptr, 0, 1, 1, kNumber),
    Preference('prCw', "Center-Weighted \"Auto Mask\"", nullptr, 0, 1, 0, kNumber),
    // Holds a parameter's four-character code; the range is not a range (readers do
    // not clamp a definition whose maximum is below its minimum).
    Preference('prBp', "Bracketing Parameter", nullptr, 0, -1, 0, kNumber),
    Preference('prBr', "Bracketing Previews", nullptr, 3, 7, 3, kNumber),
    Preference('prBs', "Bracketing Step", nullptr, 2, 30, 2, kNumber),
    Preference('prBc', "Bracketing Replace Previews", nullptr, 0, 1, 1, kNumber),
    Preference('prIm', "Presets Imported", nullptr, 0, 1, 0, kNumber),
    Preference('prU1', "检查更新", nullptr, 0, 1, 1, kNumber),
    Preference('prU2', "更新时间表", nullptr, 0, 2, 0, kNumber),
    Preference('prU3', "Last Time Updated", nullptr, 0, kLargest, 0, kNumber),
    Preference('prTx', "Maximum Cached", nullptr, 0, 100, 40, kNumber),
    Preference('prTi', "Cache", "Thumbnail Cache Size", 1, 40, 5, kNumber),
    Preference('prTs', "Maximum Size", "Maximum Thumbnail Size", 200, 700, 480, kNumber),
    Preference('prBo', "Use Last Params", "Use Parameters From Last Session As Default", 0, 1, 0, kNumber),
    Preference('prBf', "Show File Names", nullptr, 0, 1, 0, kNumber),
    Preference('prBb', "Prepare On Startup", "Prepare Editable Versions At The Beginning", 0, 1, 0, kNumber),
};

}  // namespace

// The span views static storage and stays valid for the whole run. Its order is also the order of
// the preferences file, so moving a row affects more than this table.
std::span<const CDefinitionRow> GetPreferenceRows() { return kRows; }
