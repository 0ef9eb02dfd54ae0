// The product's schema: its parameters, preferences and factory presets. The window,
// the noise filter and the dialogs are the subclass's; here they are absent.
// [host thread]
#pragma once

#include "app/ApplicationFunction.h"

class CGMApplicationMeta : public CApplicationFunction {
 public:
  using CApplicationFunction::CApplicationFunction;

  // The definitions of the parameter table, each appended, then completed with its
  // enumeration labels and flags in the list's own copy.
  void DefineParameters() override;
  // The definitions of the preference table, each appended, then completed with its
  // enumeration labels in the list's own copy.
  void DefinePreferences() override;
  void DefinePresets(const std::string& group) override;

  std::unique_ptr<CGenericDialog> CreateFilterDialog() override;
  std::unique_ptr<CImageFilter> CreateImageFilter() override;
  void OnBeforeDialog() override {}
  void OnPresetApplied(const CValueDataList& /*preset*/) override {}
  void ShowAbout() override {}
  void ShowHelp() override {}
  void ShowPreferences() override {}
};
