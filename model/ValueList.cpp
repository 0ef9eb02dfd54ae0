/*
 * Moves values between lists and text, and between definitions and bare records, matching them by
 * id. Reading and writing text is delegated to the serializer one element at a time, while the
 * lists decide which elements take part and in what order. Searches are linear and return the
 * first match, so a repeated id hides later elements.
 */
#include "model/ValueList.h"

#include "model/ValueSerializer.h"

void CValueList::Write(std::string& out) const {
  for (const CValue& value : *this) CValueSerializer::WriteElement(value, out);
}

bool CValueList::Read(std::string_view text) {
  bool found = false;
  CValueSerializer serializer;
  for (CValue& value : *this) {
    serializer.SetValue(&value);
    // The element is both the target and the source of its range, so both pointers are set again
    // for each element.
    serializer.SetDefinition(&value);
    if (serializer.Read(text)) found = true;
  }
  return found;
}

void CValueList::SetFromDataList(const TValueList<CValueData>& values) {
  for (CValue& value : *this) {
    const CValueData* source = FindValueDataById(values, value.GetId());
    // Assign replaces the base part only, so the range, labels, flags and any binding of the
    // element survive.
    if (source != nullptr) value.Assign(*source);
  }
}

void CValueDataList::Write(std::string& out, const CValueList* definitions, uint32_t mask) const {
  for (const CValueData& value : *this) {
    // Filtering needs both a mask and definitions; with either one absent every element is
    // written.
    if (mask != 0 && definitions != nullptr) {
      const CValue* definition = FindValueById(*definitions, value.GetId());
      if (definition != nullptr && !definition->MatchesCategory(mask)) continue;
    }
    CValueSerializer::WriteElement(value, out);
  }
}

bool CValueDataList::Read(std::string_view text, const CValueList* definitions) {
  if (definitions == nullptr) return false;
  bool found = false;
  CValueSerializer serializer;
  for (const CValue& definition : *definitions) {
    // Copying into the base type drops the definition but keeps the id, index and maps, so the
    // read works on a separate record and the definition stays unchanged.
    CValueData value(definition);
    serializer.SetValue(&value);
    serializer.SetDefinition(&definition);
    if (!serializer.Read(text)) continue;
    Add(value);
    found = true;
  }
  return found;
}

namespace {

template <class Element>
Element* FindById(Element* first, Element* last, int32_t id) {
  for (; first != last; ++first) {
    if (first->GetId() == id) return first;
  }
  return nullptr;
}

// The deduced pointer type carries the constness of the list, letting one template serve both
// kinds of lookup. An empty list gives an empty range and so null.
template <class List>
auto* FindById(List& values, int32_t id) {
  auto* first = values.GetElements().data();
  return FindById(first, first + values.GetCount(), id);
}

}  // namespace

CValue* FindValueById(TValueList<CValue>& values, int32_t id) { return FindById(values, id); }

const CValue* FindValueById(const TValueList<CValue>& values, int32_t id) {
  return FindById(values, id);
}

CValueData* FindValueDataById(TValueList<CValueData>& values, int32_t id) {
  return FindById(values, id);
}

const CValueData* FindValueDataById(const TValueList<CValueData>& values, int32_t id) {
  return FindById(values, id);
}

void CopyValueDataFromValues(TValueList<CValueData>& target, const TValueList<CValue>& source) {
  target.Clear();
  // Only the maps are captured; for a bound value the bound integer is not consulted.
  for (const CValue& value : source) target.Add(CValueData(value));
}

void CollectChangedValues(TValueList<CValueData>& result, const TValueList<CValueData>& first,
                          const TValueList<CValueData>& second) {
  for (const CValueData& value : first) {
    const CValueData* other = FindValueDataById(second, value.GetId());
    // The result holds the second list's state: if id 7 is 10 in the first and 20 in the second,
    // the record with 20 is added. Ids present in just one list are skipped.
    if (other != nullptr && !value.Equals(*other)) result.Add(*other);
  }
}
