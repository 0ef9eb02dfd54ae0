// CGenericDropDown: the popup.
//   - ShowPopup: opening (placed, shown, the list focused, recorded as the dialog's open
//     popup, the dialog's caption kept active) and closing (guarded against re-entry)
//   - PlacePopup: the field and work area on the screen, the list's insets and rows,
//     handed to the placement arithmetic
//   - CGenericDropDownDlg: the content group with the list, layout, closing on
//     deactivation, Enter and Escape
//   - CGenericDropDownTreeControl: selections reach the field; expanding refits
#include <memory>

#include "toolkit/FilterParamGroup.h"
#include "toolkit/GenericDropDown.h"
#include "toolkit/NativeBackend.h"
#include "toolkit/PopupPlacement.h"

// ---- Opening and closing --------------------------------------------------------------------------

void CGenericDropDown::ShowPopup(bool open) {
  CGenericDialog* root = GetRoot();
  CNativeBackend& backend = GetNativeBackend();
  if (open) {
    // Set before the popup is activated below, since that activation takes it away from the dialog
    // and its caption would otherwise turn inactive. A frozen caption is left alone both here and
    // on closing.
    if (root != nullptr && !root->GetFreezeCaption()) root->SetKeepCaptionActive(true);
    PlacePopup(true, true);
    // fClosed still tells the state before this call, because it is cleared only at the end.
    // Opening a popup that is already open therefore places, redraws and records it again but
    // leaves activation and focus where they are.
    if (fClosed && fPopup.GetWindow() != nullptr) {
      backend.ShowNativeWindow(fPopup.GetWindow(), true);
      backend.SetActiveNativeWindow(fPopup.GetWindow());
      if (fList != nullptr) fList->SetFocus();
    }
    fPopup.Invalidate(false, true);
    if (root != nullptr) root->SetOpenPopup(&fPopup);
    fClosed = false;
    return;
  }
  if (fClosed) return;
  // Hiding the window can deactivate it, and OnActivate then calls ShowPopup(false) again while
  // fClosed is still false. fClosing makes that inner call skip the hiding and only set fClosed;
  // the outer call goes on to reset the dialog's record and caption.
  if (!fClosing) {
    fClosing = true;
    if (fPopup.GetWindow() != nullptr) backend.ShowNativeWindow(fPopup.GetWindow(), false);
    fClosing = false;
    if (root != nullptr) {
      // Only this popup's own record is cleared, so another popup recorded in the meantime stays
      // known to the dialog.
      if (root->GetOpenPopup() == &fPopup) root->SetOpenPopup(nullptr);
      if (!root->GetFreezeCaption()) root->SetKeepCaptionActive(false);
    }
  }
  fClosed = true;
}

void CGenericDropDown::PlacePopup(bool placing, bool move) {
  CNativeBackend& backend = GetNativeBackend();
  CGenericDialog* root = GetRoot();
  CPopupPlacementRequest request;
  GetScreenRect(request.field);
  // Without a root dialog the null window asks for the primary monitor's work area.
  request.workArea = backend.GetWorkAreaNear(root != nullptr ? root->GetWindow() : nullptr);
  if (fPopup.GetWindow() != nullptr) backend.GetNativeWindowRect(fPopup.GetWindow(), request.current);
  request.popupWidth = fPopupWidth;
  request.maxHeight = fMaxPopupHeight;
  request.placing = placing;
  request.move = move;
  if (fList != nullptr) {
    // What the list loses to its surroundings on each axis: both offsets plus the margin twice.
    // With offsets of 0 and the margin of 1 from BuildControls, that is 2 pixels.
    request.horzInsets = fList->GetLeftOffset() + fList->GetRightOffset() + 2 * fList->GetMargin();
    request.vertInsets = fList->GetTopOffset() + fList->GetBottomOffset() + 2 * fList->GetMargin();
    request.fitRowsToWidth = fList->IsFitToWidth() && !fList->IsSectioned();
  }
  // The height depends on the width the placement tries, so it gets a callback that lays the rows
  // out for that width and returns their extent. Without a list the default size is returned.
  const CRect popup = CPopupPlacement::Compute(request, [this](int32_t width) {
    CListSize size;
    if (fList != nullptr) fList->MeasureRows(width, size.width, size.height);
    return size;
  });
  // The callback has already laid out the rows. While the flag is up, a SetRect reaching the list
  // takes the plain scroll view's path instead of the tree's own; it must be lowered afterwards
  // for later resizes.
  if (fList != nullptr) fList->SetIgnoreResize(true);
  // A popup's window takes its rectangle on the screen.
  fPopup.SetRect(popup);
  if (fList != nullptr) fList->SetIgnoreResize(false);
}

// ---- CGenericDropDownDlg --------------------------------------------------------------------------

CGenericDropDownDlg::CGenericDropDownDlg(CGenericDropDown* dropDown, CApplication* application)
    : CGenericDialog(application), fDropDown(dropDown) {}

void CGenericDropDownDlg::BuildControls() {
  // The group is read again after creation and still tested, so a dialog without one ends up built
  // but empty.
  if (GetParamGroup() == nullptr) CreateParamGroup();
  CFilterParamGroup* group = GetParamGroup();
  if (group != nullptr) {
    // The popup's groups place their children one by one and add no frame, so that
    // the list fills the popup less its own insets, as the placement counts them.
    group->SetLayoutMode(kLayoutIndependent);
    fContent = AddParamGroup("");
  }
  if (fContent != nullptr) {
    fContent->SetMargin(0);
    fContent->SetGroupStyle(CFilterParamGroup::kStyleEtched);
    fContent->SetFramed(false);
    fContent->SetHorzAlign(kAlignFillOffsets);
    fContent->SetVertAlign(kAlignFillOffsets);
    fContent->SetLayoutMode(kLayoutIndependent);
    // Header, list and footer join the content group in this order, which is also their order
    // among its children.
    fDropDown->BuildPopupHeader(*fContent);
    auto list = std::make_unique<CGenericDropDownTreeControl>(fContent, fDropDown);
    list->SetText(" ");
    list->SetMargin(1);
    list->SetHorzAlign(kAlignFill);
    list->SetVertAlign(kAlignFillOffsets);
    // Ownership moves into the group; the drop-down keeps only the plain pointer that AddChild
    // returns. The cast relies on that being the control just made.
    fDropDown->SetList(static_cast<CGenericDropDownTreeControl*>(fContent->AddChild(std::move(list))));
    fDropDown->BuildPopupFooter(*fContent);
  }
  SetBuilt(true);
}

void CGenericDropDownDlg::LayoutWithoutDrawing() {
  CFilterParamGroup* group = GetParamGroup();
  CRect client;
  GetClientRectAtOrigin(client);
  if (group != nullptr) {
    // Drawing is off while the group is resized and its children placed, so no half-finished
    // layout shows. Callers that need a repaint ask for it themselves, as LayoutControls does.
    group->SetDrawn(false);
    group->SetRect(client);
  }
  Layout(&client, kLayoutIndependent, 0, nullptr, nullptr, false);
  if (group != nullptr) group->SetDrawn(true);
}

void CGenericDropDownDlg::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  // A starting size only, so that the first layout has a client area to work in; PlacePopup gives
  // the popup its real rectangle on opening.
  SetClientSize(kInitialWidth, kInitialHeight, true);
  LayoutWithoutDrawing();
}

void CGenericDropDownDlg::LayoutControls() {
  LayoutWithoutDrawing();
  Invalidate(false, true);
}

void CGenericDropDownDlg::OnActivate(bool active) {
  CGenericDialog::OnActivate(active);
  if (active || GetFreezeCaption()) return;
  // Read before ShowPopup, which sets the closed state. The no-reopen mark is thus left only when
  // the popup was still open at this deactivation.
  const bool wasOpen = !fDropDown->IsClosed();
  fDropDown->ShowPopup(false);
  if (wasOpen && fDropDown->IsHovered2()) fDropDown->SetNoReopen(true);
}

// Enter and Escape both just close; neither changes the selection here. Other keys return false,
// as not handled.
bool CGenericDropDownDlg::OnKeyDown(int32_t key) {
  if (key != kKeyReturn && key != kKeyEscape) return false;
  fDropDown->ShowPopup(false);
  return true;
}

void CGenericDropDownDlg::DestroyPopupWindow() {
  NativeWindow window = GetWindow();
  if (window == nullptr) return;
  GetNativeBackend().CloseDialogWindow(window);
  // A backend that reports the destruction makes the dialog drop its window during the close. If
  // the same handle is still there, no report came, and the dialog is told here.
  if (GetWindow() == window) OnWindowDestroyed();
}

// ---- CGenericDropDownTreeControl -------------------------------------------------------------------

CGenericDropDownTreeControl::CGenericDropDownTreeControl(CGenericControl* parent, CGenericDropDown* dropDown)
    : CTreeControl(parent, false, false), fDropDown(dropDown) {}

void CGenericDropDownTreeControl::MeasureRows(int32_t width, int32_t& contentWidth, int32_t& contentHeight) {
  // Rows are rebuilt first so that the layout sees the current items, and the extents are valid
  // only after that layout.
  RebuildRows();
  LayoutRows(width);
  contentWidth = GetContentWidth();
  contentHeight = GetContentHeight();
}

void CGenericDropDownTreeControl::SetRect(const CRect& rect) {
  if (fIgnoreResize) {
    CScrollableView::SetRect(rect);
  } else {
    CTreeControl::SetRect(rect);
  }
}

void CGenericDropDownTreeControl::OnSelectionChanged(bool byUser) {
  fDropDown->OnItemSelected(GetSelectedItem(), byUser);
  fDropDown->Invalidate(false, false);
  // The field has its new item before the popup goes. A selection set by the program, or one
  // cleared to null, leaves the popup open.
  if (byUser && GetSelectedItem() != nullptr) fDropDown->ShowPopup(false);
}

void CGenericDropDownTreeControl::OnExpandToggled() { fDropDown->PlacePopup(true, false); }
