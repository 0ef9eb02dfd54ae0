/*
 * Keeps a row of steps and an index into it, and moves between steps by copying recorded snapshots
 * into the current values instead of replaying changes. Recording first cuts off the steps after
 * the index, then merges into the current step or appends a new one. Undo and Redo become a signed
 * distance that MoveBy checks and GoTo carries out. The index runs from -1, the base values, to
 * the last step.
 */
#include "model/History.h"

#include <cstddef>

#include "model/Clock.h"
#include "model/Value.h"

void CHistory::CopyStepsFrom(const CHistory& other) {
  SetElements(other.GetElements());
  mCurrentIndex = other.mCurrentIndex;
}

// With no steps the last index is -1, the same as the base index, so the answer is false.
bool CHistory::CanRedo() const { return mCurrentIndex != GetLastIndex(); }

void CHistory::AddEntry(const CHistoryEntry& step, EHistoryMerge merge) {
  // Whatever was undone is gone once something new happens.
  TruncateEntries(GetLastIndex() - mCurrentIndex);

  const uint64_t nowMs = GetCurrentTimeMs();
  // At index -1 there is no step to join, so the first change after undoing everything is
  // appended.
  if (merge == EHistoryMerge::kWithinWindow && mCurrentIndex >= 0) {
    CHistoryEntry& current = (*this)[static_cast<size_t>(mCurrentIndex)];
    // Unsigned on purpose: a clock that went back gives a huge difference.
    if (!current.IsSealed() && nowMs - current.GetTimeMs() <= kMergeWindowMs) {
      MergeInto(current, step, nowMs);
      return;
    }
  }
  CHistoryEntry& added = Add(step);
  // The installed clock's time replaces whatever time the caller's step carried.
  added.SetTimeMs(nowMs);
  if (merge == EHistoryMerge::kNever) added.Seal();
  mCurrentIndex = GetLastIndex();
}

void CHistory::MergeInto(CHistoryEntry& current, const CHistoryEntry& step, uint64_t nowMs) {
  CHistoryEntry::ChangedValues& changed = current.GetChangedValues();
  for (const CHistoryValueData& value : step.GetChangedValues()) {
    CHistoryValueData* known = nullptr;
    for (CHistoryValueData& candidate : changed) {
      if (candidate.GetId() == value.GetId()) {
        known = &candidate;
        break;
      }
    }
    // The previous value and the texts stay those of the first change, so the step
    // still reads "from where the drag began".
    if (known != nullptr) {
      // A drag from 10 to 20 to 30 leaves 10 as the previous value and 30 as the new one.
      known->SetCurrentValue(value.GetCurrentValue());
    } else {
      changed.push_back(value);
    }
  }
  // The window restarts with every merge: changes at 0, 400 and 800 ms form one step, although the
  // first and last are 800 ms apart.
  current.SetTimeMs(nowMs);
  // The newer snapshot replaces the whole old one; otherwise a redo would bring back a value from
  // the middle of the drag.
  current.GetSnapshot().SetElements(step.GetSnapshot().GetElements());
}

bool CHistory::GoTo(int32_t index, CValueList& values) {
  if (IsEmpty() || index < kBaseIndex || index > GetLastIndex() || index == mCurrentIndex) {
    return false;
  }
  const CValueDataList& source =
      index == kBaseIndex ? mBaseValues : (*this)[static_cast<size_t>(index)].GetSnapshot();
  for (CValue& value : values) {
    // Values of another category (preferences) and values kept through the history
    // are not the history's to restore.
    if (!value.MatchesCategory(CValueFlags::kHistory)) continue;
    // A value the snapshot lacks keeps its current data.
    const CValueData* recorded = FindValueDataById(source, value.GetId());
    if (recorded != nullptr) value.Assign(*recorded);
  }
  mCurrentIndex = index;
  return true;
}

bool CHistory::MoveBy(int64_t distance, CValueList& values) {
  // The sum is made in 64 bits and checked before it is narrowed, so even the largest count cannot
  // wrap round to a valid index.
  const int64_t target = int64_t{mCurrentIndex} + distance;
  if (target < kBaseIndex || target > GetLastIndex()) return false;
  return GoTo(static_cast<int32_t>(target), values);
}

bool CHistory::Undo(int32_t count, CValueList& values) { return MoveBy(-int64_t{count}, values); }

bool CHistory::Redo(int32_t count, CValueList& values) { return MoveBy(int64_t{count}, values); }

void CHistory::PropagateValue(int32_t id, const CValueList& values) {
  const CValue* value = FindValueById(values, id);
  if (value == nullptr) return;
  auto writeInto = [value, id](CValueDataList& list) {
    CValueData* recorded = FindValueDataById(list, id);
    if (recorded != nullptr) {
      recorded->Assign(*value);
    } else {
      list.Add(CValueData(*value));
    }
  };
  // Undone steps are included, so a later redo does not bring the old value back either.
  for (CHistoryEntry& step : *this) writeInto(step.GetSnapshot());
  writeInto(mBaseValues);
}

// AddEntry passes the length of the redo tail: with five steps and index 1 it is 4 - 1 = 3, which
// leaves steps 0 and 1. At index -1 it is all five, and the list is cleared.
void CHistory::TruncateEntries(int32_t count) {
  const size_t steps = GetCount();
  if (count < 0 || static_cast<size_t>(count) >= steps) {
    Clear();
  } else {
    Elements& elements = GetElements();
    elements.erase(elements.end() - count, elements.end());
  }
  if (mCurrentIndex > GetLastIndex()) mCurrentIndex = GetLastIndex();
}
