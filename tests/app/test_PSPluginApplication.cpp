// The host's application: last-used values around the descriptor, the output
// destination, the values it answers to the filters, and the engine's copy of them.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppStandIns.h"
#include "engine/FilterParameterCopy.h"
#include "app/FilterParameterSchema.h"
#include "host/HostInterface.h"

namespace {

using namespace app_test;

class PSPluginApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { mCall.Initialize(); }
  CStandInApplication& Application() { return *mCall.application; }
  CValue& Value(int32_t id) { return *FindValueById(Application().GetSession().GetValues(), id); }

  CTestPlatform mPlatform;
  CPlatformScope mPlatformScope{&mPlatform};
  CCallScript mScript = [] {
    CCallScript script;
    script.playInfo = gm::host::kPlayDialogNone;
    script.destination = 1;
    return script;
  }();
  CCall mCall{mScript};
};

// The silent flag is cleared before the descriptor decides it, and the start values
// are taken after the descriptor's values arrived.
TEST_F(PSPluginApplicationTest, LastUsedValuesAreReadWithTheDescriptorOverThem) {
  Application().SetSilent(true);
  Application().LoadLastUsed();
  EXPECT_FALSE(Application().silentWhenDescriptorRead);
  EXPECT_TRUE(Application().IsSilent());
  const CValueDataList& start = Application().GetSession().GetStartValues();
  ASSERT_EQ(start.GetCount(), 47u);
  EXPECT_EQ(FindValueDataById(start, kOutputDestinationId)->GetCurrentValue(), 1);
}

TEST_F(PSPluginApplicationTest, OnlyACallWithItsWindowIsRecorded) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    Application().writtenDescriptors = 0;
    Application().SetSilent(silent);
    Application().SaveLastUsed();
    EXPECT_EQ(Application().writtenDescriptors, silent ? 0 : 1);
  }
}

TEST_F(PSPluginApplicationTest, TheOutputDestinationDecidesTheCurrentLayerUnlessSilent) {
  struct Row {
    bool silent;
    int32_t destination;  // -1: the values hold none
    bool currentLayer;
  } rows[] = {
      {false, 0, true}, {false, 1, false}, {false, 2, false}, {false, -1, true},
      {true, 0, true},  {true, 1, true},   {true, 2, true},   {true, -1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.silent << " " << row.destination);
    CPSPluginApplication application;
    CGMApplication product(&application);
    product.DefineParameters();
    CValueList& values = application.GetSession().GetValues();
    if (row.destination < 0) {
      values.RemoveAt(values.GetCount() - 3);
      ASSERT_EQ(FindValueById(values, kOutputDestinationId), nullptr);
    } else {
      FindValueById(values, kOutputDestinationId)->SetCurrentValue(row.destination);
    }
    application.SetSilent(row.silent);
    EXPECT_EQ(application.IsOutputToCurrentLayer(), row.currentLayer);
  }
}

TEST_F(PSPluginApplicationTest, NoDefinitionSwitchesCnRnOn) {
  EXPECT_FALSE(Application().IsCnRnOn());
  CValue switchValue('cnRn', "cnRn", "", "", 0, 1, 0, 1, 100, 0, 0, -1, -1, "", false);
  Application().AddParameter(switchValue);
  EXPECT_FALSE(Application().IsCnRnOn());
  Value('cnRn').SetCurrentValue(1);
  EXPECT_TRUE(Application().IsCnRnOn());
}

// The filters get copies: of the definition and value with the id, or of nothing.
TEST_F(PSPluginApplicationTest, GetValueAnswersACopyOfTheCurrentValue) {
  Value('stvK').SetCurrentValue(42);
  CValue copy = Application().GetValue('stvK');
  EXPECT_EQ(copy.GetCurrentValue(), 42);
  EXPECT_EQ(copy.GetScale(), 128);
  copy.SetCurrentValue(7);
  EXPECT_EQ(Value('stvK').GetCurrentValue(), 42);
  EXPECT_EQ(Application().GetValue('none').GetId(), 0);
  EXPECT_EQ(Application().GetSettingsValueId(), kPresetSelectorId);
}

// The engine's copy of the definitions holds every parameter's range, default, step
// and scale, and stays as it was when the session's definitions change afterwards.
TEST_F(PSPluginApplicationTest, TheEngineGetsItsOwnCopyOfTheDefinitions) {
  const CParameterDefinitions copy = Application().CopyParameterDefinitions();
  ASSERT_EQ(copy.Size(), 47u);
  const CParameterDefinition reduction = copy.Find('stvK');
  EXPECT_EQ(reduction.id, 'stvK');
  EXPECT_EQ(reduction.minimum, 0);
  EXPECT_EQ(reduction.maximum, 100);
  EXPECT_EQ(reduction.defaultValue, 100);
  EXPECT_EQ(reduction.step, 1);
  EXPECT_EQ(reduction.scale, 128);
  Value('stvK').SetScale(1);
  EXPECT_EQ(copy.Find('stvK').scale, 128);
  EXPECT_EQ(copy.Find('none').scale, 0);
}

// The engine's copy of values: the plain value, every index, the current index and
// the list that the current index reads.
TEST(FilterParameterCopy, ValuesKeepEveryIndexAndTheCurrentList) {
  CValueDataList values;
  values.Add(CValueData('stvK', 70));
  values.Add(CValueData('ptSh', 1));
  values.Add(CValueData('ptMs', 6));
  CValueData& multi = values[1];
  multi.SetValueAt(2, 11);
  multi.SetValueAt(5, 15);
  multi.AddToListAt(CValueData::kNoIndex, 9);
  multi.AddToListAt(2, 3);
  multi.AddToListAt(2, 4);
  multi.SetIndex(2);
  CValueData& fallback = values[2];
  fallback.AddToList(8);
  fallback.SetIndex(7);

  const CParameterList copy = CopyParameterValues(values);
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[0].GetId(), 'stvK');
  EXPECT_EQ(copy[0].GetCurrentValue(), 70);
  EXPECT_TRUE(copy[0].GetCurrentList().empty());
  EXPECT_EQ(copy[1].GetIndex(), 2);
  EXPECT_EQ(copy[1].GetCurrentValue(), 11);
  EXPECT_EQ(copy[1].GetValueAt(5), 15);
  EXPECT_EQ(copy[1].GetValueAt(CParameterValue::kNoIndex), 1);
  EXPECT_EQ(copy[1].GetCurrentList(), (std::vector<int32_t>{3, 4}));
  // An index without its own value or list reads the plain ones.
  EXPECT_EQ(copy[2].GetCurrentValue(), 6);
  EXPECT_EQ(copy[2].GetCurrentList(), (std::vector<int32_t>{8}));
  // The copy does not follow later changes.
  multi.SetValueAt(2, 99);
  EXPECT_EQ(copy[1].GetCurrentValue(), 11);
}

}  // namespace
