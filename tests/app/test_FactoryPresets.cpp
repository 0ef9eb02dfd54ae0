// The fourteen factory presets: their codes, names and group, and that each sets every
// leaf parameter exactly once, its own values first, each inside the parameter's range.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/FactoryPresets.h"
#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "resources/PluginResources.h"

namespace {

// The presets as the product's documentation tables them, typed apart from the
// product's own table: code, name, description, and the values each sets, in order.
struct CExpectedPreset {
  // A four-character literal packed into an integer, so codes that differ only in their last
  // letter are consecutive numbers: 'setA' + 2 is 'setC'.
  int32_t code;
  const char* name;
  const char* description;
  // Pairs of parameter id and value. The order is part of the expectation, because entry i here is
  // compared with entry i of the preset.
  std::vector<std::pair<int32_t, int32_t>> values;
};

// Row p is compared with preset p, so the rows must stay in the order in which the product defines
// its presets. Don't sort or trim the values within a row either: 'setD' lists stvH before st4T,
// unlike the other rows that hold both, and 'setC' names stvA although 0 is its default.
const CExpectedPreset kExpectedPresets[] = {
    {'setA', "默认", "默认设置", {{'stvK', 70}, {'stvL', 80}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setB', "景观", "对于景观与自然摄影", {{'stvK', 80}, {'stvL', 90}, {'stvM', 80}, {'stvN', 80}, {'stvO', 100}, {'stvP', 100}, {'stvA', 3}, {'st4J', -10}, {'st4K', 10}, {'st4L', 20}, {'st41', 80}, {'st43', 80}, {'st45', 70}, {'st48', 80}, {'st49', 80}, {'st4S', 5}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setC', "夜景", "针对夜间拍摄进行了优化", {{'stvE', 2}, {'stvF', 2}, {'stvG', 4}, {'stvK', 80}, {'stvL', 90}, {'stvM', 40}, {'stvN', 80}, {'stvO', 80}, {'stvP', 80}, {'stvA', 0}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setD', "肖像", "优化人像照片", {{'stvE', -2}, {'stvF', -4}, {'stvG', -10}, {'stvC', 6}, {'stvK', 90}, {'stvL', 90}, {'stvM', 50}, {'stvN', 80}, {'stvO', 100}, {'stvP', 100}, {'stvA', 1}, {'stvH', 1}, {'st4T', 5}, {'stvU', 5}}},
    {'setE', "胶片颗粒效果", "模拟胶片颗粒", {{'stvK', 90}, {'stvM', 40}, {'stvN', 80}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setF', "更强的噪点", "略微调整设置", {{'stvK', 70}, {'stvL', 80}, {'stvB', 4}, {'stvC', 4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setG', "更强的亮度噪点", "略微调整亮度噪点设置", {{'stvK', 70}, {'stvL', 80}, {'stvB', 8}, {'stvC', 2}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setH', "更强的色彩噪点", "略微调整颜色噪点", {{'stvK', 70}, {'stvL', 80}, {'stvB', 2}, {'stvC', 8}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setI', "较弱的噪点", "对于不太嘈杂的图像", {{'stvK', 70}, {'stvL', 80}, {'stvB', -4}, {'stvC', -4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setJ', "全部降噪", "全部去除噪点，在光滑的表面", {{'stvA', 1}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setK', "全部（强噪点）", "全部去除噪点略有侵略性的设置", {{'stvA', 1}, {'stvB', 4}, {'stvC', 4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setL', "全部（更强的亮度噪点）", "全部去除噪点略有侵略性的亮度噪声设置", {{'stvA', 1}, {'stvB', 8}, {'stvC', 2}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setM', "全部（更强的颜色噪点）", "全部去除噪点略有侵略性的亮度颜色设置", {{'stvA', 1}, {'stvB', 2}, {'stvC', 8}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
    {'setN', "全部（弱噪点）", "全部去除噪点的图像噪点小", {{'stvA', 1}, {'stvB', -4}, {'stvC', -4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}}},
};

// Calls the product directly on a bare application, without Initialize or LoadPresets, so each
// test starts from exactly one set of definitions and one set of presets.
class FactoryPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parameters come first because a preset also holds the leaves its row doesn't name, at
    // the defaults of these definitions.
    mProduct.DefineParameters();
    mProduct.DefinePresets(kFactoryPresetGroup);
  }
  // The session's value list serves both as the definitions (level, range, default) and as the
  // current values, so ApplyPreset changes what this returns.
  const CValueList& Definitions() const { return mApplication.GetSession().GetValues(); }
  const CPresetList& Presets() const { return mApplication.GetPresets(); }
  const CPreset& Preset(int32_t code) {
    const CPreset* preset = mApplication.FindPreset(code);
    EXPECT_NE(preset, nullptr);
    return *preset;
  }

  // Must be declared before mProduct, which is given its address; members are built in this order
  // and destroyed in reverse.
  CPSPluginApplication mApplication;
  CGMApplication mProduct{&mApplication};
};

TEST_F(FactoryPresetsTest, FourteenPresetsFromSetAToSetN) {
  ASSERT_EQ(Presets().size(), 14u);
  for (size_t i = 0; i < Presets().size(); ++i) {
    const CPreset& preset = Presets()[i];
    SCOPED_TRACE(i);
    // For example, i = 13 gives 'setA' + 13, which is 'setN'.
    EXPECT_EQ(preset.GetId(), 'setA' + static_cast<int32_t>(i));
    EXPECT_TRUE(preset.IsFactory());
    EXPECT_EQ(preset.GetGroup(), "\xCD\xA8\xD3\xC3\xD4\xA4\xC9\xE8");  // 通用预设
    EXPECT_FALSE(preset.GetName().empty());
    EXPECT_FALSE(preset.GetDescription().empty());
    EXPECT_TRUE(preset.GetFilePath().empty());
    EXPECT_EQ(preset.GetApplication(), &mApplication);
  }
  // Spelled as GBK bytes, so this check doesn't depend on how the compiler encodes literals. The
  // plain literals in the table must arrive in the same encoding for the name comparisons to hold.
  EXPECT_EQ(Presets()[0].GetName(), "\xC4\xAC\xC8\xCF");  // 默认
}

// Each preset is its row: its code, name and description, then its own values in the
// row's order; every other leaf follows at its default, in definition order; the
// preset selector is never among them.
TEST_F(FactoryPresetsTest, EachPresetSetsItsRowFirstThenEveryOtherLeafAtItsDefault) {
  ASSERT_EQ(Presets().size(), std::size(kExpectedPresets));
  for (size_t p = 0; p < Presets().size(); ++p) {
    const CPreset& preset = Presets()[p];
    const CExpectedPreset& row = kExpectedPresets[p];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(preset.GetId(), row.code);
    EXPECT_EQ(preset.GetName(), row.name);
    EXPECT_EQ(preset.GetDescription(), row.description);
    // Own and filled-in values together: 'setA' names 5 and gets 35 defaults, 'setB' names 19 and
    // gets 21. Stopping here on a wrong count also keeps the indexing by row below within the
    // preset.
    ASSERT_EQ(preset.GetCount(), 40u);
    const size_t own = row.values.size();
    for (size_t i = 0; i < own; ++i) {
      EXPECT_EQ(preset[i].GetId(), row.values[i].first) << i;
      EXPECT_EQ(preset[i].GetCurrentValue(), row.values[i].second) << i;
    }
    std::set<int32_t> ids;
    for (size_t i = 0; i < preset.GetCount(); ++i) {
      const CValueData& value = preset[i];
      const CValue* definition = FindValueById(Definitions(), value.GetId());
      ASSERT_NE(definition, nullptr);
      // insert reports false for an id already in the set, so a leaf that a row names must not
      // come again among the defaults.
      EXPECT_TRUE(ids.insert(value.GetId()).second) << "twice";
      EXPECT_EQ(definition->GetLevel(), CParameterLevel::kLeaf);
      EXPECT_GE(value.GetCurrentValue(), definition->GetMin());
      EXPECT_LE(value.GetCurrentValue(), definition->GetMax());
      // Only the filled-in entries have to equal the default; the row's own values were compared
      // above.
      if (i >= own) {
        EXPECT_EQ(value.GetCurrentValue(), definition->GetDefault());
      }
    }
  }
}

TEST_F(FactoryPresetsTest, TheDefaultPresetLeavesLevelsAtZeroAndOtherReductionsFull) {
  const CPreset& preset = Preset('setA');
  for (const CValueData& value : preset) {
    const CValue& definition = *FindValueById(Definitions(), value.GetId());
    // stvK and stvL are picked out by id before the general branches, whose 0 or 100 would
    // contradict their 70 and 80. A leaf that matches no branch isn't checked here; the row
    // comparison covers it.
    if (value.GetId() == 'stvK') {
      EXPECT_EQ(value.GetCurrentValue(), 70);
    } else if (value.GetId() == 'stvL') {
      EXPECT_EQ(value.GetCurrentValue(), 80);
    } else if (definition.GetMin() == -20) {
      EXPECT_EQ(value.GetCurrentValue(), 0);
    } else if (definition.GetKind() == CValueKind::kPercent) {
      EXPECT_EQ(value.GetCurrentValue(), 100);
    }
  }
  // The output options are leaves too, held at their defaults.
  EXPECT_EQ(FindValueDataById(preset, kOutputDestinationId)->GetCurrentValue(), 0);
  EXPECT_EQ(FindValueDataById(preset, kOutputOpacityId)->GetCurrentValue(), 100);
}

TEST_F(FactoryPresetsTest, NightSceneSetsEdgeSmoothingToItsDefaultExplicitly) {
  const CPreset& preset = Preset('setC');
  // Index 9 is the tenth pair of the 'setC' row, after stvE, stvF, stvG and stvK to stvP. The
  // position is what shows that the value is explicit: a filled-in stvA would also be 0, but would
  // come after the row's 13 own values.
  EXPECT_EQ(preset[9].GetId(), 'stvA');
  EXPECT_EQ(preset[9].GetCurrentValue(), 0);
}

// The scripting terminology names the same codes; its fifteenth, "Custom", has no
// preset.
TEST_F(FactoryPresetsTest, TheTerminologyNamesTheSameCodes) {
  for (const CTermEnumerationDef& enumeration : GetTerminologyEnumerations()) {
    if (enumeration.type != 'tpSt') continue;
    // Fourteen presets plus one. The loop below relies on this count and on the extra value being
    // the last.
    ASSERT_EQ(enumeration.values.size(), Presets().size() + 1);
    for (size_t i = 0; i < Presets().size(); ++i) {
      EXPECT_EQ(static_cast<int32_t>(enumeration.values[i].code), Presets()[i].GetId());
    }
    EXPECT_EQ(mApplication.FindPreset(static_cast<int32_t>(enumeration.values.back().code)),
              nullptr);
  }
}

// Defining them again appends another set; loading the preset list empties it first.
TEST_F(FactoryPresetsTest, LoadingThePresetsReplacesTheList) {
  mProduct.DefinePresets(kFactoryPresetGroup);
  // The 14 from SetUp plus 14 more with the same codes; defining doesn't look for duplicates.
  EXPECT_EQ(Presets().size(), 28u);
  // LoadPresets needs a product that the application owns, and mProduct is a fixture member that
  // can't be handed over, so a second one is made.
  mApplication.SetApplicationFunction(std::make_unique<CGMApplication>(&mApplication));
  mApplication.LoadPresets(true);
  // Without the emptying, this would be 28 + 14 = 42.
  EXPECT_EQ(Presets().size(), 14u);
  // False leaves out the factory presets, and there are no user presets here to remain.
  mApplication.LoadPresets(false);
  EXPECT_TRUE(Presets().empty());
}

// Applying a factory preset sets its values and tells the product.
TEST_F(FactoryPresetsTest, ApplyingAPresetSetsItsValues) {
  // ApplyPreset gets only a code, while the presets belong to the application, so the session is
  // linked to it by hand, as no Initialize runs here.
  mApplication.GetSession().SetApplication(&mApplication);
  ASSERT_TRUE(mApplication.GetSession().ApplyPreset('setB'));
  const CValueList& values = Definitions();
  EXPECT_EQ(FindValueById(values, 'st4L')->GetCurrentValue(), 20);
  EXPECT_EQ(FindValueById(values, 'stvA')->GetCurrentValue(), 3);
  // 'setO' is the first code after 'setN'; a code without a preset is refused.
  EXPECT_FALSE(mApplication.GetSession().ApplyPreset('setO'));
}

}  // namespace
