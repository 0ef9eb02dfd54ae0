// CApplication: initialisation, the run sequence of a start call, the main window, the
// about box of the about call and the worker limit.
#include "app/Application.h"

#include "app/PreferenceSchema.h"
#include "app/UpdateAgentControl.h"
#include "engine/ImageFilter.h"
#include "host/Platform.h"
#include "image/GenericMemoryAllocator.h"
#include "image/ImageDataProvider.h"
#include "toolkit/GenericDialog.h"

// ---- Initialisation ---------------------------------------------------------------------

bool CApplication::Initialize(std::unique_ptr<CApplicationFunction> function,
                              EApplicationCall call) {
  CreateAllocator();
  // The about call has no image: no provider, and so no analysis.
  if (call == EApplicationCall::kStart) SetDataProvider(CreateDataProvider());
  mSession.SetApplication(this);
  SetApplicationFunction(std::move(function));
  if (mApplicationFunction == nullptr) return true;
  SetImageFilter(mApplicationFunction->CreateImageFilter());
  // The filter asks no more of the host once it has cancelled or failed.
  if (mImageFilter) mImageFilter->SetRunState(this);
  mApplicationFunction->DefineParameters();
  mApplicationFunction->DefinePreferences();
  // Before the preferences file is read: the analysis runs with the default worker
  // count whatever the file holds.
  if (call == EApplicationCall::kStart) mApplicationFunction->AnalyzeNoise();
  return true;
}

// ---- The run ----------------------------------------------------------------------------

bool CApplication::Run() {
  LoadPreferences();
  ImportOldPresets();
  LoadPresets(true);
  // In the host's subclass this also reads the scripting descriptor, which decides
  // whether the call is silent.
  LoadLastUsed();
  if (mImageFilter) mImageFilter->SetMaxRunning(GetWorkerLimit());
  if (mApplicationFunction) mApplicationFunction->OnBeforeDialog();
  // Once the host has cancelled or failed, the window is not shown and Render does
  // nothing.
  if (!(IsSilent() || HasCallEnded() || RunDialog())) return false;
  Render();
  // A cancelled or failed render saves nothing: the user's settings of this call did
  // not reach the image.
  if (HasCallEnded()) return false;
  SavePreferences();
  SaveLastUsed();
  return true;
}

bool CApplication::RunDialog() {
  std::unique_ptr<CGenericDialog> window =
      mApplicationFunction ? mApplicationFunction->CreateFilterDialog() : nullptr;
  if (window == nullptr) {
    DebugTrace("Grainmend: no filter window, the call ends as cancelled\r\n");
    return false;
  }
  mFilterDialog = std::move(window);
  mMainDialog = mFilterDialog.get();
  std::unique_ptr<CUpdateAgentControl> agent = mApplicationFunction->CreateUpdateAgent(*mFilterDialog);
  SetUpdateAgent(agent.get());
  if (agent) agent->CheckOnStartup();
  if (mPreferences.GetValueOf(kPrefWindowMaximized, 0) == 1) mFilterDialog->SetStartMaximized(true);
  OnBeforeModal();
  const bool ok = mFilterDialog->DoModal(nullptr, kMainWindowTitle, true);
  OnAfterModal();
  if (agent) agent->Stop();
  SetUpdateAgent(nullptr);
  agent.reset();
  // The window stays, as the main dialog, until the application goes.
  return ok;
}

void CApplication::ShowMainAbout() {
  LoadPreferences();
  std::unique_ptr<CGenericDialog> about = CreateMainAboutDialog();
  if (about == nullptr) {
    DebugTrace("Grainmend: this build has no about box\r\n");
    return;
  }
  std::unique_ptr<CUpdateAgentControl> agent =
      mApplicationFunction ? mApplicationFunction->CreateUpdateAgent(*about) : nullptr;
  SetUpdateAgent(agent.get());
  SetMainDialog(about.get());
  about->DoModal(nullptr, kAboutTitle, false);
  // A box that never got its window was never built.
  if (!about->IsBuilt()) DebugTrace("Grainmend: the about box could not be opened\r\n");
  SetMainDialog(nullptr);
  SetUpdateAgent(nullptr);
  agent.reset();
}

std::unique_ptr<CGenericDialog> CApplication::CreateMainAboutDialog() {
  return mApplicationFunction ? mApplicationFunction->CreateMainAboutDialog() : nullptr;
}

// ---- Threads ----------------------------------------------------------------------------

int32_t CApplication::GetDefaultThreadCount() const {
  const CPlatform* platform = GetPlatform();
  const int32_t processors = platform != nullptr ? platform->GetProcessorCount() : 1;
  return processors < 2 ? 1 : 2;
}

int32_t CApplication::GetWorkerLimit() const {
  const int32_t preferred = mPreferences.GetValueOf(kPrefThreadCount, 0);
  return preferred != 0 ? preferred : GetDefaultThreadCount();
}
