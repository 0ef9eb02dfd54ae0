// The settings files through the Windows file system, in a test folder inside the
// application-data folder of the Wine prefix, with GBK names on code page 936.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/LastUsedFile.h"
#include "model/PreferencesFile.h"
#include "model/PresetList.h"
#include "model/SettingsFolders.h"
#include "model/Value.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Windows.h"

namespace {

constexpr int32_t kReduction = 'stvK';
// The value with this id holds the id of the chosen preset, hence the maximum of 0x7FFFFFFF in its
// definition.
constexpr int32_t kSelector = 'stvS';

CValue MakeDefinition(int32_t id, int32_t maximum, int32_t level) {
  return CValue(id, "label", "label", "", 0, maximum, 0, 1, 100, CValueKind::kNumber, level, -1,
                -1, "", false);
}

// Deletes a folder tree (the test's own root only).
void RemoveTree(const std::string& folder) {
  // The content goes first, because RemoveDirectoryA removes only an empty folder. If the folder
  // does not exist, the search fails and the final call has no effect.
  WIN32_FIND_DATAA entry = {};
  HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // These two entries name the folder itself and its parent; following them would recurse
      // without end or leave the test's own root.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path);
      } else {
        ::DeleteFileA(path.c_str());
      }
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
  }
  ::RemoveDirectoryA(folder.c_str());
}

class Win32SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ANSI file functions read path bytes by the active code page, so the GBK names below mean
    // the intended characters only under 936.
    ASSERT_EQ(::GetACP(), 936u) << "run under the zh_CN locale";
    std::string appData;
    ASSERT_TRUE(GetUserAppDataFolder(appData));
    // The process id keeps test processes that run at the same time out of each other's folders.
    mRoot = appData + "\\GM files test " + std::to_string(::GetCurrentProcessId());
    mFileSystem = std::make_unique<CWin32FileSystem>(mRoot);
    // The file system must be installed before GetSettingsFolder is called below, since that
    // folder is expected under mRoot. The previous one is kept for TearDown.
    mPrevious = SetFileSystem(mFileSystem.get());
    mDefinitions.Add(MakeDefinition(kReduction, 100, 2));
    mDefinitions.Add(MakeDefinition(kSelector, 0x7FFFFFFF, 0));
    mContext.definitions = &mDefinitions;
    mContext.settingsId = kSelector;
    ASSERT_TRUE(GetSettingsFolder(mContext.presetFolder));
  }
  void TearDown() override {
    // The global pointer is put back while mFileSystem still exists; the member is destroyed only
    // after TearDown.
    SetFileSystem(mPrevious);
    if (!mRoot.empty()) RemoveTree(mRoot);
    // RemoveTree ignores the results of its calls, so this check is what reveals a file or folder
    // left behind.
    EXPECT_EQ(::GetFileAttributesA(mRoot.c_str()), INVALID_FILE_ATTRIBUTES);
  }

  std::string mRoot;
  std::unique_ptr<CWin32FileSystem> mFileSystem;
  CFileSystem* mPrevious = nullptr;
  CValueList mDefinitions;
  CPresetFileContext mContext;
};

TEST_F(Win32SettingsFilesTest, SettingsFolderIsNamedInGbk) {
  EXPECT_EQ(mContext.presetFolder, mRoot + "\\Talvorenic\\GM\\5.2\\\xC9\xE8\xD6\xC3");
  // The same folder seen through the wide entry points is 设置.
  wchar_t wide[MAX_PATH] = {};
  // The length -1 converts the terminator too, so the wide path can be used as a string at once.
  ASSERT_GT(::MultiByteToWideChar(936, 0, mContext.presetFolder.c_str(), -1, wide, MAX_PATH), 0);
  const DWORD attributes = ::GetFileAttributesW(wide);
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(std::wstring(wide).substr(std::wstring(wide).size() - 2), L"\x8BBE\x7F6E");
}

TEST_F(Win32SettingsFilesTest, PresetPreferencesAndLastUsedRoundTrip) {
  // A Chinese name whose trail byte is a backslash (誠), in a Chinese group (人像).
  CPresetList presets;
  CValueDataList values;
  values.Add(CValueData(kReduction, 44));
  // The trail byte 0x5C equals a path separator, so code that splits paths by single bytes would
  // cut this name in two.
  CPreset* saved = SaveUserPreset(presets, "\xD5\x5C", "\xC8\xCB\xCF\xF1", "", values, mContext);
  ASSERT_NE(saved, nullptr);
  CPreset* second = SaveUserPreset(presets, "\xC8\xED", "\xC8\xCB\xCF\xF1", "", values, mContext);
  ASSERT_NE(second, nullptr);
  // The first pointer is used after the second preset was added, so the list must not move its
  // presets when it grows.
  EXPECT_NE(saved->GetFilePath(), second->GetFilePath());

  CPreferences preferences;
  preferences.Add(MakeDefinition('prTc', 16, 0));
  preferences[0].SetCurrentValue(5);
  preferences.SetPresetLocation(mContext.presetFolder);
  CPreferencesFile preferencesFile;
  ASSERT_TRUE(preferencesFile.SavePreferences(preferences));
  CValueList current = mDefinitions;
  // 61 differs from the 44 in both presets, so the read below can tell the last used value from a
  // preset's value.
  FindValueById(current, kReduction)->SetCurrentValue(61);
  FindValueById(current, kSelector)->SetCurrentValue(second->GetId());
  ASSERT_TRUE(SaveLastUsedValues(current, mContext));

  std::vector<std::string> listed;
  ListPresetFiles(listed, mContext.presetFolder);
  // Preferences and last used values are already saved by now, yet only the two presets may be
  // listed.
  EXPECT_EQ(listed.size(), 2u);
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].GetGroup(), "\xC8\xCB\xCF\xF1");
  EXPECT_EQ(FindValueDataById(loaded[1], kReduction)->GetValue(), 44);

  CPreferences readPreferences;
  // The fresh list needs the definition before loading, and its value is not set here, so the 5
  // must come from the file.
  readPreferences.Add(MakeDefinition('prTc', 16, 0));
  ASSERT_TRUE(preferencesFile.LoadPreferences(readPreferences));
  EXPECT_EQ(readPreferences[0].GetCurrentValue(), 5);
  EXPECT_EQ(readPreferences.GetPresetLocation(), mContext.presetFolder);

  CValueList readCurrent = mDefinitions;
  // The presets are loaded before this call and passed to it, and the selector must come back with
  // the second preset's id.
  ASSERT_TRUE(LoadLastUsedValues(readCurrent, loaded, mContext));
  EXPECT_EQ(FindValueById(readCurrent, kReduction)->GetCurrentValue(), 61);
  EXPECT_EQ(FindValueById(readCurrent, kSelector)->GetCurrentValue(), second->GetId());

  ASSERT_TRUE(DeletePreset(loaded, loaded[0]));
  // The list is emptied so that the count covers this call alone. One name left shows that
  // deleting a preset also removes its file.
  listed.clear();
  ListPresetFiles(listed, mContext.presetFolder);
  EXPECT_EQ(listed.size(), 1u);
}

}  // namespace
