// The product object: what makes the generic application this product's filter. It
// defines the parameters, the preferences and the factory presets, creates the main
// window and the noise filter, shows the about box, the help and the preferences, and
// runs the noise analysis when a start call begins. The application owns it for the
// call and deletes it.
// [host thread]
#pragma once

#include <memory>
#include <string>

#include "model/ValueList.h"

class CApplication;
class CGenericDialog;
class CImageFilter;
class CUpdateAgentControl;

class CApplicationFunction {
 public:
  explicit CApplicationFunction(CApplication* application) : mApplication(application) {}
  CApplicationFunction(const CApplicationFunction&) = delete;
  CApplicationFunction& operator=(const CApplicationFunction&) = delete;
  virtual ~CApplicationFunction();

  // The application the product belongs to; not owned.
  CApplication* GetApplication() const { return mApplication; }
  void SetApplication(CApplication* application) { mApplication = application; }

  // Appends the parameter definitions to the session's current values
  // (CApplication::AddParameter), in their order.
  virtual void DefineParameters() = 0;
  // Appends the preference definitions (CApplication::AddPreference), in their order.
  virtual void DefinePreferences() = 0;
  // The main window for the application, which takes ownership; null when there is
  // none.
  virtual std::unique_ptr<CGenericDialog> CreateFilterDialog() = 0;
  // The noise filter, owned by the application; null when there is none.
  virtual std::unique_ptr<CImageFilter> CreateImageFilter() = 0;
  // Appends the factory presets, listed under `group`, to the application's presets.
  virtual void DefinePresets(const std::string& group) = 0;
  // Just before the run decides whether to show the window.
  virtual void OnBeforeDialog() = 0;
  // After a preset's values were applied to the current values.
  virtual void OnPresetApplied(const CValueDataList& preset) = 0;
  virtual void ShowAbout() = 0;
  virtual void ShowHelp() = 0;
  virtual void ShowPreferences() = 0;
  // Measures the noise of the filter area into the noise filter's profile.
  virtual void AnalyzeNoise() = 0;
  // The about box of the about call; null when there is none.
  virtual std::unique_ptr<CGenericDialog> CreateMainAboutDialog();
  // The update check of a running main window or about box (the owner); null when there
  // is none.
  virtual std::unique_ptr<CUpdateAgentControl> CreateUpdateAgent(CGenericDialog& owner);

 private:
  CApplication* mApplication;  // not owned
};
