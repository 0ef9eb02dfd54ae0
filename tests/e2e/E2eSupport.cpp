/*
 * Runs the host executable as a child process and returns its exit code together with the text it
 * printed, beside helpers for the files and images such runs use. All files go into one folder,
 * which the first call of WorkFolder creates and a global test environment removes after the last
 * test. RunHost directs both output streams into a numbered capture file there, waits for the
 * child to end and then reads the file back. Paths are UTF-8 and are widened at the Win32 calls.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>

#include "model/win32/Windows.h"
#include "tools/host/win32/WicCodec.h"
#include "tools/host/win32/Win32Files.h"
#include "tools/ToolsTestImages.h"

namespace gm::filterhost::e2e {

namespace {

// Removes the test program's folder when the tests are over.
class CWorkFolderCleanup : public ::testing::Environment {
 public:
  // RemoveDirectoryW takes only an empty folder, so the files directly inside it are deleted
  // first; the entries "." and ".." carry the directory attribute and are skipped.
  void TearDown() override {
    const std::wstring folder = Utf8ToWide(WorkFolder());
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      // An open search keeps the folder in use, so it ends before the folder is removed.
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }
};

// Registered during static initialisation, before the tests start; GoogleTest takes ownership of
// the object and deletes it.
[[maybe_unused]] ::testing::Environment* const gCleanup =
    ::testing::AddGlobalTestEnvironment(new CWorkFolderCleanup);

// Keeps a text with spaces one argument. Nothing is escaped, so the text must hold no quote and
// must not end in a backslash, which would escape the closing quote.
std::wstring Quoted(const std::string& text) { return L"\"" + Utf8ToWide(text) + L"\""; }

// What the host printed. Under Wine a write handle to the capture file can outlive the
// host's exit (seen with the first host a test program starts), and a reader that does
// not share writing then reads nothing; so the file is opened sharing writes.
std::string ReadCapture(const std::string& path) {
  HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot read the host's output: " + LastErrorText();
  std::string text;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof(block), &got, nullptr) && got > 0) text.append(block, got);
  CloseHandle(file);
  return text;
}

}  // namespace

const std::string& WorkFolder() {
  static const std::string folder = [] {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs that run at the same time apart: process 1234 gets
    // filterhost-e2e-1234. The closing backslash lets callers append a bare file name.
    std::wstring path = std::wstring(temp) + L"filterhost-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path.c_str(), nullptr);
    return WideToUtf8(path);
  }();
  return folder;
}

std::string WorkFile(const std::string& name) { return WorkFolder() + name; }

std::vector<std::string> AboutBoxClosedByScript() {
  static const std::string script = [] {
    const std::string path = WorkFile("close-about.txt");
    const std::string text = "wait-window \"\xE5\x85\xB3\xE4\xBA\x8E\"\nclose\n";  // "关于"
    std::string error;
    WriteFileBytes(Utf8ToWide(path), text.data(), text.size(), error);
    return path;
  }();
  return {"--dialog", "--play-info", "2", "--ui-script", script};
}

CHostRun RunHost(const std::string& module, const std::vector<std::string>& args) {
  static int runs = 0;
  // Each run has its own capture, stdout-1.txt, then stdout-2.txt, so a later run leaves earlier
  // output in place.
  const std::string capture = WorkFile("stdout-" + std::to_string(++runs) + ".txt");
  // The whole report, which the cases read, besides the one line a user sees.
  std::wstring command = Quoted(GM_FILTERHOST_EXE) + L" --module " + Quoted(module);
  for (const std::string& a : args) command += L" " + Quoted(a);
  command += L" --verbose";
  // The child can write to the capture only if the handle is inheritable and CreateProcessW is
  // told to pass handles on; both are set.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE out = CreateFileW(Utf8ToWide(capture).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  CHostRun run;
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(out);
    run.exit = 0xDEAD;
    run.output = "cannot start filterhost: " + LastErrorText();
    return run;
  }
  CloseHandle(out);
  // A host that hangs is ended with exit code 0xBEEF. TerminateProcess returns before the process
  // is gone, hence the second wait; without it the code read below could still say that the
  // process is running.
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 0xBEEF);
    WaitForSingleObject(process.hProcess, 10000);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.exit = code;
  run.output = ReadCapture(capture);
  return run;
}

CRaster MakeRaster(int32_t width, int32_t height, int32_t channels, int32_t bits, uint32_t seed) {
  return gm::filterhost::testing::MakeRandomRaster(width, height, channels, bits, seed);
}

bool WriteRaster(const std::string& path, const CRaster& raster) {
  std::string note, error;
  return WriteImageFile(Utf8ToWide(path), raster, note, error);
}

bool ReadRaster(const std::string& path, CRaster& raster) {
  std::string error;
  return ReadImageFile(Utf8ToWide(path), raster, error);
}

// A folder counts as well, since it has attributes too.
bool FileExists(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace gm::filterhost::e2e
