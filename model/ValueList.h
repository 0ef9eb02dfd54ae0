// Ordered lists of values: definitions with their values (CValueList) and bare
// values (CValueDataList), searched linearly by id and written to and read from
// XML/RDF text one value at a time by CValueSerializer.
//
// The session's current values and the preferences are CValueLists; presets,
// previews, start values, history snapshots and a filter's parameters are
// CValueDataLists. Ids are unique within every list the system builds; no list is
// sorted by id.
// [host thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Value.h"
#include "model/ValueData.h"

// A growable array of elements held by value, in insertion order. Copying a list
// copies every element.
template <class T>
class TValueList {
 public:
  using Elements = std::vector<T>;

  TValueList() = default;
  TValueList(const TValueList&) = default;
  TValueList& operator=(const TValueList&) = default;
  virtual ~TValueList() = default;

  Elements& GetElements() { return mElements; }
  const Elements& GetElements() const { return mElements; }
  void SetElements(const Elements& elements) { mElements = elements; }

  size_t GetCount() const { return mElements.size(); }
  bool IsEmpty() const { return mElements.empty(); }
  T& operator[](size_t index) { return mElements[index]; }
  const T& operator[](size_t index) const { return mElements[index]; }
  // Appends a copy and returns the list's own element.
  T& Add(const T& element) {
    mElements.push_back(element);
    return mElements.back();
  }
  void RemoveAt(size_t index) {
    mElements.erase(mElements.begin() + static_cast<ptrdiff_t>(index));
  }
  void Clear() { mElements.clear(); }

  typename Elements::iterator begin() { return mElements.begin(); }
  typename Elements::iterator end() { return mElements.end(); }
  typename Elements::const_iterator begin() const { return mElements.begin(); }
  typename Elements::const_iterator end() const { return mElements.end(); }

 private:
  Elements mElements;
};

// Definitions with their values.
class CValueList : public TValueList<CValue> {
 public:
  // Appends every element's value element; a value serves as its own definition.
  virtual void Write(std::string& out) const;
  // Reads every element's value from the text, clamped by its own definition;
  // elements the text lacks keep their values. True when any element was found.
  virtual bool Read(std::string_view text);

  // Every element with a value of the same id in the given list takes that value
  // (value map, id, current index, list map); its definition stays. Elements without
  // a match keep their values.
  void SetFromDataList(const TValueList<CValueData>& values);
};

// Bare values with the list's own id (a preset's code, a preview's id; 0 otherwise).
class CValueDataList : public TValueList<CValueData> {
 public:
  int32_t GetId() const { return mId; }
  int32_t& GetIdRef() { return mId; }
  int32_t SetId(int32_t id) { return mId = id; }

  // Appends every element's value element in order. With a mask other than 0, an
  // element whose definition (by id) fails CValue::MatchesCategory for the mask is
  // left out; an element without a definition is written.
  virtual void Write(std::string& out, const CValueList* definitions, uint32_t mask) const;
  // For every definition in order, reads a copy of its value from the text (clamped
  // to its range) and appends the copy when the text holds it, so the result follows
  // the definitions' order. Nothing is cleared first. False without definitions or
  // when none was found.
  virtual bool Read(std::string_view text, const CValueList* definitions);

 private:
  int32_t mId = 0;
};

// The first element with the id, or null.
CValue* FindValueById(TValueList<CValue>& values, int32_t id);
const CValue* FindValueById(const TValueList<CValue>& values, int32_t id);
CValueData* FindValueDataById(TValueList<CValueData>& values, int32_t id);
const CValueData* FindValueDataById(const TValueList<CValueData>& values, int32_t id);

// Empties the target, then appends the id, current index and both maps of every
// source element in order: a snapshot of the current values.
void CopyValueDataFromValues(TValueList<CValueData>& target, const TValueList<CValue>& source);

// For every element of the first list in order whose id the second list holds with
// different content (CValueData::Equals), appends the second list's element.
void CollectChangedValues(TValueList<CValueData>& result, const TValueList<CValueData>& first,
                          const TValueList<CValueData>& second);
