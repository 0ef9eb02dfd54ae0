#include "toolkit/FilterSlider.h"

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/UiMessage.h"

namespace {

int32_t SignOf(int32_t delta) { return delta > 0 ? 1 : (delta < 0 ? -1 : 0); }

}  // namespace

// ---- CFilterTrackBar

CFilterTrackBar::CFilterTrackBar(CGenericControl* parent, const char* text, CValue* value,
                                 int32_t displayKind)
    : CFilterParameterButton(parent, text, value, displayKind) {
  SetHeight(kHeight);
}

void CFilterTrackBar::StepValue(int32_t delta) {
  SetValue(ClampToRange(static_cast<int64_t>(GetValue()) + delta));
}

void CFilterTrackBar::ResetValue() {
  const int32_t minimum = GetMinimum();
  SetValue(minimum <= 0 ? 0 : minimum);
  SetFocus();
}

void CFilterTrackBar::OnDoubleClick(CPoint /*point*/) {
  ResetValue();
  ReportChange();
  Refresh();
}

void CFilterTrackBar::OnMouseWheel(CPoint /*point*/, int32_t delta) {
  StepValue(SignOf(delta) * (CGenericDialog::IsShiftKeyDown() ? 10 : 1));
  ReportChange();
}

void CFilterTrackBar::OnMouseWheelScroll(CPoint /*point*/, int32_t delta) {
  StepValue(SignOf(delta) * 10);
  ReportChange();
}

bool CFilterTrackBar::StepForKey(int32_t key) {
  if (key != kKeyUp && key != kKeyDown) return false;
  const int32_t step = CGenericDialog::IsShiftKeyDown() ? 10 : 1;
  StepValue(key == kKeyUp ? step : -step);
  ReportChange();
  return true;
}

bool CFilterTrackBar::OnKeyDown(int32_t key) { return StepForKey(key); }

bool CFilterTrackBar::IsContextItemEnabled(int32_t id) {
  CGenericDialog* root = GetRoot();
  if (id == kUndoCommand) return root != nullptr && root->CanUndo();
  if (id == kRedoCommand) return root != nullptr && root->CanRedo();
  return true;
}

// ---- CFilterSlider

CFilterSlider::CFilterSlider(CGenericControl* parent, const char* text, CValue* value,
                             int32_t displayKind)
    : CFilterTrackBar(parent, text, value, displayKind),
      fName(std::make_unique<CLabel>(this)),
      fBar(std::make_unique<CSliderBar>(this, this)),
      fEditBox(std::make_unique<CValueEditBox>(this, this)) {
  SetHeight(kHeight);
  if (IsPercentKind(GetDisplayKind())) {
    fSuffix = std::make_unique<CLabel>(this);
    fSuffix->SetText("%");
    fSuffix->SetAlignment(kTextLeft);
  }
}

void CFilterSlider::SetRect(const CRect& rect) {
  CFilterTrackBar::SetRect(rect);
  const int32_t w = rect.Width();
  fName->SetRect(CRect{0, 0, fLabelWidth, rect.Height()});
  if (fSuffix) fSuffix->SetRect(CRect{w - 12, 0, w, 20});
  fEditBox->SetRect(CRect{w - 59, 0, w - 19, 20});
  fBar->SetRect(CRect{fLabelWidth, 0, w - 66, 20});
}

void CFilterSlider::ReportIfChanged(int32_t before) {
  if (GetValue() != before) OnValueChanged();
  Invalidate(false, false);
}

void CFilterSlider::OnLeftButtonDown(CPoint point) {
  const int32_t before = GetValue();
  SetFocus();
  if (fBar->ContainsPoint(point)) {
    fBar->OnLeftButtonDown(point);
    fDragging = true;
  } else if (fEditBox->ContainsPoint(point)) {
    fEditBox->OnLeftButtonDown(point);
  }
  ReportIfChanged(before);
}

void CFilterSlider::OnMouseDrag(CPoint point) {
  const int32_t before = GetValue();
  if (fDragging) {
    fBar->OnMouseDrag(point);
  } else if (fEditBox->ContainsPoint(point)) {
    fEditBox->OnMouseDrag(point);
  } else {
    return;
  }
  ReportIfChanged(before);
}

void CFilterSlider::OnLeftButtonUp(CPoint point) {
  const int32_t before = GetValue();
  if (fDragging || fBar->ContainsPoint(point)) fBar->OnLeftButtonUp(point);
  fDragging = false;
  if (fEditBox->ContainsPoint(point)) fEditBox->OnLeftButtonUp(point);
  ReportIfChanged(before);
}

bool CFilterSlider::OnKeyDown(int32_t key) {
  if (StepForKey(key)) return true;
  const int32_t before = GetValue();
  if (!fEditBox->OnKeyDown(key)) return false;
  ReportIfChanged(before);
  return true;
}

bool CFilterSlider::OnSetCursor(CPoint point) {
  if (fEditBox->OnSetCursor(point)) return true;
  SetArrowCursor();
  return true;
}

void CFilterSlider::Enable(bool flag) { CFilterTrackBar::Enable(flag && IsEnableAllowed()); }

void CFilterSlider::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  FillBackground(painter);
  fBar->Draw(painter);
  fName->Draw(painter);
  fEditBox->Draw(painter);
  if (fSuffix) fSuffix->Draw(painter);
  painter.EndBuffer();
}
