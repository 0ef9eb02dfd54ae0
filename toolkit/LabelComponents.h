// Two windowless components drawn in their owner's rectangle: CLabel shows a text,
// CSliderBar a groove and a thumb bound to a number through a holder. [UI thread]
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/ControlComponent.h"

class CLabel : public CControlComponent {
 public:
  explicit CLabel(CGenericControl* owner) : CControlComponent(owner) {}

  // Empty text shows the owner's.
  void SetText(const char* text);
  // 0 left, 1 centred, 2 right; -1 takes the owner's alignment.
  void SetAlignment(int32_t alignment) { fAlignment = alignment; }
  const char* GetText() const override;
  int32_t GetAlignment() const override;
  void Draw(ControlDraw& painter) override;

 private:
  std::string fText;
  int32_t fAlignment = -1;
};

// The thumb's position follows the number across the bar's width; a press near the
// thumb grabs it with its offset, a press elsewhere jumps there.
class CSliderBar : public CValueComponent {
 public:
  static constexpr int32_t kThumbWidth = 8;

  using CValueComponent::CValueComponent;

  // Left edge plus the number's share of the width, rounded down; the left edge for an
  // empty range.
  virtual int32_t ValueToPosition() const;
  int32_t GetThumbWidth() const { return kThumbWidth; }
  // The number at an x: the nearest step (halves round up), within the range; the
  // minimum for a bar without width.
  virtual int32_t PositionToValue(int32_t x) const;
  void Draw(ControlDraw& painter) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  // Half the thumb beyond each end counts.
  bool ContainsPoint(CPoint point) const override;
  int32_t GetGrab() const { return fGrab; }

 private:
  void DrawGroove(ControlDraw& painter, CRect groove);
  void DrawThumb(ControlDraw& painter, int32_t x, int32_t y);

  int32_t fGrab = 0;
};
