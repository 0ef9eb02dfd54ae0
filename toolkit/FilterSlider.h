// Track bars and slider rows bound to a parameter value. The wheel and Up and Down
// step the value (ten steps with Shift), a double click resets it. A slider row is a
// name label, a slider bar, a numeric edit box and, for percentages, a "%" suffix; the
// bar and the box edit the row's own value. [UI thread]
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/LabelComponents.h"
#include "toolkit/ParameterButton.h"
#include "toolkit/ValueEditBox.h"

class CFilterTrackBar : public CFilterParameterButton {
 public:
  static constexpr int32_t kHeight = 21;
  // The context-menu commands whose state the dialog's history decides.
  static constexpr int32_t kUndoCommand = 104;
  static constexpr int32_t kRedoCommand = 105;

  CFilterTrackBar(CGenericControl* parent, const char* text, CValue* value, int32_t displayKind);

  // The value moved by delta within the range, stored (not reported).
  void StepValue(int32_t delta);
  // 0, or the minimum when that is above 0; then the focus comes here.
  void ResetValue();
  void OnDoubleClick(CPoint point) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;
  void OnMouseWheelScroll(CPoint point, int32_t delta) override;
  bool OnKeyDown(int32_t key) override;
  bool IsContextItemEnabled(int32_t id) override;

 protected:
  // Up and Down: a step stored and reported; false for other keys.
  bool StepForKey(int32_t key);
};

class CFilterSlider : public CFilterTrackBar {
 public:
  static constexpr int32_t kHeight = 20;
  static constexpr int32_t kLabelWidth = 80;

  CFilterSlider(CGenericControl* parent, const char* text, CValue* value, int32_t displayKind);

  void SetLabelWidth(int32_t width) { fLabelWidth = width; }
  // Tab reaches slider rows, and they keep the focus a click gave them.
  bool IsFocusable() const override { return true; }
  bool IsDragging() const { return fDragging; }
  CSliderBar* GetSliderBar() const { return fBar.get(); }
  CValueEditBox* GetEditBox() const { return fEditBox.get(); }
  CLabel* GetSuffixLabel() const { return fSuffix.get(); }
  CLabel* GetNameLabel() const { return fName.get(); }

  // Name label, slider bar, edit box and the suffix column across the width.
  void SetRect(const CRect& rect) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  bool OnKeyDown(int32_t key) override;
  bool OnSetCursor(CPoint point) override;
  // Enabling takes effect only while it is allowed.
  void Enable(bool flag) override;
  void Draw(ControlDraw& painter) override;

 private:
  // Reports when the value differs from the one given.
  void ReportIfChanged(int32_t before);

  int32_t fLabelWidth = kLabelWidth;
  bool fDragging = false;
  std::unique_ptr<CLabel> fName;
  std::unique_ptr<CLabel> fSuffix;
  std::unique_ptr<CSliderBar> fBar;
  std::unique_ptr<CValueEditBox> fEditBox;
};
