// CScrollableView: a control whose content is larger than itself. It keeps the content
// size and two scroll positions (value objects reached through holders), shows a
// horizontal and a vertical bar only while the content overflows, draws the visible
// part of the content through DrawContent, and turns mouse events that miss the bars
// into content events with the point mapped into content coordinates. [UI thread]
//
// Visible area of a w × h client (GetViewSize):
//   w < content width                       -> horizontal bar, h -= 17
//   h < content height                      -> vertical bar, w -= 17, and when that makes
//                                              the content overflow w for the first time,
//                                              h -= 17 as well
// The positions run from 0 to the overflow, with the visible extent as their step.
#pragma once

#include <cstdint>

#include "model/Value.h"
#include "toolkit/GenericButton.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/ValueHolder.h"

class CScrollableView : public CGenericButton {
 public:
  static constexpr int32_t kBarThickness = CScrollBar::kThickness;

  CScrollableView(CGenericControl* parent, const char* text);
  ~CScrollableView() override;

  // Stores the size and updates the bars.
  virtual void SetContentSize(int32_t width, int32_t height);
  int32_t GetContentWidth() const { return fContentWidth; }
  int32_t GetContentHeight() const { return fContentHeight; }
  void SetRect(const CRect& rect) override;
  // The current positions.
  CPoint GetScrollPosition() const;
  // Each clamped to 0 ... its maximum and stored.
  virtual void SetScrollPosition(int32_t x, int32_t y);
  // The visible content area: the client size less the bars the content needs.
  virtual void GetViewSize(int32_t& width, int32_t& height);
  // The overflow in each direction (0 when the content fits).
  int32_t GetMaxScrollX() const { return fXPosition.GetMax(); }
  int32_t GetMaxScrollY() const { return fYPosition.GetMax(); }
  // Point + scroll position - the client rectangle's top-left corner; remembered.
  virtual CPoint MapToContent(CPoint point);
  CPoint GetMappedPoint() const { return fMappedPoint; }
  CScrollBar& GetHorizontalBar() { return fHorizontalBar; }
  CScrollBar& GetVerticalBar() { return fVerticalBar; }

  // ---- Content hooks (empty here)
  // Draws the content scrolled by (x, y) into the client rectangle.
  virtual void DrawContent(ControlDraw& /*painter*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnContentButtonDown(CPoint /*point*/, CPoint /*content*/) {}
  virtual void OnContentButtonUp(CPoint /*point*/, CPoint /*content*/) {}
  virtual void OnContentMouseMove(CPoint /*point*/, CPoint /*content*/) {}
  virtual void OnViewLeave() {}
  virtual void ResetHover() {}
  virtual void OnContentDrag(CPoint /*point*/, CPoint /*content*/) {}
  virtual void OnContentDoubleClick(CPoint /*point*/, CPoint /*content*/) {}
  virtual void BeforeDraw(ControlDraw& /*painter*/) {}

  // ---- Events: to a bar, or to the content
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnDoubleClick(CPoint point) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  // BeforeDraw; in the buffer, clipped to the client: the content, the bars, and the
  // corner square between two bars in role colour 9.
  void Draw(ControlDraw& painter) override;

 protected:
  // The positions' ranges and steps and the bars' rectangles for the current size.
  void UpdateScrollBars();
  // The bar under a point (half-open, only a bar that shows), or null.
  CScrollBar* BarAt(CPoint point);
  // The bar that holds the mouse (dragging or a part pressed), or null.
  CScrollBar* ActiveBar();

 private:
  int32_t fContentWidth = 0;
  int32_t fContentHeight = 0;
  CValue fXPosition;
  CValue fYPosition;
  CValueHolder fXHolder{&fXPosition, kDisplayPlain};
  CValueHolder fYHolder{&fYPosition, kDisplayPlain};
  CScrollBar fHorizontalBar{this, &fXHolder, true};
  CScrollBar fVerticalBar{this, &fYHolder, false};
  CPoint fMappedPoint;
};
