/*
 * Lets the user pick one of several labelled values from a menu and draws the current choice
 * beside an arrow. Labels and values sit in two parallel lists that must keep equal length, since
 * one index serves both. ShowMenu builds a fresh menu from them each time and writes the chosen
 * value back through SetValue; drawing then finds the label by looking up the current value.
 */
#include "toolkit/ValueDropDownBox.h"

#include "toolkit/ContextMenu.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericControl.h"

namespace {

// Small fonts get a narrower arrow area.
bool IsSmallFont(int32_t code) { return code == 7 || code == 8 || code == 9; }

}  // namespace

CValueDropDownBox::CValueDropDownBox(CGenericControl* owner, CValueHolder* holder)
    : CValueComponent(owner, holder) {}

void CValueDropDownBox::AddItem(const char* label) {
  // The default value is the item's position, separators included: after two entries the third
  // gets 2.
  AddItem(label, static_cast<uint32_t>(fValues.GetCount()));
}

void CValueDropDownBox::AddItem(const char* label, uint32_t value) {
  // Both lists are checked before either grows, so a full list drops the whole entry and the
  // indexes still match.
  if (fLabels.IsFull() || fValues.IsFull()) return;
  fLabels.Append(CSimpleString(label != nullptr ? label : ""));
  fValues.Append(value);
}

void CValueDropDownBox::ClearItems() {
  fLabels.Clear();
  fValues.Clear();
}

uint32_t CValueDropDownBox::GetItemValue(int32_t index) const {
  const int32_t count = fValues.GetCount();
  if (count == 0) return 0;
  // Out-of-range indexes are clamped: with 3 items, 7 reads the last and -1 the first.
  // GetItemLabel returns an empty text instead.
  if (index >= count) index = count - 1;
  const uint32_t* value = fValues.At(index < 0 ? 0 : index);
  return value != nullptr ? *value : 0;
}

const char* CValueDropDownBox::GetItemLabel(int32_t index) const {
  if (index < 0 || index >= fLabels.GetCount()) return "";
  return fLabels.At(index)->GetText();
}

int32_t CValueDropDownBox::GetCurrentIndex() const {
  const uint32_t value = static_cast<uint32_t>(GetValue());
  for (int32_t i = 0; i < fValues.GetCount(); ++i) {
    if (*fValues.At(i) == value) return i;
  }
  // The first of several equal values wins. An unknown value gives 0, as does an empty list.
  return 0;
}

int32_t CValueDropDownBox::ItemForCommand(int32_t id) const {
  // Menu ids are the index plus one, so id 4 is item 3 and id 0 is no item.
  const int32_t index = id - 1;
  if (index < 0 || index >= fValues.GetCount() || *fValues.At(index) == kSeparatorValue) return -1;
  return index;
}

void CValueDropDownBox::ShowMenu() {
  if (fOwner == nullptr) return;
  CContextMenu menu;
  const uint32_t current = static_cast<uint32_t>(GetValue());
  for (int32_t i = 0; i < fValues.GetCount(); ++i) {
    const uint32_t value = *fValues.At(i);
    if (value == kSeparatorValue) {
      menu.AppendSeparator();
      continue;
    }
    menu.AppendItem(GetItemLabel(i), i + 1, 0, 0, nullptr);
    if (value == current) menu.Check(i + 1, true);
  }
  const int32_t index = ItemForCommand(menu.Track(fOwner, CPoint{fRect.left, fRect.bottom}));
  if (index >= 0) SetValue(static_cast<int32_t>(*fValues.At(index)));
}

void CValueDropDownBox::DrawPart(ControlDraw& painter, const CRect& rect, ColorRef background) {
  const COwnerLook look = LookOf(*fOwner);
  // The flat style shows a plain frame at rest and the button face once hovered or pressed.
  if (fStyle == kStyleFlat && !look.hovered && !look.pressed) {
    painter.FillRect(rect, background);
    painter.DrawFrame(rect, painter.Lighten(background));
    return;
  }
  painter.DrawButtonFace(rect, look.enabled, look.hovered, look.pressed, false, false, &background, 0,
                         nullptr);
}

void CValueDropDownBox::Draw(ControlDraw& painter) {
  if (fOwner == nullptr) return;
  const bool small = IsSmallFont(GetFontCode());
  const int32_t arrowWidth = small ? 15 : 19;
  const int32_t half = small ? 1 : 2;
  ColorRef background = 0;
  fOwner->GetBackgroundColor(background, painter);
  painter.BeginBuffer();
  const CRect face{fRect.left, fRect.top, fRect.right - arrowWidth, fRect.bottom};
  CRect arrow{fRect.right - arrowWidth, fRect.top, fRect.right, fRect.bottom};
  // In these styles the arrow part overlaps the face by two pixels and is drawn over it.
  if (fStyle == 1 || fStyle == 2) arrow.left -= 2;
  DrawPart(painter, face, background);
  DrawPart(painter, arrow, background);

  const ColorRef colour = OwnerTextColour(*fOwner, painter);
  const int32_t cx = (arrow.left + arrow.right) / 2;
  const int32_t cy = (arrow.top + arrow.bottom) / 2;
  // The triangle is 8 wide and 4 high, or 4 by 2 with a small font.
  const CPoint triangle[3] = {CPoint{cx - 2 * half, cy - half}, CPoint{cx + 2 * half, cy - half},
                              CPoint{cx, cy + half}};
  painter.DrawPolygon(triangle, 3, colour);

  const CRect label{face.left + 4, face.top + 3, face.right - 3, face.bottom - 3};
  painter.DrawText(GetCurrentLabel(), GetFontCode(), label, colour, GetAlignment(), false, 0, false);
  painter.EndBuffer();
}
