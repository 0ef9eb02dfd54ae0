// CScrollBar: a windowless bar bound to a scroll position through a holder: two arrows,
// two track parts and a thumb. Arrows and track parts step the position while the
// button is held (the first repeat after 500 ms, then every 100 ms); the thumb drags
// it. A bar whose maximum is 0 does nothing and draws nothing. [UI thread]
//
// The parts along a bar of length L, with maximum M and value v (integer arithmetic):
//   arrow a = 17, or L / 2 when that is below 18; track T = L - 2a;
//   without a thumb when T <= 17; thumb t = max(8, L × T / (M + L)), start s = v × (T - t) / M
//   [first arrow a][first track s][thumb t][second track T - s - t][second arrow a]
// A line is a quarter of the holder's step (the visible extent, a page), at least 1.
#pragma once

#include <cstdint>

#include "toolkit/ControlComponent.h"
#include "toolkit/RepeatTimer.h"

// Where the parts of a bar lie along its axis, counted from the bar's leading edge.
struct CScrollBarGeometry {
  int32_t length = 0;       // L
  int32_t arrow = 0;        // a
  int32_t track = 0;        // T
  bool hasThumb = false;    // T > 17
  int32_t thumbLength = 0;  // t
  int32_t thumbStart = 0;   // s, from the track's start
};

// The parts for a bar length, maximum and value; a maximum of 0 or less places the
// thumb at the start.
CScrollBarGeometry ComputeScrollBarGeometry(int32_t length, int32_t maximum, int32_t value);
// The value a thumb at a track position (0 ... T - t) stands for: M × position / (T - t).
int32_t ScrollValueAtThumb(const CScrollBarGeometry& geometry, int32_t maximum, int32_t position);

// A closed triangle pointing right (0), down (90), left (180) or up (270) inside the
// rectangle, filled, then outlined.
void DrawArrow(ControlDraw& painter, const CRect& rect, int32_t angle, ColorRef fill, ColorRef outline);

class CScrollBar : public CValueComponent, public CTimerRepeatable {
 public:
  static constexpr int32_t kThickness = 17;
  static constexpr int32_t kMinThumbLength = 8;

  // The parts of a bar, as the pressed flags name them.
  enum EPart : int32_t { kFirstArrow = 0, kSecondArrow = 1, kFirstTrack = 2, kSecondTrack = 3, kThumb = 4,
                         kNoPart = -1 };

  CScrollBar(CGenericControl* owner, CValueHolder* holder, bool horizontal);
  ~CScrollBar() override;

  bool IsHorizontal() const { return fHorizontal; }
  bool IsDragging() const { return fDragging; }
  bool IsPartPressed(int32_t part) const { return part >= 0 && part < 4 && fPressed[part]; }
  int32_t GetGrabOffset() const { return fGrab; }
  // Dragging, or a part pressed.
  bool IsActive() const;
  int32_t GetMaximum() const;
  CScrollBarGeometry GetGeometry() const;
  // The rectangle of a part (in the owner's client coordinates, as the bar's); empty
  // when the bar has no such part.
  CRect GetPartRect(int32_t part) const;
  // The part under a point of the owner window's client area (half-open), or kNoPart.
  int32_t PartAt(CPoint point) const;
  // The line and the page the arrows and track parts step by.
  int32_t GetLineStep() const;
  int32_t GetPageStep() const;

  void Draw(ControlDraw& painter) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  // Steps the pressed part again and redraws the owner.
  void OnRepeat() override;
  CRepeatTimer& GetRepeatTimer() { return fRepeatTimer; }

 private:
  // The value moved by the pressed part's step, clamped to 0 ... M, stored.
  void StepPressedPart();
  // Along the bar's axis: a point's coordinate and the bar's leading edge, both in the
  // owner window's client area.
  int32_t AlongAxis(CPoint point) const;
  int32_t LeadingEdgeInWindow() const;
  void DrawPart(ControlDraw& painter, const CRect& rect, bool pressed, ColorRef normal, ColorRef down);
  void DrawGrip(ControlDraw& painter, const CRect& thumb, ColorRef colour);

  bool fHorizontal;
  bool fDragging = false;
  int32_t fGrab = 0;
  bool fPressed[4] = {false, false, false, false};
  CRepeatTimer fRepeatTimer{this};
};
