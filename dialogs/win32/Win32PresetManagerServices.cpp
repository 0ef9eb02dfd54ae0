// The preset manager's questions and notes as the system's message boxes over the
// dialog, and the folder picker owned by it.
#include "dialogs/PresetManagerServices.h"

#include "dialogs/PresetManagerRules.h"
#include "model/Utilities.h"
#include "model/win32/Windows.h"
#include "toolkit/GenericControl.h"

namespace {

HWND OwnerWindow(CGenericControl* owner) {
  return owner != nullptr ? static_cast<HWND>(owner->GetRootWindow()) : GetActiveWindow();
}

class CWin32Services : public CPresetManagerServices {
 public:
  bool AskYesNo(CGenericControl* owner, const std::string& text) override {
    return MessageBoxA(OwnerWindow(owner), text.c_str(), kPresetManagerCaption,
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  void Inform(CGenericControl* owner, const std::string& text) override {
    MessageBoxA(OwnerWindow(owner), text.c_str(), kPresetManagerCaption, MB_OK | MB_ICONINFORMATION);
  }
  bool PickFolder(CGenericControl* owner, std::string& path, const char* title) override {
    return BrowseForFolder(path, OwnerWindow(owner), title);
  }
};

}  // namespace

CPresetManagerServices& GetPlatformPresetManagerServices() {
  static CWin32Services services;
  return services;
}
