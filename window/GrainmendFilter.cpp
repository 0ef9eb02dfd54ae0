/*
 * Adapts the generic filter window to one product: it takes a few commands itself, passes the rest
 * down, and keeps the controls in step with the state. A change report goes first to the generic
 * recording, then stops and restarts a one-shot timer, whose tick refills the undo list. Commands
 * that switch the range page set two opposite flags and call Relayout, which shows the matching
 * groups. Relayout does nothing until the controls are built, and the window stops its timer
 * before it goes away.
 */
#include "window/GrainmendFilter.h"

#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/PushButtons.h"
#include "window/ChangeRecording.h"
#include "window/PreviewTabBar.h"
#include "window/SavePresetCommand.h"
#include "window/UndoRedoDropDown.h"
#include "window/FilterPresetDropDown.h"
#include "window/ImageView.h"

void CGrainmendFilterPostUpdateTimer::OnTimer() {
  fWindow->RefreshUndoList();
  Stop();
}

CGrainmendFilter::CGrainmendFilter(CApplication* application) : CGenericFilterDlg(application) {
  fState.previewQuality = kPreviewPrecise;
  fParameterTabBar = nullptr;
}

// The timer holds a plain pointer to this window, so it is stopped before anything of the window
// is torn down.
CGrainmendFilter::~CGrainmendFilter() {
  if (fPostUpdateTimer != nullptr) fPostUpdateTimer->Stop();
  fPostUpdateTimer.reset();
}

std::unique_ptr<CGenericDialog> MakeGrainmendFilter(CApplication* application) {
  return std::make_unique<CGrainmendFilter>(application);
}

bool CGrainmendFilter::OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) {
  switch (commandId) {
    case kCommandFastPreview:
    case kCommandPrecisePreview:
      // The radio button has stored the quality; the view takes the values again.
      OnParameterChanged(nullptr, true, true);
      return true;
    case kCommandLevelsPage:
      ShowRangePage(true);
      return true;
    case kCommandReductionsPage:
      ShowRangePage(false);
      return true;
    case kCommandSavePreset:
      RunSavePresetCommand(*this);
      return true;
    default:
      return CGenericFilterDlg::OnCommand(source, argument, commandId);
  }
}

// Each radio button is bound to its own flag and is on at 1, so both flags are written: levels
// gives 1 and 0, reductions 0 and 1.
void CGrainmendFilter::ShowRangePage(bool levels) {
  fLevelsPageOn = levels ? 1 : 0;
  fReductionsPageOn = levels ? 0 : 1;
  for (CFilterRadioButton* button : fRangeButtons) {
    if (button == nullptr) continue;
    button->Refresh();
    button->Invalidate(false, false);
  }
  Relayout(true);
}

void CGrainmendFilter::Relayout(bool refreshBound) {
  if (!IsBuilt()) return;
  if (fAddPreviewButton != nullptr) {
    // Without a tab bar there is no room for a preview.
    const int32_t tabs = fPreviewTabBar != nullptr ? fPreviewTabBar->GetTabCount() : 0;
    const int32_t limit = fPreviewTabBar != nullptr ? fPreviewTabBar->GetMaxChildren() : 0;
    fAddPreviewButton->Enable(IsAddPreviewEnabled(tabs, limit));
  }
  UpdateRangePage();
  if (refreshBound) RefreshIfBound();
  if (fUndoDropDown != nullptr) fUndoDropDown->UpdateButtons();
  if (fPresetDropDown != nullptr) fPresetDropDown->UpdateList();
}

// Stopping before each restart makes the delay count from the last report. With 50 ms and reports
// at 0, 30 and 60 ms, the list is refilled once, at 110 ms. An immediate report calls the tick's
// method directly.
void CGrainmendFilter::OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) {
  if (IsBuilt()) CGenericFilterDlg::OnParameterChanged(source, immediate, relayout);
  if (fPostUpdateTimer == nullptr) fPostUpdateTimer = std::make_unique<CGrainmendFilterPostUpdateTimer>(this);
  fPostUpdateTimer->Stop();
  if (DecidePostUpdate(immediate) == EPostUpdate::kTickNow) {
    fPostUpdateTimer->OnTimer();
  } else {
    fPostUpdateTimer->Start(kPostUpdateDelayMs);
  }
}

void CGrainmendFilter::RefreshUndoList() {
  if (fUndoDropDown == nullptr) return;
  fUndoDropDown->FillList();
  fUndoDropDown->Invalidate(false, false);
  fUndoDropDown->UpdateButtons();
}

CImageView* CGrainmendFilter::CreateImageView(CFilterParamGroup* container) {
  if (container == nullptr) return nullptr;
  return static_cast<CImageView*>(container->AddChild(std::make_unique<CImageView>(container)));
}

CViewCommandState CGrainmendFilter::GetViewCommandState() {
  CViewCommandState state;
  state.splitMode = fState.splitMode;
  // Without a view the zoom fields keep the defaults of CViewCommandState.
  if (fImageView != nullptr) {
    state.zoom = fImageView->GetZoom();
    state.bestFitZoom = fImageView->GetBestFitZoom();
  }
  return state;
}

bool CGrainmendFilter::IsCommandEnabled(int32_t id) { return IsViewCommandEnabled(id, GetViewCommandState()); }

bool CGrainmendFilter::IsCommandChecked(int32_t id) { return IsViewCommandChecked(id, GetViewCommandState()); }
