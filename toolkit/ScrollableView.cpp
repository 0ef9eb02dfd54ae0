// CScrollableView: the visible area, the bars' ranges and places, mouse routing between
// the bars and the content, and drawing.
#include "toolkit/ScrollableView.h"

#include <algorithm>

#include "toolkit/ControlDraw.h"

namespace {

// Sets the limits first, then pulls the position inside: when the content shrinks, a position of
// 80 under a new maximum of 50 becomes 50. The step is the visible extent, which the bars use as
// their page.
void SetRange(CValue& position, int32_t maximum, int32_t step) {
  position.SetMin(0);
  position.SetMax(maximum);
  position.SetStep(step);
  if (position.GetCurrentValue() > maximum) position.SetCurrentValue(maximum);
  if (position.GetCurrentValue() < 0) position.SetCurrentValue(0);
}

// Hit testing asks this too, so a bar that is not drawn takes no clicks.
bool Shows(const CScrollBar& bar) { return !bar.GetRect()->IsEmpty() && bar.GetMaximum() != 0; }

}  // namespace

CScrollableView::CScrollableView(CGenericControl* parent, const char* text) : CGenericButton(parent, text) {
  for (CValue* position : {&fXPosition, &fYPosition}) {
    position->SetMin(0);
    position->SetMax(0);
    position->SetStep(0);
    position->SetCurrentValue(0);
  }
}

CScrollableView::~CScrollableView() = default;

void CScrollableView::SetContentSize(int32_t width, int32_t height) {
  fContentWidth = width;
  fContentHeight = height;
  UpdateScrollBars();
}

void CScrollableView::SetRect(const CRect& rect) {
  CGenericButton::SetRect(rect);
  UpdateScrollBars();
}

CPoint CScrollableView::GetScrollPosition() const {
  return CPoint{fXPosition.GetCurrentValue(), fYPosition.GetCurrentValue()};
}

void CScrollableView::SetScrollPosition(int32_t x, int32_t y) {
  // std::clamp needs an upper bound that is not below the lower one, which the inner max ensures.
  fXHolder.SetValue(std::clamp(x, 0, std::max(fXPosition.GetMax(), 0)));
  fYHolder.SetValue(std::clamp(y, 0, std::max(fYPosition.GetMax(), 0)));
}

// One bar can bring on the other, as each takes its thickness from the other axis. For a thickness
// of 17, a client area of 100 x 100 and content of 90 x 120, the height needs a bar, the width
// drops to 83, below 90, and the view ends as 83 x 83.
void CScrollableView::GetViewSize(int32_t& width, int32_t& height) {
  CRect client;
  GetClientRectAtOrigin(client);
  int32_t w = client.Width();
  int32_t h = client.Height();
  const bool horizontal = w < fContentWidth;
  if (horizontal) h -= kBarThickness;
  if (h < fContentHeight) {
    w -= kBarThickness;
    // Only when the first test found no horizontal bar, or its thickness would come off twice.
    if (!horizontal && w < fContentWidth) h -= kBarThickness;
  }
  width = std::max(w, 0);
  height = std::max(h, 0);
}

void CScrollableView::UpdateScrollBars() {
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  const int32_t overflowX = std::max(fContentWidth - vw, 0);
  const int32_t overflowY = std::max(fContentHeight - vh, 0);
  SetRange(fXPosition, overflowX, vw);
  SetRange(fYPosition, overflowY, vh);
  CRect client;
  GetClientRectAtOrigin(client);
  // Each bar stops at the edge of the view, which leaves the corner between them to Draw. An empty
  // rectangle takes a bar out of drawing and hit testing.
  fHorizontalBar.SetRect(overflowX > 0 ? CRect{0, vh, vw, client.Height()} : CRect{});
  fVerticalBar.SetRect(overflowY > 0 ? CRect{vw, 0, client.Width(), vh} : CRect{});
}

CPoint CScrollableView::MapToContent(CPoint point) {
  CRect client;
  GetClientRect(client);
  const CPoint scroll = GetScrollPosition();
  // With the client area's left edge at 50 and a scroll of 30, a point at 70 maps to 70 + 30 - 50
  // = 50.
  fMappedPoint = CPoint{point.x + scroll.x - client.left, point.y + scroll.y - client.top};
  return fMappedPoint;
}

// ---- Mouse routing -------------------------------------------------------------------------

CScrollBar* CScrollableView::BarAt(CPoint point) {
  for (CScrollBar* bar : {&fHorizontalBar, &fVerticalBar}) {
    if (!Shows(*bar)) continue;
    CRect rect;
    bar->GetRectInWindow(rect);
    if (rect.Contains(point.x, point.y)) return bar;
  }
  return nullptr;
}

CScrollBar* CScrollableView::ActiveBar() {
  if (fHorizontalBar.IsActive()) return &fHorizontalBar;
  if (fVerticalBar.IsActive()) return &fVerticalBar;
  return nullptr;
}

void CScrollableView::OnLeftButtonDown(CPoint point) {
  if (CScrollBar* bar = BarAt(point)) {
    bar->OnLeftButtonDown(point);
  } else {
    OnContentButtonDown(point, MapToContent(point));
  }
  Invalidate(false, false);
}

void CScrollableView::OnLeftButtonUp(CPoint point) {
  // The active bar comes before the one under the pointer: a thumb released over the content must
  // still end its drag.
  CScrollBar* bar = ActiveBar();
  if (bar == nullptr) bar = BarAt(point);
  if (bar != nullptr) {
    bar->OnLeftButtonUp(point);
  } else {
    OnContentButtonUp(point, MapToContent(point));
  }
  Invalidate(false, false);
}

void CScrollableView::OnMouseMove(CPoint point) {
  if (BarAt(point) != nullptr) {
    // A bar has no hover look of its own; the content only loses its hot row.
    ResetHover();
  } else {
    OnContentMouseMove(point, MapToContent(point));
  }
  Invalidate(false, false);
}

void CScrollableView::OnMouseDrag(CPoint point) {
  // There is no test for a bar under the pointer, so a drag begun in the content goes on across
  // the bars.
  if (CScrollBar* bar = ActiveBar()) {
    bar->OnMouseDrag(point);
  } else {
    OnContentDrag(point, MapToContent(point));
  }
  Invalidate(false, false);
}

void CScrollableView::OnDoubleClick(CPoint point) {
  if (CScrollBar* bar = BarAt(point)) {
    // Counts as another press, so quick clicks on an arrow each make a step.
    bar->OnLeftButtonDown(point);
  } else {
    OnContentDoubleClick(point, MapToContent(point));
  }
  Invalidate(false, false);
}

void CScrollableView::OnMouseEnter() {
  ResetHover();
  Invalidate(false, false);
}

void CScrollableView::OnMouseLeave() {
  OnViewLeave();
  Invalidate(false, false);
}

// ---- Drawing -------------------------------------------------------------------------------

void CScrollableView::Draw(ControlDraw& painter) {
  // Runs before the scroll position is read, so a change it makes there shows in this pass.
  BeforeDraw(painter);
  CRect client;
  GetClientRectAtOrigin(client);
  painter.BeginBuffer();
  painter.SetClipRect(client);
  const CPoint scroll = GetScrollPosition();
  DrawContent(painter, scroll.x, scroll.y);
  // The bars come after the content because the clip covers the whole client area, so content may
  // have painted beneath them.
  fHorizontalBar.Draw(painter);
  fVerticalBar.Draw(painter);
  if (Shows(fHorizontalBar) && Shows(fVerticalBar)) {
    int32_t vw = 0;
    int32_t vh = 0;
    GetViewSize(vw, vh);
    painter.FillRect(CRect{vw, vh, client.Width(), client.Height()}, painter.RoleColor9());
  }
  painter.EndBuffer();
}
