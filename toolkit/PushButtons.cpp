// CPushButton, the drop-down parts (CMenuButton, CSelectionButton) and CTabCloseButton.
#include "toolkit/PushButtons.h"

#include <string>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDropDown.h"

// ---- CPushButton ------------------------------------------------------------------------------

CPushButton::CPushButton(CGenericControl* parent, const char* text) : CGenericButton(parent, text) {
  SetStyle(kTextCentre);
}

ColorRef CPushButton::GetTextColour(ControlDraw& painter) {
  // DrawsAsFocused is true for a default button even without the focus; the lighter colour tells
  // it apart from the button that has it.
  if (fDefault && !HasFocus()) return painter.Lighten(painter.Lighten(painter.RoleColor8()));
  return painter.TextColor();
}

// ---- Drop-down parts ---------------------------------------------------------------------------

void CDropDownPart::OnLeftButtonDown(CPoint point) {
  CPushButton::OnLeftButtonDown(point);
  if (fOwner != nullptr) fOwner->OnLeftButtonDown(point);
}

void CDropDownPart::OnLeftButtonUp(CPoint point) {
  CPushButton::OnLeftButtonUp(point);
  if (fOwner != nullptr) fOwner->OnLeftButtonUp(point);
}

// The base class is not called, so the button itself does nothing on a click, and without an owner
// the click is dropped.
void CDropDownPart::OnClick(CPoint point) {
  if (fOwner != nullptr) fOwner->OnClick(point);
}

bool CDropDownPart::OnKeyDown(int32_t key) { return fOwner != nullptr && fOwner->OnKeyDown(key); }
bool CDropDownPart::OnKeyUp(int32_t key) { return fOwner != nullptr && fOwner->OnKeyUp(key); }

void CDropDownPart::OnMouseWheel(CPoint point, int32_t delta) {
  if (fOwner != nullptr) fOwner->OnMouseWheel(point, delta);
}

// Copies the owner's rectangle as it is now, so the owner needs its place first and this must be
// called again after it moves. An owner from 100 to 300 gives an arrow from 281 to 300.
void CMenuButton::PlaceAtOwner() {
  if (GetOwner() == nullptr) return;
  CRect rect = *GetOwner()->GetRect();
  rect.left = rect.right - kWidth;
  // Calls the base class by name, since this class's own SetRect does nothing.
  CGenericButton::SetRect(rect);
}

void CMenuButton::Draw(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  painter.BeginBuffer();
  DrawBackground(painter, client);
  const int32_t cx = (client.left + client.right) / 2;
  const int32_t cy = (client.top + client.bottom) / 2;
  // Points down: in a client area of 19 x 21 the centre is (9, 10), the tip (9, 12) and the upper
  // corners (5, 8) and (13, 8).
  const CPoint arrow[3] = {{cx, cy + 2}, {cx - 4, cy - 2}, {cx + 4, cy - 2}};
  painter.DrawPolygon(arrow, 3, IsEnabled() ? GetTextColour(painter) : painter.RoleColor3());
  painter.EndBuffer();
}

CSelectionButton::CSelectionButton(CGenericControl* parent, CGenericControl* owner)
    : CDropDownPart(parent, "", owner) {
  SetStyle(kTextLeft);
}

void CSelectionButton::UpdateCaption() {
  // If the owner is null or no CGenericDropDown, the cast gives null and the caption is just the
  // two blanks.
  auto* dropDown = dynamic_cast<CGenericDropDown*>(GetOwner());
  const CTreeItem* item = dropDown != nullptr ? dropDown->GetSelectedItem() : nullptr;
  SetText(("  " + (item != nullptr ? item->text : std::string())).c_str());
  Invalidate(false, false);
}

// ---- CTabCloseButton -----------------------------------------------------------------------------

bool CTabCloseButton::IsEnabled() const {
  // The parent's state overrides the button's own, which counts only without a parent.
  return GetParent() != nullptr ? GetParent()->IsEnabled() : CPushButton::IsEnabled();
}

void CTabCloseButton::DrawFace(ControlDraw& painter, const CRect& rect) {
  CRect r = rect;
  if (fPressedLook) r.Offset(1, 1);
  // In a 17 x 17 rectangle the cross is centred on (8, 7) and the hover frame runs from (3, 2) to
  // (14, 13); the pressed look moves both by one pixel.
  const int32_t cx = (r.left + r.right) / 2;
  const int32_t cy = (r.top + r.bottom) / 2 - 1;
  const ColorRef colour = IsEnabled() ? painter.TextColor() : painter.RoleColor3();
  painter.DrawLine(CPoint{cx - 2, cy - 2}, CPoint{cx + 2, cy + 2}, colour);
  painter.DrawLine(CPoint{cx + 2, cy - 2}, CPoint{cx - 2, cy + 2}, colour);
  if (fHoverLook) painter.DrawFrame(CRect{cx - 5, cy - 5, cx + 6, cy + 6}, colour);
}

CImagePushButton::CImagePushButton(CGenericControl* parent, int32_t commandId, int32_t bitmapId,
                                   int32_t disabledBitmapId, const char* toolTip)
    : CGenericButton(parent, "") {
  SetHeight(25);
  SetWidth(17);
  SetHeight(17);
  SetVertAlign(3);
  SetCommandId(commandId);
  SetBitmapId(bitmapId);
  SetDisabledBitmapId(disabledBitmapId);
  SetToolTip(toolTip);
}
