#include "host/PluginEntry.h"

#include <cstring>
#include <memory>
#include <new>

#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "host/HostError.h"
#include "host/HostSuites.h"
#include "host/Platform.h"
#include "host/PluginGlobals.h"
#include "window/GrainmendFilter.h"

using namespace gm::host;

namespace {

void StoreCallGlobals(int16_t selector, void* record, int16_t* result) {
  gResultPointer = result;
  if (selector == kSelectorAbout) {
    gAboutRecord = static_cast<AboutRecord*>(record);
    gFilterRecord = nullptr;
    gBasicSuite = gAboutRecord != nullptr ? gAboutRecord->sSPBasic : nullptr;
    gPluginRef = gAboutRecord != nullptr ? gAboutRecord->plugInRef : nullptr;
  } else {
    gFilterRecord = static_cast<FilterRecord*>(record);
    gAboutRecord = nullptr;
    gBasicSuite = gFilterRecord != nullptr ? gFilterRecord->sSPBasic : nullptr;
    gPluginRef = gFilterRecord != nullptr ? gFilterRecord->plugInRef : nullptr;
  }
}

// The module's path serves only the help document and the clean-up of a left-over
// copy of the module, so a host that cannot tell it leaves the path empty and the
// call goes on.
void RefreshPluginFilePath() {
  gPluginFilePath.clear();
  gPluginFilePathWide.clear();
  try {
    const auto* plugins = gSPPluginsSuite.GetAs<SPPluginsSuite4>();
    if (plugins->GetPluginFileSpecification == nullptr) return;
    SPPlatformFileSpecification spec;
    std::memset(&spec, 0, sizeof(spec));
    if (plugins->GetPluginFileSpecification(static_cast<SPPluginRef>(gPluginRef), &spec) != 0)
      return;
    gPluginFilePath.assign(spec.path, strnlen(spec.path, sizeof(spec.path)));
  } catch (const CHostError&) {
    return;
  }
  if (CPlatform* platform = GetPlatform()) gPluginFilePathWide = platform->AnsiToUtf16(gPluginFilePath);
}

void Dispatch(int16_t selector) {
  switch (selector) {
    case kSelectorAbout:
      DoAbout();
      break;
    case kSelectorPrepare:
      if (gFilterRecord != nullptr) {
        gFilterRecord->bufferSpace = 0;
        gFilterRecord->maxSpace = 0;
      }
      break;
    case kSelectorStart:
      DoStart();
      break;
    case kSelectorContinue:
      DoContinue();
      break;
    default:  // parameters, finish and anything else: nothing to do
      break;
  }
}

std::unique_ptr<CApplicationFunction> MakeProduct(CApplication* application) {
  return std::make_unique<CGMApplication>(application);
}

// The product makes this window, which sits above it in the libraries.
[[maybe_unused]] const bool gFilterWindowInstalled = [] {
  CGMApplication::SetFilterDialogMaker(MakeGrainmendFilter);
  return true;
}();

CProductFactory gProductFactory = MakeProduct;

void WriteResult(int16_t code) {
  if (gResultPointer != nullptr) *gResultPointer = code;
}

// The application object of one about or start call. gApplication points to it while
// it lives, also while it is taken apart, and is cleared once it is gone; a raised
// error deletes it on the way out as well.
class CCallApplication {
 public:
  CCallApplication() : mApplication(std::make_unique<CPSPluginApplication>()) {
    gApplication = mApplication.get();
  }
  ~CCallApplication() {
    mApplication.reset();
    gApplication = nullptr;
  }
  CCallApplication(const CCallApplication&) = delete;
  CCallApplication& operator=(const CCallApplication&) = delete;

  CPSPluginApplication& Get() const { return *mApplication; }

  // The application with this product's object attached, initialised for the call.
  void Initialize(EApplicationCall call) {
    mApplication->Initialize(gProductFactory(mApplication.get()), call);
  }

 private:
  std::unique_ptr<CPSPluginApplication> mApplication;
};

void ReleaseAllSuites() {
  ReleaseHostSuites();
  gColorSpaceSuite.Release();
  gSPPluginsSuite.Release();
}

}  // namespace

void SetProductFactory(CProductFactory factory) {
  gProductFactory = factory != nullptr ? factory : MakeProduct;
}

int16_t MapErrorToResult(int32_t code, bool suiteUnavailable) {
  if (code == kMissingBasicSuiteCode) return kFilterBadParameters;
  if (suiteUnavailable) return kErrPlugInHostInsufficient;
  // A positive result tells the host that the plug-in already reported the error
  // itself, so every failure must come back negative.
  if (code < 0 && code >= INT16_MIN) return static_cast<int16_t>(code);
  return kFilterBadParameters;
}

void DispatchSelector(int16_t selector, void* record, intptr_t* /*data*/, int16_t* result) noexcept {
  try {
    StoreCallGlobals(selector, record, result);
    RefreshPluginFilePath();
    Dispatch(selector);
  } catch (const CHostError& error) {
    WriteResult(MapErrorToResult(error.GetCode(),
                                 error.GetKind() == CHostError::EKind::kSuiteUnavailable));
  } catch (const std::bad_alloc&) {
    WriteResult(kMemFullErr);
  } catch (...) {
    WriteResult(kFilterBadParameters);
  }
  ReleaseAllSuites();
  gFilterRecord = nullptr;
  gAboutRecord = nullptr;
  gResultPointer = nullptr;
}

void DoStart() {
  if (gFilterRecord == nullptr) return;
  // Suspend the host's watch cursor while our window runs; the answer is not needed.
  if (gFilterRecord->propertyProcs != nullptr &&
      gFilterRecord->propertyProcs->setPropertyProc != nullptr) {
    gFilterRecord->propertyProcs->setPropertyProc(kPhotoshopSignature, kPropWatchSuspension, 0, 1,
                                                  nullptr);
  }
  CCallApplication application;
  application.Initialize(EApplicationCall::kStart);
  // A cancelled run gives the user-cancelled code, a failed one the host's own code.
  if (!application.Get().Run()) {
    WriteResult(MapErrorToResult(application.Get().GetFailureCode(), false));
  }
}

void DoAbout() {
  CCallApplication application;
  application.Initialize(EApplicationCall::kAbout);
  application.Get().ShowMainAbout();
}

void DoContinue() {
  if (gFilterRecord == nullptr) return;
  gFilterRecord->inRect = Rect16{0, 0, 0, 0};
  gFilterRecord->outRect = Rect16{0, 0, 0, 0};
  gFilterRecord->maskRect = Rect16{0, 0, 0, 0};
}

void ShutdownPluginEntry() noexcept {
  ForgetHostSuites();
  gPluginFilePath.clear();
  gPluginFilePath.shrink_to_fit();
  gPluginFilePathWide.clear();
  gPluginFilePathWide.shrink_to_fit();
}
