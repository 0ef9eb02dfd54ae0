/*
 * Converts text between UTF-16, UTF-8 and other code pages, turns Windows errors into English
 * phrases, and reads and writes whole files. Writing goes to a temporary file beside the target,
 * which is closed and then moved over it, so the target changes only in that last step. CanWrite
 * tries the same temporary name in advance. The functions that take an `error` text fill it when
 * they fail, and where it comes from LastErrorText it is fetched before any clean-up call can
 * change the thread's last error.
 */
#include "tools/host/win32/Win32Files.h"

#include <algorithm>

#include "model/win32/Windows.h"

namespace gm::filterhost {

namespace {

// Owns a handle from CreateFileW, whose failure value is INVALID_HANDLE_VALUE and not null.
// Copying is disabled so that no handle is closed twice.
class CFile {
 public:
  explicit CFile(HANDLE h) : mHandle(h) {}
  ~CFile() {
    if (mHandle != INVALID_HANDLE_VALUE) CloseHandle(mHandle);
  }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  HANDLE Get() const { return mHandle; }
  bool Valid() const { return mHandle != INVALID_HANDLE_VALUE; }
  // Closes ahead of the destructor, for callers that must delete or move the file next. Resetting
  // the handle makes the destructor's close a no-op.
  void Close() {
    if (mHandle != INVALID_HANDLE_VALUE) CloseHandle(mHandle);
    mHandle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE mHandle;
};

constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

}  // namespace

// Works in two passes, one to measure and one to convert. The length is passed explicitly, so no
// terminator is counted and embedded zeros are kept. Empty input is handled first because the API
// treats a length of 0 as an error.
bool CodePageToWide(const std::string& text, uint32_t codePage, bool strict, std::wstring& out) {
  out.clear();
  if (text.empty()) return true;
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int n = MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), nullptr, 0);
  if (n <= 0) return false;
  out.assign(size_t(n), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), out.data(), n);
  return true;
}

std::wstring Utf8ToWide(const std::string& text) {
  std::wstring out;
  CodePageToWide(text, CP_UTF8, false, out);
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A failed conversion leaves `wide` empty and yields just a pair of quotes.
std::string QuotedUtf8(const std::string& text, uint32_t codePage) {
  std::wstring wide;
  CodePageToWide(text, codePage, false, wide);
  std::string out = "\"";
  // Going byte by byte is fine in UTF-8, since the bytes of a multi-byte character are all 0x80 or
  // above and cannot match a quote, backslash or line break. A CR LF pair becomes two blanks.
  for (char c : WideToUtf8(wide)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
  return out + "\"";
}

bool WideToCodePage(const std::wstring& text, uint32_t codePage, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  BOOL lost = FALSE;
  // The measuring pass also sets `lost` when a character had to be replaced by the default one.
  // Windows rejects that argument for CP_UTF8, so UTF-8 goes through WideToUtf8, which passes
  // null.
  const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return false;
  out.assign(size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return true;
}

bool WideToAnsi(const std::wstring& text, std::string& out) { return WideToCodePage(text, CP_ACP, out); }

std::string LastErrorText() {
  // Must be read before any other API call, which might overwrite it.
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_ACCESS_DENIED: return "permission denied (or it is a folder)";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "the file is in use";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "out of memory";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "not a valid file name";
    case ERROR_FILENAME_EXCED_RANGE: return "the file name is too long";
    case ERROR_DIRECTORY: return "it is a folder";
  }
  // With ALLOCATE_BUFFER the function takes the address of the pointer and allocates the text
  // itself, to be released with LocalFree. If there is no English text the pointer stays null and
  // the number is reported.
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0,
                 nullptr);
  std::string out = text != nullptr ? WideToUtf8(text) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
  return out.empty() ? "Windows error " + std::to_string(code) : out;
}

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out, std::string& error) {
  CFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    error = LastErrorText();
    return false;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || uint64_t(size.QuadPart) > kMaxFileBytes) {
    error = "the file is larger than 1 GiB or its size cannot be read";
    return false;
  }
  out.resize(size_t(size.QuadPart));
  size_t done = 0;
  while (done < out.size()) {
    DWORD got = 0;
    // Reads at most 16 MiB at a time: a 40 MiB file takes requests of 16, 16 and 8 MiB if each is
    // met in full. An empty file skips the loop and succeeds.
    const DWORD want = DWORD(std::min<size_t>(out.size() - done, 1 << 24));
    if (!ReadFile(file.Get(), out.data() + done, want, &got, nullptr) || got == 0) {
      error = LastErrorText();
      return false;
    }
    done += got;
  }
  return true;
}

std::wstring TemporaryFor(const std::wstring& path) { return path + L".filterhost-tmp"; }

bool CanWrite(const std::wstring& path, std::string& error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "it is a folder";
    return false;
  }
  // Checked separately because creating a file beside the target would succeed even if the target
  // itself is read-only.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    error = "the file is read-only";
    return false;
  }
  const std::wstring probe = TemporaryFor(path);
  CFile file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    error = LastErrorText();
    return false;
  }
  // The probe was opened without sharing, so it has to be closed before it can be deleted.
  file.Close();
  DeleteFileW(probe.c_str());
  return true;
}

bool ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& path, std::string& error) {
  // The temporary lies in the target's folder, so this is normally a rename within one volume; the
  // flags do not allow a copy to another.
  if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  error = LastErrorText();
  DeleteFileW(temporary.c_str());
  return false;
}

bool WriteFileBytes(const std::wstring& path, const void* data, size_t size, std::string& error) {
  const std::wstring temporary = TemporaryFor(path);
  // CREATE_ALWAYS overwrites a temporary left behind by an earlier run.
  CFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
  if (!file.Valid()) {
    error = LastErrorText();
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    DWORD wrote = 0;
    const DWORD want = DWORD(std::min<size_t>(size - done, 1 << 24));
    if (!WriteFile(file.Get(), bytes + done, want, &wrote, nullptr) || wrote == 0) {
      error = LastErrorText();
      file.Close();
      DeleteFileW(temporary.c_str());
      return false;
    }
    done += wrote;
  }
  // The handle allows no sharing, so the move would fail while it is open.
  file.Close();
  return ReplaceWithTemporary(temporary, path, error);
}

}  // namespace gm::filterhost
