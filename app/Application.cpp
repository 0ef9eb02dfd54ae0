// CApplication: construction, accessors, definitions, presets, the call's end state and
// destruction.
#include "app/Application.h"

#include "engine/FilterParameterCopy.h"
#include "engine/ImageFilter.h"
#include "host/HostInterface.h"
#include "image/GenericMemoryAllocator.h"
#include "image/ImageDataProvider.h"
#include "toolkit/GenericDialog.h"

CApplication::CApplication() {
  mSession.GetHistory().SetApplication(this);
  mPreferences.SetApplication(this);
}

CApplication::~CApplication() { DestroyParts(); }

// The noise filter goes after the window, whose views are its handlers, and before the
// provider and the images its entries name; the product goes after the filter, whose
// noise profile it keeps; the allocator goes after every tile buffer. The embedded
// preferences, presets and session follow, in that order, as members.
void CApplication::DestroyParts() noexcept {
  try {
    if (mImageFilter) mImageFilter->Clear();
  } catch (...) {
    // Nothing more is written back from a filter that is going away.
  }
  mMainDialog = nullptr;
  mFilterDialog.reset();
  if (mImageFilter) {
    try {
      mImageFilter->Clear();
    } catch (...) {
    }
    mImageFilter.reset();
  }
  mDataProvider.reset();
  mApplicationFunction.reset();
  mAllocator.reset();
}

// ---- CImageFilterValueProvider ----------------------------------------------------------

CValue CApplication::GetValue(int32_t id) const {
  if (const CValue* value = FindValueById(mSession.GetValues(), id)) return *value;
  return CValue();
}

CParameterDefinitions CApplication::CopyParameterDefinitions() const {
  return ::CopyParameterDefinitions(mSession.GetValues());
}

// ---- Parts of the call ------------------------------------------------------------------

void CApplication::SetAllocator(std::unique_ptr<CGenericMemoryAllocator> allocator) {
  mAllocator = std::move(allocator);
}

void CApplication::SetDataProvider(std::unique_ptr<CImageDataProvider> provider) {
  mDataProvider = std::move(provider);
}

void CApplication::SetImageFilter(std::unique_ptr<CImageFilter> filter) {
  mImageFilter = std::move(filter);
}

void CApplication::SetSession(const CSession& session) {
  mSession = session;
  mSession.SetApplication(this);
  mSession.GetHistory().SetApplication(this);
}

void CApplication::SetPresets(const CPresetList& presets) { mPresets = presets; }

void CApplication::SetPreferences(const CPreferences& preferences) {
  mPreferences = preferences;
  mPreferences.SetApplication(this);
}

void CApplication::SetApplicationFunction(std::unique_ptr<CApplicationFunction> function) {
  mApplicationFunction = std::move(function);
}

void CApplication::CreateAllocator() { SetAllocator(std::make_unique<CGenericMemoryAllocator>()); }

void CApplication::DeleteDataProvider() { mDataProvider.reset(); }

// ---- The call's state -------------------------------------------------------------------

void CApplication::KeepHostError(int32_t code) {
  if (mHostError == 0 && code != 0 && code != gm::host::kUserCanceledErr) mHostError = code;
}

int32_t CApplication::GetFailureCode() const {
  if (mHostError != 0) return mHostError;
  if (mOwnFailure != 0) return mOwnFailure;
  return gm::host::kUserCanceledErr;
}

void CApplication::KeepOwnFailure(int32_t code) {
  if (mOwnFailure == 0 && code != 0) mOwnFailure = code;
}

// ---- Definitions ------------------------------------------------------------------------

void CApplication::AddParameter(const CValue& definition) { mSession.GetValues().Add(definition); }

void CApplication::AddPreference(const CValue& definition) { mPreferences.Add(definition); }

// ---- Presets ----------------------------------------------------------------------------

CPreset* CApplication::FindPreset(int32_t id) {
  for (CPreset& preset : mPresets) {
    if (preset.GetId() == id) return &preset;
  }
  return nullptr;
}

void CApplication::OnPresetApplied(const CValueDataList& preset) {
  if (mApplicationFunction) mApplicationFunction->OnPresetApplied(preset);
}

// ---- Dialogs of the product -------------------------------------------------------------

void CApplication::ShowAboutBox() {
  if (mApplicationFunction) mApplicationFunction->ShowAbout();
}

void CApplication::ShowHelp() {
  if (mApplicationFunction) mApplicationFunction->ShowHelp();
}

void CApplication::ShowPreferencesDialog() {
  if (mApplicationFunction) mApplicationFunction->ShowPreferences();
}
