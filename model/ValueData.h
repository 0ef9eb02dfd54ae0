// One value of a filter parameter or a preference: an id, a current index and two
// maps keyed by index.
//
// The plain value lives under the index -1 (kNoIndex); other indices let one
// parameter carry several values side by side, and each index may carry a list of
// integers. Lookups fall back in one direction only: a missing index other than -1
// reads the plain value (or the plain list); a missing -1 reads 0 (or no list).
// [host thread]
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CValueList;

class CValueData {
 public:
  using ValueMap = std::map<int32_t, int32_t>;
  using IntList = std::list<int32_t>;
  using ListMap = std::map<int32_t, IntList>;

  static constexpr int32_t kNoIndex = -1;

  // Id 0 and the plain value 0.
  CValueData();
  // The plain value given; the form the factory presets and filter records use.
  CValueData(int32_t id, int32_t value);
  CValueData(const CValueData&) = default;
  CValueData(CValueData&&) = default;
  CValueData& operator=(const CValueData&) = default;
  CValueData& operator=(CValueData&&) = default;
  virtual ~CValueData() = default;

  int32_t GetId() const { return mId; }
  int32_t& GetIdRef() { return mId; }
  int32_t SetId(int32_t id) { return mId = id; }

  int32_t GetIndex() const { return mIndex; }
  int32_t& GetIndexRef() { return mIndex; }
  int32_t SetIndex(int32_t index) { return mIndex = index; }

  // Copies the value map, id, current index and list map of another record.
  void Assign(const CValueData& other);
  // Same current index and the same maps; the ids are not compared.
  bool Equals(const CValueData& other) const;

  static int32_t GetNoIndex() { return kNoIndex; }
  static bool IsNoIndex(int32_t index) { return index == kNoIndex; }

  // The value under the current index, or the plain value when the index is -1.
  virtual int32_t GetCurrentValue() const;
  // Stores the value under the current index (when it is not -1) and always as the
  // plain value, so the plain value follows the last value written this way.
  virtual void SetCurrentValue(int32_t value);

  ValueMap& GetValueMap() { return mValues; }
  const ValueMap& GetValueMap() const { return mValues; }
  // Appends every index of the value map, ascending.
  void GetIndices(std::vector<int32_t>& out) const;

  int32_t GetValue() const { return GetValueAt(kNoIndex); }
  void SetValue(int32_t value) { SetValueAt(kNoIndex, value); }
  int32_t GetValueAt(int32_t index) const;
  void SetValueAt(int32_t index, int32_t value) { mValues[index] = value; }
  // Makes the fallback value of an index explicit.
  void PinValueAt(int32_t index) { SetValueAt(index, GetValueAt(index)); }
  void EraseValueAt(int32_t index) { mValues.erase(index); }
  // Keeps only the value that the index reads, stored under that index. Collapsing
  // to 0 leaves the map empty: such a value is no longer written to files.
  void CollapseTo(int32_t index);

  // The lists: null where an index (after the fallback) has none.
  const IntList* GetCurrentList() const { return GetListAt(mIndex); }
  IntList* GetCurrentList() { return GetListAt(mIndex); }
  const IntList* GetList() const { return GetListAt(kNoIndex); }
  IntList* GetList() { return GetListAt(kNoIndex); }
  const IntList* GetListAt(int32_t index) const;
  IntList* GetListAt(int32_t index);
  ListMap& GetListMap() { return mLists; }
  const ListMap& GetListMap() const { return mLists; }

  void AddToCurrentList(int32_t value) { AddToListAt(mIndex, value); }
  void AddToList(int32_t value) { AddToListAt(kNoIndex, value); }
  // Appends to the list of the index, creating it when the index has none.
  void AddToListAt(int32_t index, int32_t value) { mLists[index].push_back(value); }
  void RemoveFromCurrentList(int32_t value) { RemoveFromListAt(mIndex, value); }
  void RemoveFromList(int32_t value) { RemoveFromListAt(kNoIndex, value); }
  // Unlinks the first element equal to the value from the index's own list.
  void RemoveFromListAt(int32_t index, int32_t value);
  void EraseListAt(int32_t index) { mLists.erase(index); }
  void EraseIndex(int32_t index);

  // Appends the display text of a value of this record's parameter, as the undo list
  // and the preview tabs show it, using the definition with this record's id among
  // the given definitions (the session's current values).
  void FormatValue(int32_t value, std::string& out, const CValueList& definitions) const;
  // FormatValue of the current value.
  void GetDisplayText(std::string& out, const CValueList& definitions) const;

 private:
  int32_t mId = 0;
  int32_t mIndex = kNoIndex;
  ValueMap mValues;
  ListMap mLists;
};
