// CGenericFilterDlg: the window's commands and keyboard shortcuts.
//   - OnCommand / OnWindowCommand: the dispatcher of the ids every filter window knows
//   - ZoomView, ChangeSourceValue, BracketSourceValue
//   - OnShortcutKey
//   - preview navigation
// Commands whose targets the window does not have (the image view, the preview tabs)
// are taken and do nothing. Bracketing is GenericFilterDlg_Bracketing.cpp.
#include "host/Platform.h"
#include "model/Value.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/ValueHolder.h"
#include "window/GenericFilterDlg.h"
#include "window/ImageView.h"
#include "window/PreviewTabBar.h"

bool CGenericFilterDlg::OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) {
  // Commands from a control (a menu item) zoom about the point where its menu was
  // opened; shortcuts carry no source and zoom about the view's centre.
  return OnWindowCommand(source, source != nullptr ? &argument : nullptr, commandId);
}

// Returns true once the id is recognised, even if its target is absent and nothing happens; false
// tells the caller that the id is unknown here. Single ids go through the switch, then fixed zooms
// and bracketing are found by lookup.
bool CGenericFilterDlg::OnWindowCommand(CGenericControl* source, const CPoint* anchor, int32_t commandId) {
  switch (commandId) {
    case kCommandUndo:
      Undo();
      return true;
    case kCommandRedo:
      Redo();
      return true;
    // The mode is the id's distance from kCommandFullView, so an id one above it stores 1. The
    // three ids must keep the spacing of the mode values, or a button and its shortcut would set
    // different modes.
    case kCommandFullView:
    case kCommandHorizontalSplit:
    case kCommandVerticalSplit:
      // A split button has stored its mode already; a shortcut has not.
      fState.splitMode = commandId - kCommandFullView;
      ApplySplitMode();
      return true;
    case kCommandAbout:
      OnButtonId4();
      return true;
    case kCommandHelp:
      OnButtonId3();
      return true;
    case kCommandBracketing:
      RunBracketingDialog();
      return true;
    case kCommandAddPreview:
      AddPreviewTab();
      return true;
    case kCommandClosePreview:
      CloseCurrentPreviewTab();
      return true;
    case kCommandCloseOtherPreviews:
      CloseOtherPreviewTabs();
      return true;
    case kCommandZoomIn:
    case kCommandZoomOut:
    case kCommandBestFit:
      ZoomView(commandId, anchor);
      return true;
    case kCommandValueToZero:
    case kCommandValuePlus10:
    case kCommandValueMinus10:
      ChangeSourceValue(source, commandId);
      return true;
    case kCommandFirstPreview:
      FirstPreview();
      return true;
    case kCommandLastPreview:
      LastPreview();
      return true;
    case kCommandPreviousPreview:
      PreviousPreview();
      return true;
    case kCommandNextPreview:
      NextPreview();
      return true;
    default:
      break;
  }
  // Zero is the lookup's answer for an id that is no fixed zoom. The bracketing lookup below uses
  // a count of 0 in the same way.
  if (FixedZoomOfCommand(commandId) != 0.0f) {
    ZoomView(commandId, anchor);
    return true;
  }
  if (BracketingOfCommand(commandId).count != 0) {
    BracketSourceValue(source, commandId);
    return true;
  }
  return false;
}

void CGenericFilterDlg::ZoomView(int32_t commandId, const CPoint* anchor) {
  if (fImageView == nullptr) {
    DebugTrace("Grainmend: command %d: the window has no image view", static_cast<int>(commandId));
    return;
  }
  const float zoom = fImageView->GetZoom();
  switch (commandId) {
    case kCommandZoomIn:
      // The limit is tested here too, since a shortcut arrives without a menu item that could have
      // been disabled. When the test fails, the command does nothing.
      if (IsViewCommandEnabled(commandId, CViewCommandState{zoom})) fImageView->ZoomIn(anchor);
      return;
    case kCommandZoomOut:
      if (IsViewCommandEnabled(commandId, CViewCommandState{zoom})) fImageView->ZoomOut(anchor);
      return;
    case kCommandBestFit:
      fImageView->SetZoom(fImageView->GetBestFitZoom(), anchor);
      return;
    default:
      // Expects an id with a fixed zoom, as OnWindowCommand has checked; for another id the lookup
      // would give 0 as the zoom.
      fImageView->SetZoom(FixedZoomOfCommand(commandId), anchor);
      return;
  }
}

// Works only on a track bar. For a null source, as from a shortcut, or another kind of control the
// cast gives null and nothing changes.
void CGenericFilterDlg::ChangeSourceValue(CGenericControl* source, int32_t commandId) {
  auto* trackBar = dynamic_cast<CFilterTrackBar*>(source);
  if (trackBar == nullptr) return;
  FocusMainView();
  if (commandId == kCommandValueToZero) {
    trackBar->ResetValue();
  } else {
    trackBar->StepValue(commandId == kCommandValuePlus10 ? 10 : -10);
  }
  trackBar->Refresh();
  trackBar->SetFocus();
  // The report is not immediate, so repeated steps can share one late refresh of the undo list.
  // The relayout it asks for brings the bound controls to the new value.
  OnParameterChanged(source, false, true);
}

void CGenericFilterDlg::BracketSourceValue(CGenericControl* source, int32_t commandId) {
  auto* holder = dynamic_cast<CValueHolder*>(source);
  // A control may be a value holder and still have no value bound; both tests must pass before the
  // id is read.
  if (holder == nullptr || holder->GetBoundValue() == nullptr) return;
  const CBracketingItem item = BracketingOfCommand(commandId);
  GenerateBracketing(holder->GetBoundValue()->GetId(), item.count, item.step, fState.replacePreviews != 0);
}

// ---- Shortcuts ------------------------------------------------------------------------------

bool CGenericFilterDlg::OnShortcutKey(bool ctrl, bool shift, bool alt, int32_t key) {
  // A key without a shortcut is the only one answered with false, so the caller can tell that it
  // was not used.
  const EShortcut shortcut = MapShortcut(ctrl, shift, alt, key);
  switch (shortcut) {
    case EShortcut::kNone:
      return false;
    case EShortcut::kUndo:
      Undo();
      return true;
    case EShortcut::kRedo:
      Redo();
      return true;
    case EShortcut::kZoomIn:
      ZoomView(kCommandZoomIn, nullptr);
      return true;
    case EShortcut::kZoomOut:
      ZoomView(kCommandZoomOut, nullptr);
      return true;
    case EShortcut::kBestFit:
      ZoomView(kCommandBestFit, nullptr);
      return true;
    case EShortcut::kActualSize:
      // Relies on the fixed zoom ids being consecutive, with the actual size two places after
      // kCommandZoom25.
      ZoomView(kCommandZoom25 + 2, nullptr);
      return true;
    case EShortcut::kFirstPreview:
      FirstPreview();
      return true;
    case EShortcut::kLastPreview:
      LastPreview();
      return true;
    case EShortcut::kPreviousPreview:
      PreviousPreview();
      return true;
    case EShortcut::kNextPreview:
      NextPreview();
      return true;
    default:
      // Goes through the virtual OnCommand, so a shortcut for a command of the derived window
      // reaches its override. With a null source the empty point is not used as an anchor.
      OnCommand(nullptr, CPoint{}, CommandOfShortcut(shortcut));
      return true;
  }
}

// ---- Preview navigation ---------------------------------------------------------------------

void CGenericFilterDlg::FirstPreview() { MovePreview(EPreviewMove::kFirst); }
void CGenericFilterDlg::LastPreview() { MovePreview(EPreviewMove::kLast); }
void CGenericFilterDlg::PreviousPreview() { MovePreview(EPreviewMove::kPrevious); }
void CGenericFilterDlg::NextPreview() { MovePreview(EPreviewMove::kNext); }

void CGenericFilterDlg::MovePreview(EPreviewMove move) {
  CPreviewTabBar* tabs = GetPreviewTabBar();
  if (tabs == nullptr) return;
  const int32_t target = PreviewMoveTarget(move, tabs->GetCurrentTab(), tabs->GetTabCount());
  // A negative target means there is no tab to move to, and the current one stays.
  if (target >= 0) tabs->SelectTab(target);
}
