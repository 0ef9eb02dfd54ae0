/*
 * Rebuilds the application's value lists as vectors the engine owns, reading each entry through
 * its getters.
 */
#include "engine/FilterParameterCopy.h"

#include <vector>

CParameterDefinitions CopyParameterDefinitions(const TValueList<CValue>& definitions) {
  std::vector<CParameterDefinition> copies;
  copies.reserve(definitions.GetCount());
  for (const CValue& definition : definitions) {
    copies.push_back(CParameterDefinition{definition.GetId(), definition.GetMin(),
                                          definition.GetMax(), definition.GetDefault(),
                                          definition.GetStep(), definition.GetScale()});
  }
  return CParameterDefinitions(std::move(copies));
}

CParameterList CopyParameterValues(const TValueList<CValueData>& values) {
  CParameterList copies;
  copies.reserve(values.GetCount());
  for (const CValueData& value : values) {
    CParameterValue& copy = copies.emplace_back(value.GetId(), value.GetValue());
    // An entry under -1 in the map would replace the plain value set by the constructor.
    for (const auto& [index, number] : value.GetValueMap()) copy.SetValueAt(index, number);
    copy.SetIndex(value.GetIndex());
    // The list is copied element by element; a null one leaves the copy's list empty, which then
    // reads the same as an empty list.
    if (const CValueData::IntList* list = value.GetCurrentList()) {
      copy.SetCurrentList(std::vector<int32_t>(list->begin(), list->end()));
    }
  }
  return copies;
}
