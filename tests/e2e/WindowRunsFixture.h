// The fixture of the window runs: the settings files of the test program's own prefix,
// which only its runs use, read and written as the module reads and writes them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WindowRuns.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "model/FileSystem.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Windows.h"

#include <objbase.h>

namespace gm::filterhost::e2e {

inline constexpr unsigned long kExitSuccess = 0;
inline constexpr unsigned long kExitModuleError = 1;
inline const std::string kOK = Utf8(u8"好");
inline const std::string kCancel = Utf8(u8"取消");
inline const std::string kSettingsFolderTail = "\\Talvorenic\\GM\\5.2\\\xC9\xE8\xD6\xC3";  // ...\设置
inline const std::string kPreferencesName = "\xCA\xD7\xD1\xA1\xCF\xEE.xml";                // 首选项.xml

}  // namespace gm::filterhost::e2e

// The settings files of the test's own prefix, which only this program's runs use.
class WindowRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallWin32FileSystem();
    // The platform's image codecs read the PNG files here.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }

  WindowRuns() {
    std::string appData;
    EXPECT_TRUE(GetUserAppDataFolder(appData));
    mFolder = appData + gm::filterhost::e2e::kSettingsFolderTail;
    GetFileSystem()->RemoveFile(PreferencesPath());
    GetFileSystem()->RemoveFile(mFolder + "\\LastUsed.xml");
  }

  std::string PreferencesPath() const { return mFolder + "\\" + gm::filterhost::e2e::kPreferencesName; }
  std::string PreferencesBytes() const {
    std::string bytes;
    GetFileSystem()->ReadWholeFile(PreferencesPath(), bytes);
    return bytes;
  }
  // The preferences as the next call reads them.
  std::unique_ptr<CPSPluginApplication> LoadApplication() const {
    auto application = std::make_unique<CPSPluginApplication>();
    application->Initialize(std::make_unique<CGMApplication>(application.get()), EApplicationCall::kAbout);
    application->LoadPreferences();
    return application;
  }
  int32_t StoredPreference(int32_t id) const { return LoadApplication()->GetPreferences().GetValueOf(id, -1); }
  void StorePreferences(std::initializer_list<std::pair<int32_t, int32_t>> values) const {
    auto application = LoadApplication();
    for (const auto& [id, value] : values) FindValueById(application->GetPreferences(), id)->SetCurrentValue(value);
    application->SavePreferences();
  }

  // The image OK wrote is byte for byte that of a silent run with the settings `same`,
  // and not that of one with `other`; each silent run (its output named after `name`)
  // starts from the defaults, not from the last run's values.
  void ExpectImageOfSettings(const std::string& image, const std::string& in, const std::vector<std::string>& same,
                             const std::vector<std::string>& other, const std::string& name) const {
    using namespace gm::filterhost;
    using namespace gm::filterhost::e2e;
    CRaster window, samePicture, otherPicture;
    ASSERT_TRUE(ReadRaster(image, window));
    const std::string sameOut = WorkFile(name + "-same.png"), otherOut = WorkFile(name + "-other.png");
    for (const auto& [settings, out] : {std::pair{same, sameOut}, std::pair{other, otherOut}}) {
      GetFileSystem()->RemoveFile(mFolder + "\\LastUsed.xml");
      std::vector<std::string> args = settings;
      args.insert(args.end(), {"--play-info", "2", in, out});
      const CHostRun silent = RunHost(GM_FILTER_MODULE, args);
      ASSERT_EQ(silent.exit, kExitSuccess) << silent.output;
    }
    ASSERT_TRUE(ReadRaster(sameOut, samePicture));
    ASSERT_TRUE(ReadRaster(otherOut, otherPicture));
    EXPECT_TRUE(window.samples == samePicture.samples) << name;
    EXPECT_FALSE(window.samples == otherPicture.samples) << name;
  }

  // The dialog's lower-right grip, dragged by 100 pixels both ways.
  static std::string GripDrag(const gm::filterhost::e2e::CWindowDump& dump) {
    const int32_t x = dump.clientWidth - 4, y = dump.clientHeight - 4;
    return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 100) + " " +
           std::to_string(y + 100) + " 10";
  }

  std::string mFolder;
};

