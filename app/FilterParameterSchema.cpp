/*
 * Holds the filter's parameters as one constant table and hands it out as a span.
 * CGMApplicationMeta::DefineParameters walks that span from top to bottom, appends a definition
 * for each row, then completes the rows that carry labels or flags, so the row order becomes the
 * order of the session's values. The preset selector stands first, and each header row stands
 * ahead of its block of leaves. The level and group columns carry the tree, while the id is what
 * other code searches by.
 */
#include "app/FilterParameterSchema.h"

#include <array>

namespace {

// Used for the preset selector alone, which sits outside the groups and so has the group -1.
constexpr int32_t kStandAlone = CParameterLevel::kStandAlone;
// A header is a definition like the others, with the range -1 to 1, the default 0 and the group
// -1. Its small id is what leaves put in their group column: 'stvB' and 'stvC' hold 2 and so
// belong to header 2.
constexpr int32_t kHeader = CParameterLevel::kGroupHeader;
// Factory presets take the default of a leaf that their own pairs leave out, so changing a leaf's
// default in the table changes those presets too.
constexpr int32_t kLeaf = CParameterLevel::kLeaf;
// Kind and range are separate choices: 'stvB' runs from -20 to 20 at scale 500 as kNumber, and
// 'stvD' has the same numbers as kLevel.
constexpr int32_t kNumber = CValueKind::kNumber;
// The percent rows default to 100, the top of their range, whereas the level rows rest at 0 in the
// middle of theirs.
constexpr int32_t kPercent = CValueKind::kPercent;
// Level rows share the range -20 to 20 but not the scale, which is 500 in group 5 and 200 in group
// 6.
constexpr int32_t kLevel = CValueKind::kLevel;
constexpr int32_t kEnum = CValueKind::kEnumeration;
// A non-zero flag is enough to send a row through the completing step, so header 7 and 'pdNo' go
// there without having labels.
constexpr uint32_t kOutput = CValueFlags::kOutputOptions;

// Edge smoothing's range reaches 4, one value further than its labels.
constexpr std::array<const char*, 4> kEdgeSmoothingLabels = {"自动", "高", "正常", "低"};
// A label's position is the stored value, counted from 0, so "New Document" is 2. The order must
// stay in step with kOutputToCurrentLayer, which IsOutputToCurrentLayer compares with the value.
constexpr std::array<const char*, 3> kDestinationLabels = {"Current Layer", "New Layer",
                                                           "New Document"};
// Two labels cover the range 0 to 1 of 'pdOt'; another label needs the row's maximum raised with
// it.
constexpr std::array<const char*, 2> kOutputTypeLabels = {"Current Preview", "All Previews"};

// id, short label, long label (null: the short one), minimum, maximum, default, scale,
// kind, level, group, key, then, where a row has them, enumeration labels and flags.
constexpr CDefinitionRow kRows[] = {
    {'stvS', "滤镜设置", nullptr, 0, 40, 0, 0, kNumber, kStandAlone, -1, ""},

    {2, "降噪程度", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "NoiseLevel"},
    {'stvB', "亮度", "亮度噪点水平", -20, 20, 0, 500, kNumber, kLeaf, 2, "LuminanceAdjustment"},
    {'stvC', "颜色", "色彩噪点水平", -20, 20, 0, 500, kNumber, kLeaf, 2, "ColorAdjustment"},

    {3, "噪点减少", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "NoiseReduction"},
    {'stvK', "亮度", "亮度降噪", 0, 100, 100, 128, kPercent, kLeaf, 3, "LuminanceReduction"},
    {'stvL', "颜色", "彩色降噪", 0, 100, 100, 128, kPercent, kLeaf, 3, "ColorReduction"},

    {4, "细节", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "DetailProtection"},
    {'st4S', "亮度", "亮度细节保护", 0, 20, 0, 100, kNumber, kLeaf, 4, "LuminanceDetailProtection"},
    {'st4T', "颜色", "色彩细节保护", 0, 20, 0, 100, kNumber, kLeaf, 4, "色彩细节保护"},
    {'stvH', "锐化", nullptr, 0, 20, 0, 100, kNumber, kLeaf, 4, "锐化"},
    {'stvU', "对比", nullptr, 0, 20, 0, 100, kNumber, kLeaf, 4, "对比"},
    {'stvA', "边缘平滑", nullptr, 0, 4, 0, 100, kEnum, kLeaf, 4, "边缘平滑", kEdgeSmoothingLabels, 0},

    {5, "频率", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "频率调整"},
    {'stvD', "高频率", "高频率噪点等级", -20, 20, 0, 500, kLevel, kLeaf, 5, "高频率调整"},
    {'stvE', "中频", "中频噪点水平", -20, 20, 0, 500, kLevel, kLeaf, 5, "中频率调整"},
    {'stvF', "低频率", "低频噪点等级", -20, 20, 0, 500, kLevel, kLeaf, 5, "低频率调整"},
    {'stvG', "非常低", "甚低频噪点等级", -20, 20, 0, 500, kLevel, kLeaf, 5, "非常低频率调整"},
    {'stvM', "高频率", "高频噪点降低", 0, 100, 100, 128, kPercent, kLeaf, 5, "高频率减少"},
    {'stvN', "中频", "中高频噪点降低", 0, 100, 100, 128, kPercent, kLeaf, 5, "中频率减少"},
    {'stvO', "低频率", "减少低频噪点", 0, 100, 100, 128, kPercent, kLeaf, 5, "低频率减少"},
    {'stvP', "非常低", "非常低高频噪点降低", 0, 100, 100, 128, kPercent, kLeaf, 5, "非常低频率降低"},

    {6, "色调和色彩范围", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "色调调整"},
    {'stvQ', "阴影", "阴影噪点水平", -20, 20, 0, 200, kLevel, kLeaf, 6, "阴影调整"},
    {'stvR', "中间调", "中间调噪点水平", -20, 20, 0, 200, kLevel, kLeaf, 6, "黑暗中色调调整"},
    {'stvT', "高光", "高光噪点水平", -20, 20, 0, 200, kLevel, kLeaf, 6, "高光调整"},
    {'st4B', "阴影", "Shadows Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "ShadowsReduction"},
    {'st4C', "中间调", "Midtones Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "DarkMidtonesReduction"},
    {'st4E', "高光", "Highlights Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "HighlightsReduction"},
    {'st4F', "红色", "Reds Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "RedsAdjustment"},
    {'st4H', "黄色", "Yellows Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "YellowsAdjustment"},
    {'st4J', "绿色", "Greens Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "GreensAdjustment"},
    {'st4K', "青色", "Cyans Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "CyansAdjustment"},
    {'st4L', "蓝色", "Blues Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "BluesAdjustment"},
    {'st4M', "洋红", "Magentas Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "MagentasAdjustment"},
    {'st4N', "中性色", "Neutrals Noise Level", -20, 20, 0, 200, kLevel, kLeaf, 6, "NeutralsAdjustment"},
    {'st41', "红色", "Reds Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "RedsReduction"},
    {'st43', "黄色", "Yellows Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "YellowsReduction"},
    {'st45', "绿色", "Greens Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "GreensReduction"},
    {'st46', "青色", "Cyans Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "CyansReduction"},
    {'st47', "蓝色", "Blues Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "BluesReduction"},
    {'st48', "洋红", "Magentas Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "MagentasReduction"},
    {'st49', "中性色", "Neutrals Noise Reduction", 0, 100, 100, 128, kPercent, kLeaf, 6, "NeutralsReduction"},

    // The output options are kept in the last-used file but never in preset files.
    // Their leaves name group 5, as stored files and the window's panel expect,
    // although their header is 7.
    {7, "Output Options", nullptr, -1, 1, 0, 100, kNumber, kHeader, -1, "", {}, kOutput},
    {'pdOu', "Output On New Layer", nullptr, 0, 2, 0, 100, kEnum, kLeaf, 5, "", kDestinationLabels, kOutput},
    {'pdNo', "Opacity", "New Layer Opacity", 0, 100, 100, 100, kNumber, kLeaf, 5, "", {}, kOutput},
    {'pdOt', "Output Type", nullptr, 0, 1, 0, 100, kEnum, kLeaf, 5, "", kOutputTypeLabels, kOutput},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run. Short labels repeat
// between groups, as "亮度" does in 'stvB', 'stvK' and 'st4S', so a row must be told apart by its
// id.
std::span<const CDefinitionRow> GetFilterParameterRows() { return kRows; }
