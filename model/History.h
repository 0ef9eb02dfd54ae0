// The undo history of the session or of one preview: the steps the user made, each
// with the values it changed, its time and a snapshot of every value after it.
//
// Changes that follow each other within half a second merge into one step, so that a
// slider drag is one undo step. Undo, redo and a jump to any step restore values from
// the snapshots, or from the base values (the values before the first step) at index
// -1. The operations that read or restore the session's current values take that list
// as an argument.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/ValueData.h"
#include "model/ValueList.h"

class CApplication;

// One recorded value change: the value's new data, and what the undo list shows of it.
class CHistoryValueData : public CValueData {
 public:
  CHistoryValueData() = default;
  explicit CHistoryValueData(const CValueData& value) : CValueData(value) {}

  // The value before the change.
  int32_t GetNumber() const { return mNumber; }
  int32_t& GetNumberRef() { return mNumber; }
  void SetNumber(int32_t number) { mNumber = number; }
  // The parameter's short label.
  const std::string& GetText1() const { return mText1; }
  void SetText1(const std::string& text) { mText1 = text; }
  void SetText1(const char* text) { mText1 = text != nullptr ? text : ""; }
  // The short label of the parameter's group header; empty when it has none.
  const std::string& GetText2() const { return mText2; }
  void SetText2(const std::string& text) { mText2 = text; }
  void SetText2(const char* text) { mText2 = text != nullptr ? text : ""; }

 private:
  int32_t mNumber = 0;
  std::string mText1;
  std::string mText2;
};

// One step of the history.
class CHistoryEntry {
 public:
  using ChangedValues = std::vector<CHistoryValueData>;

  ChangedValues& GetChangedValues() { return mChanged; }
  const ChangedValues& GetChangedValues() const { return mChanged; }
  // Milliseconds since 1970 of the step's last change.
  uint64_t GetTimeMs() const { return mTimeMs; }
  void SetTimeMs(uint64_t timeMs) { mTimeMs = timeMs; }
  // Every parameter value after the step.
  CValueDataList& GetSnapshot() { return mSnapshot; }
  const CValueDataList& GetSnapshot() const { return mSnapshot; }
  // A step of its own (a saved preset, a bracketing): no later change joins it, so
  // undoing it never takes back a slider moved just after.
  bool IsSealed() const { return mSealed; }
  void Seal() { mSealed = true; }

 private:
  ChangedValues mChanged;
  uint64_t mTimeMs = 0;
  CValueDataList mSnapshot;
  bool mSealed = false;
};

// Whether a recorded step may join the current one.
enum class EHistoryMerge : int32_t {
  kWithinWindow,  // a slider drag is one step
  kNever,         // a step of its own, whatever came just before or comes after it
};

class CHistory : public TValueList<CHistoryEntry> {
 public:
  static constexpr int32_t kBaseIndex = -1;
  // A change this close to the current step's last change joins that step.
  static constexpr uint64_t kMergeWindowMs = 500;

  // The owning application; not owned.
  CApplication* GetApplication() const { return mApplication; }
  void SetApplication(CApplication* application) { mApplication = application; }

  // The step whose snapshot holds, or -1 for the base values.
  int32_t GetCurrentIndex() const { return mCurrentIndex; }
  void SetCurrentIndex(int32_t index) { mCurrentIndex = index; }
  // The values before the first step.
  CValueDataList& GetBaseValues() { return mBaseValues; }
  const CValueDataList& GetBaseValues() const { return mBaseValues; }

  // Takes the other history's steps and current index; the application and the base
  // values stay this history's own.
  void CopyStepsFrom(const CHistory& other);

  bool CanUndo() const { return mCurrentIndex != kBaseIndex; }
  bool CanRedo() const;

  // Records a step: drops the redo tail, then merges the step into the current one
  // when that one's last change is at most 500 ms old by the installed clock (a
  // clock that went back starts a new step), or appends it as the new current step.
  // With kNever it is always appended, and sealed: nothing merges into it later.
  void AddEntry(const CHistoryEntry& step, EHistoryMerge merge = EHistoryMerge::kWithinWindow);

  // Moves to step i (-1: the base values) and restores, into the given current
  // values, every value of the history category from that step's snapshot. False,
  // and nothing changes, when i is not a step, is the current one, or there are no
  // steps.
  bool GoTo(int32_t index, CValueList& values);
  bool Undo(int32_t count, CValueList& values);
  bool Redo(int32_t count, CValueList& values);

  // Writes the current value with the id into every snapshot and into the base
  // values (appending it where one lacks it), so that moving through the history no
  // longer changes it. Nothing happens when the current values lack the id.
  void PropagateValue(int32_t id, const CValueList& values);

  // Removes the last count steps; -1, any other negative count, or a count beyond
  // the number of steps removes them all. The current index then stays on a step
  // that is left (or becomes -1).
  void TruncateEntries(int32_t count);

 private:
  int32_t GetLastIndex() const { return static_cast<int32_t>(GetCount()) - 1; }
  // Moves by a distance; out-of-range targets are refused by GoTo.
  bool MoveBy(int64_t distance, CValueList& values);
  static void MergeInto(CHistoryEntry& current, const CHistoryEntry& step, uint64_t nowMs);

  CApplication* mApplication = nullptr;  // not owned
  int32_t mCurrentIndex = kBaseIndex;
  CValueDataList mBaseValues;
};
