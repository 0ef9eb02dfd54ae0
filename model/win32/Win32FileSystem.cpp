/*
 * Carries out file operations through Win32 calls and standard streams. The operations do not
 * depend on one another, and the only state is the optional root folder, which is used by
 * GetAppDataFolder alone. A system failure is reported as false, or by FindFiles as no names
 * added.
 */
#include "model/win32/Win32FileSystem.h"

#include <fstream>
#include <utility>

#include "model/win32/Windows.h"

#include <shlobj.h>

namespace {

// Closes a search handle when it goes out of scope.
class CFindHandle {
 public:
  explicit CFindHandle(HANDLE handle) : mHandle(handle) {}
  // A copy would close the same handle a second time.
  CFindHandle(const CFindHandle&) = delete;
  CFindHandle& operator=(const CFindHandle&) = delete;
  ~CFindHandle() {
    if (mHandle != INVALID_HANDLE_VALUE) ::FindClose(mHandle);
  }
  HANDLE Get() const { return mHandle; }

 private:
  HANDLE mHandle;
};

}  // namespace

bool GetUserAppDataFolder(std::string& out) {
  char buffer[MAX_PATH + 1] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, buffer))) {
    return false;
  }
  out = buffer;
  return !out.empty();
}

bool CWin32FileSystem::GetAppDataFolder(std::string& out) {
  if (mAppDataRoot.empty()) return GetUserAppDataFolder(out);
  // Only the last folder of the root is created; its parent must already exist.
  if (!CreateFolder(mAppDataRoot)) return false;
  out = mAppDataRoot;
  return true;
}

bool CWin32FileSystem::CreateFolder(const std::string& path) {
  if (::CreateDirectoryA(path.c_str(), nullptr)) return true;
  // Creation also fails when the name is already taken. An existing folder counts as success, a
  // file of that name does not.
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Adds bare file names to whatever the list already holds, in the order the system returns them.
// The folder comes without a trailing backslash and the extension without its dot.
void CWin32FileSystem::FindFiles(const std::string& folder, const std::string& extension,
                                 std::vector<std::string>& names) {
  const std::string pattern = folder + "\\*." + extension;
  WIN32_FIND_DATAA entry = {};
  CFindHandle search(::FindFirstFileA(pattern.c_str(), &entry));
  if (search.Get() == INVALID_HANDLE_VALUE) return;
  // The opening call has already filled in the first entry, so it is used before the next one is
  // asked for.
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(entry.cFileName);
  } while (::FindNextFileA(search.Get(), &entry));
}

bool CWin32FileSystem::ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return false;
  out = std::move(bytes);
  return true;
}

bool CWin32FileSystem::WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  if (!stream) return false;
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the file only on closing, so the result is tested afterwards; a full
  // disk could otherwise go unnoticed.
  stream.close();
  return !stream.fail();
}

bool CWin32FileSystem::MoveReplacing(const std::string& source, const std::string& target) {
  // Without the flag that allows copying, a move to another volume fails. Write-through delays the
  // return until the move has reached the disk.
  return ::MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool CWin32FileSystem::RemoveFile(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != FALSE;
}

bool CWin32FileSystem::RemoveFileWide(const std::u16string& path) {
  // On Windows wchar_t is 16 bits wide, so the UTF-16 units pass through unchanged.
  return ::DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str())) != FALSE;
}

bool CWin32FileSystem::CanOpenForReading(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return static_cast<bool>(stream);
}

void InstallWin32FileSystem() {
  // The static object outlives the call, as the installed pointer requires, and repeated calls
  // install the same one.
  static CWin32FileSystem fileSystem;
  SetFileSystem(&fileSystem);
}
