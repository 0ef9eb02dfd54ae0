// The engine's own copy of the filter parameters that one render uses.
//
// The host's thread fills it from the session's values before the render starts
// (this is the hand-over point); worker threads read only the copy, never the session,
// so a slider moved during a render cannot reach a tile half-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// What the engine needs of a parameter's definition. A default-constructed one is
// the answer for an id the application does not define: step and scale 0, so its
// field maps to 0.
struct CParameterDefinition {
  int32_t id = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t defaultValue = 0;
  int32_t step = 0;
  int32_t scale = 0;
};

// The definition used when the filter has no value provider at all: a plain 0..100
// number whose field is the value itself.
constexpr CParameterDefinition kUnprovidedDefinition{0, 0, 100, 0, 1, 100};

// One parameter value: the plain value lives under index -1; other indices let one
// parameter carry several values side by side.
class CParameterValue {
 public:
  static constexpr int32_t kNoIndex = -1;

  CParameterValue() = default;
  CParameterValue(int32_t id, int32_t plainValue) : mId(id) { SetValueAt(kNoIndex, plainValue); }

  int32_t GetId() const { return mId; }
  int32_t GetIndex() const { return mIndex; }
  void SetIndex(int32_t index) { mIndex = index; }

  // The value under index; a missing index other than -1 reads the plain value, a
  // missing -1 reads 0.
  int32_t GetValueAt(int32_t index) const;
  void SetValueAt(int32_t index, int32_t value);
  // The value at the current index, or the plain value without one.
  int32_t GetCurrentValue() const;

  // The list of integers of the current index (already resolved by whoever copied
  // the value); empty when there is none.
  const std::vector<int32_t>& GetCurrentList() const { return mCurrentList; }
  void SetCurrentList(std::vector<int32_t> list) { mCurrentList = std::move(list); }

 private:
  int32_t mId = 0;
  int32_t mIndex = kNoIndex;
  std::vector<std::pair<int32_t, int32_t>> mValues;  // ascending by index
  std::vector<int32_t> mCurrentList;
};

using CParameterList = std::vector<CParameterValue>;

// The first value with this id, or null.
const CParameterValue* FindParameter(const CParameterList& list, int32_t id);

// The definitions that the application's value provider answers, copied once.
class CParameterDefinitions {
 public:
  CParameterDefinitions() = default;
  explicit CParameterDefinitions(std::vector<CParameterDefinition> definitions)
      : mDefinitions(std::move(definitions)) {}

  void Add(const CParameterDefinition& definition) { mDefinitions.push_back(definition); }
  // The first definition with this id, or a default-constructed one.
  CParameterDefinition Find(int32_t id) const;
  std::size_t Size() const { return mDefinitions.size(); }

 private:
  std::vector<CParameterDefinition> mDefinitions;
};
