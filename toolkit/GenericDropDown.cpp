// CGenericDropDown and CComboDropDown: the field.
//   - construction (the arrow and caption join the parent) and destruction
//   - Realize (the popup window, hidden, and the first filling of the list)
//   - SetRect (caption, field, arrow; the combo's face), passing on to the parts
//   - input: keys and the wheel step through the list, a click opens the popup
#include "toolkit/GenericDropDown.h"

#include <memory>
#include <vector>

#include "toolkit/NativeBackend.h"
#include "toolkit/SimpleControls.h"

// ---- Construction and destruction ---------------------------------------------------------------

CGenericDropDown::CGenericDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog)
    : CGenericContainer(parent, ""),
      fPopup(this, parent != nullptr ? parent->GetApplication() : nullptr),
      fOwnerDialog(ownerDialog) {
  // AddPart answers null without a parent or when the parent refuses the part, so later methods
  // test fArrow before using it.
  fArrow = AddPart(std::make_unique<CMenuButton>(parent, this));
  // Null means no label at all, while an empty text still makes one, which SetRect then hides. The
  // label starts with no size because SetRect gives it its place.
  if (caption != nullptr) {
    auto label = std::make_unique<CFilterLabel>(parent, caption);
    label->SetWidth(0);
    label->SetHeight(0);
    label->SetWordWrap(false);
    fCaption = AddPart(std::move(label));
  }
}

CGenericDropDown::~CGenericDropDown() {
  // The owner may have been destroyed first, so the pointer is checked against the live dialogs
  // before the full closing is run. Called from a destructor, ShowPopup is this class's version,
  // not a derived one.
  if (CGenericDialog::IsLiveDialog(fOwnerDialog)) {
    ShowPopup(false);
  } else if (fPopup.GetWindow() != nullptr) {
    GetNativeBackend().ShowNativeWindow(fPopup.GetWindow(), false);
  }
  // Done in the body, while the field's members still exist; fPopup itself is destructed only
  // afterwards.
  fPopup.DestroyPopupWindow();
}

CGenericDialog* CGenericDropDown::GetOwnerDialog() {
  // Looked up on first need and then kept. While the answer is null, the next call tries again.
  if (fOwnerDialog == nullptr && GetParent() != nullptr) fOwnerDialog = GetParent()->GetRoot();
  return fOwnerDialog;
}

CTreeItem* CGenericDropDown::GetSelectedItem() const {
  return fList != nullptr ? fList->GetSelectedItem() : nullptr;
}

// ---- Realisation and placement ------------------------------------------------------------------

void CGenericDropDown::Realize(bool refresh) {
  CGenericContainer::Realize(refresh);
  // Realize may run repeatedly, but the popup is made and first filled only once.
  if (fPopupMade) return;
  CGenericDialog* owner = GetOwnerDialog();
  // The popup needs the owner's window. Leaving here, or failing in CreateModeless, keeps
  // fPopupMade false, so a later Realize tries again.
  if (owner == nullptr || owner->GetWindow() == nullptr) return;
  // The constructor could pass only what the parent knew at that time, so the application is set
  // again before the window is made.
  fPopup.SetApplication(GetApplication());
  fPopupMade = fPopup.CreateModeless(owner, nullptr, false);
  if (fPopupMade) FillList();
}

void CGenericDropDown::GetListRect(CRect& rect) const {
  // GetRect already excludes a caption, since SetRect hands the base class the reduced field.
  rect = *GetRect();
  rect.right -= CMenuButton::kWidth;
}

void CGenericDropDown::SetRect(const CRect& rect) {
  CRect field = rect;
  if (fCaption != nullptr) {
    if (fCaption->GetText()[0] != 0) {
      // With a rectangle from 10 to 210 and a caption width of 80, the label spans 10 to 90 and
      // the field 90 to 210.
      fCaption->SetRect(CRect{rect.left, rect.top, rect.left + fCaptionWidth, rect.bottom});
      field.left = rect.left + fCaptionWidth;
    } else {
      // The field keeps the full width. SetRect does not show the label again if it gets a text
      // later; Show(true) does.
      fCaption->Show(false);
    }
  }
  // The field's own rectangle is set first, because the arrow is placed by its owner.
  CGenericContainer::SetRect(field);
  if (fArrow != nullptr) fArrow->PlaceAtOwner();
}

std::vector<CGenericControl*> CGenericDropDown::Parts() const {
  std::vector<CGenericControl*> parts;
  for (CGenericControl* part : {static_cast<CGenericControl*>(fArrow), static_cast<CGenericControl*>(fCaption),
                                fFacePart}) {
    // Null parts are left out, so callers need no test. The face is null until a derived class
    // calls SetFacePart.
    if (part != nullptr) parts.push_back(part);
  }
  return parts;
}

void CGenericDropDown::Enable(bool flag) {
  CGenericContainer::Enable(flag);
  // The parts are siblings, not children, so the base class does not reach them and the state is
  // passed on by hand.
  for (CGenericControl* part : Parts()) part->Enable(flag);
}

void CGenericDropDown::Show(bool flag) {
  CGenericContainer::Show(flag);
  if (fArrow != nullptr) fArrow->Show(flag);
  // Parts() is not used here because an empty caption must stay hidden even when the field is
  // shown.
  if (fCaption != nullptr) fCaption->Show(flag && fCaption->GetText()[0] != 0);
  if (fFacePart != nullptr) fFacePart->Show(flag);
}

void CGenericDropDown::Refresh() {
  CGenericContainer::Refresh();
  for (CGenericControl* part : Parts()) part->Refresh();
}

void CGenericDropDown::SetFocus() {
  // The field is windowless and passes the focus to its face; without a face the call does
  // nothing.
  if (fFacePart != nullptr) fFacePart->SetFocus();
}

bool CGenericDropDown::IsHovered2() const {
  return (fArrow != nullptr && fArrow->IsHovered()) || (fFacePart != nullptr && fFacePart->IsHovered());
}

// ---- Input ----------------------------------------------------------------------------------------

void CGenericDropDown::MoveListSelection(int32_t direction) {
  if (fList != nullptr) fList->MoveSelection(direction, true, false);
}

bool CGenericDropDown::OnKeyDown(int32_t key) {
  switch (key) {
    case kKeyReturn:
    case kKeyEscape:
      // A closed field leaves both keys unhandled, so Enter and Escape can still reach the dialog,
      // where Escape cancels a modal one.
      if (fClosed) return false;
      ShowPopup(false);
      return true;
    case kKeyEnd:
      // The stepping keys work with the popup open or closed, and count as handled even without a
      // list.
      MoveListSelection(CTreeControl::kMoveLast);
      return true;
    case kKeyHome:
      MoveListSelection(CTreeControl::kMoveFirst);
      return true;
    case kKeyUp:
      MoveListSelection(CTreeControl::kMovePrevious);
      return true;
    case kKeyDown:
      MoveListSelection(CTreeControl::kMoveNext);
      return true;
    default:
      return false;
  }
}

bool CGenericDropDown::OnKeyUp(int32_t /*key*/) {
  // Releasing a key ends the block on reopening; false lets the key go on to other handlers.
  fNoReopen = false;
  return false;
}

void CGenericDropDown::OnLeftButtonUp(CPoint /*point*/) { fNoReopen = false; }

void CGenericDropDown::OnClick(CPoint /*point*/) {
  // This click is the one that closed the popup: it uses up the flag and opens nothing, and the
  // next click opens the popup again.
  if (fNoReopen) {
    fNoReopen = false;
    return;
  }
  ShowPopup(true);
}

void CGenericDropDown::OnMouseWheel(CPoint /*point*/, int32_t delta) {
  // A delta of 0 would otherwise pass the test below and step forward.
  if (delta == 0) return;
  // Only the sign counts: -120 selects the next item, 120 and 240 both go back by a single step.
  MoveListSelection(delta < 1 ? CTreeControl::kMoveNext : CTreeControl::kMovePrevious);
}

// ---- CComboDropDown -----------------------------------------------------------------------------

CComboDropDown::CComboDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog)
    : CGenericDropDown(parent, caption, ownerDialog) {
  fFace = AddPart(std::make_unique<CSelectionButton>(parent, this));
  // Registering the face lets the base class enable, show, refresh and focus it; fFace keeps the
  // concrete type for UpdateCaption.
  SetFacePart(fFace);
}

void CComboDropDown::SetRect(const CRect& rect) {
  // The base class comes first, since GetListRect reads the field rectangle it sets.
  CGenericDropDown::SetRect(rect);
  if (fFace == nullptr) return;
  CRect face;
  GetListRect(face);
  // The qualified name makes this a non-virtual call: CGenericButton's version runs even where the
  // face's class overrides SetRect.
  fFace->CGenericButton::SetRect(face);
}

void CComboDropDown::OnItemSelected(CTreeItem* /*item*/, bool /*byUser*/) {
  // Both arguments are ignored, so a selection made by the program updates the face just as one by
  // the user does.
  if (fFace != nullptr) fFace->UpdateCaption();
}
