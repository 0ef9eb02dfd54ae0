// CSimpleList: a list of fixed capacity whose elements all exist from the start. It
// holds the item labels and item values of value drop-down boxes; anything beyond the
// capacity is dropped, never written past the end.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/SimpleString.h"

template <typename T>
class CSimpleList {
 public:
  explicit CSimpleList(int32_t capacity)
      : fCapacity(capacity > 0 ? capacity : 0),
        fElements(std::make_unique<T[]>(static_cast<size_t>(fCapacity))) {}
  CSimpleList(const CSimpleList&) = delete;
  CSimpleList& operator=(const CSimpleList&) = delete;
  virtual ~CSimpleList() = default;

  int32_t GetCapacity() const { return fCapacity; }
  int32_t GetCount() const { return fCount; }
  bool IsFull() const { return fCount >= fCapacity; }

  // Writes element count and counts it; false (and nothing written) when full.
  bool Append(const T& value) {
    if (IsFull()) return false;
    fElements[static_cast<size_t>(fCount)] = value;
    ++fCount;
    return true;
  }
  // The element at an index below the capacity; null outside it.
  T* At(int32_t index) {
    return index >= 0 && index < fCapacity ? &fElements[static_cast<size_t>(index)] : nullptr;
  }
  const T* At(int32_t index) const {
    return index >= 0 && index < fCapacity ? &fElements[static_cast<size_t>(index)] : nullptr;
  }
  // Forgets the items; the elements stay constructed for reuse.
  void Clear() { fCount = 0; }

 private:
  int32_t fCapacity;
  int32_t fCount = 0;
  std::unique_ptr<T[]> fElements;
};

// The two lists of a value drop-down box: labels and their values.
inline constexpr int32_t kDropDownItemCapacity = 200;
using CSimpleStringList = CSimpleList<CSimpleString>;
using CSimpleValueList = CSimpleList<uint32_t>;  // unsigned 32-bit values
