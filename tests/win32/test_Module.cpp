// The built filter module as a host meets it: its resources, its exports, the DLLs it
// needs, and the Windows locale the tests run under.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "model/win32/Windows.h"
#include "resources/ExpectedResources.h"
#include "resources/PluginResourceReader.h"
#include "resources/PluginResources.h"
#include "win32/PeFile.h"

namespace {

// The build passes the module's path, as Wine names it.
const char* const kModulePath = GM_MODULE_PATH;

// The entry points a host looks up by name.
const char* const kRequiredExports[] = {
    "PluginMain",
    "GrainmendProc",
};

// What a module may import: DLLs every Windows system has. The runtime is linked in,
// so no compiler runtime DLL may appear.
const char* const kSystemDlls[] = {
    "kernel32.dll", "user32.dll",   "gdi32.dll",   "msvcrt.dll",   "advapi32.dll",
    "shell32.dll",  "comctl32.dll", "ole32.dll",   "oleaut32.dll", "wininet.dll",
    "msimg32.dll",  "uxtheme.dll",  "shlwapi.dll", "gdiplus.dll",  "comdlg32.dll",
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

class BuiltModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryA(kModulePath);
    tablesRead_ = ReadPeTables(kModulePath, tables_, tablesError_);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << kModulePath << ": " << GetLastError(); }

  // The bytes of one of the module's resources, or empty when it has none.
  static std::vector<uint8_t> Resource(const char* type) {
    HRSRC found = FindResourceExA(module_, type, MAKEINTRESOURCEA(kPluginResourceId),
                                  kPluginResourceLanguage);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (bytes == nullptr) return {};
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module_, found));
  }

  static HMODULE module_;
  static CPeTables tables_;  // read from the module's file
  static bool tablesRead_;
  static std::string tablesError_;
};

HMODULE BuiltModule::module_ = nullptr;
CPeTables BuiltModule::tables_;
bool BuiltModule::tablesRead_ = false;
std::string BuiltModule::tablesError_;

TEST_F(BuiltModule, PiplResourceIsTheExpectedList) {
  const std::vector<uint8_t> pipl = Resource("PiPL");
  ASSERT_FALSE(pipl.empty()) << "no PiPL 16001 in language 1033";
  CPiplInfo info;
  std::string error;
  ASSERT_TRUE(ParsePipl(pipl.data(), pipl.size(), info, error)) << error;
  ExpectPiplMatches(info);
  EXPECT_EQ(pipl, BuildPipl());
}

TEST_F(BuiltModule, TerminologyResourceIsTheExpectedSuite) {
  // Resource type names are not case-sensitive; the host asks for the upper-case one.
  const std::vector<uint8_t> terminology = Resource("AETE");
  ASSERT_FALSE(terminology.empty()) << "no AETE 16001 in language 1033";
  CTerminologyInfo info;
  std::string error;
  ASSERT_TRUE(ParseTerminology(terminology.data(), terminology.size(), info, error)) << error;
  ExpectTerminologyMatches(info);
  EXPECT_EQ(terminology, BuildTerminology());
  EXPECT_EQ(Resource("aete"), terminology);
}

TEST_F(BuiltModule, ExportsTheEntryPointsUndecorated) {
  ASSERT_TRUE(tablesRead_) << tablesError_;
  for (const char* name : kRequiredExports) {
    SCOPED_TRACE(name);
    EXPECT_NE(GetProcAddress(module_, name), nullptr);
    EXPECT_NE(std::find(tables_.exportNames.begin(), tables_.exportNames.end(), name),
              tables_.exportNames.end());
  }
  for (const std::string& name : tables_.exportNames) {
    // stdcall decoration ("Name@16", "_Name@16") or a C++ mangled name.
    EXPECT_EQ(name.find('@'), std::string::npos) << name;
    EXPECT_NE(name.front(), '_') << name;
    EXPECT_NE(name.front(), '?') << name;
  }
}

TEST_F(BuiltModule, ImportsOnlySystemDlls) {
  ASSERT_TRUE(tablesRead_) << tablesError_;
  std::vector<std::string> lower;
  for (const std::string& dll : tables_.importDlls) lower.push_back(Lower(dll));
  EXPECT_NE(std::find(lower.begin(), lower.end(), "kernel32.dll"), lower.end());
  for (const std::string& dll : lower) {
    EXPECT_NE(std::find(std::begin(kSystemDlls), std::end(kSystemDlls), dll), std::end(kSystemDlls))
        << dll << " is not a system DLL";
  }
  EXPECT_EQ(tables_.delayImportSize, 0u);
}

// The tests' texts are GBK and reach Windows through the ANSI entry points, so the
// Wine prefix must run with the Chinese code page.
TEST(WineLocale, AnsiCodePageIs936) {
  EXPECT_EQ(GetACP(), 936u);
}

}  // namespace
