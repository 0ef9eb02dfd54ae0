/*
 * Draws a text label and a slider, and converts between the slider's number and an x position.
 * ValueToPosition places the thumb and also tells a press how far from it the pointer landed. That
 * distance is kept in fGrab from press to release, and each drag subtracts it before
 * PositionToValue turns the x back into a number.
 */
#include "toolkit/LabelComponents.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericControl.h"
#include "toolkit/ValueHolder.h"

// ---- CLabel

void CLabel::SetText(const char* text) { fText.assign(text != nullptr ? text : ""); }

const char* CLabel::GetText() const {
  return fText.empty() ? CControlComponent::GetText() : fText.c_str();
}

int32_t CLabel::GetAlignment() const {
  return fAlignment == -1 ? CControlComponent::GetAlignment() : fAlignment;
}

void CLabel::Draw(ControlDraw& painter) {
  if (fOwner == nullptr) return;
  painter.BeginBuffer();
  painter.DrawText(GetText(), GetFontCode(), fRect, OwnerTextColour(*fOwner, painter), GetAlignment(),
                   fOwner->IsEnabled(), painter.RoleColor2(), false);
  painter.EndBuffer();
}

// ---- CSliderBar: mapping

int32_t CSliderBar::ValueToPosition() const {
  if (fHolder == nullptr) return fRect.left;
  const int32_t minimum = fHolder->GetMinimum();
  const int32_t maximum = fHolder->GetMaximum();
  if (maximum <= minimum) return fRect.left;
  // Computed in double, so neither the span of a wide range nor the product can overflow. With a
  // range of 0 to 10 on a bar from 20 to 120, the value 3 gives 20 + 30 = 50.
  const double share = static_cast<double>(GetValue() - static_cast<double>(minimum)) *
                       (fRect.right - fRect.left) / (static_cast<double>(maximum) - minimum);
  return fRect.left + static_cast<int32_t>(std::floor(share));
}

int32_t CSliderBar::PositionToValue(int32_t x) const {
  if (fHolder == nullptr) return 0;
  const int32_t minimum = fHolder->GetMinimum();
  const int32_t maximum = fHolder->GetMaximum();
  const int32_t width = fRect.right - fRect.left;
  if (width <= 0 || maximum <= minimum) return minimum;
  const double exact = minimum + (static_cast<double>(maximum) - minimum) * (x - fRect.left) / width;
  const double down = std::floor(exact);
  // On that same bar x = 54 is 3.4 and gives 3, while x = 55 is 3.5 and gives 4. Working from the
  // floor sends halves up for negative numbers too: -2.5 becomes -2.
  double value = exact - down >= 0.5 ? down + 1 : down;
  // A drag may leave the bar, so the result is clamped, and while still a double, before the cast
  // could overflow.
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return static_cast<int32_t>(value);
}

bool CSliderBar::ContainsPoint(CPoint point) const {
  CRect rect;
  GetRectInWindow(rect);
  const int32_t half = kThumbWidth / 2;
  return point.x >= rect.left - half && point.x <= rect.right + half && point.y >= rect.top &&
         point.y <= rect.bottom;
}

// ---- CSliderBar: mouse

void CSliderBar::OnLeftButtonDown(CPoint point) {
  // With the thumb at 50, a press at 53 keeps a grab of 3 and stores nothing, and a drag to 63
  // then counts as 60. A press at 56 is more than 4 away, so the grab is 0 and the value jumps.
  fGrab = point.x - ValueToPosition();
  if (std::abs(fGrab) > kThumbWidth / 2) fGrab = 0;
  if (fGrab == 0) SetValue(PositionToValue(point.x));
}

void CSliderBar::OnMouseDrag(CPoint point) { SetValue(PositionToValue(point.x - fGrab)); }

void CSliderBar::OnLeftButtonUp(CPoint /*point*/) { fGrab = 0; }

// ---- CSliderBar: drawing

void CSliderBar::DrawGroove(ControlDraw& painter, CRect groove) {
  ColorRef background = 0;
  fOwner->GetBackgroundColor(background, painter);
  CRect frame = groove;
  painter.DrawButtonFrame(frame, fOwner->IsEnabled(), false, &background);
  const CRect inside{groove.left + 1, groove.top + 1, groove.right - 1, groove.bottom - 1};
  if (!fOwner->IsEnabled()) {
    painter.FillRect(inside, painter.RoleColor9());
    return;
  }
  const ColorRef light = painter.RoleColor10();
  const ColorRef dark = painter.RoleColor9();
  // The painter's horizontal gradient puts its second colour at the left.
  if (fHolder == nullptr || fHolder->GetMinimum() == 0) {
    painter.GradientFill(inside, dark, light, false);
    return;
  }
  // For a range not starting at 0 both gradients have their dark end towards the centre, and 20
  // pixels of this light fill stay visible between them.
  painter.FillRect(inside, light);
  const int32_t centre = (inside.left + inside.right) / 2;
  painter.GradientFill(CRect{inside.left, inside.top, centre - 10, inside.bottom}, dark, light, false);
  painter.GradientFill(CRect{centre + 10, inside.top, inside.right, inside.bottom}, light, dark, false);
}

void CSliderBar::DrawThumb(ControlDraw& painter, int32_t x, int32_t y) {
  const int32_t h = kThumbWidth / 2;
  // The sixth point repeats the first to close the polyline; the polygon fill takes only the first
  // five.
  const CPoint outline[6] = {CPoint{x, y - h},         CPoint{x + h, y},     CPoint{x + h, y + h + 2},
                             CPoint{x - h, y + h + 2}, CPoint{x - h, y},     CPoint{x, y - h}};
  const bool enabled = fOwner->IsEnabled();
  painter.DrawPolygon(outline, 5, enabled ? painter.BrightTextColor() : painter.RoleColor10());
  if (enabled) {
    painter.GradientFill(CRect{x - h + 1, y + 1, x + h, y + h + 2}, painter.BrightTextColor(),
                         painter.RoleColor10(), true);
  }
  painter.DrawPolyline(outline, 6, painter.RoleColor11());
}

void CSliderBar::Draw(ControlDraw& painter) {
  // DrawGroove and DrawThumb use the owner unchecked and rely on this test.
  if (fOwner == nullptr) return;
  painter.BeginBuffer();
  const int32_t centre = (fRect.top + fRect.bottom) / 2;
  DrawGroove(painter, CRect{fRect.left + 1, centre - 1, fRect.right, centre + 3});
  DrawThumb(painter, ValueToPosition(), centre - 1 + 1);
  painter.EndBuffer();
}
