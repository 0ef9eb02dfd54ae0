// The fourteen factory presets: their codes, names and group, and that each sets every
// leaf parameter exactly once, its own values first, each inside the parameter's range.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/FactoryPresets.h"
#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "resources/PluginResources.h"

namespace {

class FactoryPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mProduct.DefineParameters();
    mProduct.DefinePresets(kFactoryPresetGroup);
  }
  const CValueList& Definitions() const { return mApplication.GetSession().GetValues(); }
  const CPresetList& Presets() const { return mApplication.GetPresets(); }
  const CPreset& Preset(int32_t code) {
    const CPreset* preset = mApplication.FindPreset(code);
    EXPECT_NE(preset, nullptr);
    return *preset;
  }

  CPSPluginApplication mApplication;
  CGMApplication mProduct{&mApplication};
};

TEST_F(FactoryPresetsTest, FourteenPresetsFromSetAToSetN) {
  ASSERT_EQ(Presets().size(), 14u);
  for (size_t i = 0; i < Presets().size(); ++i) {
    const CPreset& preset = Presets()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(preset.GetId(), 'setA' + static_cast<int32_t>(i));
    EXPECT_TRUE(preset.IsFactory());
    EXPECT_EQ(preset.GetGroup(), "\xCD\xA8\xD3\xC3\xD4\xA4\xC9\xE8");  // 通用预设
    EXPECT_FALSE(preset.GetName().empty());
    EXPECT_FALSE(preset.GetDescription().empty());
    EXPECT_TRUE(preset.GetFilePath().empty());
    EXPECT_EQ(preset.GetApplication(), &mApplication);
  }
  EXPECT_EQ(Presets()[0].GetName(), "\xC4\xAC\xC8\xCF");  // 默认
}

// Each preset's own pairs come first, in table order; every other leaf follows at its
// default, in definition order; the preset selector is never among them.
TEST_F(FactoryPresetsTest, EachPresetSetsEveryLeafOnceItsOwnValuesFirst) {
  auto pair = GetFactoryPresetPairs().begin();
  for (const CPreset& preset : Presets()) {
    SCOPED_TRACE(preset.GetId());
    ASSERT_EQ(preset.GetCount(), 40u);
    size_t own = 0;
    for (; pair->id != 0; ++pair, ++own) {
      EXPECT_EQ(preset[own].GetId(), pair->id);
      EXPECT_EQ(preset[own].GetCurrentValue(), pair->value);
    }
    EXPECT_EQ(pair->value, preset.GetId());
    ++pair;
    std::set<int32_t> ids;
    for (size_t i = 0; i < preset.GetCount(); ++i) {
      const CValueData& value = preset[i];
      const CValue* definition = FindValueById(Definitions(), value.GetId());
      ASSERT_NE(definition, nullptr);
      EXPECT_TRUE(ids.insert(value.GetId()).second) << "twice";
      EXPECT_EQ(definition->GetLevel(), CParameterLevel::kLeaf);
      EXPECT_GE(value.GetCurrentValue(), definition->GetMin());
      EXPECT_LE(value.GetCurrentValue(), definition->GetMax());
      if (i >= own) {
        EXPECT_EQ(value.GetCurrentValue(), definition->GetDefault());
      }
    }
  }
  EXPECT_EQ(pair, GetFactoryPresetPairs().end());
}

TEST_F(FactoryPresetsTest, TheDefaultPresetLeavesLevelsAtZeroAndOtherReductionsFull) {
  const CPreset& preset = Preset('setA');
  for (const CValueData& value : preset) {
    const CValue& definition = *FindValueById(Definitions(), value.GetId());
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
  EXPECT_EQ(preset[9].GetId(), 'stvA');
  EXPECT_EQ(preset[9].GetCurrentValue(), 0);
}

// The scripting terminology names the same codes; its fifteenth, "Custom", has no
// preset.
TEST_F(FactoryPresetsTest, TheTerminologyNamesTheSameCodes) {
  for (const CTermEnumerationDef& enumeration : GetTerminologyEnumerations()) {
    if (enumeration.type != 'tpSt') continue;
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
  EXPECT_EQ(Presets().size(), 28u);
  mApplication.SetApplicationFunction(std::make_unique<CGMApplication>(&mApplication));
  mApplication.LoadPresets(true);
  EXPECT_EQ(Presets().size(), 14u);
  mApplication.LoadPresets(false);
  EXPECT_TRUE(Presets().empty());
}

// Applying a factory preset sets its values and tells the product.
TEST_F(FactoryPresetsTest, ApplyingAPresetSetsItsValues) {
  mApplication.GetSession().SetApplication(&mApplication);
  ASSERT_TRUE(mApplication.GetSession().ApplyPreset('setB'));
  const CValueList& values = Definitions();
  EXPECT_EQ(FindValueById(values, 'st4L')->GetCurrentValue(), 20);
  EXPECT_EQ(FindValueById(values, 'stvA')->GetCurrentValue(), 3);
  EXPECT_FALSE(mApplication.GetSession().ApplyPreset('setO'));
}

}  // namespace
