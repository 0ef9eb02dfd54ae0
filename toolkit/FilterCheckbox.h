// Check boxes and radio buttons bound to a number. A check box toggles between 0 and
// 1; a radio button stores its on value, and all radio buttons of a group share one
// variable. A negative value shows the mixed state of a check-box tree. [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/ParameterButton.h"

class CFilterCheckbox : public CFilterParameterButton {
 public:
  static constexpr int32_t kHeight = 16;

  CFilterCheckbox(CGenericControl* parent, const char* text, int32_t* variable);

  bool IsRadio() const { return fRadio; }
  void SetRadio(bool flag) { fRadio = flag; }
  int32_t GetOnValue() const { return fOnValue; }
  void SetOnValue(int32_t value) { fOnValue = value; }
  // The bound value equals the on value.
  bool IsChecked() const override { return GetValue() == fOnValue; }
  void OnClick(CPoint point) override;
  void Draw(ControlDraw& painter) override;

 protected:
  // The square (or circle) at the left edge, centred vertically.
  CRect MarkBox(const CRect& client) const;
  void DrawCheckBox(ControlDraw& painter, const CRect& client);
  void DrawRadioButton(ControlDraw& painter, const CRect& client);

 private:
  bool fRadio = false;
  int32_t fOnValue = 1;
};

class CFilterRadioButton : public CFilterCheckbox {
 public:
  static constexpr int32_t kHeight = 14;

  CFilterRadioButton(CGenericControl* parent, const char* text, int32_t* variable);
  void OnClick(CPoint point) override;
  // Redraws the buttons of this one's group: from the last group start before it up to
  // and including the next group start.
  void RefreshGroup();
};

// A check box drawn as an image button (pressed while checked).
class CImageCheckbox : public CFilterCheckbox {
 public:
  static constexpr int32_t kHeight = 25;

  CImageCheckbox(CGenericControl* parent, const char* text, int32_t* variable);
  void Draw(ControlDraw& painter) override { CGenericButton::Draw(painter); }
};
