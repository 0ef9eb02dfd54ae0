// The "预设" button of the settings column: runs the preset manager over the window,
// then refills the preset drop-down and, when the manager changed the values, refreshes
// the window as after any change, so the controls, the preview and the final render
// agree. The manager lives above the window in the libraries; the entry installs it.
// [host thread]
#pragma once

#include "toolkit/PushButtons.h"

class CApplication;

// What a run of the manager changed.
struct CPresetManagerOutcome {
  bool presetsChanged = false;
  bool valuesChanged = false;
};
using CPresetManagerRunner = CPresetManagerOutcome (*)(CApplication& application, CGenericControl* owner);

class CManagePresetsButton final : public CPushButton {
 public:
  using CPushButton::CPushButton;

  static void SetRunner(CPresetManagerRunner runner);

  void OnClick(CPoint point) override;
};
