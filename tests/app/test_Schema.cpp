// The parameter and preference definitions as the product defines them: counts,
// order, groups, flags and their categories, ranges and defaults, labels, and the
// agreement with the scripting terminology that hosts read from the module.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "app/PreferenceSchema.h"
#include "resources/PluginResources.h"

namespace {

bool IsOutputOption(int32_t id) {
  return id == 7 || id == kOutputDestinationId || id == kOutputOpacityId || id == kOutputTypeId;
}

std::string Code(int32_t id) {
  if (id >= 0 && id < 256) return std::to_string(id);
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((id >> shift) & 0xFF);
  return "'" + text + "'";
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mProduct.DefineParameters();
    mProduct.DefinePreferences();
  }
  const CValueList& Parameters() const { return mApplication.GetSession().GetValues(); }
  const CValueList& Preferences() const { return mApplication.GetPreferences(); }
  const CValue& Parameter(int32_t id) const { return *FindValueById(Parameters(), id); }

  CPSPluginApplication mApplication;
  CGMApplication mProduct{&mApplication};
};

// ---- Parameters -------------------------------------------------------------------------

TEST_F(SchemaTest, FortySevenParametersWithSixGroupHeaders) {
  const CValueList& values = Parameters();
  ASSERT_EQ(values.GetCount(), 47u);
  EXPECT_EQ(values[0].GetId(), kPresetSelectorId);
  EXPECT_EQ(values[46].GetId(), kOutputTypeId);
  std::vector<int32_t> headers;
  int32_t leaves = 0;
  std::set<int32_t> ids;
  for (const CValue& value : values) {
    SCOPED_TRACE(Code(value.GetId()));
    EXPECT_TRUE(ids.insert(value.GetId()).second) << "twice";
    if (value.GetLevel() == CParameterLevel::kGroupHeader) headers.push_back(value.GetId());
    if (value.GetLevel() == CParameterLevel::kLeaf) ++leaves;
    if (value.GetLevel() == CParameterLevel::kStandAlone) {
      EXPECT_EQ(value.GetId(), kPresetSelectorId);
    }
  }
  EXPECT_EQ(headers, (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(leaves, 40);
}

// Every leaf names the header it follows, except the output options, which name the
// frequency group 5 under their own header 7.
TEST_F(SchemaTest, EveryLeafBelongsToTheGroupItFollows) {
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
      if (IsOutputOption(value.GetId())) {
        EXPECT_EQ(header, 7);
      }
    } else {
      EXPECT_EQ(value.GetGroup(), -1);
    }
  }
}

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
    if (!keyless) {
      EXPECT_TRUE(keys.insert(value.GetKey()).second) << "key twice";
    }
  }
  // The texts are GBK bytes.
  EXPECT_EQ(Parameter(kPresetSelectorId).GetLabel(), "\xC2\xCB\xBE\xB5\xC9\xE8\xD6\xC3");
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
    EXPECT_EQ(value.GetFlags(), output ? CValueFlags::kOutputOptions : 0u);
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kPresetFile), !output);
    EXPECT_TRUE(value.MatchesCategory(CValueFlags::kLastUsedFile));
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kRenders), !output);
    EXPECT_EQ(value.MatchesCategory(CValueFlags::kHistory), !output);
    EXPECT_EQ((value.GetFlags() & CValueFlags::kSharedByPreviews) != 0, output);
    EXPECT_EQ(value.GetFlags() & CValueFlags::kFinalRenderUsesDefault, 0u);
  }
}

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
  int32_t levels = 0, reductions = 0;
  for (const CValue& value : Parameters()) {
    SCOPED_TRACE(Code(value.GetId()));
    EXPECT_EQ(value.GetScale() == 0, value.GetId() == kPresetSelectorId);
    if (value.GetLevel() != CParameterLevel::kLeaf || IsOutputOption(value.GetId())) continue;
    if (value.GetMin() == -20) {
      ++levels;
      EXPECT_EQ(value.GetMax(), 20);
      EXPECT_EQ(value.GetDefault(), 0);
      EXPECT_TRUE(value.GetScale() == 500 || value.GetScale() == 200);
    } else if (value.GetKind() == CValueKind::kPercent) {
      ++reductions;
      EXPECT_EQ(value.GetMax(), 100);
      EXPECT_EQ(value.GetDefault(), 100);
      EXPECT_EQ(value.GetScale(), 128);
    }
  }
  EXPECT_EQ(levels, 16);
  EXPECT_EQ(reductions, 16);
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
    if (enumeration && value.GetId() != 'stvA') {
      EXPECT_EQ(value.GetEnumLabelCount(), value.GetMax() + 1);
    }
  }
  const CValue& edge = Parameter('stvA');
  EXPECT_EQ(edge.GetMax(), 4);
  EXPECT_EQ(edge.GetEnumLabelCount(), 4);
  EXPECT_EQ(*edge.GetEnumLabel(0), "\xD7\xD4\xB6\xAF");  // 自动
  EXPECT_EQ(edge.GetEnumLabel(4), nullptr);
  EXPECT_EQ(*Parameter(kOutputDestinationId).GetEnumLabel(2), "New Document");
  EXPECT_EQ(*Parameter(kOutputTypeId).GetEnumLabel(1), "All Previews");
}

// Every key the terminology declares to hosts is a parameter, or one of the module's
// own keys; every parameter a script may set is declared once. An enumerated key's
// values match the parameter's labels, and the settings enumeration names the factory
// presets.
TEST_F(SchemaTest, TheTerminologyDeclaresTheScriptableParameters) {
  std::set<int32_t> declared;
  for (const CTermParameterDef& parameter : GetTerminologyParameters()) {
    const auto key = static_cast<int32_t>(parameter.key);
    SCOPED_TRACE(Code(key));
    EXPECT_TRUE(declared.insert(key).second) << "declared twice";
    if (key == 'npYG' || key == 'npYH') continue;
    const CValue* value = FindValueById(Parameters(), key);
    ASSERT_NE(value, nullptr) << "no such parameter";
    EXPECT_NE(value->GetLevel(), CParameterLevel::kGroupHeader);
    EXPECT_FALSE(IsOutputOption(key));
  }
  for (const CValue& value : Parameters()) {
    const bool scriptable =
        value.GetLevel() != CParameterLevel::kGroupHeader && !IsOutputOption(value.GetId());
    EXPECT_EQ(declared.count(value.GetId()) == 1, scriptable) << Code(value.GetId());
  }
  const auto valuesOf = [](uint32_t type) {
    for (const CTermEnumerationDef& enumeration : GetTerminologyEnumerations()) {
      if (enumeration.type == type) return enumeration.values;
    }
    return std::span<const CTermEnumValueDef>{};
  };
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

// Defaults lie inside the ranges, except for the bracketing parameter, whose "range"
// 0..-1 only marks a four-character code that is not to be clamped.
TEST_F(SchemaTest, PreferenceDefaultsLieInsideTheirRanges) {
  for (const CValue& value : Preferences()) {
    SCOPED_TRACE(Code(value.GetId()));
    if (value.GetId() == 'prBp') {
      EXPECT_EQ(value.GetMin(), 0);
      EXPECT_EQ(value.GetMax(), -1);
      continue;
    }
    EXPECT_LE(value.GetMin(), value.GetDefault());
    EXPECT_LE(value.GetDefault(), value.GetMax());
  }
  EXPECT_EQ(FindValueById(Preferences(), 'prCg')->GetMax(), 2147483647);
  EXPECT_EQ(FindValueById(Preferences(), 'prU3')->GetMax(), 2147483647);
  EXPECT_EQ(FindValueById(Preferences(), kPrefThreadCount)->GetDefault(), 0);
}

TEST_F(SchemaTest, OnlyThemeAndThreadCountAreEnumerations) {
  for (const CValue& value : Preferences()) {
    SCOPED_TRACE(Code(value.GetId()));
    const bool enumeration = value.GetId() == 'prTm' || value.GetId() == kPrefThreadCount;
    EXPECT_EQ(value.GetKind() == CValueKind::kEnumeration, enumeration);
    EXPECT_EQ(value.GetEnumLabelCount(), enumeration ? value.GetMax() + 1 : 0);
  }
  const CValue& threads = *FindValueById(Preferences(), kPrefThreadCount);
  EXPECT_EQ(*threads.GetEnumLabel(0), "\xD7\xD4\xB6\xAF");  // 自动
  EXPECT_EQ(*threads.GetEnumLabel(8), "8");
  EXPECT_EQ(FindValueById(Preferences(), 'prSe')->GetLabel(), "Auto-switch to \"Expand Mask Color\"");
}

}  // namespace
