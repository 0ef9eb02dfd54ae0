/*
 * Answers a component's questions from the objects it points to: place, text, alignment and font
 * from its owner, its number from a holder. Either pointer may be null; reads then fall back to
 * the stored rectangle, empty text or 0, and writes are dropped.
 */
#include "toolkit/ControlComponent.h"

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericControl.h"
#include "toolkit/ValueHolder.h"

void CControlComponent::GetRectInWindow(CRect& rect) const {
  rect = fRect;
  if (fOwner == nullptr) return;
  CRect client;
  fOwner->GetClientRect(client);
  // Only the origin is added, so the size stays: 10 to 30 with client.left 5 becomes 15 to 35.
  rect.left += client.left;
  rect.right += client.left;
  rect.top += client.top;
  rect.bottom += client.top;
}

bool CControlComponent::ContainsPoint(CPoint point) const {
  CRect rect;
  GetRectInWindow(rect);
  return rect.ContainsInclusive(point);
}

const char* CControlComponent::GetText() const { return fOwner != nullptr ? fOwner->GetText() : ""; }

int32_t CControlComponent::GetAlignment() const { return fOwner != nullptr ? fOwner->GetStyle() : 0; }

int32_t CControlComponent::GetFontCode() const { return fOwner != nullptr ? fOwner->GetFontCode() : 0; }

int32_t CValueComponent::GetValue() const { return fHolder != nullptr ? fHolder->GetValue() : 0; }

void CValueComponent::SetValue(int32_t value) {
  if (fHolder != nullptr) fHolder->SetValue(value);
}

COwnerLook LookOf(CGenericControl& owner) {
  COwnerLook look;
  look.enabled = owner.IsEnabled();
  look.hovered = owner.IsHovered();
  look.pressed = owner.IsActive();
  look.focused = owner.HasFocus();
  return look;
}

ColorRef OwnerTextColour(CGenericControl& owner, ControlDraw& painter) {
  // Tested before hover, so a disabled owner's text is not lightened under the mouse.
  if (!owner.IsEnabled()) return painter.RoleColor3();
  const ColorRef text = painter.TextColor();
  return owner.IsHovered() ? painter.Lighten(text) : text;
}
