/*
 * Draws and toggles controls bound to a number, and that number alone decides whether they show as
 * checked. A click stores the new number before it reports the change, so a listener that reads
 * the value gets the new one. Draw picks the square or the round form by fRadio; both take the
 * place of the mark from MarkBox and start the text 5 pixels to its right. A radio button also
 * redraws its group after a click, because the other buttons show the same number.
 */
#include "toolkit/FilterCheckbox.h"

#include "toolkit/ControlDraw.h"

namespace {

bool IsSmallFont(int32_t code) { return code == 7 || code == 8 || code == 9; }

}  // namespace

// ---- CFilterCheckbox

CFilterCheckbox::CFilterCheckbox(CGenericControl* parent, const char* text, int32_t* variable)
    : CFilterParameterButton(parent, text, variable) {
  SetHeight(kHeight);
  SetTextShadow(true);
}

void CFilterCheckbox::OnClick(CPoint point) {
  if (!fRadio) {
    // Any value but 0 goes to 0, so a click on the mixed state (-1, say) clears the box rather
    // than ticking it.
    SetValue(GetValue() == 0 ? 1 : 0);
    ReportChange();
  } else if (GetValue() != fOnValue) {
    // A button that is already on is left alone and reports nothing; it goes off when another
    // button of the group stores its own value.
    SetValue(fOnValue);
    ReportChange();
  }
  CGenericButton::OnClick(point);
}

CRect CFilterCheckbox::MarkBox(const CRect& client) const {
  // In a client 16 pixels high the 14-pixel mark starts 1 pixel below the top, the 12-pixel one 2
  // pixels below.
  const int32_t side = IsSmallFont(GetFontCode()) ? 12 : 14;
  const int32_t top = client.top + (client.Height() - side) / 2;
  return CRect{client.left, top, client.left + side, top + side};
}

void CFilterCheckbox::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  CRect client = FillBackground(painter);
  client.left += 1;
  if (fRadio) {
    DrawRadioButton(painter, client);
  } else {
    DrawCheckBox(painter, client);
  }
  painter.EndBuffer();
}

void CFilterCheckbox::DrawCheckBox(ControlDraw& painter, const CRect& client) {
  const bool enabled = IsEnabled();
  const CRect box = MarkBox(client);
  painter.DrawFrame(box, painter.DefaultColor());
  const CRect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  painter.FillRect(inside, enabled ? painter.BrightTextColor() : painter.Darken(painter.BrightTextColor()));
  const int32_t value = GetValue();
  // The sign is tested as well, so a negative value gets the mixed block below even if it equals
  // the on value.
  if (IsChecked() && value >= 0) {
    // Two strokes at 45 degrees, each drawn three times a pixel apart for a bold mark.
    const CRect mark{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    // For a 14-pixel box at (1, 1), mark is (3, 3) to (13, 13), d is 11 and e is 1. The tick then
    // runs from (3, 8) down to (6, 11) and up to (12, 5). Deriving turn and end from the distances
    // keeps both strokes at 45 degrees for the 12-pixel box too.
    const int32_t d = box.Width() - 3;
    const int32_t e = d / 8;
    const CPoint start{mark.left + e - 1, mark.top + d / 2};
    const int32_t bottom = mark.bottom - e - 1;
    const CPoint turn{start.x + (bottom - start.y), bottom};
    const int32_t endX = mark.right - e;
    const CPoint end{endX, turn.y - (endX - turn.x)};
    const ColorRef colour = enabled ? painter.DefaultColor() : painter.RoleColor9();
    for (int32_t shift = 0; shift < 3; ++shift) {
      painter.DrawLine(CPoint{start.x, start.y + shift}, CPoint{turn.x, turn.y + shift}, colour);
      painter.DrawLine(CPoint{turn.x, turn.y + shift}, CPoint{end.x, end.y + shift}, colour);
    }
  } else if (value < 0) {
    const CRect mixed{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    painter.FillRect(mixed, enabled ? painter.RoleColor9() : painter.RoleColor12());
  }
  const CRect text{client.left + box.Width() + 5, client.top, client.right, client.bottom};
  const ColorRef colour = enabled ? painter.Lighten(painter.TextColor()) : painter.RoleColor3();
  painter.DrawText(GetText(), GetFontCode(), text, colour, kTextLeft, HasTextShadow() && enabled,
                   painter.RoleColor2(), false);
}

void CFilterCheckbox::DrawRadioButton(ControlDraw& painter, const CRect& client) {
  const bool enabled = IsEnabled();
  const bool hovered = IsHovered();
  const CRect box = MarkBox(client);
  ColorRef inside = enabled ? painter.BrightTextColor() : painter.Darken(painter.BrightTextColor());
  ColorRef outline = painter.DefaultColor();
  if (hovered) {
    inside = painter.Lighten(inside);
    outline = painter.Lighten(outline);
  }
  painter.FillSmoothEllipse(box, inside);
  painter.DrawSmoothEllipse(box, outline);
  if (IsChecked()) {
    const CRect dot{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
    painter.FillSmoothEllipse(dot, enabled ? painter.DefaultColor() : painter.RoleColor9());
  }
  const CRect text{client.left + box.Width() + 5, client.top, client.right, client.bottom};
  ColorRef colour = enabled ? painter.TextColor() : painter.RoleColor3();
  if (enabled && hovered) colour = painter.Lighten(colour);
  // The shadow stays off here, although the constructor turns it on for radio buttons as well.
  painter.DrawText(GetText(), GetFontCode(), text, colour, kTextLeft, false, 0, false);
}

// ---- CFilterRadioButton

CFilterRadioButton::CFilterRadioButton(CGenericControl* parent, const char* text, int32_t* variable)
    : CFilterCheckbox(parent, text, variable) {
  // Replaces the height the base constructor set; 14 is just enough for the larger mark.
  SetHeight(kHeight);
  SetRadio(true);
}

void CFilterRadioButton::OnClick(CPoint point) {
  CFilterCheckbox::OnClick(point);
  RefreshGroup();
}

void CFilterRadioButton::RefreshGroup() {
  CGenericControl* parent = GetParent();
  if (parent == nullptr) return;
  CGenericControl* start = nullptr;
  for (CGenericControl* c = parent->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    // Tested before the stop at this button, so a button that starts its own group finds itself.
    if (c->IsGroupStart()) start = c;
    if (c == this) break;
  }
  if (start == nullptr) return;
  for (CGenericControl* c = start; c != nullptr; c = c->GetNextSibling()) {
    c->Refresh();
    // The test comes after Refresh, which is why the next group's start is redrawn too.
    if (c != start && c->IsGroupStart()) break;
  }
}

// ---- CImageCheckbox

CImageCheckbox::CImageCheckbox(CGenericControl* parent, const char* text, int32_t* variable)
    : CFilterCheckbox(parent, text, variable) {
  SetHeight(kHeight);
}
