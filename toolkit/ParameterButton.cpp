/*
 * Keeps a control's number and decides when the root dialog hears that it moved. SetValue marks a
 * store, OnValueChanged reports and clears the mark, and StoreQuietly leaves both memories as if a
 * report had gone out.
 */
#include "toolkit/ParameterButton.h"

#include "toolkit/GenericDialog.h"

CFilterParameterButton::CFilterParameterButton(CGenericControl* parent, const char* text,
                                               int32_t* variable)
    : CGenericButton(parent, text), CValueHolder(variable, kDisplayPlain), fNotify(false) {
  SetToolTip(text);
}

CFilterParameterButton::CFilterParameterButton(CGenericControl* parent, const char* text,
                                               CValue* value, int32_t displayKind)
    : CGenericButton(parent, text), CValueHolder(value, displayKind), fNotify(true) {
  char tip[kToolTipCapacity];
  FormatToolTip(tip, sizeof tip);
  SetToolTip(tip[0] != 0 ? tip : text);
}

void CFilterParameterButton::SetValue(int32_t value) {
  CValueHolder::SetValue(value);
  fStoredSince = true;
}

void CFilterParameterButton::OnValueChanged() {
  const int32_t current = GetValue();
  if (fNotify && (current != fLastNotified || fStoredSince)) {
    if (CGenericDialog* root = GetRoot()) root->OnParameterChanged(nullptr, fImmediate, true);
  }
  // Updated only after the dialog was told, so a nested call during the report would still see the
  // old state.
  fLastNotified = current;
  fStoredSince = false;
}

void CFilterParameterButton::ReportChange() {
  OnValueChanged();
  Invalidate(false, false);
}

void CFilterParameterButton::StoreQuietly(int32_t value) {
  // Calls the base directly, because the override would set the store mark.
  CValueHolder::SetValue(value);
  fLastNotified = GetValue();
  fStoredSince = false;
}

// Takes 64 bits so that a caller's sum can exceed the 32-bit range before it is clamped.
int32_t CFilterParameterButton::ClampToRange(int64_t value) const {
  const int32_t minimum = GetMinimum();
  const int32_t maximum = GetMaximum();
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return static_cast<int32_t>(value);
}
