/*
 * Connects the product's dialogs to the code that opens them, which reaches them through function
 * pointers. The about, preferences and update makers travel together in one struct to the
 * application class. The preset manager, bracketing and save dialogs are handed over separately,
 * as functions that run the whole dialog.
 */
#include "dialogs/ProductDialogs.h"

#include <memory>

#include "app/GMApplication.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AutoUpdateAgent.h"
#include "dialogs/BracketingDialog.h"
#include "dialogs/GMPreferencesDialog.h"
#include "dialogs/PresetManagerDialog.h"
#include "dialogs/SaveParameterDialog.h"
#include "window/GenericFilterDlg.h"
#include "window/ManagePresetsButton.h"

namespace {

// The flag picks one of two about box classes; the caller owns the result and sees only the common
// base class.
std::unique_ptr<CGenericDialog> MakeAbout(CApplication* application, bool mainDialog) {
  if (mainDialog) return std::make_unique<CMainAboutDialog>(application);
  return std::make_unique<CAboutDialog>(application);
}

std::unique_ptr<CGenericDialog> MakePreferences(CApplication* application) {
  return std::make_unique<CGMPreferencesDialog>(application);
}

std::unique_ptr<CUpdateAgentControl> MakeUpdateAgent(CGenericDialog& owner) {
  return std::make_unique<CAutoUpdateAgent>(&owner);
}

}  // namespace

void InstallProductDialogs() {
  CProductDialogMakers makers;
  makers.about = &MakeAbout;
  makers.preferences = &MakePreferences;
  makers.updateAgent = &MakeUpdateAgent;
  CGMApplication::SetDialogMakers(makers);
  CManagePresetsButton::SetRunner(&RunPresetManager);
  CGenericFilterDlg::SetBracketingDialogRunner(&RunBracketingDialog);
  SetSavePresetRunner(&RunSaveParameterDialog);
}
