/*
 * Joins a label and a value box into one control that edits a single bound number. Clicks go to
 * the box's menu, while the wheel and the keys go through StepItem and SelectEnd, which look up an
 * item's value, store it and report it. SetSelectedValue is the quiet way in, for values that come
 * from the program. The label and the box are placed relative to this control's own corner and
 * painted by its Draw into one buffer.
 */
#include "toolkit/FilterDropDown.h"

#include "model/Value.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/UiMessage.h"

CFilterDropDown::CFilterDropDown(CGenericControl* parent, const char* text, int32_t* variable)
    : CFilterParameterButton(parent, text, variable),
      fBox(std::make_unique<CValueDropDownBox>(this, this)) {
  Init(text, true);
}

CFilterDropDown::CFilterDropDown(CGenericControl* parent, const char* text, CValue* value)
    : CFilterDropDown(parent, text, value, nullptr) {}

CFilterDropDown::CFilterDropDown(CGenericControl* parent, const char* text, CValue* value,
                                 std::unique_ptr<CValueDropDownBox> box)
    : CFilterParameterButton(parent, text, value, -1),
      fBox(box ? std::move(box) : std::make_unique<CValueDropDownBox>(this, this)) {
  Init(text, false);
  // A box made by the caller may come without a holder; one that has a holder keeps it.
  if (fBox->GetHolder() == nullptr) fBox->SetHolder(this);
  if (value != nullptr && value->GetKind() == CValueKind::kEnumeration) {
    for (int32_t i = 0; i < value->GetEnumLabelCount(); ++i) {
      const std::string* label = value->GetEnumLabel(i);
      // A missing label still adds an empty item, so the labels after it keep their positions.
      AddItem(label != nullptr ? label->c_str() : "");
    }
  }
}

void CFilterDropDown::Init(const char* text, bool alwaysLabel) {
  SetHeight(kHeight);
  // A control bound to a plain variable has a label even for empty text; one bound to a CValue
  // gets it for non-empty text only.
  if (alwaysLabel || (text != nullptr && text[0] != 0)) fLabel = std::make_unique<CLabel>(this);
}

void CFilterDropDown::AddItem(const char* text) {
  if (fBox) fBox->AddItem(text);
}

void CFilterDropDown::AddItemWithValue(const char* text, uint32_t value) {
  if (fBox) fBox->AddItem(text, value);
}

void CFilterDropDown::AddSeparator() {
  if (fBox) fBox->AddSeparator();
}

void CFilterDropDown::ClearItems() {
  if (fBox) fBox->ClearItems();
}

void CFilterDropDown::SetSelectedValue(int32_t value) {
  if (fBox) StoreQuietly(value);
  Invalidate(false, false);
}

void CFilterDropDown::SetRect(const CRect& rect) {
  CFilterParameterButton::SetRect(rect);
  const int32_t width = rect.Width();
  const int32_t height = rect.Height();
  if (fLabel) fLabel->SetRect(CRect{0, 0, fLabelWidth, height});
  // With a width of 200 and the default label width the box spans 80 to 200. The label's share
  // stays reserved even when there is no label.
  if (fBox) fBox->SetRect(CRect{fLabelWidth, 0, width, height});
}

void CFilterDropDown::OnClick(CPoint point) {
  if (fBox && fBox->ContainsPoint(point)) {
    fBox->ShowMenu();
    SetHovered(false);
    // Reported once ShowMenu returns, without checking whether the value differs from before.
    ReportChange();
  }
  CGenericButton::OnClick(point);
}

void CFilterDropDown::StepItem(int32_t direction) {
  int32_t target = GetValue();
  const int32_t count = GetItemCount();
  if (count == 0) {
    // The sum is made in 64 bits, so a step from the largest int32_t cannot overflow before it is
    // clamped.
    target = ClampToRange(static_cast<int64_t>(target) + direction);
  } else {
    // From item 0 of A, separator, B, a step of 1 passes index 1 and takes B. If no item is left
    // in that direction, target keeps the present value, which is still stored and reported.
    for (int32_t i = fBox->GetCurrentIndex() + direction; i >= 0 && i < count; i += direction) {
      if (fBox->GetItemValue(i) != CValueDropDownBox::kSeparatorValue) {
        target = static_cast<int32_t>(fBox->GetItemValue(i));
        break;
      }
    }
  }
  SetValue(target);
  ReportChange();
}

void CFilterDropDown::SelectEnd(bool last) {
  const int32_t count = GetItemCount();
  // The end of the range is the answer when there are no items, or when all of them are
  // separators.
  int32_t target = last ? GetMaximum() : GetMinimum();
  for (int32_t n = 0; n < count; ++n) {
    const int32_t i = last ? count - 1 - n : n;
    if (fBox->GetItemValue(i) != CValueDropDownBox::kSeparatorValue) {
      target = static_cast<int32_t>(fBox->GetItemValue(i));
      break;
    }
  }
  SetValue(target);
  ReportChange();
}

void CFilterDropDown::OnMouseWheel(CPoint /*point*/, int32_t delta) {
  if (delta == 0) return;
  // Wheel up moves towards the first item, one step per call however large delta is.
  StepItem(delta > 0 ? -1 : 1);
}

bool CFilterDropDown::OnKeyDown(int32_t key) {
  switch (key) {
    case kKeyDown: StepItem(1); return true;
    case kKeyUp: StepItem(-1); return true;
    case kKeyHome: SelectEnd(false); return true;
    case kKeyEnd: SelectEnd(true); return true;
    default: return false;
  }
}

void CFilterDropDown::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  FillBackground(painter);
  if (fBox) {
    fBox->SetStyle(GetFrameStyle());
    fBox->Draw(painter);
  }
  if (fLabel) fLabel->Draw(painter);
  painter.EndBuffer();
}
