// CGenericFilterDlg: the start, the window state, OK, Cancel and the reset, the Alt
// relabelling, the about and help buttons and the split mode.
#include "window/GenericFilterDlg.h"

#include "window/ImageView.h"

#include "app/Application.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "window/ImageNavigator.h"
#include "window/PreviewTabBar.h"
#include "window/PreviewTabDropDown.h"
#include "window/UndoRedoDropDown.h"
#include "window/FilterPresetDropDown.h"

CGenericFilterDlg::CGenericFilterDlg(CApplication* application) : CGenericDialog(application) {}

CGenericFilterDlg::~CGenericFilterDlg() = default;

CSession* CGenericFilterDlg::GetSession() {
  CApplication* application = GetApplication();
  return application != nullptr ? &application->GetSession() : nullptr;
}

// ---- The start ------------------------------------------------------------------------

void CGenericFilterDlg::InitDialog() {
  CApplication* application = GetApplication();
  if (application != nullptr) {
    fLimits = ReadWindowSizeLimits(application->GetPreferences());
    SetInitialClientSize(fLimits.defaultWidth, fLimits.defaultHeight);
  }
  LoadWindowState();
  BuildControls();
  SetClientSize(fState.clientWidth, fState.clientHeight, !fState.maximized);
  SetSizeLimits(fLimits.minWidth, fLimits.minHeight, fLimits.maxWidth, fLimits.maxHeight);
  Realize(true);
  ApplySplitMode();
  LayoutControls();
  // At the zoom of 100 still in place: the selection's centre comes to the middle.
  if (fNavigator != nullptr) fNavigator->CenterOnSelection();
  // Nothing applied yet: this records nothing and hands the whole set of values to the
  // view, which starts the first render.
  OnParameterChanged(fLastChangeSource, false, true);
  FocusMainView();
  if (CSession* session = GetSession()) {
    CopyValueDataFromValues(session->GetHistory().GetBaseValues(), session->GetValues());
    CopyValueDataFromValues(fLastApplied, session->GetValues());
  }
}

void CGenericFilterDlg::EnableChildren(bool flag) {
  CGenericDialog::EnableChildren(flag);
  if (flag) Relayout(true);
  Invalidate(false, false);
  FocusMainView();
}

// ---- The window state -----------------------------------------------------------------

void CGenericFilterDlg::LoadWindowState() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  fState = ::LoadWindowState(application->GetPreferences());
}

void CGenericFilterDlg::SaveWindowState() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  fState.maximized = IsMaximized();
  if (!fState.maximized) {
    CRect client;
    GetClientRectAtOrigin(client);
    fState.clientWidth = client.Width();
    fState.clientHeight = client.Height();
  }
  ::SaveWindowState(application->GetPreferences(), fState);
}

// ---- OK, Cancel and the reset ---------------------------------------------------------

bool CGenericFilterDlg::OnOK() {
  // The live state goes into the current tab's preview, so every preview survives.
  if (fPreviewTabBar != nullptr) fPreviewTabBar->SelectTab(-1);
  OnStateSync();
  SaveWindowState();
  CGenericDialog::OnOK();
  DetachThumbnailQueues();
  return true;
}

bool CGenericFilterDlg::OnCancel(bool fromCloseBox) {
  if (!fromCloseBox && fAltDown) {
    ResetToStartValues();
    FocusMainView();
    // The user may have let go of Alt while the click was on its way.
    if (!IsAltKeyDown()) OnAltKeyUp();
    return false;
  }
  CGenericDialog::OnCancel(fromCloseBox);
  DetachThumbnailQueues();
  return true;
}

void CGenericFilterDlg::ResetToStartValues() {
  CSession* session = GetSession();
  if (session == nullptr) return;
  session->GetValues().SetFromDataList(session->GetStartValues());
  OnParameterChanged(nullptr, false, true);
}

void CGenericFilterDlg::DetachThumbnailQueues() {
  // The list drop-downs hear the noise filter's ticks until the window ends.
  if (fPresetDropDown != nullptr) fPresetDropDown->DetachFilter();
  if (fUndoDropDown != nullptr) fUndoDropDown->DetachFilter();
  if (fPreviewTabBar != nullptr && fPreviewTabBar->GetPreviewTabDropDown() != nullptr) {
    fPreviewTabBar->GetPreviewTabDropDown()->DetachFilter();
  }
}

// ---- Alt relabels Cancel ----------------------------------------------------------------

void CGenericFilterDlg::OnAltKeyDown() {
  if (fAltDown) return;
  fAltDown = true;
  if (CCancelButton* cancel = GetCancelButton()) {
    cancel->SetText(kResetText);
    cancel->Invalidate(false, false);
  }
}

void CGenericFilterDlg::OnAltKeyUp() {
  if (!fAltDown) return;
  fAltDown = false;
  if (CCancelButton* cancel = GetCancelButton()) {
    cancel->SetText(kCancelButtonText);
    cancel->Invalidate(false, false);
  }
}

// ---- Buttons and commands ---------------------------------------------------------------

void CGenericFilterDlg::OnButtonId4() {
  if (CApplication* application = GetApplication()) application->ShowAboutBox();
  FocusMainView();
}

void CGenericFilterDlg::OnButtonId3() {
  if (CApplication* application = GetApplication()) application->ShowHelp();
  FocusMainView();
}

void CGenericFilterDlg::ApplySplitMode() {
  for (CImageCheckbox* button : fSplitButtons) {
    if (button == nullptr) continue;
    button->Refresh();
    button->Invalidate(false, false);
  }
  if (fImageView != nullptr) fImageView->SetSplitMode(fState.splitMode);
  InvalidateView();
}

float CGenericFilterDlg::GetInitialZoom() {
  return fImageView != nullptr ? fImageView->GetBestFitZoom() : 100.0f;
}

void CGenericFilterDlg::OnCreated() {
  CGenericDialog::OnCreated();
  if (fImageView == nullptr) return;
  fImageView->SetZoom(GetInitialZoom(), nullptr);
  fImageView->SetReady(true);
  fImageView->RefreshAll();
}

CGenericContainer* CGenericFilterDlg::GetButtonBarContainer() { return fSideGroup; }
