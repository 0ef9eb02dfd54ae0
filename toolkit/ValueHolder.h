// CValueHolder: the one binding between a control that edits a number and the number.
//
// A holder reads and writes either a parameter value object (which wins when bound)
// or a plain integer variable of the caller with a range of its own, reports the
// range, and builds the tool-tip text from the value's label and range. It owns
// neither. Parameter controls are holders themselves and hear every change through
// OnValueChanged. [UI thread]
#pragma once

#include <cstddef>
#include <cstdint>

class CValue;

// How a number is shown: plain, as a percentage, signed (a "+" before positive
// values), or both.
enum ValueDisplayKind : int32_t {
  kDisplayPlain = 0,
  kDisplayPercent = 1,
  kDisplaySigned = 2,
  kDisplaySignedPercent = 3,
};

class CValueHolder {
 public:
  static constexpr size_t kToolTipCapacity = 300;

  CValueHolder() = default;
  // Display kind -1 takes the value's own kind.
  CValueHolder(CValue* value, int32_t displayKind);
  // Display kind -1 becomes plain.
  CValueHolder(int32_t* variable, int32_t displayKind);
  CValueHolder(const CValueHolder&) = delete;
  CValueHolder& operator=(const CValueHolder&) = delete;
  virtual ~CValueHolder() = default;

  // The range used while no value object is bound.
  int32_t GetMinimumField() const { return fMinimum; }
  void SetMinimumField(int32_t minimum) { fMinimum = minimum; }
  int32_t GetMaximumField() const { return fMaximum; }
  void SetMaximumField(int32_t maximum) { fMaximum = maximum; }

  CValue* GetBoundValue() const { return fValue; }
  virtual void BindValue(CValue* value) { fValue = value; }
  // The value object's current value, else the variable's, else 0.
  virtual int32_t GetValue() const;
  // Through the value object, else into the variable; nothing when neither is bound.
  virtual void SetValue(int32_t value);
  virtual int32_t GetMaximum() const;
  virtual int32_t GetMinimum() const;
  // With a value object bound, the object keeps its current value in the variable
  // from now on; without one the holder binds the variable itself.
  virtual void BindVariable(int32_t* variable);
  void SetDisplayKind(int32_t kind) { fDisplayKind = kind; }
  int32_t GetDisplayKind() const { return fDisplayKind; }
  // The holder's number changed (or was stored again).
  virtual void OnValueChanged() {}
  // The value's long label and range, into the buffer (at most size bytes, always
  // terminated); empty without a value object.
  virtual void FormatToolTip(char* buffer, size_t size) const;

 private:
  CValue* fValue = nullptr;      // not owned
  int32_t* fVariable = nullptr;  // not owned
  int32_t fDisplayKind = kDisplayPlain;
  int32_t fMinimum = 0;
  int32_t fMaximum = 0;
};

// Whether a display kind shows percentages.
constexpr bool IsPercentKind(int32_t kind) {
  return kind == kDisplayPercent || kind == kDisplaySignedPercent;
}

// The display kind of a slider row: a percentage or not, signed when the value can go
// below 0.
int32_t SliderDisplayKind(bool percent, int32_t minimum);
