#include "window/GrainmendFilter.h"

#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/PushButtons.h"
#include "window/ChangeRecording.h"
#include "window/PreviewTabBar.h"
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
      // Saving a preset needs the save-preset dialog, which this window does not have.
      return true;
    default:
      return CGenericFilterDlg::OnCommand(source, argument, commandId);
  }
}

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
  // The range page's switch acts only while that page of the parameter tab bar is
  // shown; without the tab bar no page is.
  if (refreshBound) RefreshIfBound();
  if (fUndoDropDown != nullptr) fUndoDropDown->UpdateButtons();
  if (fPresetDropDown != nullptr) fPresetDropDown->UpdateList();
}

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

void CGrainmendFilter::BuildParameterPanel(CFilterParamGroup* /*container*/) {
  // The parameter panel's groups and pages are built into the settings group.
}

CImageView* CGrainmendFilter::CreateImageView(CFilterParamGroup* container) {
  if (container == nullptr) return nullptr;
  return static_cast<CImageView*>(container->AddChild(std::make_unique<CImageView>(container)));
}

bool CGrainmendFilter::IsCommandEnabled(int32_t id) {
  const float zoom = fImageView != nullptr ? fImageView->GetZoom() : 100.0f;
  switch (id) {
    case kCommandZoomIn:
      return zoom < 800.0f;
    case kCommandZoomOut:
      return zoom > 10.0f;
    default:
      return true;
  }
}

bool CGrainmendFilter::IsCommandChecked(int32_t id) {
  switch (id) {
    case kCommandFullView:
      return fState.splitMode == kSplitNone;
    case kCommandHorizontalSplit:
      return fState.splitMode == kSplitHorizontal;
    case kCommandVerticalSplit:
      return fState.splitMode == kSplitVertical;
    default:
      return false;
  }
}
