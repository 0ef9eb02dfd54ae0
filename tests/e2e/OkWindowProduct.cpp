// The product of the okwindow.8bf test module: the real filter, whose window is a
// stand-in that closes with OK at once, as a user who accepts what the window shows.
// Until the filter window exists, this is how the emulated host records a call with
// the window and plays it back. The module is the real entry (host/win32/Win32Entry.cpp)
// with this product attached when the module loads.
#include <memory>

#include "app/GMApplication.h"
#include "host/PluginEntry.h"
#include "toolkit/GenericDialog.h"

namespace {

class COkWindow final : public CGenericDialog {
 public:
  using CGenericDialog::CGenericDialog;
  void BuildControls() override { SetBuilt(true); }
  bool DoModal(CGenericControl*, const char*, bool) override { return true; }
};

class COkWindowProduct final : public CGMApplication {
 public:
  using CGMApplication::CGMApplication;
  std::unique_ptr<CGenericDialog> CreateFilterDialog() override {
    return std::make_unique<COkWindow>(GetApplication());
  }
};

std::unique_ptr<CApplicationFunction> MakeOkWindowProduct(CApplication* application) {
  return std::make_unique<COkWindowProduct>(application);
}

[[maybe_unused]] const bool gAttached = [] {
  SetProductFactory(MakeOkWindowProduct);
  return true;
}();

}  // namespace
