/*
 * Stores values and lists in two maps keyed by index, with the plain entry under -1 as the
 * fallback for reads. Reads never create entries, while writing a value does. The current index
 * selects which entry the current-value calls use.
 */
#include "model/ValueData.h"

CValueData::CValueData() { SetValue(0); }

CValueData::CValueData(int32_t id, int32_t value) : mId(id) { SetValue(value); }

void CValueData::Assign(const CValueData& other) {
  mValues = other.mValues;
  mId = other.mId;
  mIndex = other.mIndex;
  mLists = other.mLists;
}

bool CValueData::Equals(const CValueData& other) const {
  return mIndex == other.mIndex && mValues == other.mValues && mLists == other.mLists;
}

int32_t CValueData::GetCurrentValue() const {
  return IsNoIndex(mIndex) ? GetValue() : GetValueAt(mIndex);
}

void CValueData::SetCurrentValue(int32_t value) {
  if (!IsNoIndex(mIndex)) SetValueAt(mIndex, value);
  SetValue(value);
}

void CValueData::GetIndices(std::vector<int32_t>& out) const {
  for (const auto& entry : mValues) out.push_back(entry.first);
}

int32_t CValueData::GetValueAt(int32_t index) const {
  const auto found = mValues.find(index);
  if (found != mValues.end()) return found->second;
  return IsNoIndex(index) ? 0 : GetValue();
}

// The value is read before the clear because it may come from the plain entry. With {-1: 5, 2: 9},
// collapsing to 3 leaves {3: 5}, and the plain value then reads 0.
void CValueData::CollapseTo(int32_t index) {
  const int32_t value = GetValueAt(index);
  mValues.clear();
  if (index != 0) SetValueAt(index, value);
}

const CValueData::IntList* CValueData::GetListAt(int32_t index) const {
  const auto found = mLists.find(index);
  if (found != mLists.end()) return &found->second;
  return IsNoIndex(index) ? nullptr : GetList();
}

// The result may be the plain list, so changing it affects every index without a list of its own.
CValueData::IntList* CValueData::GetListAt(int32_t index) {
  return const_cast<IntList*>(static_cast<const CValueData*>(this)->GetListAt(index));
}

// No fallback here: the plain list stays untouched when the index has none. A list emptied this
// way keeps its entry and still hides the plain list.
void CValueData::RemoveFromListAt(int32_t index, int32_t value) {
  const auto found = mLists.find(index);
  if (found == mLists.end()) return;
  IntList& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == value) {
      list.erase(it);
      return;
    }
  }
}

void CValueData::EraseIndex(int32_t index) {
  EraseValueAt(index);
  EraseListAt(index);
}
