// CGenericButton: draw state and redraw decisions, press and click, the repeat, and
// drawing (background by frame style, then text and bitmap).
#include "toolkit/GenericButton.h"

#include <algorithm>

#include "toolkit/ControlDraw.h"

CGenericButton::CGenericButton(CGenericControl* parent, const char* text)
    : CGenericControl(parent, text) {
  CGenericControl::SetToolTip(text);
}

CGenericButton::~CGenericButton() { fRepeatTimer.StopRepeat(); }

int32_t CGenericButton::GetDrawState() {
  int32_t state = 0;
  if (IsEnabled()) state |= kStateEnabled;
  if (IsChecked()) state |= kStateChecked;
  if (IsPressed()) state |= kStatePressed;
  if (IsHovered()) state |= kStateHovered;
  return state;
}

ColorRef CGenericButton::GetTextColour(ControlDraw& painter) { return painter.TextColor(); }

// ---- Redraw decisions ------------------------------------------------------------------------

void CGenericButton::RedrawAndRemember() {
  Invalidate(false, false);
  fLastDrawState = GetDrawState();
}

void CGenericButton::RedrawOnChange() {
  const int32_t state = GetDrawState();
  if (state != fLastDrawState) Invalidate(false, false);
  fLastDrawState = state;
}

void CGenericButton::OnMouseEnter() { RedrawAndRemember(); }
void CGenericButton::OnMouseLeave() { RedrawAndRemember(); }
void CGenericButton::OnMouseMove(CPoint /*point*/) { RedrawOnChange(); }
void CGenericButton::OnMouseDrag(CPoint /*point*/) { RedrawOnChange(); }

// ---- Press, click and repeat -------------------------------------------------------------------

void CGenericButton::OnLeftButtonDown(CPoint /*point*/) {
  Invalidate(false, false);
  if (fRepeatOnHold) fRepeatTimer.StartRepeat();
}

void CGenericButton::OnLeftButtonUp(CPoint point) {
  RedrawAndRemember();
  CRect client;
  GetClientRectAtOrigin(client);
  if (client.ContainsInclusive(point)) OnClick(point);
  if (fRepeatOnHold) fRepeatTimer.StopRepeat();
}

void CGenericButton::OnClick(CPoint point) {
  if (GetCommandId() != 0) OnCommand(this, point, GetCommandId());
}

void CGenericButton::OnRepeat() {
  if (IsEnabled()) {
    OnLeftButtonDown(CPoint{});
  } else {
    fRepeatTimer.StopRepeat();
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

void CGenericButton::Draw(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  painter.BeginBuffer();
  DrawBackground(painter, client);
  DrawFace(painter, client);
  painter.EndBuffer();
}

void CGenericButton::DrawBackground(ControlDraw& painter, const CRect& rect) {
  ColorRef background = 0;
  GetBackgroundColor(background, painter);
  const bool enabled = IsEnabled();
  const bool hovered = IsHovered();
  const bool pressed = IsPressed();
  const bool checked = IsChecked();
  if (fFrameStyle == kFrameAlways || fFrameStyle == kFrameFlat) {
    const ColorRef text = GetTextColour(painter);
    painter.DrawButtonFace(rect, enabled, hovered, pressed, checked, DrawsAsFocused(), &background,
                           fFrameStyle, &text);
  } else if (fFrameStyle == kFrameOnHover && (hovered || pressed || checked)) {
    painter.DrawButtonFace(rect, enabled, hovered, pressed, checked, CGenericControl::HasFocus(),
                           &background, kFrameAlways, nullptr);
  } else if (fFrameStyle == kFrameOnHover) {
    painter.FillRect(rect, background);
    painter.DrawFrame(rect, painter.Lighten(background));
  }
}

int32_t CGenericButton::CurrentBitmapId() const {
  return !IsEnabled() && fDisabledBitmapId != 0 ? fDisabledBitmapId : fBitmapId;
}

void CGenericButton::DrawFace(ControlDraw& painter, const CRect& rect) {
  const CRect inner{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
  ColorRef colour = painter.TextColor();
  if (!IsEnabled()) {
    colour = painter.RoleColor3();
  } else if (IsChecked() && !IsPressed()) {
    colour = painter.DefaultColor();
  }
  DrawTextAndBitmap(painter, inner, colour);
}

void CGenericButton::DrawTextAndBitmap(ControlDraw& painter, const CRect& inner, ColorRef colour) {
  const int32_t bitmap = CurrentBitmapId();
  const bool hasText = GetText()[0] != 0;
  const int32_t align = GetStyle();
  if (hasText && bitmap == 0) {
    painter.DrawText(GetText(), GetFontCode(), inner, colour, align, false, 0, false);
    return;
  }
  if (!hasText) {
    if (bitmap != 0) painter.DrawBitmap(inner, bitmap);
    return;
  }
  const int32_t nudge = align == kTextCentre ? 2 : 0;
  CRect square = inner;
  CRect text = inner;
  if (fImagePosition == kImageTop) {
    square.bottom = std::min(inner.bottom, inner.top + inner.Width());
    square.Offset(0, nudge);
    text.top = square.bottom + 2;
  } else if (fImagePosition == kImageRight) {
    square.left = std::max(inner.left, inner.right - inner.Height());
    square.Offset(-nudge, 0);
    text.right = square.left - 2;
  } else {
    square.right = std::min(inner.right, inner.left + inner.Height());
    square.Offset(nudge, 0);
    text.left = square.right + 2;
  }
  square = CRect{std::max(square.left, inner.left), std::max(square.top, inner.top),
                 std::min(square.right, inner.right), std::min(square.bottom, inner.bottom)};
  painter.DrawBitmap(square, bitmap);
  painter.DrawText(GetText(), GetFontCode(), text, colour, align, false, 0, false);
}
