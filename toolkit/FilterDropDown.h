// CFilterDropDown: a caption label and a value drop-down box in one control. A click
// on the box opens its menu; the wheel and the Up, Down, Home and End keys step
// through the items, skipping separators. A value of the enumeration kind fills the
// items from its labels. [UI thread]
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/LabelComponents.h"
#include "toolkit/ParameterButton.h"
#include "toolkit/ValueDropDownBox.h"

class CFilterDropDown : public CFilterParameterButton {
 public:
  static constexpr int32_t kHeight = 23;
  static constexpr int32_t kLabelWidth = 80;

  CFilterDropDown(CGenericControl* parent, const char* text, int32_t* variable);
  CFilterDropDown(CGenericControl* parent, const char* text, CValue* value);
  // Takes a box the caller made (it must be owned by this control and bound to it).
  CFilterDropDown(CGenericControl* parent, const char* text, CValue* value,
                  std::unique_ptr<CValueDropDownBox> box);

  void AddItem(const char* text);
  void AddItemWithValue(const char* text, uint32_t value);
  void AddSeparator();
  void ClearItems();
  // Shows a value the dialog set; nothing is reported.
  void SetSelectedValue(int32_t value);
  int32_t GetItemCount() const { return fBox ? fBox->GetItemCount() : 0; }
  void SetLabelWidth(int32_t width) { fLabelWidth = width; }
  CValueDropDownBox* GetBox() const { return fBox.get(); }
  CLabel* GetLabel() const { return fLabel.get(); }

  void SetRect(const CRect& rect) override;
  void OnClick(CPoint point) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;
  bool OnKeyDown(int32_t key) override;
  void Draw(ControlDraw& painter) override;

 private:
  void Init(const char* text, bool alwaysLabel);
  // The item direction steps away from the current one, skipping separators (or one
  // step within the range when there are no items); stored and reported.
  void StepItem(int32_t direction);
  // The first (or last) item that is not a separator; stored and reported.
  void SelectEnd(bool last);

  int32_t fLabelWidth = kLabelWidth;
  std::unique_ptr<CLabel> fLabel;
  std::unique_ptr<CValueDropDownBox> fBox;
};
