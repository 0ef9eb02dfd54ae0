// uidriver.8bf, the module that the emulated host's UI scripts are tested on: a small
// resizable toolkit dialog titled "驱动测试" with a slider ("数量", 0 to 100, from 40),
// a check box ("反相", invert) and OK and Cancel. OK writes the slider's value into
// every sample of the filter area (255 minus it when the box is ticked), so the
// output image says what the window ended with; Cancel ends the call as cancelled.
#include "model/win32/Windows.h"

#include <cstdint>
#include <cstring>

#include "PainterFixtures.h"
#include "host/HostInterface.h"
#include "host/PluginGlobals.h"
#include "model/Value.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/Win32Toolkit.h"

using namespace gm::host;

namespace {

constexpr int32_t kClientWidth = 420;
constexpr int32_t kClientHeight = 200;

class CDriverTestDialog final : public CGenericDialog {
 public:
  CDriverTestDialog(CApplication* application, CValue* amount, int32_t* invert)
      : CGenericDialog(application), mAmount(amount), mInvert(invert) {}
  void BuildControls() override {
    CreateParamGroup();
    CFilterParamGroup* group = AddParamGroup("\xC9\xE8\xD6\xC3");  // "设置"
    group->SetWidth(360);
    group->AddChild(std::make_unique<CFilterSlider>(group, "\xCA\xFD\xC1\xBF", mAmount, -1));  // "数量"
    group->AddChild(std::make_unique<CFilterCheckbox>(group, "\xB7\xB4\xCF\xE0", mInvert));   // "反相"
    AddOKButton();
    AddCancelButton();
    SetBuilt(true);
  }
  void OnCreated() override { SetClientSize(kClientWidth, kClientHeight, true); }
  void LayoutControls() override { SetupButtonBar(kLayoutIndependent, 2, nullptr, false); }

 private:
  CValue* mAmount;
  int32_t* mInvert;
};

// Shows the dialog; true when it ended with OK. `sample` receives what OK writes.
bool RunDialog(uint8_t& sample) {
  CThemeApplication application(kThemeBlack, 80);
  CValue amount('amnt', "\xCA\xFD\xC1\xBF", "\xCA\xFD\xC1\xBF", "", 0, 100, 40, 1, 1, 0, 0, 0, 0, "amnt", false);
  amount.SetCurrentValue(40);
  int32_t invert = 0;
  CreateUiFonts();
  LoadUiLibraries(nullptr);
  bool ok = false;
  {
    CDriverTestDialog dialog(&application, &amount, &invert);
    dialog.SetSizeLimits(300, 160, 3000, 3000);
    ok = dialog.DoModal(nullptr, "\xC7\xFD\xB6\xAF\xB2\xE2\xCA\xD4", true);  // "驱动测试"
  }
  ReleaseUiLibraries();
  DeleteUiFonts();
  const int32_t value = amount.GetCurrentValue();
  sample = uint8_t(invert != 0 ? 255 - value : value);
  return ok;
}

int16_t Fill(FilterRecord& r, uint8_t sample) {
  if (r.depth != 8) return kFilterBadParameters;
  r.inRect = r.outRect = r.filterRect;
  r.maskRect = Rect16{0, 0, 0, 0};
  r.inLoPlane = r.outLoPlane = 0;
  r.inHiPlane = r.outHiPlane = int16_t(r.planes - 1);
  r.inputRate = r.maskRate = 0x10000;
  const OSErr err = r.advanceState();
  if (err != 0) return err;
  const int32_t rowBytes = (r.filterRect.right - r.filterRect.left) * r.planes;
  for (int32_t y = 0; y < r.filterRect.bottom - r.filterRect.top; ++y)
    std::memset(static_cast<uint8_t*>(r.outData) + y * r.outRowBytes, sample, size_t(rowBytes));
  r.inRect = r.outRect = Rect16{0, 0, 0, 0};
  return 0;
}

int16_t Start(FilterRecord& r) {
  gFilterRecord = &r;  // the toolkit finds the host window through it
  uint8_t sample = 0;
  const bool ok = RunDialog(sample);
  gFilterRecord = nullptr;
  return ok ? Fill(r, sample) : kUserCanceledErr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    gResourceInstance = instance;
    InstallWin32Toolkit();
    InstallWin32TimerBackend();
  }
  return TRUE;
}

extern "C" void PluginMain(int16_t selector, void* record, intptr_t*, int16_t* result) {
  if (record == nullptr || result == nullptr) return;
  FilterRecord& r = *static_cast<FilterRecord*>(record);
  try {
    switch (selector) {
      case kSelectorPrepare: r.bufferSpace = r.maxSpace = 0; break;
      case kSelectorStart: *result = Start(r); break;
      case kSelectorContinue: r.inRect = r.outRect = r.maskRect = Rect16{0, 0, 0, 0}; break;
      default: break;
    }
  } catch (...) {
    *result = kFilterBadParameters;
  }
}
