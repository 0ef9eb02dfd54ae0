/*
 * Runs a preset manager through a function pointer shared by all buttons and applies its outcome
 * to the dialog that holds the button. SetRunner has to be called before a click can do more than
 * write a trace line.
 */
#include "window/ManagePresetsButton.h"

#include "host/Platform.h"
#include "window/FilterPresetDropDown.h"
#include "window/GenericFilterDlg.h"

namespace {

CPresetManagerRunner gRunner = nullptr;

}  // namespace

void CManagePresetsButton::SetRunner(CPresetManagerRunner runner) { gRunner = runner; }

void CManagePresetsButton::OnClick(CPoint point) {
  CPushButton::OnClick(point);
  auto* window = dynamic_cast<CGenericFilterDlg*>(GetRoot());
  CApplication* application = window != nullptr ? window->GetApplication() : nullptr;
  if (application == nullptr) return;
  if (gRunner == nullptr) {
    DebugTrace("Grainmend: this build has no preset manager\r\n");
    return;
  }
  const CPresetManagerOutcome outcome = gRunner(*application, window);
  // Changed values also refill the list, before the window is told of them.
  if (outcome.presetsChanged || outcome.valuesChanged) {
    if (CFilterPresetDropDown* presets = window->GetPresetDropDown()) presets->FillList();
  }
  if (outcome.valuesChanged) window->OnParameterChanged(nullptr, false, true);
}
