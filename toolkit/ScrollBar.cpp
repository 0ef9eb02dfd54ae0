// CScrollBar: geometry, the pressed parts and their steps, thumb dragging, drawing,
// and the arrow triangles the bar (and others) draw.
#include "toolkit/ScrollBar.h"

#include <algorithm>

#include "model/Value.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericControl.h"
#include "toolkit/ValueHolder.h"

namespace {

// A track no longer than this has no thumb and no track parts.
constexpr int32_t kShortestTrackWithThumb = 17;

int32_t Clamp(int64_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return static_cast<int32_t>(value);
}

}  // namespace

// Length 100, maximum 100 and value 50 give arrows of 17, a track of 66, a thumb of 100 x 66 / 200
// = 33 and a start of 50 x 33 / 100 = 16.
CScrollBarGeometry ComputeScrollBarGeometry(int32_t length, int32_t maximum, int32_t value) {
  CScrollBarGeometry g;
  g.length = std::max(length, 0);
  // A short bar is split between its arrows: 30 gives two of 15 and no track. From 34 on each
  // arrow is 17.
  g.arrow = g.length / 2 < 18 ? g.length / 2 : CScrollBar::kThickness;
  g.track = g.length - 2 * g.arrow;
  g.hasThumb = g.track > kShortestTrackWithThumb;
  if (!g.hasThumb) return g;
  // A bar with a thumb is at least 52 long, so the divisor is above zero. The products are taken
  // in 64 bits because they may not fit in 32.
  const int64_t span = static_cast<int64_t>(std::max(maximum, 0)) + g.length;
  g.thumbLength = static_cast<int32_t>(static_cast<int64_t>(g.length) * g.track / span);
  g.thumbLength = std::max(g.thumbLength, CScrollBar::kMinThumbLength);
  if (maximum > 0) {
    const int64_t room = g.track - g.thumbLength;
    g.thumbStart = static_cast<int32_t>(static_cast<int64_t>(Clamp(value, 0, maximum)) * room / maximum);
  }
  return g;
}

// Both directions round down, so a round trip can lose a little: in a bar of length 100 with
// maximum 100, value 50 puts the thumb at 16, and 16 gives back 100 x 16 / 33 = 48.
int32_t ScrollValueAtThumb(const CScrollBarGeometry& geometry, int32_t maximum, int32_t position) {
  const int32_t room = geometry.track - geometry.thumbLength;
  // Guards the division below and answers the start when there is nothing to scroll.
  if (room <= 0 || maximum <= 0) return 0;
  const int32_t clamped = Clamp(position, 0, room);
  return static_cast<int32_t>(static_cast<int64_t>(maximum) * clamped / room);
}

// The corners are first worked out from (0, 0), mirrored for 180 and 270, then moved to the
// rectangle. An angle other than 0, 180 and 270 points down.
void DrawArrow(ControlDraw& painter, const CRect& rect, int32_t angle, ColorRef fill, ColorRef outline) {
  const int32_t w = rect.Width();
  const int32_t h = rect.Height();
  const bool standard = w == 17 && h == 17;
  CPoint p[4];
  if (angle == 0 || angle == 180) {
    if (standard) {
      p[0] = {6, 4}, p[1] = {6, 12}, p[2] = {10, 8};
    } else {
      p[0] = {w / 3, h / 4}, p[1] = {w / 3, h - h / 4 - 1}, p[2] = {w - w / 3 - 1, h / 2};
    }
    if (angle == 180) {
      for (int32_t i = 0; i < 3; ++i) p[i].x = w - p[i].x - 1;
    }
  } else {
    if (standard) {
      p[0] = {4, 6}, p[1] = {12, 6}, p[2] = {8, 10};
    } else {
      p[0] = {w / 4, h / 3}, p[1] = {w - w / 4 - 1, h / 3}, p[2] = {w / 2, h - h / 3 - 1};
    }
    if (angle == 270) {
      for (int32_t i = 0; i < 3; ++i) p[i].y = h - p[i].y - 1;
    }
  }
  for (int32_t i = 0; i < 3; ++i) {
    p[i].x += rect.left;
    p[i].y += rect.top;
  }
  // The first corner is repeated so that the outline closes.
  p[3] = p[0];
  painter.DrawPolygon(p, 4, fill);
  painter.DrawPolyline(p, 4, outline);
}

// ---- CScrollBar ----------------------------------------------------------------------------

CScrollBar::CScrollBar(CGenericControl* owner, CValueHolder* holder, bool horizontal)
    : CValueComponent(owner, holder), fHorizontal(horizontal) {}

// The timer holds a pointer to this bar, so it must not tick once the bar is going away.
CScrollBar::~CScrollBar() { fRepeatTimer.StopRepeat(); }

// The thumb has no entry in fPressed; fDragging stands for it.
bool CScrollBar::IsActive() const {
  return fDragging || fPressed[0] || fPressed[1] || fPressed[2] || fPressed[3];
}

int32_t CScrollBar::GetMaximum() const { return fHolder != nullptr ? fHolder->GetMaximum() : 0; }

CScrollBarGeometry CScrollBar::GetGeometry() const {
  const int32_t length = fHorizontal ? fRect.Width() : fRect.Height();
  return ComputeScrollBarGeometry(length, GetMaximum(), GetValue());
}

CRect CScrollBar::GetPartRect(int32_t part) const {
  const CScrollBarGeometry g = GetGeometry();
  int32_t from = 0;
  int32_t to = 0;
  const int32_t thumbFrom = g.arrow + g.thumbStart;
  const int32_t thumbTo = thumbFrom + g.thumbLength;
  switch (part) {
    case kFirstArrow: from = 0, to = g.arrow; break;
    case kSecondArrow: from = g.length - g.arrow, to = g.length; break;
    case kFirstTrack: if (g.hasThumb) from = g.arrow, to = thumbFrom; break;
    case kThumb: if (g.hasThumb) from = thumbFrom, to = thumbTo; break;
    case kSecondTrack: if (g.hasThumb) from = thumbTo, to = g.length - g.arrow; break;
    default: break;
  }
  // Parts the bar lacks and tracks of zero length end here, as from and to are then equal.
  if (to <= from) return CRect{};
  if (fHorizontal) return CRect{fRect.left + from, fRect.top, fRect.left + to, fRect.bottom};
  return CRect{fRect.left, fRect.top + from, fRect.right, fRect.top + to};
}

int32_t CScrollBar::PartAt(CPoint point) const {
  CRect window;
  GetRectInWindow(window);
  // The part rectangles share the origin of fRect, while the point counts from the window's client
  // area; this shift brings the parts to the point.
  const int32_t dx = window.left - fRect.left;
  const int32_t dy = window.top - fRect.top;
  for (int32_t part : {kFirstArrow, kSecondArrow, kThumb, kFirstTrack, kSecondTrack}) {
    CRect rect = GetPartRect(part);
    rect.Offset(dx, dy);
    if (rect.Contains(point.x, point.y)) return part;
  }
  return kNoPart;
}

int32_t CScrollBar::GetPageStep() const {
  const CValue* value = fHolder != nullptr ? fHolder->GetBoundValue() : nullptr;
  return value != nullptr ? value->GetStep() : 0;
}

// A page of 100 gives a line of 25; a page of 3 gives 0, raised to 1 so that an arrow still moves
// the value.
int32_t CScrollBar::GetLineStep() const { return std::max(GetPageStep() / 4, 1); }

int32_t CScrollBar::AlongAxis(CPoint point) const { return fHorizontal ? point.x : point.y; }

int32_t CScrollBar::LeadingEdgeInWindow() const {
  CRect window;
  GetRectInWindow(window);
  return fHorizontal ? window.left : window.top;
}

// ---- Mouse ----------------------------------------------------------------------------------

void CScrollBar::OnLeftButtonDown(CPoint point) {
  if (GetMaximum() == 0) return;
  const int32_t part = PartAt(point);
  if (part == kNoPart) return;
  if (part == kThumb) {
    const CScrollBarGeometry g = GetGeometry();
    fDragging = true;
    // Keeps where in the thumb the press landed, so that the thumb does not jump to the pointer. A
    // bar edge at 200, an arrow of 17 and a start of 16 put the thumb at 233, and a press at 240
    // gives 7.
    fGrab = AlongAxis(point) - (LeadingEdgeInWindow() + g.arrow + g.thumbStart);
    return;
  }
  fPressed[part] = true;
  fRepeatTimer.StartRepeat();
  // The press itself makes the first step; the timer brings the later ones.
  StepPressedPart();
}

void CScrollBar::StepPressedPart() {
  const int32_t maximum = GetMaximum();
  if (maximum == 0) return;
  int64_t delta = 0;
  if (fPressed[kFirstArrow]) delta = -GetLineStep();
  if (fPressed[kSecondArrow]) delta = GetLineStep();
  if (fPressed[kFirstTrack]) delta = -GetPageStep();
  if (fPressed[kSecondTrack]) delta = GetPageStep();
  if (delta == 0) return;
  // Summed in 64 bits, then clamped: value 90 with a line of 25 and a maximum of 100 ends at 100.
  SetValue(Clamp(GetValue() + delta, 0, maximum));
}

void CScrollBar::OnRepeat() {
  StepPressedPart();
  // A tick comes without a mouse event, after which the view would redraw, so the bar asks for it
  // here.
  if (fOwner != nullptr) fOwner->Invalidate(false, false);
}

void CScrollBar::OnMouseDrag(CPoint point) {
  if (!fDragging) return;
  const int32_t maximum = GetMaximum();
  const CScrollBarGeometry g = GetGeometry();
  // Measured from the pointer each time, not added up, so a drag past the end and back finds the
  // same grip. With an edge at 200, an arrow of 17 and a grab of 7, a pointer at 250 gives 250 - 7
  // - 217 = 26.
  const int32_t position = AlongAxis(point) - fGrab - (LeadingEdgeInWindow() + g.arrow);
  SetValue(ScrollValueAtThumb(g, maximum, position));
}

// The point is ignored, so a release away from the bar also ends the drag or the press.
void CScrollBar::OnLeftButtonUp(CPoint /*point*/) {
  fDragging = false;
  for (bool& pressed : fPressed) pressed = false;
  fRepeatTimer.StopRepeat();
}

// ---- Drawing --------------------------------------------------------------------------------

void CScrollBar::DrawPart(ControlDraw& painter, const CRect& rect, bool pressed, ColorRef normal,
                          ColorRef down) {
  if (pressed) {
    painter.FillRect(rect, painter.Lighten(down));
  } else {
    // Across the bar's thickness, so the part looks rounded along its length.
    painter.GradientFill(rect, painter.Lighten(painter.Lighten(normal)), painter.Lighten(normal), fHorizontal);
  }
  painter.DrawFrame(rect, pressed ? normal : down);
}

void CScrollBar::DrawGrip(ControlDraw& painter, const CRect& thumb, ColorRef colour) {
  if (fHorizontal) {
    const int32_t centre = (thumb.left + thumb.right) / 2;
    for (int32_t x = centre - 4; x <= centre + 4; x += 4) {
      // The thumb's far edge is exclusive: a thumb from 0 to 8 has its centre at 4 and gets
      // strokes at 0 and 4, while the one at 8 is left out.
      if (x < thumb.left || x >= thumb.right) continue;
      painter.DrawLine(CPoint{x, thumb.top + 4}, CPoint{x, thumb.bottom - 5}, colour);
    }
    return;
  }
  const int32_t centre = (thumb.top + thumb.bottom) / 2;
  for (int32_t y = centre - 4; y <= centre + 4; y += 4) {
    if (y < thumb.top || y >= thumb.bottom) continue;
    painter.DrawLine(CPoint{thumb.left + 4, y}, CPoint{thumb.right - 5, y}, colour);
  }
}

void CScrollBar::Draw(ControlDraw& painter) {
  if (GetMaximum() == 0 || fRect.IsEmpty()) return;
  // The black stays visible between the arrows when the bar is too short for a thumb and track
  // parts.
  painter.FillRect(fRect, painter.Black());
  const ColorRef normal = painter.Darken(painter.RoleColor4());
  const ColorRef down = painter.MakeColor(0x3FFF, 0x3FFF, 0x3FFF);
  const int32_t arrows[2][2] = {{kFirstArrow, fHorizontal ? 180 : 270}, {kSecondArrow, fHorizontal ? 0 : 90}};
  for (const auto& arrow : arrows) {
    const CRect rect = GetPartRect(arrow[0]);
    if (rect.IsEmpty()) continue;
    const bool pressed = fPressed[arrow[0]];
    DrawPart(painter, rect, pressed, normal, down);
    DrawArrow(painter, rect, arrow[1], pressed ? normal : painter.DefaultColor(), pressed ? painter.DefaultColor() : normal);
  }
  for (int32_t track : {kFirstTrack, kSecondTrack}) {
    const CRect rect = GetPartRect(track);
    if (!rect.IsEmpty()) painter.FillRect(rect, fPressed[track] ? down : normal);
  }
  const CRect thumb = GetPartRect(kThumb);
  if (thumb.IsEmpty()) return;
  DrawPart(painter, thumb, fDragging, normal, down);
  DrawGrip(painter, thumb, fDragging ? normal : down);
}
