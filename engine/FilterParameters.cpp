/*
 * Keeps a parameter's values in a vector sorted by index and searches it by halves, while
 * parameters and definitions are found by id in a plain scan.
 */
#include "engine/FilterParameters.h"

#include <algorithm>

namespace {

auto LowerBound(const std::vector<std::pair<int32_t, int32_t>>& values, int32_t index) {
  return std::lower_bound(values.begin(), values.end(), index,
                          [](const auto& entry, int32_t key) { return entry.first < key; });
}

}  // namespace

int32_t CParameterValue::GetValueAt(int32_t index) const {
  const auto found = LowerBound(mValues, index);
  if (found != mValues.end() && found->first == index) return found->second;
  // With 50 under -1 and 70 under 2, index 5 reads 50; the test for -1 ends the recursion.
  return index == kNoIndex ? 0 : GetValueAt(kNoIndex);
}

void CParameterValue::SetValueAt(int32_t index, int32_t value) {
  const auto found = LowerBound(mValues, index);
  if (found != mValues.end() && found->first == index) {
    // LowerBound yields a const iterator, hence the detour through the position to reach a
    // writable entry.
    mValues[found - mValues.begin()].second = value;
    return;
  }
  // Inserting at the lower bound keeps the ascending order that the search relies on.
  mValues.insert(found, {index, value});
}

int32_t CParameterValue::GetCurrentValue() const { return GetValueAt(mIndex); }

const CParameterValue* FindParameter(const CParameterList& list, int32_t id) {
  for (const CParameterValue& value : list) {
    if (value.GetId() == id) return &value;
  }
  return nullptr;
}

CParameterDefinition CParameterDefinitions::Find(int32_t id) const {
  for (const CParameterDefinition& definition : mDefinitions) {
    if (definition.id == id) return definition;
  }
  return CParameterDefinition{};
}
