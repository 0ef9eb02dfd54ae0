/*
 * Creates the noise filter, measures the noise it works from, and opens the product's window and
 * help. The noise profile joins the first two: CreateImageFilter makes it and lends it to the
 * filter, and AnalyzeNoise has a separate profiler write into the same object. CreateImageFilter
 * therefore has to run first, or the analysis returns without doing anything.
 */
#include "app/GMApplication.h"

#include "app/Application.h"
#include "app/FilterAreaImage.h"
#include "engine/ImageGMFilter.h"
#include "engine/ImageGMProfiler.h"
#include "host/HostInterface.h"
#include "host/Platform.h"
#include "image/Image.h"
#include "toolkit/GenericDialog.h"

namespace {

// The text goes in as an argument, not as the format, so a percent sign in it is printed as it is.
void TraceFilterText(const char* text) { DebugTrace("%s", text); }

// One maker serves the whole module, whichever application object asks for a window.
CGMApplication::FilterDialogMaker gFilterDialogMaker = nullptr;

}  // namespace

void CGMApplication::SetFilterDialogMaker(FilterDialogMaker maker) { gFilterDialogMaker = maker; }

CGMApplication::CGMApplication(CApplication* application) : CGMApplicationMeta(application) {}

CGMApplication::~CGMApplication() = default;

std::unique_ptr<CGenericDialog> CGMApplication::CreateFilterDialog() {
  return gFilterDialogMaker != nullptr ? gFilterDialogMaker(GetApplication()) : nullptr;
}

std::unique_ptr<CImageFilter> CGMApplication::CreateImageFilter() {
  // This frees the profile of an earlier call, so a filter that was given that one must no longer
  // run.
  mNoiseProfile = std::make_unique<CNoiseProfile>();
  auto filter = std::make_unique<CImageGMFilter>(TraceFilterText);
  filter->SetOption(GetApplication());
  filter->SetNoiseProfile(mNoiseProfile.get());
  return filter;
}

void CGMApplication::ShowAbout() { DebugTrace("Grainmend: this build has no about box\r\n"); }

void CGMApplication::ShowHelp() {
  CGenericDialog* window = GetApplication()->GetMainDialog();
  // Both a missing window and a help file that fails to open lead to the message box below;
  // without a platform object the call ends silently.
  if (window != nullptr && window->OpenHelpFile(kHelpFileName)) return;
  if (CPlatform* platform = GetPlatform()) {
    platform->ShowExclamationBox("无法找到帮助文件", "Grainmend");
  }
}

void CGMApplication::ShowPreferences() {
  DebugTrace("Grainmend: this build has no preferences dialog\r\n");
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
  // The image is made only once there is a profiler to measure it.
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
  // An override of CreateNoiseProfiler may return another kind of filter; the cast then gives null
  // and the plain run below decides the result.
  if (auto* measuring = dynamic_cast<CImageGMProfiler*>(&profiler)) return measuring->Run(image);
  return profiler.Run(true, &image).IsDone();
}
