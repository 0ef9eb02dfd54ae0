/*
 * Forwards reads, writes and range queries to the bound value object, or falls back to the plain
 * variable and the holder's own range fields. Nothing here checks a number against the range;
 * callers such as the edit box do that before SetValue.
 */
#include "toolkit/ValueHolder.h"

#include <cstdio>

#include "model/Value.h"

CValueHolder::CValueHolder(CValue* value, int32_t displayKind)
    : fValue(value),
      fDisplayKind(displayKind == -1 ? (value != nullptr ? value->GetKind() : kDisplayPlain)
                                     : displayKind) {}

// The range fields start at 0 and 0, so an edit box accepts only 0 until the caller sets them.
CValueHolder::CValueHolder(int32_t* variable, int32_t displayKind)
    : fVariable(variable), fDisplayKind(displayKind == -1 ? kDisplayPlain : displayKind) {}

int32_t CValueHolder::GetValue() const {
  if (fValue != nullptr) return fValue->GetCurrentValue();
  if (fVariable != nullptr) return *fVariable;
  return 0;
}

void CValueHolder::SetValue(int32_t value) {
  if (fValue != nullptr) {
    fValue->SetCurrentValue(value);
  } else if (fVariable != nullptr) {
    *fVariable = value;
  }
}

int32_t CValueHolder::GetMaximum() const { return fValue != nullptr ? fValue->GetMax() : fMaximum; }

int32_t CValueHolder::GetMinimum() const { return fValue != nullptr ? fValue->GetMin() : fMinimum; }

void CValueHolder::BindVariable(int32_t* variable) {
  if (fValue != nullptr) {
    fValue->SetBinding(variable);
  } else {
    fVariable = variable;
  }
}

void CValueHolder::FormatToolTip(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = 0;
  if (fValue == nullptr) return;
  char text[kToolTipCapacity];
  const char* label = fValue->GetLongLabel().c_str();
  const int32_t step = fValue->GetStep();
  if (IsPercentKind(fDisplayKind)) {
    // The range is shown in steps multiplied out: 0 to 20 with step 5 reads "(0%...100%)".
    std::snprintf(text, sizeof text, "%s (%d%%...%d%%)", label, fValue->GetMin() * step,
                  fValue->GetMax() * step);
  } else if (fValue->GetMax() == 1) {
    // A maximum of 1 shows the label alone, whatever the minimum, unless the kind is a percentage.
    std::snprintf(text, sizeof text, "%s", label);
  } else {
    std::snprintf(text, sizeof text, "%s (%d...%d)", label, fValue->GetMin() * step,
                  fValue->GetMax() * step);
  }
  std::snprintf(buffer, size, "%s", text);
}
