// CFilterParameterButton: the base of every control that edits a number. It is a
// button that is also the control's value holder, and it tells the root dialog once
// per change that a parameter moved.
//
// The change report (OnValueChanged): with notifying on, the dialog hears of it when
// the value differs from the one it last heard of, or when the control stored a value
// since (so storing the same value again still reports once). Either way the control
// then remembers the value and forgets the store. Controls bound to a plain variable
// do not notify; their dialogs read the variables. [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/GenericButton.h"
#include "toolkit/ValueHolder.h"

class CFilterParameterButton : public CGenericButton, public CValueHolder {
 public:
  // No real value is this, so the first report after construction always goes out.
  static constexpr int32_t kNeverNotified = 0xEFFF;

  // Bound to a variable: the text is the tool-tip, and changes are not reported.
  CFilterParameterButton(CGenericControl* parent, const char* text, int32_t* variable);
  // Bound to a value: the tool-tip shows its label and range (the text without one).
  CFilterParameterButton(CGenericControl* parent, const char* text, CValue* value,
                         int32_t displayKind);

  bool IsImmediate() const { return fImmediate; }
  void SetImmediate(bool flag) { fImmediate = flag; }
  bool GetNotify() const { return fNotify; }
  void SetNotify(bool flag) { fNotify = flag; }
  bool IsBoundToValue() const override { return true; }
  void SetValue(int32_t value) override;
  void OnValueChanged() override;
  // The value the dialog was last told about.
  int32_t GetLastNotified() const { return fLastNotified; }

 protected:
  // Reports the change and redraws the control.
  void ReportChange();
  // Stores a value the dialog set, as though it had been reported.
  void StoreQuietly(int32_t value);
  int32_t ClampToRange(int64_t value) const;

 private:
  int32_t fLastNotified = kNeverNotified;
  bool fStoredSince = true;
  bool fImmediate = false;
  bool fNotify;
};
