// The settings files' fixture: an in-memory file system installed for the test, the
// value fixtures' definitions with a preset selector, and a context for preset files
// whose preset folder is the settings folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/Clock.h"
#include "model/PresetFile.h"
#include "model/SettingsFolders.h"
#include "model/Value.h"
#include "tests/model/MemoryFileSystem.h"
#include "tests/model/ValueFixtures.h"

namespace fixtures {

constexpr int32_t kSelector = 'stvS';
// GBK bytes of the folder and file names, written out so that the tests do not
// depend on the compiler's character set.
inline const std::string kSettingsGbk = "\xC9\xE8\xD6\xC3";                // 设置
inline const std::string kPreferencesGbk = "\xCA\xD7\xD1\xA1\xCF\xEE";    // 首选项
inline const std::string kSettingsPath =
    std::string(CMemoryFileSystem::kAppData) + "\\Talvorenic\\GM\\5.2\\" + kSettingsGbk;
inline const std::string kOldSettingsPath =
    std::string(CMemoryFileSystem::kAppData) + "\\Talvorenic\\Grainmend\\4.0\\" + kSettingsGbk;

inline CValueList MakeDefinitionsWithSelector() {
  CValueList list = MakeDefinitions();
  CValue selector(kSelector, "preset", "preset", "", 0, 0x7FFFFFFF, 0, 1,
                  100, CValueKind::kNumber, 0, -1, -1, "", false);
  list.Add(selector);
  return list;
}

class CFilesTest : public ::testing::Test {
 protected:
  CFilesTest() : mInstaller(mFiles), mClock(1'700'000'000'000ULL), mPrevious(SetClock(&mClock)) {
    mContext.definitions = &mDefinitions;
    mContext.presetFolder = kSettingsPath;
    mContext.settingsId = kSelector;
    mFiles.AddFolders(kSettingsPath);
  }
  ~CFilesTest() override { SetClock(mPrevious); }

  CMemoryFileSystem mFiles;
  CFileSystemInstaller mInstaller;
  CSettableClock mClock;
  CClock* mPrevious;
  CValueList mDefinitions = MakeDefinitionsWithSelector();
  CPresetFileContext mContext;
};

}  // namespace fixtures
