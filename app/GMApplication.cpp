#include "app/GMApplication.h"

#include "app/Application.h"
#include "app/FilterAreaImage.h"
#include "app/UpdateAgentControl.h"
#include "engine/ImageGMFilter.h"
#include "engine/ImageGMProfiler.h"
#include "host/HostInterface.h"
#include "host/Platform.h"
#include "image/Image.h"
#include "toolkit/GenericDialog.h"

namespace {

void TraceFilterText(const char* text) { DebugTrace("%s", text); }

CGMApplication::FilterDialogMaker gFilterDialogMaker = nullptr;
CProductDialogMakers gDialogMakers;

// Runs a dialog of the product over the filter window (no owner without one).
void RunProductDialog(CApplication& application, std::unique_ptr<CGenericDialog> dialog,
                      const char* title) {
  if (dialog == nullptr) return;
  dialog->DoModal(application.GetMainDialog(), title, false);
}

}  // namespace

void CGMApplication::SetFilterDialogMaker(FilterDialogMaker maker) { gFilterDialogMaker = maker; }
void CGMApplication::SetDialogMakers(const CProductDialogMakers& makers) { gDialogMakers = makers; }

CGMApplication::CGMApplication(CApplication* application) : CGMApplicationMeta(application) {}

CGMApplication::~CGMApplication() = default;

std::unique_ptr<CGenericDialog> CGMApplication::CreateFilterDialog() {
  return gFilterDialogMaker != nullptr ? gFilterDialogMaker(GetApplication()) : nullptr;
}

std::unique_ptr<CImageFilter> CGMApplication::CreateImageFilter() {
  mNoiseProfile = std::make_unique<CNoiseProfile>();
  auto filter = std::make_unique<CImageGMFilter>(TraceFilterText);
  filter->SetOption(GetApplication());
  filter->SetNoiseProfile(mNoiseProfile.get());
  return filter;
}

void CGMApplication::ShowAbout() {
  if (gDialogMakers.about == nullptr) return;
  RunProductDialog(*GetApplication(), gDialogMakers.about(GetApplication(), false), kAboutTitle);
}

std::unique_ptr<CGenericDialog> CGMApplication::CreateMainAboutDialog() {
  return gDialogMakers.about != nullptr ? gDialogMakers.about(GetApplication(), true) : nullptr;
}

std::unique_ptr<CUpdateAgentControl> CGMApplication::CreateUpdateAgent(CGenericDialog& owner) {
  return gDialogMakers.updateAgent != nullptr ? gDialogMakers.updateAgent(owner) : nullptr;
}

void CGMApplication::ShowHelp() {
  CGenericDialog* window = GetApplication()->GetMainDialog();
  if (window != nullptr && window->OpenHelpFile(kHelpFileName)) return;
  if (CPlatform* platform = GetPlatform()) {
    platform->ShowExclamationBox("无法找到帮助文件", "Grainmend");
  }
}

void CGMApplication::ShowPreferences() {
  if (gDialogMakers.preferences == nullptr) return;
  RunProductDialog(*GetApplication(), gDialogMakers.preferences(GetApplication()), kPreferencesTitle);
}

void CGMApplication::AnalyzeNoise() {
  CApplication& application = *GetApplication();
  CImageDataProvider* provider = application.GetDataProvider();
  if (provider == nullptr || mNoiseProfile == nullptr) return;
  std::unique_ptr<CImage> image;  // outlives the profiler, whose entries name its tiles
  std::unique_ptr<CImageFilter> profiler = CreateNoiseProfiler(*mNoiseProfile);
  if (profiler == nullptr) return;
  profiler->SetRunState(&application);
  profiler->SetMaxRunning(application.GetWorkerLimit());
  image = MakeFilterAreaImage(*provider, kAnalysisTileMargin);
  EnqueueAllTiles(*profiler, *image, false);
  // A host cancel or error is the call's end already. Any other unfinished analysis
  // fails the call: a profile of some tiles would misjudge the noise of the others.
  if (!RunNoiseProfiler(*profiler, *image) && !application.HasEnded()) {
    application.KeepOwnFailure(gm::host::kMemFullErr);
  }
}

std::unique_ptr<CImageFilter> CGMApplication::CreateNoiseProfiler(CNoiseProfile& profile) {
  auto profiler = std::make_unique<CImageGMProfiler>(TraceFilterText);
  profiler->SetNoiseProfile(&profile);
  return profiler;
}

bool CGMApplication::RunNoiseProfiler(CImageFilter& profiler, const CImage& image) {
  if (auto* measuring = dynamic_cast<CImageGMProfiler*>(&profiler)) return measuring->Run(image);
  return profiler.Run(true, &image).IsDone();
}
