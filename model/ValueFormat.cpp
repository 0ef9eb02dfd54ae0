// The display text of a value, as the undo list and the preview tabs show changes.

#include <string>

#include "model/ValueData.h"
#include "model/ValueList.h"

namespace {

bool IsSwitch(const CValue& definition) {
  return definition.GetKind() == CValueKind::kNumber && definition.GetMin() == 0 &&
         definition.GetMax() == 1;
}

bool IsPercentage(const CValue& definition) {
  return definition.GetKind() == CValueKind::kPercent ||
         definition.GetKind() == CValueKind::kPercentAlt;
}

}  // namespace

void CValueData::FormatValue(int32_t value, std::string& out, const CValueList& definitions) const {
  const CValue* definition = FindValueById(definitions, GetId());
  // Without a definition the range and kind are unknown, so the bare number is appended with no
  // sign or unit.
  if (definition == nullptr) {
    out += std::to_string(value);
    return;
  }
  if (IsSwitch(*definition)) {
    out += value != 0 ? "'On'" : "'Off'";
    return;
  }
  // An enumeration value without a label falls through to the numeric form below.
  if (definition->GetKind() == CValueKind::kEnumeration) {
    if (const std::string* label = definition->GetEnumLabel(value)) {
      out += '\'';
      out += *label;
      out += '\'';
      return;
    }
  }
  // Only ranges that reach below zero mark positive values: with minimum -100 and a percent kind,
  // 25 gives "+25%" and 0 gives "0%".
  if (definition->GetMin() < 0 && value >= 1) out += '+';
  out += std::to_string(value);
  if (IsPercentage(*definition)) out += '%';
}

// The current value is read through a virtual call, so a bound CValue shows its bound integer.
void CValueData::GetDisplayText(std::string& out, const CValueList& definitions) const {
  FormatValue(GetCurrentValue(), out, definitions);
}
