// Builds without message boxes (the native one, which runs no windows): a question is
// answered No, a note is dropped, and the folder comes from the installed picker.
#include "dialogs/PresetManagerServices.h"

#include "model/Utilities.h"

namespace {

class CPortableServices : public CPresetManagerServices {
 public:
  bool AskYesNo(CGenericControl* /*owner*/, const std::string& /*text*/) override { return false; }
  void Inform(CGenericControl* /*owner*/, const std::string& /*text*/) override {}
  bool PickFolder(CGenericControl* /*owner*/, std::string& path, const char* title) override {
    return BrowseForFolder(path, nullptr, title);
  }
};

}  // namespace

CPresetManagerServices& GetPlatformPresetManagerServices() {
  static CPortableServices services;
  return services;
}
