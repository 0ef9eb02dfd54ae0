// This product's object: the schema of CGMApplicationMeta, the noise filter with its
// noise profile, the start-up noise analysis, and the window and dialogs of the
// product.
//
// The noise profile belongs to this object, which the application deletes after the
// noise filter that reads it.
// [host thread]
#pragma once

#include <memory>

#include "app/GMApplicationMeta.h"
#include "engine/NoiseProfile.h"

class CImage;

class CGMApplication : public CGMApplicationMeta {
 public:
  // The name of the help document, looked up beside the module and one folder up.
  static constexpr const char* kHelpFileName = "Grainmend插件用户指南.pdf";

  // What makes the product's filter window for an application. The window's library
  // stands above the application's, so the entry point installs it.
  using FilterDialogMaker = std::unique_ptr<CGenericDialog> (*)(CApplication* application);
  static void SetFilterDialogMaker(FilterDialogMaker maker);

  explicit CGMApplication(CApplication* application);
  ~CGMApplication() override;

  // The filter window of the installed maker; null while none is installed.
  std::unique_ptr<CGenericDialog> CreateFilterDialog() override;
  // The noise filter reads the application's definitions and a fresh, zeroed noise
  // profile that this object keeps.
  std::unique_ptr<CImageFilter> CreateImageFilter() override;
  void ShowAbout() override;
  void ShowHelp() override;
  void ShowPreferences() override;
  // Measures the noise of the filter area on a profiler of its own, with the worker
  // count of the preferences as they are now (their defaults: the file is read later).
  // An analysis that does not measure every tile, unless the host ended it, fails
  // the call as out of memory.
  void AnalyzeNoise() override;

  // The profile of the noise filter; null before CreateImageFilter.
  CNoiseProfile* GetNoiseProfile() const { return mNoiseProfile.get(); }

 protected:
  // The noise profiler that writes into `profile`; null when there is none.
  virtual std::unique_ptr<CImageFilter> CreateNoiseProfiler(CNoiseProfile& profile);
  // Measures the queued tiles of the image: the noise profiler's own run, or a plain
  // waiting run of another filter (the tests' stand-ins). True when every tile was
  // measured.
  virtual bool RunNoiseProfiler(CImageFilter& profiler, const CImage& image);

 private:
  std::unique_ptr<CNoiseProfile> mNoiseProfile;
};
