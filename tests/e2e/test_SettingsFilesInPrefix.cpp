// The settings files of two calls of the application in the Wine prefix's own
// application-data folder, through the Windows file system as the module installs it:
// the folder is "Talvorenic\GM\5.2\设置" (GBK bytes on code page 936), and a user
// preset, the preferences and the last-used values written by one call are what the
// next call reads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "app/PreferenceSchema.h"
#include "model/FileSystem.h"
#include "model/PresetList.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Windows.h"

namespace {

constexpr int32_t kReduction = 'stvK';
const std::string kFolderTail = "\\Talvorenic\\GM\\5.2\\\xC9\xE8\xD6\xC3";  // ...\设置
const std::wstring kWideFolderTail = L"\\Talvorenic\\GM\\5.2\\\u8BBE\u7F6E";
const std::string kPreferencesName = "\xCA\xD7\xD1\xA1\xCF\xEE.xml";  // 首选项.xml
const std::wstring kWidePreferencesName = L"\u9996\u9009\u9879.xml";

std::wstring ToWide(const std::string& ansi) {
  const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  std::wstring wide(size_t(length > 0 ? length : 1), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A call's application with the product's definitions, as the start call has them
// before its run.
std::unique_ptr<CPSPluginApplication> MakeApplication() {
  auto application = std::make_unique<CPSPluginApplication>();
  application->Initialize(std::make_unique<CGMApplication>(application.get()), EApplicationCall::kAbout);
  return application;
}

// The value with the id; a list without it fails the test.
CValue& Value(CValueList& values, int32_t id) {
  CValue* value = FindValueById(values, id);
  if (value == nullptr) throw std::runtime_error("no value " + std::to_string(id));
  return *value;
}

// Keeps the prefix's own settings files as they were before the test: other runs of
// the module in this prefix read them too.
class CKeptFile {
 public:
  explicit CKeptFile(std::string path) : mPath(std::move(path)) {
    std::string bytes;
    if (GetFileSystem()->ReadWholeFile(mPath, bytes)) mBytes = bytes;
  }
  ~CKeptFile() {
    if (mBytes) {
      GetFileSystem()->WriteWholeFile(mPath, *mBytes);
    } else {
      GetFileSystem()->RemoveFile(mPath);
    }
  }
  CKeptFile(const CKeptFile&) = delete;
  CKeptFile& operator=(const CKeptFile&) = delete;

 private:
  std::string mPath;
  std::optional<std::string> mBytes;
};

TEST(SettingsFilesInPrefix, APresetThePreferencesAndTheLastUsedValuesComeBackFromTheGbkFolder) {
  ASSERT_EQ(::GetACP(), 936u) << "run under the zh_CN locale";
  InstallWin32FileSystem();
  std::string appData;
  ASSERT_TRUE(GetUserAppDataFolder(appData));
  const std::string folder = appData + kFolderTail;
  const std::string presetPath = folder + "\\E2e_Soft_skin.xml";
  CKeptFile keptPreferences(folder + "\\" + kPreferencesName);
  CKeptFile keptLastUsed(folder + "\\LastUsed.xml");
  CKeptFile keptPreset(presetPath);

  int32_t presetId = 0;
  {
    std::unique_ptr<CPSPluginApplication> first = MakeApplication();
    first->LoadPreferences();
    first->LoadPresets(true);
    first->LoadLastUsed();
    EXPECT_EQ(first->GetPreferences().GetPresetLocation(), folder);
    CValueList& values = first->GetSession().GetValues();
    Value(values, kReduction).SetCurrentValue(37);
    Value(values, kOutputDestinationId).SetCurrentValue(2);
    CValueDataList saved;
    saved.Add(CValueData(Value(values, kReduction)));
    const CPreset* preset = first->SavePreset("Soft skin", "E2e", "", saved);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->GetFilePath(), presetPath);
    presetId = preset->GetId();
    Value(values, kPresetSelectorId).SetCurrentValue(presetId);
    Value(first->GetPreferences(), kPrefThreadCount).SetCurrentValue(3);
    first->SavePreferences();
    first->SaveLastUsed();
  }
  // The names are 设置 and 首选项 to Windows.
  const std::wstring wideFolder = ToWide(appData) + kWideFolderTail;
  EXPECT_TRUE(IsFile(wideFolder + L"\\" + kWidePreferencesName));
  EXPECT_TRUE(IsFile(wideFolder + L"\\LastUsed.xml"));
  EXPECT_TRUE(IsFile(wideFolder + L"\\E2e_Soft_skin.xml"));

  std::unique_ptr<CPSPluginApplication> second = MakeApplication();
  second->LoadPreferences();
  second->LoadPresets(true);
  second->LoadLastUsed();
  EXPECT_EQ(Value(second->GetPreferences(), kPrefThreadCount).GetCurrentValue(), 3);
  const CPreset* loaded = second->FindPreset(presetId);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetName(), "Soft skin");
  EXPECT_EQ(loaded->GetFilePath(), presetPath);
  CValueList& values = second->GetSession().GetValues();
  EXPECT_EQ(Value(values, kReduction).GetCurrentValue(), 37);
  EXPECT_EQ(Value(values, kOutputDestinationId).GetCurrentValue(), 2);
  EXPECT_EQ(Value(values, kPresetSelectorId).GetCurrentValue(), presetId);
  Value(values, kReduction).SetCurrentValue(10);
  ASSERT_TRUE(second->GetSession().ApplyPreset(presetId));
  EXPECT_EQ(Value(values, kReduction).GetCurrentValue(), 37);
}

}  // namespace
