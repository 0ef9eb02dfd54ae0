// The settings files of whole runs, on an in-memory file system: what one call saves,
// the next one reads (the preferences, the last-used values, the user's presets), the
// previous version's presets copied once, and saves that fail without losing the old
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppStandIns.h"
#include "app/FactoryPresets.h"
#include "app/FilterParameterSchema.h"
#include "app/PreferenceSchema.h"
#include "host/HostInterface.h"
#include "model/PresetList.h"
#include "tests/model/FileFixtures.h"
#include "tests/model/MemoryFileSystem.h"

namespace {

using namespace app_test;
using fixtures::kOldSettingsPath;
using fixtures::kSettingsPath;

const std::string kPreferencesPath = kSettingsPath + "\\" + fixtures::kPreferencesGbk + ".xml";
const std::string kLastUsedPath = kSettingsPath + "\\LastUsed.xml";
constexpr int32_t kReduction = 'stvK';
constexpr int32_t kFirstFactoryPreset = 'setA';

int32_t ValueOf(const CValueList& values, int32_t id) {
  const CValue* value = FindValueById(values, id);
  EXPECT_NE(value, nullptr) << id;
  return value != nullptr ? value->GetCurrentValue() : 0;
}

void SetValue(CValueList& values, int32_t id, int32_t value) {
  CValue* found = FindValueById(values, id);
  ASSERT_NE(found, nullptr) << id;
  found->SetCurrentValue(value);
}

bool HasTrace(const CTestPlatform& platform, const std::string& text) {
  return std::any_of(platform.traces.begin(), platform.traces.end(),
                     [&](const std::string& trace) { return trace.find(text) != std::string::npos; });
}

// A call played without its window (so it renders and saves), with the real
// preferences file.
CCallScript SilentWithFiles() {
  CCallScript script;
  script.playInfo = gm::host::kPlayDialogNone;
  script.preferencesFile = true;
  return script;
}

// Every leaf value at its current value, the reduction set; the preset selector is
// never part of a saved preset.
CValueDataList LeafValues(CApplication& application, int32_t reduction) {
  CValueDataList data;
  for (const CValue& value : application.GetSession().GetValues()) {
    if (value.GetLevel() != 2) continue;
    data.Add(CValueData(value));
    if (value.GetId() == kReduction) data[data.GetCount() - 1].SetCurrentValue(reduction);
  }
  return data;
}

// The user preset a call saves into a folder, as the save-preset dialog will.
void SaveUserPresetInto(CApplication& application, const std::string& folder,
                        const std::string& name, int32_t reduction) {
  application.GetPreferences().SetPresetLocation(folder);
  ASSERT_NE(application.SavePreset(name, "Portraits", "", LeafValues(application, reduction)),
            nullptr);
}

class ApplicationFilesTest : public ::testing::Test {
 protected:
  CTestPlatform mPlatform;
  CPlatformScope mPlatformScope{&mPlatform};
  CMemoryFileSystem mFiles;
  CFileSystemInstaller mInstaller{mFiles};
};

// The preferences file of one call sets the next call's worker count, but only from
// the window on: the analysis still runs with the default count. The values of the
// last run come back, and the first preset is selected.
TEST_F(ApplicationFilesTest, TheNextCallReadsThePreferencesAndTheLastUsedValues) {
  mPlatform.processors = 4;
  {
    CCall first(SilentWithFiles());
    first.Initialize();
    SetValue(first.application->GetPreferences(), kPrefThreadCount, 3);
    SetValue(first.application->GetSession().GetValues(), kReduction, 30);
    SetValue(first.application->GetSession().GetValues(), kOutputDestinationId, 1);
    ASSERT_TRUE(first.application->Run());
  }
  EXPECT_TRUE(mFiles.HasFile(kPreferencesPath));
  EXPECT_TRUE(mFiles.HasFile(kLastUsedPath));

  CCall second(SilentWithFiles());
  second.Initialize();
  ASSERT_TRUE(second.application->Run());
  EXPECT_EQ(second.Product().profilerRecord.limitsAtRun, std::vector<int32_t>{2});
  EXPECT_EQ(second.Product().filterRecord.limitsAtRun, std::vector<int32_t>{3});
  const CValueList& values = second.application->GetSession().GetValues();
  EXPECT_EQ(ValueOf(values, kReduction), 30);
  EXPECT_EQ(ValueOf(values, kOutputDestinationId), 1);
  EXPECT_EQ(ValueOf(values, kPresetSelectorId), kFirstFactoryPreset);
  const CValueDataList& start = second.application->GetSession().GetStartValues();
  EXPECT_EQ(FindValueDataById(start, kReduction)->GetCurrentValue(), 30);
  ASSERT_EQ(second.Product().filterRecord.parameters.size(), 1u);
  EXPECT_EQ(FindValueDataById(second.Product().filterRecord.parameters[0], kReduction)->GetCurrentValue(), 30);
}

// Only a call that ended normally saves its values: a cancelled window writes no
// last-used file, and the preferences file only as far as the first call's import of
// the previous version's presets records that it ran.
TEST_F(ApplicationFilesTest, ACancelledWindowSavesNoValues) {
  CCallScript script = SilentWithFiles();
  script.playInfo = gm::host::kPlayDialogRequired;
  CCall call(script, EWindow::kCancel);
  call.Initialize();
  EXPECT_FALSE(call.application->Run());
  EXPECT_EQ(call.application->savedPreferences, 0);
  EXPECT_EQ(mFiles.GetWriteCount(), 1);
  EXPECT_FALSE(mFiles.HasFile(kLastUsedPath));
  CCall next(SilentWithFiles());
  next.Initialize();
  next.application->LoadPreferences();
  EXPECT_EQ(ValueOf(next.application->GetPreferences(), kPrefPresetsImported), 1);
}

// A disk that fails while the files are written: the run still ends normally, the
// failures are traced, and the files of the call before stay as they were.
TEST_F(ApplicationFilesTest, ASaveThatFailsIsReportedAndKeepsTheOldFiles) {
  {
    CCall first(SilentWithFiles());
    first.Initialize();
    SetValue(first.application->GetPreferences(), kPrefThreadCount, 3);
    SetValue(first.application->GetSession().GetValues(), kReduction, 30);
    ASSERT_TRUE(first.application->Run());
  }
  const std::string preferences = mFiles.Get(kPreferencesPath);
  const std::string lastUsed = mFiles.Get(kLastUsedPath);
  const std::vector<std::string> files = mFiles.Files();
  mFiles.SetFailWrites(true);
  CCall second(SilentWithFiles());
  second.Initialize();
  SetValue(second.application->GetSession().GetValues(), kReduction, 55);
  EXPECT_TRUE(second.application->Run());
  // As the preferences dialog saves a changed preference.
  SetValue(second.application->GetPreferences(), kPrefThreadCount, 5);
  second.application->SavePreferences();
  EXPECT_TRUE(HasTrace(mPlatform, "the preferences could not be saved"));
  EXPECT_TRUE(HasTrace(mPlatform, "the last-used values could not be saved"));
  EXPECT_EQ(mFiles.Get(kPreferencesPath), preferences);
  EXPECT_EQ(mFiles.Get(kLastUsedPath), lastUsed);
  // No temporary file is left behind.
  EXPECT_EQ(mFiles.Files(), files);
}

// An application-data folder in which the settings folder cannot be made: the call
// runs with the definitions' defaults and the factory presets, and saves nothing.
TEST_F(ApplicationFilesTest, WithoutASettingsFolderTheCallStillRuns) {
  mFiles.SetFailFolders(true);
  CCall call(SilentWithFiles());
  call.Initialize();
  EXPECT_TRUE(call.application->Run());
  EXPECT_EQ(call.application->GetPresets().size(), 14u);
  EXPECT_EQ(ValueOf(call.application->GetSession().GetValues(), kPresetSelectorId), kFirstFactoryPreset);
  EXPECT_TRUE(HasTrace(mPlatform, "the preferences could not be saved"));
  EXPECT_TRUE(mFiles.Files().empty());
}

// The user's presets follow the fourteen factory presets; the preferences file and
// the last-used file in the same folder are not presets. The last-used file selects
// the user preset it names while that preset's file exists, else the first preset.
TEST_F(ApplicationFilesTest, UserPresetsAreListedAfterTheFactoryPresetsAndStaySelected) {
  int32_t userPresetId = 0;
  {
    CCall first(SilentWithFiles());
    first.Initialize();
    ASSERT_TRUE(first.application->Run());
    SaveUserPresetInto(*first.application, kSettingsPath, "Soft skin", 45);
    userPresetId = first.application->GetPresets().back().GetId();
    SetValue(first.application->GetSession().GetValues(), kPresetSelectorId, userPresetId);
    first.application->SaveLastUsed();
  }
  const std::string presetPath = kSettingsPath + "\\Portraits_Soft_skin.xml";
  ASSERT_TRUE(mFiles.HasFile(presetPath));
  ASSERT_TRUE(mFiles.HasFile(kPreferencesPath));

  for (bool presetKept : {true, false}) {
    SCOPED_TRACE(presetKept ? "preset kept" : "preset deleted");
    if (!presetKept) mFiles.RemoveFile(presetPath);
    CCall call(SilentWithFiles());
    call.Initialize();
    CStandInApplication& application = *call.application;
    application.LoadPreferences();
    application.LoadPresets(true);
    application.LoadLastUsed();
    const CPresetList& presets = application.GetPresets();
    ASSERT_EQ(presets.size(), presetKept ? 15u : 14u);
    for (size_t i = 0; i < 14; ++i) {
      EXPECT_TRUE(presets[i].IsFactory()) << i;
      EXPECT_EQ(presets[i].GetGroup(), kFactoryPresetGroup);
    }
    const int32_t selected = ValueOf(application.GetSession().GetValues(), kPresetSelectorId);
    if (presetKept) {
      EXPECT_EQ(presets.back().GetName(), "Soft skin");
      EXPECT_EQ(presets.back().GetFilePath(), presetPath);
      EXPECT_EQ(presets.back().GetId(), userPresetId);
      EXPECT_EQ(selected, userPresetId);
      ASSERT_TRUE(application.GetSession().ApplyPreset(userPresetId));
      EXPECT_EQ(ValueOf(application.GetSession().GetValues(), kReduction), 45);
    } else {
      EXPECT_EQ(selected, kFirstFactoryPreset);
    }
  }
}

// The previous version's presets are copied into the preset folder by the first call
// and listed at once; the next call does not copy them again.
TEST_F(ApplicationFilesTest, ThePreviousVersionsPresetsAreImportedOnce) {
  mFiles.AddFolders(kOldSettingsPath);
  {
    CCall old(SilentWithFiles());
    old.Initialize();
    SaveUserPresetInto(*old.application, kOldSettingsPath, "Old skin", 25);
  }
  const std::string imported = kSettingsPath + "\\Portraits_Old_skin.xml";
  {
    CCall first(SilentWithFiles());
    first.Initialize();
    ASSERT_TRUE(first.application->Run());
    ASSERT_TRUE(mFiles.HasFile(imported));
    const CPresetList& presets = first.application->GetPresets();
    ASSERT_EQ(presets.size(), 15u);
    EXPECT_EQ(presets.back().GetName(), "Old skin");
    EXPECT_EQ(presets.back().GetFilePath(), imported);
    EXPECT_EQ(ValueOf(first.application->GetPreferences(), kPrefPresetsImported), 1);
  }
  mFiles.RemoveFile(imported);
  CCall second(SilentWithFiles());
  second.Initialize();
  ASSERT_TRUE(second.application->Run());
  EXPECT_FALSE(mFiles.HasFile(imported));
  EXPECT_EQ(second.application->GetPresets().size(), 14u);
  EXPECT_TRUE(mFiles.HasFile(kOldSettingsPath + "\\Portraits_Old_skin.xml"));
}

// The preset operations of the window and the dialogs act through the application on
// its list and its preset folder, over one context: no user preset takes a factory
// code as its id, even while the factory presets are not listed.
TEST_F(ApplicationFilesTest, ThePresetOperationsActOnTheListAndThePresetFolder) {
  CCall call(SilentWithFiles());
  call.Initialize();
  CStandInApplication& application = *call.application;
  application.LoadPreferences();
  std::string location;
  ASSERT_TRUE(application.GetDefaultPresetLocation(location));
  EXPECT_EQ(location, kSettingsPath);
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), kSettingsPath);

  // A file that claims a factory code.
  CPreset claiming(&application, "Night", "Portraits", "", LeafValues(application, 10));
  claiming.SetId('setC');
  std::string text;
  WritePresetText(claiming, text, application.GetPresetFileContext(), CValueFlags::kPresetFile);
  const std::string claimingPath = kSettingsPath + "\\Portraits_Night.xml";
  mFiles.Put(claimingPath, text);
  application.LoadPresets(false);
  ASSERT_EQ(application.GetPresets().size(), 1u);
  const int32_t nightId = application.GetPresets()[0].GetId();
  EXPECT_NE(nightId, 'setC');
  for (const CFactoryPresetText& factory : GetFactoryPresetTexts()) EXPECT_NE(nightId, factory.code);

  application.LoadPresets(true);
  CPreset* saved = application.SavePreset("Soft skin", "Portraits", "", LeafValues(application, 45));
  ASSERT_NE(saved, nullptr);
  const int32_t savedId = saved->GetId();
  const std::string savedPath = kSettingsPath + "\\Portraits_Soft_skin.xml";
  EXPECT_EQ(saved->GetFilePath(), savedPath);
  EXPECT_TRUE(mFiles.HasFile(savedPath));
  ASSERT_EQ(application.GetPresets().size(), 16u);
  EXPECT_EQ(application.FindPreset(savedId), saved);

  EXPECT_FALSE(application.DeletePreset(kFirstFactoryPreset)) << "factory presets stay";
  EXPECT_FALSE(application.DeletePreset(12345));
  EXPECT_EQ(application.GetPresets().size(), 16u);

  EXPECT_TRUE(application.DeletePreset(savedId));
  EXPECT_FALSE(mFiles.HasFile(savedPath));
  EXPECT_EQ(application.FindPreset(savedId), nullptr);
  EXPECT_TRUE(mFiles.HasFile(claimingPath));

  EXPECT_TRUE(application.DeletePresetByName("Portraits"));
  EXPECT_FALSE(mFiles.HasFile(claimingPath));
  EXPECT_EQ(application.GetPresets().size(), 14u);
  EXPECT_FALSE(application.DeletePresetByName("Portraits"));
}

}  // namespace
