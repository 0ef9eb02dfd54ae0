// The preferences file and the last-used file.
#include <gtest/gtest.h>

#include <string>

#include "model/LastUsedFile.h"
#include "model/PreferencesFile.h"
#include "model/PresetList.h"
#include "tests/model/FileFixtures.h"

namespace {

using fixtures::kSelector;
using fixtures::kSettingsPath;

// Fixture for the preferences file. The base class supplies mFiles, mDefinitions and mContext, and
// googletest builds a new fixture object per test, so a change to mPreferences never reaches the
// next test.
class PreferencesFilesTest : public fixtures::CFilesTest {
 protected:
  PreferencesFilesTest() {
    // The definitions go in first because the tests look parameters up by id and set values
    // through the returned pointer.
    for (const CValue& definition : fixtures::MakeDefinitions()) mPreferences.Add(definition);
  }
  std::string PreferencesPath() const {
    return kSettingsPath + "\\" + fixtures::kPreferencesGbk + ".xml";
  }

  CPreferences mPreferences;
};

TEST_F(PreferencesFilesTest, RoundTripWritesTheDefaultLocationEmpty) {
  FindValueById(mPreferences, fixtures::kReduction)->SetCurrentValue(33);
  FindValueById(mPreferences, fixtures::kBracket)->SetCurrentValue(7);
  // The default folder with a trailing backslash still counts as the default: it is written as an
  // empty location, and the load below gives back kSettingsPath without the backslash.
  mPreferences.SetPresetLocation(kSettingsPath + "\\");
  CPreferencesFile file;
  ASSERT_TRUE(file.SavePreferences(mPreferences));
  const std::string text = mFiles.Get(PreferencesPath());
  EXPECT_NE(text.find("<gms:\xD4\xA4\xC9\xE8\xCE\xBB\xD6\xC3><![CDATA[]]></gms:"), std::string::npos);
  EXPECT_NE(text.find(std::string(kPreferencesNamespace)), std::string::npos);

  // Reading into a second object shows that 33 and 7 come from the file and not from memory.
  CPreferences read;
  for (const CValue& definition : fixtures::MakeDefinitions()) read.Add(definition);
  ASSERT_TRUE(file.LoadPreferences(read));
  EXPECT_EQ(read.GetPresetLocation(), kSettingsPath);
  EXPECT_EQ(FindValueById(read, fixtures::kReduction)->GetCurrentValue(), 33);
  EXPECT_EQ(FindValueById(read, fixtures::kBracket)->GetCurrentValue(), 7);
}

TEST_F(PreferencesFilesTest, MovedLocationIsKeptAndMissingOneReadsAsDefault) {
  mPreferences.SetPresetLocation("D:\\Presets\\");
  CPreferencesFile file;
  ASSERT_TRUE(file.SavePreferences(mPreferences));
  // Overwrites the location in memory, so the check passes only if the load restores the saved
  // one. A location other than the default comes back unchanged, trailing backslash included.
  mPreferences.SetPresetLocation("elsewhere");
  ASSERT_TRUE(file.LoadPreferences(mPreferences));
  EXPECT_EQ(mPreferences.GetPresetLocation(), "D:\\Presets\\");

  // Replaces the saved file with a bare fragment: one parameter, no root element and no location.
  // The load still succeeds, sets the location to the default and turns the 500 after the comma
  // into 100, the maximum.
  mFiles.Put(PreferencesPath(), "<gms:VM_" + std::to_string(fixtures::kReduction) +
                                    ">\r\n<rdf:Seq>\r\n<rdf:_1>-1,500</rdf:_1>\r\n</rdf:Seq>\r\n</gms:VM_" +
                                    std::to_string(fixtures::kReduction) + ">");
  ASSERT_TRUE(file.LoadPreferences(mPreferences));
  EXPECT_EQ(mPreferences.GetPresetLocation(), kSettingsPath);
  EXPECT_EQ(FindValueById(mPreferences, fixtures::kReduction)->GetCurrentValue(), 100)
      << "a value above the maximum reads as the maximum";
}

TEST_F(PreferencesFilesTest, MissingFileOrFolderKeepsDefaultsAndSavesReportFailure) {
  CPreferencesFile file;
  // Even a load that returns false resets the location, so x must give way to kSettingsPath.
  mPreferences.SetPresetLocation("x");
  EXPECT_FALSE(file.LoadPreferences(mPreferences));
  EXPECT_EQ(mPreferences.GetPresetLocation(), kSettingsPath);
  mFiles.SetFailWrites(true);
  EXPECT_FALSE(file.SavePreferences(mPreferences));
  EXPECT_FALSE(SaveLastUsedValues(mDefinitions, mContext));
}

// The list starts with one factory preset. Its id 'setA' is what the selector falls back to when
// it matches no preset.
class LastUsedTest : public fixtures::CFilesTest {
 protected:
  LastUsedTest() {
    CPreset first(nullptr, "first", "F", "", CValueDataList());
    first.SetId('setA');
    first.SetFactory(true);
    mPresets.push_back(first);
  }
  CPresetList mPresets;
};

TEST_F(LastUsedTest, RoundTripKeepsLeavesOutputOptionsAndTheSelectedPreset) {
  // The user preset is not the first in the list, so finding its id after the load shows that the
  // selector was restored and did not fall back.
  CPreset* user = SaveUserPreset(mPresets, "mine", "G", "", CValueDataList(), mContext);
  ASSERT_NE(user, nullptr);
  CValueList current = mDefinitions;
  FindValueById(current, fixtures::kReduction)->SetCurrentValue(12);
  // The last-used file keeps this output option, while preset text written with kPresetFile leaves
  // it out.
  FindValueById(current, fixtures::kOutput)->SetCurrentValue(2);
  FindValueById(current, kSelector)->SetCurrentValue(user->GetId());
  ASSERT_TRUE(SaveLastUsedValues(current, mContext));
  EXPECT_TRUE(mFiles.HasFile(kSettingsPath + "\\LastUsed.xml"));
  std::vector<std::string> listed;
  ListPresetFiles(listed, kSettingsPath);
  EXPECT_EQ(listed.size(), 1u) << "the last-used file is never a preset";

  CValueList loaded = mDefinitions;
  ASSERT_TRUE(LoadLastUsedValues(loaded, mPresets, mContext));
  EXPECT_EQ(FindValueById(loaded, fixtures::kReduction)->GetCurrentValue(), 12);
  EXPECT_EQ(FindValueById(loaded, fixtures::kOutput)->GetCurrentValue(), 2);
  EXPECT_EQ(FindValueById(loaded, kSelector)->GetCurrentValue(), user->GetId());
}

TEST_F(LastUsedTest, DeletedPresetOrMissingFileSelectsTheFirstPreset) {
  CValueList current = mDefinitions;
  // mPresets holds only 'setA', so 12345 plays the part of a preset deleted since the save.
  FindValueById(current, kSelector)->SetCurrentValue(12345);
  ASSERT_TRUE(SaveLastUsedValues(current, mContext));
  CValueList loaded = mDefinitions;
  ASSERT_TRUE(LoadLastUsedValues(loaded, mPresets, mContext));
  EXPECT_EQ(FindValueById(loaded, kSelector)->GetCurrentValue(), 'setA');

  mFiles.RemoveFile(kSettingsPath + "\\LastUsed.xml");
  CValueList fresh = mDefinitions;
  // Without a file the load returns false but still sets the selector. The 3 shows that other
  // values are left alone.
  FindValueById(fresh, fixtures::kReduction)->SetCurrentValue(3);
  EXPECT_FALSE(LoadLastUsedValues(fresh, mPresets, mContext));
  EXPECT_EQ(FindValueById(fresh, kSelector)->GetCurrentValue(), 'setA');
  EXPECT_EQ(FindValueById(fresh, fixtures::kReduction)->GetCurrentValue(), 3);

  ASSERT_TRUE(SaveLastUsedValues(current, mContext));
  // An empty list has no first preset to fall back to, so the 12345 read from the file replaces
  // the 5 set below, although no preset has that id.
  CPresetList none;
  CValueList untouched = mDefinitions;
  FindValueById(untouched, kSelector)->SetCurrentValue(5);
  LoadLastUsedValues(untouched, none, mContext);
  EXPECT_EQ(FindValueById(untouched, kSelector)->GetCurrentValue(), 12345)
      << "without presets the file's selector stays";
}

// A readable last-used file counts as read whatever it holds: one without a value of
// a known parameter keeps the current values and selects the first preset.
TEST_F(LastUsedTest, AReadableFileWithoutValuesIsReadAndSelectsTheFirstPreset) {
  // The file has an id, but its only value belongs to no known parameter. The selector becomes
  // 'setA', neither the 12345 of the file nor the 5 set below.
  mFiles.Put(kSettingsPath + "\\LastUsed.xml", "<gms:ID>12345</gms:ID><gms:VM_1>x</gms:VM_1>");
  CValueList current = mDefinitions;
  FindValueById(current, fixtures::kReduction)->SetCurrentValue(3);
  FindValueById(current, kSelector)->SetCurrentValue(5);
  EXPECT_TRUE(LoadLastUsedValues(current, mPresets, mContext));
  EXPECT_EQ(FindValueById(current, kSelector)->GetCurrentValue(), 'setA');
  EXPECT_EQ(FindValueById(current, fixtures::kReduction)->GetCurrentValue(), 3);
}

}  // namespace
