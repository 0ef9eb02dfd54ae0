/*
 * Extends the value record with a definition and an optional binding. While a binding is set,
 * reads and writes of the current value go to the bound integer and bypass the inherited maps;
 * otherwise the base class handles them. Copy construction and assignment share one routine for
 * the definition, which leaves the binding out.
 */
#include "model/Value.h"

CValue::CValue() = default;

CValue::CValue(int32_t id, const std::string& label, const std::string& longLabel,
               const std::string& longLabel2, int32_t minimum, int32_t maximum,
               int32_t defaultValue, int32_t step, int32_t scale, int32_t kind, int32_t level,
               int32_t group, int32_t reserved, const std::string& key, bool multiIndex)
    : CValueData(id, defaultValue),
      mMin(minimum),
      mMax(maximum),
      mStep(step),
      mScale(scale),
      mDefault(defaultValue),
      mKind(kind),
      mLabel(label),
      mKey(key),
      mLongLabel(longLabel),
      mLongLabel2(longLabel2),
      mLevel(level),
      mGroup(group),
      mReserved(reserved),
      mMultiIndex(multiIndex) {}

CValue::CValue(const CValue& other) : CValueData(other) { CopyDefinition(other); }

CValue& CValue::operator=(const CValue& other) {
  if (this == &other) return *this;
  CValueData::operator=(other);
  CopyDefinition(other);
  return *this;
}

// A new definition member must be added here too, since both kinds of copy rely on this list.
void CValue::CopyDefinition(const CValue& other) {
  mMin = other.mMin;
  mMax = other.mMax;
  mStep = other.mStep;
  mScale = other.mScale;
  mDefault = other.mDefault;
  mKind = other.mKind;
  mLabel = other.mLabel;
  mKey = other.mKey;
  mLongLabel = other.mLongLabel;
  mLongLabel2 = other.mLongLabel2;
  mLevel = other.mLevel;
  mGroup = other.mGroup;
  mReserved = other.mReserved;
  mFlags = other.mFlags;
  mMultiIndex = other.mMultiIndex;
  mLabels = other.mLabels;
}

int32_t CValue::GetCurrentValue() const {
  if (mBinding != nullptr) return *mBinding;
  return CValueData::GetCurrentValue();
}

void CValue::SetCurrentValue(int32_t value) {
  if (mBinding != nullptr) {
    *mBinding = value;
    return;
  }
  CValueData::SetCurrentValue(value);
}

const std::string* CValue::GetEnumLabel(int32_t value) const {
  if (value < 0 || value >= GetEnumLabelCount()) return nullptr;
  return &mLabels[static_cast<size_t>(value)];
}

bool CValue::MatchesCategory(uint32_t mask) const {
  if ((mFlags & mask) != 0) return true;
  // A mask with exclusion bits matches by a shared bit alone. For category masks, flags 0x00D90000
  // fail mask 0x1, because 0x10000 is set, but pass mask 0x2, because 0x20000 is clear.
  if (mask > CValueFlags::kCategoryBits) return false;
  return (mFlags & CValueFlags::kCategoryBits) == 0 && (mFlags & CValueFlags::Excluded(mask)) == 0;
}
