// The parameter and preference definitions as the product defines them: counts,
// order, groups, flags and their categories, ranges and defaults, labels, and the
// agreement with the scripting terminology that hosts read from the module.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "app/PreferenceSchema.h"
#include "resources/PluginResources.h"

namespace {

// Picks out the output group: header 7 and the three leaves under it. The tests treat these four
// apart because they break the rules the other parameters follow for group number, storage key and
// flags.
bool IsOutputOption(int32_t id) {
  return id == 7 || id == kOutputDestinationId || id == kOutputOpacityId || id == kOutputTypeId;
}

// Turns an id into readable text for failure messages. Ids 0 to 255 print as decimal numbers, so
// header 7 gives 7. Anything else, negative ids included, is spelled out as four characters in
// quotes.
std::string Code(int32_t id) {
  if (id >= 0 && id < 256) return std::to_string(id);
  std::string text;
  // Walks from the highest byte to the lowest, so 'stvA' (0x73747641) comes out as s, t, v, A. The
  // mask drops the copies of the sign bit that the right shift brings in for a negative id.
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((id >> shift) & 0xFF);
  return "'" + text + "'";
}

// The definitions as the product's documentation tables them, typed apart from the
// product's own tables: id, short label, long label, minimum, maximum, default, scale,
// kind, level, group, key, enumeration labels, flags.
struct CExpectedDefinition {
  // The rows fill this struct by position, so the order of the members is part of the table. Seven
  // int32_t members stand side by side from minimum to group, and swapping two of them would still
  // compile.
  int32_t id;
  const char* label;
  // Checked against both long labels of a value, which have to be equal.
  const char* longLabel;
  int32_t minimum, maximum, defaultValue, scale, kind, level, group;
  const char* key;
  // The position is the enumeration index, so labels[0] belongs to index 0. An empty list demands
  // that the value has no labels at all.
  std::vector<const char*> labels;
  // Written as a plain number in the rows rather than through CValueFlags, so that a change to
  // those constants shows up as a failed row.
  uint32_t flags;
};

// Rows are matched by index, so a new parameter needs its row at the very position where the
// product defines it, and the counts in the tests below change with it. The Chinese literals are
// compared byte for byte with the product's texts, so this file has to be compiled with an
// execution character set that yields the same GBK bytes.
const CExpectedDefinition kExpectedParameters[] = {
    {'stvS', "滤镜设置", "滤镜设置", 0, 40, 0, 0, 0, 0, -1, "", {}, 0u},
    {2, "降噪程度", "降噪程度", -1, 1, 0, 100, 0, 1, -1, "NoiseLevel", {}, 0u},
    {'stvB', "亮度", "亮度噪点水平", -20, 20, 0, 500, 0, 2, 2, "LuminanceAdjustment", {}, 0u},
    {'stvC', "颜色", "色彩噪点水平", -20, 20, 0, 500, 0, 2, 2, "ColorAdjustment", {}, 0u},
    {3, "噪点减少", "噪点减少", -1, 1, 0, 100, 0, 1, -1, "NoiseReduction", {}, 0u},
    {'stvK', "亮度", "亮度降噪", 0, 100, 100, 128, 1, 2, 3, "LuminanceReduction", {}, 0u},
    {'stvL', "颜色", "彩色降噪", 0, 100, 100, 128, 1, 2, 3, "ColorReduction", {}, 0u},
    {4, "细节", "细节", -1, 1, 0, 100, 0, 1, -1, "DetailProtection", {}, 0u},
    {'st4S', "亮度", "亮度细节保护", 0, 20, 0, 100, 0, 2, 4, "LuminanceDetailProtection", {}, 0u},
    {'st4T', "颜色", "色彩细节保护", 0, 20, 0, 100, 0, 2, 4, "色彩细节保护", {}, 0u},
    {'stvH', "锐化", "锐化", 0, 20, 0, 100, 0, 2, 4, "锐化", {}, 0u},
    {'stvU', "对比", "对比", 0, 20, 0, 100, 0, 2, 4, "对比", {}, 0u},
    {'stvA', "边缘平滑", "边缘平滑", 0, 4, 0, 100, 4, 2, 4, "边缘平滑", {"自动", "高", "正常", "低"}, 0u},
    {5, "频率", "频率", -1, 1, 0, 100, 0, 1, -1, "频率调整", {}, 0u},
    {'stvD', "高频率", "高频率噪点等级", -20, 20, 0, 500, 2, 2, 5, "高频率调整", {}, 0u},
    {'stvE', "中频", "中频噪点水平", -20, 20, 0, 500, 2, 2, 5, "中频率调整", {}, 0u},
    {'stvF', "低频率", "低频噪点等级", -20, 20, 0, 500, 2, 2, 5, "低频率调整", {}, 0u},
    {'stvG', "非常低", "甚低频噪点等级", -20, 20, 0, 500, 2, 2, 5, "非常低频率调整", {}, 0u},
    {'stvM', "高频率", "高频噪点降低", 0, 100, 100, 128, 1, 2, 5, "高频率减少", {}, 0u},
    {'stvN', "中频", "中高频噪点降低", 0, 100, 100, 128, 1, 2, 5, "中频率减少", {}, 0u},
    {'stvO', "低频率", "减少低频噪点", 0, 100, 100, 128, 1, 2, 5, "低频率减少", {}, 0u},
    {'stvP', "非常低", "非常低高频噪点降低", 0, 100, 100, 128, 1, 2, 5, "非常低频率降低", {}, 0u},
    {6, "色调和色彩范围", "色调和色彩范围", -1, 1, 0, 100, 0, 1, -1, "色调调整", {}, 0u},
    {'stvQ', "阴影", "阴影噪点水平", -20, 20, 0, 200, 2, 2, 6, "阴影调整", {}, 0u},
    {'stvR', "中间调", "中间调噪点水平", -20, 20, 0, 200, 2, 2, 6, "黑暗中色调调整", {}, 0u},
    {'stvT', "高光", "高光噪点水平", -20, 20, 0, 200, 2, 2, 6, "高光调整", {}, 0u},
    {'st4B', "阴影", "Shadows Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "ShadowsReduction", {}, 0u},
    {'st4C', "中间调", "Midtones Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "DarkMidtonesReduction", {}, 0u},
    {'st4E', "高光", "Highlights Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "HighlightsReduction", {}, 0u},
    {'st4F', "红色", "Reds Noise Level", -20, 20, 0, 200, 2, 2, 6, "RedsAdjustment", {}, 0u},
    {'st4H', "黄色", "Yellows Noise Level", -20, 20, 0, 200, 2, 2, 6, "YellowsAdjustment", {}, 0u},
    {'st4J', "绿色", "Greens Noise Level", -20, 20, 0, 200, 2, 2, 6, "GreensAdjustment", {}, 0u},
    {'st4K', "青色", "Cyans Noise Level", -20, 20, 0, 200, 2, 2, 6, "CyansAdjustment", {}, 0u},
    {'st4L', "蓝色", "Blues Noise Level", -20, 20, 0, 200, 2, 2, 6, "BluesAdjustment", {}, 0u},
    {'st4M', "洋红", "Magentas Noise Level", -20, 20, 0, 200, 2, 2, 6, "MagentasAdjustment", {}, 0u},
    {'st4N', "中性色", "Neutrals Noise Level", -20, 20, 0, 200, 2, 2, 6, "NeutralsAdjustment", {}, 0u},
    {'st41', "红色", "Reds Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "RedsReduction", {}, 0u},
    {'st43', "黄色", "Yellows Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "YellowsReduction", {}, 0u},
    {'st45', "绿色", "Greens Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "GreensReduction", {}, 0u},
    {'st46', "青色", "Cyans Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "CyansReduction", {}, 0u},
    {'st47', "蓝色", "Blues Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "BluesReduction", {}, 0u},
    {'st48', "洋红", "Magentas Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "MagentasReduction", {}, 0u},
    {'st49', "中性色", "Neutrals Noise Reduction", 0, 100, 100, 128, 1, 2, 6, "NeutralsReduction", {}, 0u},
    {7, "Output Options", "Output Options", -1, 1, 0, 100, 0, 1, -1, "", {}, 0x00D90000u},
    {'pdOu', "Output On New Layer", "Output On New Layer", 0, 2, 0, 100, 4, 2, 5, "", {"Current Layer", "New Layer", "New Document"}, 0x00D90000u},
    {'pdNo', "Opacity", "New Layer Opacity", 0, 100, 100, 100, 0, 2, 5, "", {}, 0x00D90000u},
    {'pdOt', "Output Type", "Output Type", 0, 1, 0, 100, 4, 2, 5, "", {"Current Preview", "All Previews"}, 0x00D90000u},
};

// Every preference has the scale 100, the level 0, the group -1, no key and no flags.
CExpectedDefinition Preference(int32_t id, const char* label, const char* longLabel,
                               int32_t minimum, int32_t maximum, int32_t defaultValue,
                               int32_t kind, std::vector<const char*> labels) {
  // Filled by position: the 100 after defaultValue is the scale, the 0 after kind is the level,
  // and -1 and the empty string are group and key. The labels arrive by value, so they can be
  // moved into the row.
  return {id, label, longLabel, minimum, maximum, defaultValue, 100, kind, 0, -1, "",
          std::move(labels), 0u};
}

// id, short label, long label, minimum, maximum, default, kind, enumeration labels.
const CExpectedDefinition kExpectedPreferences[] = {
    Preference('prWw', "窗口宽度", "窗口宽度", 1050, 3000, 1050, 0, {}),
    Preference('prWh', "窗口高度", "窗口高度", 752, 3000, 752, 0, {}),
    Preference('prWz', "窗口最大化", "窗口最大化", 0, 1, 0, 0, {}),
    Preference('prCg', "折叠组", "折叠组", 0, 2147483647, 0, 0, {}),
    Preference('prTm', "颜色主题", "颜色主题", 0, 1, 0, 4, {"黑色", "银色"}),
    Preference('prBl', "亮度", "亮度", 0, 100, 80, 0, {}),
    Preference('prPb', "主预览", "主预览背景颜色", 0, 100, 50, 1, {}),
    Preference('prTb', "Thumbnail", "Thumbnail Background Color", 0, 100, 20, 1, {}),
    Preference('prMm', "Match Background with Mask Color", "Match Background with Mask Color", 0, 1, 1, 0, {}),
    Preference('prTc', "线程计数", "线程计数", 0, 8, 0, 4, {"自动", "1", "2", "3", "4", "5", "6", "7", "8"}),
    Preference('prPm', "预览模式", "预览模式", 0, 1, 1, 0, {}),
    Preference('prPs', "Preview Split View", "Preview Split View", 0, 2, 0, 0, {}),
    Preference('prMe', "Auto Expand Preview", "Auto Expand Mask Preview", 0, 1, 1, 0, {}),
    Preference('prMl', "Default Latitude", "Default Latitude", 10, 100, 40, 0, {}),
    Preference('prSe', "Auto-switch to \"Expand Mask Color\"", "Auto-switch to \"Expand Mask Color\"", 0, 1, 1, 0, {}),
    Preference('prCw', "Center-Weighted \"Auto Mask\"", "Center-Weighted \"Auto Mask\"", 0, 1, 0, 0, {}),
    Preference('prBp', "Bracketing Parameter", "Bracketing Parameter", 0, -1, 0, 0, {}),
    Preference('prBr', "Bracketing Previews", "Bracketing Previews", 3, 7, 3, 0, {}),
    Preference('prBs', "Bracketing Step", "Bracketing Step", 2, 30, 2, 0, {}),
    Preference('prBc', "Bracketing Replace Previews", "Bracketing Replace Previews", 0, 1, 1, 0, {}),
    Preference('prIm', "Presets Imported", "Presets Imported", 0, 1, 0, 0, {}),
    Preference('prU1', "检查更新", "检查更新", 0, 1, 1, 0, {}),
    Preference('prU2', "更新时间表", "更新时间表", 0, 2, 0, 0, {}),
    Preference('prU3', "Last Time Updated", "Last Time Updated", 0, 2147483647, 0, 0, {}),
    Preference('prTx', "Maximum Cached", "Maximum Cached", 0, 100, 40, 0, {}),
    Preference('prTi', "Cache", "Thumbnail Cache Size", 1, 40, 5, 0, {}),
    Preference('prTs', "Maximum Size", "Maximum Thumbnail Size", 200, 700, 480, 0, {}),
    Preference('prBo', "Use Last Params", "Use Parameters From Last Session As Default", 0, 1, 0, 0, {}),
    Preference('prBf', "Show File Names", "Show File Names", 0, 1, 0, 0, {}),
    Preference('prBb', "Prepare On Startup", "Prepare Editable Versions At The Beginning", 0, 1, 0, 0, {}),
};

// Compares the count first and then each text. A failed ASSERT returns from this helper only, so
// ExpectRows carries on with the next row and one run reports every row that differs.
void ExpectLabels(const CValue& value, const std::vector<const char*>& labels) {
  ASSERT_EQ(value.GetEnumLabelCount(), static_cast<int32_t>(labels.size()));
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string* label = value.GetEnumLabel(static_cast<int32_t>(i));
    // GetEnumLabel gives null for an index without a label, so the pointer is checked before the
    // next line dereferences it.
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(*label, labels[i]) << i;
  }
}

// N is deduced from the array, so the number of rows is itself the expected count and needs no
// separate constant.
template <std::size_t N>
void ExpectRows(const CValueList& values, const CExpectedDefinition (&rows)[N]) {
  // Fatal on purpose: the loop indexes both lists up to N, and a shorter product list would be
  // read past its end.
  ASSERT_EQ(values.GetCount(), N);
  for (std::size_t i = 0; i < N; ++i) {
    const CExpectedDefinition& row = rows[i];
    const CValue& value = values[i];
    // Adds the id to every failure in this pass, including those raised inside ExpectLabels, which
    // does not know the row.
    SCOPED_TRACE(Code(row.id));
    EXPECT_EQ(value.GetId(), row.id);
    EXPECT_EQ(value.GetLabel(), row.label);
    EXPECT_EQ(value.GetLongLabel(), row.longLabel);
    EXPECT_EQ(value.GetLongLabel2(), row.longLabel);
    EXPECT_EQ(value.GetMin(), row.minimum);
    EXPECT_EQ(value.GetMax(), row.maximum);
    EXPECT_EQ(value.GetDefault(), row.defaultValue);
    EXPECT_EQ(value.GetScale(), row.scale);
    EXPECT_EQ(value.GetKind(), row.kind);
    EXPECT_EQ(value.GetLevel(), row.level);
    EXPECT_EQ(value.GetGroup(), row.group);
    EXPECT_EQ(value.GetKey(), row.key);
    EXPECT_EQ(value.GetFlags(), row.flags);
    ExpectLabels(value, row.labels);
  }
}

// The test framework builds a new fixture for each test, so each one sees definitions made from
// scratch and cannot be affected by another.
class SchemaTest : public ::testing::Test {
 protected:
  // Both definition calls go through the product, while the tests read the results from the
  // application: the parameters from its session, the preferences from the application itself.
  void SetUp() override {
    mProduct.DefineParameters();
    mProduct.DefinePreferences();
  }
  const CValueList& Parameters() const { return mApplication.GetSession().GetValues(); }
  const CValueList& Preferences() const { return mApplication.GetPreferences(); }
  // For defined ids only. FindValueById returns null for an unknown id, and the result is
  // dereferenced here without a check.
  const CValue& Parameter(int32_t id) const { return *FindValueById(Parameters(), id); }

  // Has to be declared before mProduct, which is given its address. Members are built in this
  // order and destroyed in reverse, so the application outlives the product that points to it.
  CPSPluginApplication mApplication;
  CGMApplication mProduct{&mApplication};
};

// ---- Parameters -------------------------------------------------------------------------

TEST_F(SchemaTest, FortySevenParametersWithSixGroupHeaders) {
  const CValueList& values = Parameters();
  // Fatal because the fixed index 46 below needs all 47 entries.
  ASSERT_EQ(values.GetCount(), 47u);
  EXPECT_EQ(values[0].GetId(), kPresetSelectorId);
  EXPECT_EQ(values[46].GetId(), kOutputTypeId);
  std::vector<int32_t> headers;
  int32_t leaves = 0;
  std::set<int32_t> ids;
  for (const CValue& value : values) {
    SCOPED_TRACE(Code(value.GetId()));
    // insert reports false in second when the id is already in the set. Lookups go by id, so a
    // repeated id would leave one of the two definitions out of reach.
    EXPECT_TRUE(ids.insert(value.GetId()).second) << "twice";
    // Collected in list order, so the comparison after the loop checks the sequence of the headers
    // as well as their ids.
    if (value.GetLevel() == CParameterLevel::kGroupHeader) headers.push_back(value.GetId());
    if (value.GetLevel() == CParameterLevel::kLeaf) ++leaves;
    if (value.GetLevel() == CParameterLevel::kStandAlone) {
      EXPECT_EQ(value.GetId(), kPresetSelectorId);
    }
  }
  EXPECT_EQ(headers, (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
  // With 6 headers and 40 leaves, one of the 47 entries remains, and the loop has already required
  // a stand-alone entry to be the preset selector.
  EXPECT_EQ(leaves, 40);
}

// Every definition is its row of the table, in the table's order.
TEST_F(SchemaTest, EveryParameterIsItsRowOfTheTable) { ExpectRows(Parameters(), kExpectedParameters); }

// Every leaf names the header it follows, except the output options, which name the
// frequency group 5 under their own header 7.
TEST_F(SchemaTest, EveryLeafBelongsToTheGroupItFollows) {
  // Holds the last header passed. For example, header 2 sets it to 2, 'stvB' and 'stvC' must then
  // name group 2, and header 3 replaces it before 'stvK' is reached.
  int32_t header = -1;
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    if (value.GetLevel() == CParameterLevel::kGroupHeader) {
      header = value.GetId();
      EXPECT_EQ(value.GetGroup(), -1);
      EXPECT_EQ(value.GetMin(), -1);
      EXPECT_EQ(value.GetMax(), 1);
    } else if (value.GetLevel() == CParameterLevel::kLeaf) {
      EXPECT_EQ(value.GetGroup(), IsOutputOption(value.GetId()) ? 5 : header);
      // Group 5 says nothing about where an output option stands in the list, so its place under
      // header 7 is checked separately.
      if (IsOutputOption(value.GetId())) {
        EXPECT_EQ(header, 7);
      }
    } else {
      EXPECT_EQ(value.GetGroup(), -1);
    }
  }
}

// Checks the fields on which all parameters agree, then the storage keys, which must be present
// exactly where expected and must not repeat.
TEST_F(SchemaTest, ParametersShareStepReservedFieldAndLabels) {
  std::set<std::string> keys;
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    EXPECT_EQ(value.GetStep(), 1);
    EXPECT_EQ(value.GetReserved(), -1);
    EXPECT_FALSE(value.IsMultiIndex());
    EXPECT_FALSE(value.GetLabel().empty());
    EXPECT_FALSE(value.GetLongLabel().empty());
    EXPECT_EQ(value.GetLongLabel2(), value.GetLongLabel());
    // Only the preset selector and the output options are not stored under a key.
    const bool keyless = value.GetId() == kPresetSelectorId || IsOutputOption(value.GetId());
    EXPECT_EQ(value.GetKey().empty(), keyless);
    // The five keyless entries share the empty string, so they are left out of the duplicate
    // check. The other 42 parameters each need a key of their own, since two with the same key
    // could not be told apart by it.
    if (!keyless) {
      EXPECT_TRUE(keys.insert(value.GetKey()).second) << "key twice";
    }
  }
  // The texts are GBK bytes.
  EXPECT_EQ(Parameter(kPresetSelectorId).GetLabel(), "\xC2\xCB\xBE\xB5\xC9\xE8\xD6\xC3");
  // Hex escapes fix the bytes whatever character set the compiler uses for literals, which the
  // Chinese texts in the table above depend on.
  EXPECT_EQ(Parameter('stvA').GetKey(), "\xB1\xDF\xD4\xB5\xC6\xBD\xBB\xAC");
  EXPECT_EQ(Parameter('stvK').GetKey(), "LuminanceReduction");
}

// Only the output options carry flags: kept in the last-used file, never in preset
// files, not re-rendering the preview, the same in every preview and through every
// history step. Every other parameter takes part in every category.
TEST_F(SchemaTest, OnlyTheOutputOptionsCarryFlags) {
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    const bool output = IsOutputOption(value.GetId());
    // The table gives the same flags as a number, so the two tests together also fix the value of
    // kOutputOptions.
    EXPECT_EQ(value.GetFlags(), output ? CValueFlags::kOutputOptions : 0u);
    // The category bits work as exclusions: a value with no flags matches each category asked for
    // here, and a set bit takes the value out of one.
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kPresetFile), !output);
    EXPECT_TRUE(value.MatchesCategory(CValueFlags::kLastUsedFile));
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kRenders), !output);
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kHistory), !output);
    // Tested on the raw bits because this flag states a property of the value and is not used as a
    // category to match.
    EXPECT_EQ((value.GetFlags() & CValueFlags::kSharedByPreviews) != 0, output);
    EXPECT_EQ(value.GetFlags() & CValueFlags::kFinalRenderUsesDefault, 0u);
  }
}

// Both bounds are inclusive and defaults often sit on one of them: 'stvK' starts at its maximum
// 100, 'st4S' at its minimum 0. A value that has just been defined must already hold its default.
TEST_F(SchemaTest, EveryParameterStartsAtADefaultInsideItsRange) {
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    EXPECT_LE(value.GetMin(), value.GetDefault());
    EXPECT_LE(value.GetDefault(), value.GetMax());
    EXPECT_EQ(value.GetCurrentValue(), value.GetDefault());
  }
}

// Noise levels -20..20 at 0; reductions 0..100 per cent at 100 with scale 128; detail,
// sharpening and contrast 0..20 at 0. The preset selector alone has scale 0.
TEST_F(SchemaTest, TheParameterFamiliesHaveTheirRanges) {
  // The totals are compared after the loop. Without them a branch that no parameter enters would
  // pass unnoticed.
  int32_t levels = 0, reductions = 0;
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    // Comparing two conditions checks both directions: the selector must have scale 0 and no other
    // parameter may.
    EXPECT_EQ(value.GetScale() == 0, value.GetId() == kPresetSelectorId);
    if (value.GetLevel() != CParameterLevel::kLeaf || IsOutputOption(value.GetId())) continue;
    // One trait selects the family and the rest are then checked. The kind would not do here,
    // because 'stvB' has kind 0 and 'stvD' kind 2 although both are noise levels.
    if (value.GetMin() == -20) {
      ++levels;
      EXPECT_EQ(value.GetMax(), 20);
      EXPECT_EQ(value.GetDefault(), 0);
      // Luminance, colour and the four frequency levels use 500, which makes 6. The three tones
      // and seven colour ranges use 200, which makes 10.
      EXPECT_TRUE(value.GetScale() == 500 || value.GetScale() == 200);
    } else if (value.GetKind() == CValueKind::kPercent) {
      ++reductions;
      EXPECT_EQ(value.GetMax(), 100);
      EXPECT_EQ(value.GetDefault(), 100);
      EXPECT_EQ(value.GetScale(), 128);
    }
  }
  EXPECT_EQ(levels, 16);
  // Two general reductions, four for the frequencies, three for the tones and seven for the colour
  // ranges.
  EXPECT_EQ(reductions, 16);
  // These four match neither branch of the loop, since their minimum is 0 and they are not
  // percentages, so their maximum is checked by id.
  for (int32_t id : {'st4S', 'st4T', 'stvH', 'stvU'}) {
    EXPECT_EQ(Parameter(id).GetMax(), 20) << Code(id);
  }
}

// Enumerations carry one label per value from 0; edge smoothing reaches 4, one value
// beyond its labels.
TEST_F(SchemaTest, EnumerationsCarryTheirLabels) {
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    const bool enumeration = value.GetKind() == CValueKind::kEnumeration;
    EXPECT_EQ(value.GetEnumLabelCount() > 0, enumeration);
    // A range from 0 needs one label more than its maximum: 'pdOu' runs 0..2 and has three. Edge
    // smoothing would need five but has four, so it is checked on its own below.
    if (enumeration && value.GetId() != 'stvA') {
      EXPECT_EQ(value.GetEnumLabelCount(), value.GetMax() + 1);
    }
  }
  const CValue& edge = Parameter('stvA');
  EXPECT_EQ(edge.GetMax(), 4);
  EXPECT_EQ(edge.GetEnumLabelCount(), 4);
  EXPECT_EQ(*edge.GetEnumLabel(0), "\xD7\xD4\xB6\xAF");  // 自动
  // The value 4 is inside the range but has no label, so code that shows the label of the current
  // value has to expect null.
  EXPECT_EQ(edge.GetEnumLabel(4), nullptr);
  EXPECT_EQ(*Parameter(kOutputDestinationId).GetEnumLabel(2), "New Document");
  EXPECT_EQ(*Parameter(kOutputTypeId).GetEnumLabel(1), "All Previews");
}

// Every key the terminology declares to hosts is a parameter, or one of the module's
// own keys; every parameter a script may set is declared once. An enumerated key's
// values match the parameter's labels, and the settings enumeration names the factory
// presets.
TEST_F(SchemaTest, TheTerminologyDeclaresTheScriptableParameters) {
  // Filled by the first loop and read by the second, so the agreement is checked both ways: what
  // is declared exists, and what is scriptable is declared.
  std::set<int32_t> declared;
  for (const CTermParameterDef& parameter : GetTerminologyParameters()) {
    const auto key = static_cast<int32_t>(parameter.key);
    SCOPED_TRACE(Code(key));
    EXPECT_TRUE(declared.insert(key).second) << "declared twice";
    // Placed after the insert, so the module's own two keys still count as duplicates if repeated,
    // and before the lookup, which would find no parameter for them.
    if (key == 'npYG' || key == 'npYH') continue;
    const CValue* value = FindValueById(Parameters(), key);
    // Fatal because the next check dereferences the pointer.
    ASSERT_NE(value, nullptr) << "no such parameter";
    EXPECT_NE(value->GetLevel(), CParameterLevel::kGroupHeader);
    EXPECT_FALSE(IsOutputOption(key));
  }
  for (const CValue& value : Parameters()) {
    // Of the 47 parameters, the 6 headers and the 3 output leaves drop out, which leaves 38 that
    // must be declared.
    const bool scriptable =
        value.GetLevel() != CParameterLevel::kGroupHeader && !IsOutputOption(value.GetId());
    EXPECT_EQ(declared.count(value.GetId()) == 1, scriptable) << Code(value.GetId());
  }
  // Finds the values of an enumeration by its type code. An unknown type gives an empty span,
  // whose size 0 then fails the comparisons below. Both returns need the same type, because the
  // lambda's return type is deduced.
  const auto valuesOf = [](uint32_t type) {
    for (const CTermEnumerationDef& enumeration : GetTerminologyEnumerations()) {
      if (enumeration.type == type) return enumeration.values;
    }
    return std::span<const CTermEnumValueDef>{};
  };
  // The script values follow the four labels of edge smoothing, not its range 0..4.
  EXPECT_EQ(static_cast<int32_t>(valuesOf('tpPd').size()), Parameter('stvA').GetEnumLabelCount());
  EXPECT_EQ(valuesOf('tpSt').size(), 15u);  // the fourteen presets and "Custom"
}

// ---- Preferences ------------------------------------------------------------------------

TEST_F(SchemaTest, ThirtyPreferencesInFileOrder) {
  const CValueList& preferences = Preferences();
  ASSERT_EQ(preferences.GetCount(), 30u);
  EXPECT_EQ(preferences[0].GetId(), 'prWw');
  EXPECT_EQ(preferences[29].GetId(), 'prBb');
  std::set<int32_t> ids;
  for (const CValue& value : preferences) {
    SCOPED_TRACE(Code(value.GetId()));
    EXPECT_TRUE(ids.insert(value.GetId()).second) << "twice";
    // The shift leaves the two leading characters: 'prWw' is 0x70725777, and 0x7072 is 'pr'.
    EXPECT_EQ(value.GetId() >> 16, 'pr');
    EXPECT_EQ(value.GetStep(), 1);
    EXPECT_EQ(value.GetScale(), 100);
    EXPECT_EQ(value.GetLevel(), 0);
    EXPECT_EQ(value.GetGroup(), -1);
    EXPECT_EQ(value.GetReserved(), -1);
    EXPECT_TRUE(value.GetKey().empty());
    EXPECT_EQ(value.GetFlags(), 0u);
    EXPECT_FALSE(value.IsMultiIndex());
    EXPECT_FALSE(value.GetLabel().empty());
    EXPECT_EQ(value.GetLongLabel2(), value.GetLongLabel());
    EXPECT_EQ(value.GetCurrentValue(), value.GetDefault());
  }
}

// The comparison is literal and does not judge the ranges, so the row of 'prBp' passes with its
// maximum of -1 below its minimum of 0.
TEST_F(SchemaTest, EveryPreferenceIsItsRowOfTheTable) { ExpectRows(Preferences(), kExpectedPreferences); }

// Defaults lie inside the ranges, except for the bracketing parameter, whose "range"
// 0..-1 only marks a four-character code that is not to be clamped.
TEST_F(SchemaTest, PreferenceDefaultsLieInsideTheirRanges) {
  for (const CValue& value : Preferences()) {
    SCOPED_TRACE(Code(value.GetId()));
    // Skips the general check, which would demand that the default 0 be at most -1.
    if (value.GetId() == 'prBp') {
      EXPECT_EQ(value.GetMin(), 0);
      EXPECT_EQ(value.GetMax(), -1);
      continue;
    }
    EXPECT_LE(value.GetMin(), value.GetDefault());
    EXPECT_LE(value.GetDefault(), value.GetMax());
  }
  // The largest int32_t, so no non-negative value is above the limit.
  EXPECT_EQ(FindValueById(Preferences(), 'prCg')->GetMax(), 2147483647);
  EXPECT_EQ(FindValueById(Preferences(), 'prU3')->GetMax(), 2147483647);
  // The stored number is an index into the labels. Index 0 is the automatic choice, and from 1 on
  // the index equals the number of threads shown.
  EXPECT_EQ(FindValueById(Preferences(), kPrefThreadCount)->GetDefault(), 0);
}

TEST_F(SchemaTest, OnlyThemeAndThreadCountAreEnumerations) {
  for (const CValue& value : Preferences()) {
    SCOPED_TRACE(Code(value.GetId()));
    const bool enumeration = value.GetId() == 'prTm' || value.GetId() == kPrefThreadCount;
    EXPECT_EQ(value.GetKind() == CValueKind::kEnumeration, enumeration);
    // The theme needs 1 + 1 = 2 labels and the thread count 8 + 1 = 9. Short ranges such as 0..2
    // of 'prPs' do not make an enumeration, so those preferences must have no labels.
    EXPECT_EQ(value.GetEnumLabelCount(), enumeration ? value.GetMax() + 1 : 0);
  }
  const CValue& threads = *FindValueById(Preferences(), kPrefThreadCount);
  EXPECT_EQ(*threads.GetEnumLabel(0), "\xD7\xD4\xB6\xAF");  // 自动
  EXPECT_EQ(*threads.GetEnumLabel(8), "8");
  EXPECT_EQ(FindValueById(Preferences(), 'prSe')->GetLabel(), "Auto-switch to \"Expand Mask Color\"");
}

}  // namespace
