/*
 * Reads a module's resources from its file mapped as data, and separately loads it as code to find
 * its entry point. Both halves fill a CLoadedModule: the first its resource bytes, the second its
 * binding. The data mapping is gone when the first returns, while the module loaded for running
 * stays in the process.
 */
#include "tools/host/win32/ModuleLoader.h"

#include "model/win32/Windows.h"
#include "tools/host/win32/Win32Files.h"

namespace gm::filterhost {

namespace {

constexpr WORD kResourceId = 16001;
constexpr WORD kResourceLanguage = 1033;

class CDataModule {
 public:
  explicit CDataModule(HMODULE module) : mModule(module) {}
  ~CDataModule() {
    if (mModule != nullptr) FreeLibrary(mModule);
  }
  CDataModule(const CDataModule&) = delete;
  CDataModule& operator=(const CDataModule&) = delete;
  HMODULE Get() const { return mModule; }

 private:
  HMODULE mModule;
};

// The resource's bytes; false when the module has none of this type and id.
bool ReadResource(HMODULE module, const wchar_t* type, std::vector<uint8_t>& out, bool& otherLanguage) {
  otherLanguage = false;
  // The expected language is tried first, then whatever FindResourceW picks, so the caller can
  // tell a missing resource from a misplaced one. A resource found only under 1031 gives true with
  // otherLanguage set.
  HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(kResourceId), kResourceLanguage);
  if (found == nullptr) {
    found = FindResourceW(module, MAKEINTRESOURCEW(kResourceId), type);
    otherLanguage = found != nullptr;
  }
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The bytes are copied because the pointer leads into the mapping, which ends with the
  // CDataModule.
  out.assign(bytes, bytes + size);
  return true;
}

}  // namespace

bool ReadModuleResources(const std::wstring& path, CLoadedModule& out, std::string& error) {
  CDataModule module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (module.Get() == nullptr) {
    error = LastErrorText();
    return false;
  }
  bool otherLanguage = false;
  out.pipl.clear();
  // A missing PiPL is no error here: the function can still return true with out.pipl empty, so
  // the caller has to check for that.
  if (ReadResource(module.Get(), L"PIPL", out.pipl, otherLanguage) && otherLanguage) {
    error = "its PiPL is not under language 1033";
    return false;
  }
  out.hasTerminology = ReadResource(module.Get(), L"AETE", out.terminology, otherLanguage);
  if (out.hasTerminology && otherLanguage) {
    error = "its terminology is not under language 1033";
    return false;
  }
  return true;
}

bool LoadModuleForRun(const std::wstring& path, const std::string& entry, CLoadedModule& out, std::string& error) {
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(path.c_str(), DWORD(std::size(full)), full, nullptr);
  // On success the length excludes the terminator; when the buffer is too small it is the size
  // needed. With 1040 characters of room, 1039 fits and 1040 or more does not.
  if (length == 0 || length >= std::size(full)) {
    error = LastErrorText();
    return false;
  }
  HMODULE module = LoadLibraryW(full);
  if (module == nullptr) {
    error = LastErrorText();
    return false;
  }
  FARPROC proc = GetProcAddress(module, entry.c_str());
  if (proc == nullptr) {
    error = "its PiPL names the entry point \"" + entry + "\", which the module does not export";
    return false;
  }
  out.binding.entry = reinterpret_cast<gm::host::PluginMainProc>(reinterpret_cast<void*>(proc));
  out.binding.instance = module;
  // A path that cannot be converted is left empty, and the load still succeeds.
  if (!WideToAnsi(full, out.binding.path)) out.binding.path.clear();
  return true;
}

}  // namespace gm::filterhost
