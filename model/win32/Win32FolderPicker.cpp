#include "model/win32/Win32FolderPicker.h"

#include "model/win32/Windows.h"

#include <objbase.h>
#include <shlobj.h>

namespace {

// The new dialog style with an edit box.
constexpr UINT kBrowseFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

// Preselects the starting folder once the dialog is up.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM /*param*/, LPARAM data) {
  const auto* path = reinterpret_cast<const std::string*>(data);
  if (message == BFFM_INITIALIZED && path != nullptr && !path->empty()) {
    ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path->c_str()));
  }
  return 0;
}

// The new dialog style needs a single-threaded apartment on the calling thread.
class CComApartment {
 public:
  CComApartment() : mInitialized(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  CComApartment(const CComApartment&) = delete;
  CComApartment& operator=(const CComApartment&) = delete;
  ~CComApartment() {
    if (mInitialized) ::CoUninitialize();
  }

 private:
  bool mInitialized;
};

// Runs the dialog; true with the chosen file-system folder.
bool BrowseForFolderDialog(std::string& path, HWND owner, const std::string& title) {
  CComApartment apartment;
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.lpszTitle = title.empty() ? nullptr : title.c_str();
  info.ulFlags = kBrowseFlags;
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&path);
  LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
  if (chosen == nullptr) return false;
  char buffer[MAX_PATH + 1] = {};
  const bool isFolder = ::SHGetPathFromIDListA(chosen, buffer) != FALSE && buffer[0] != '\0';
  ::CoTaskMemFree(chosen);
  if (!isFolder) return false;
  path = FinishChosenFolder(buffer);
  return true;
}

}  // namespace

bool CWin32FolderPicker::Pick(std::string& path, void* ownerWindow, const std::string& title) {
  try {
    return BrowseForFolderDialog(path, static_cast<HWND>(ownerWindow), title);
  } catch (...) {
    return false;
  }
}

void InstallWin32FolderPicker() {
  static CWin32FolderPicker picker;
  SetFolderPicker(&picker);
}
