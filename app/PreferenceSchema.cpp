#include "app/PreferenceSchema.h"

#include <array>

namespace {

constexpr int32_t kNumber = CValueKind::kNumber;
constexpr int32_t kPercent = CValueKind::kPercent;
constexpr int32_t kEnum = CValueKind::kEnumeration;
constexpr int32_t kLargest = 2147483647;

constexpr std::array<const char*, 2> kThemeLabels = {"黑色", "银色"};
constexpr std::array<const char*, 9> kThreadCountLabels = {"自动", "1", "2", "3", "4",
                                                           "5",    "6", "7", "8"};

// id, short label, long label (null: the short one), minimum, maximum, default, kind,
// then, where a row has them, the enumeration labels.
constexpr CPreferenceRow kRows[] = {
    {'prWw', "窗口宽度", nullptr, 1050, 3000, 1050, kNumber},
    {'prWh', "窗口高度", nullptr, 752, 3000, 752, kNumber},
    {'prWz', "窗口最大化", nullptr, 0, 1, 0, kNumber},
    {'prCg', "折叠组", nullptr, 0, kLargest, 0, kNumber},
    {'prTm', "颜色主题", nullptr, 0, 1, 0, kEnum, kThemeLabels},
    {'prBl', "亮度", nullptr, 0, 100, 80, kNumber},
    {'prPb', "主预览", "主预览背景颜色", 0, 100, 50, kPercent},
    {'prTb', "Thumbnail", "Thumbnail Background Color", 0, 100, 20, kPercent},
    {'prMm', "Match Background with Mask Color", nullptr, 0, 1, 1, kNumber},
    {'prTc', "线程计数", nullptr, 0, 8, 0, kEnum, kThreadCountLabels},
    {'prPm', "预览模式", nullptr, 0, 1, 1, kNumber},
    {'prPs', "Preview Split View", nullptr, 0, 2, 0, kNumber},
    {'prMe', "Auto Expand Preview", "Auto Expand Mask Preview", 0, 1, 1, kNumber},
    {'prMl', "Default Latitude", nullptr, 10, 100, 40, kNumber},
    {'prSe', "Auto-switch to \"Expand Mask Color\"", nullptr, 0, 1, 1, kNumber},
    {'prCw', "Center-Weighted \"Auto Mask\"", nullptr, 0, 1, 0, kNumber},
    // Holds a parameter's four-character code; the range is not a range (readers do
    // not clamp a definition whose maximum is below its minimum).
    {'prBp', "Bracketing Parameter", nullptr, 0, -1, 0, kNumber},
    {'prBr', "Bracketing Previews", nullptr, 3, 7, 3, kNumber},
    {'prBs', "Bracketing Step", nullptr, 2, 30, 2, kNumber},
    {'prBc', "Bracketing Replace Previews", nullptr, 0, 1, 1, kNumber},
    {'prIm', "Presets Imported", nullptr, 0, 1, 0, kNumber},
    {'prU1', "检查更新", nullptr, 0, 1, 1, kNumber},
    {'prU2', "更新时间表", nullptr, 0, 2, 0, kNumber},
    {'prU3', "Last Time Updated", nullptr, 0, kLargest, 0, kNumber},
    {'prTx', "Maximum Cached", nullptr, 0, 100, 40, kNumber},
    {'prTi', "Cache", "Thumbnail Cache Size", 1, 40, 5, kNumber},
    {'prTs', "Maximum Size", "Maximum Thumbnail Size", 200, 700, 480, kNumber},
    {'prBo', "Use Last Params", "Use Parameters From Last Session As Default", 0, 1, 0, kNumber},
    {'prBf', "Show File Names", nullptr, 0, 1, 0, kNumber},
    {'prBb', "Prepare On Startup", "Prepare Editable Versions At The Beginning", 0, 1, 0, kNumber},
};

}  // namespace

std::span<const CPreferenceRow> GetPreferenceRows() { return kRows; }

CValue MakePreferenceDefinition(const CPreferenceRow& row) {
  const char* longLabel = row.longLabel != nullptr ? row.longLabel : row.label;
  return CValue(row.id, row.label, longLabel, longLabel, row.minimum, row.maximum,
                row.defaultValue, 1, 100, row.kind, 0, -1, -1, "", false);
}
