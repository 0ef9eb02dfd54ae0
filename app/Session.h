// The editing state of one run of the filter: the current values of the parameters,
// the values at the start of the run, the undo history of the current state and the
// previews that the window shows as tabs.
//
// The window stores the live state (current values and history) into the active
// preview before it switches tabs and restores the state of the tab it switches to;
// the session does not know which preview is active.
// [host thread: the filter's workers never read the session, they get copies]
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/Preview.h"
#include "model/History.h"
#include "model/ValueData.h"
#include "model/ValueList.h"

// What the session needs of the application that owns it; the application object
// implements it.
class CSessionOwner {
 public:
  // The preset with the id (a preset is a list of values), or null.
  virtual const CValueDataList* FindPreset(int32_t id) = 0;
  // Tells the product that the preset's values were applied to the current values.
  virtual void OnPresetApplied(const CValueDataList& preset) = 0;

 protected:
  ~CSessionOwner() = default;
};

class CSession {
 public:
  using Previews = std::vector<CPreview>;

  // The owning application; not owned.
  CSessionOwner* GetApplication() const { return mApplication; }
  void SetApplication(CSessionOwner* application) { mApplication = application; }

  // In creation order. References into the array last until the next preview is
  // added or removed; the window keeps preview ids, not pointers.
  Previews& GetPreviews() { return mPreviews; }
  const Previews& GetPreviews() const { return mPreviews; }
  void SetPreviews(const Previews& previews) { mPreviews = previews; }

  bool GetFlag() const { return mFlag; }
  void SetFlag(bool flag) { mFlag = flag; }
  CValueData& GetSessionValue() { return mSessionValue; }
  const CValueData& GetSessionValue() const { return mSessionValue; }
  void SetSessionValue(const CValueData& value) { mSessionValue = value; }

  // The parameter definitions with their current values; the controls edit them in
  // place.
  CValueList& GetValues() { return mValues; }
  const CValueList& GetValues() const { return mValues; }
  void SetValues(const CValueList& values) { mValues = values; }
  // The values at the start of the run.
  CValueDataList& GetStartValues() { return mStartValues; }
  const CValueDataList& GetStartValues() const { return mStartValues; }
  void SetStartValues(const CValueDataList& values) { mStartValues = values; }
  // The history of the live state.
  CHistory& GetHistory() { return mHistory; }
  const CHistory& GetHistory() const { return mHistory; }
  void SetHistory(const CHistory& history) { mHistory = history; }

  // The first preview with the id, or null.
  CPreview* FindPreview(int32_t id);
  const CPreview* FindPreview(int32_t id) const;
  // Appends a preview with a fresh id and an empty name, holding a copy of the
  // current values and of the history's steps and position (its base values stay
  // empty).
  CPreview& AddPreview();
  // The preview takes a copy of the current values and of the history's steps and
  // position; its name and its history's base values stay. False for an unknown id.
  bool StorePreview(int32_t id);
  // The current values take the preview's values by id (values it lacks keep
  // theirs), and the history takes its steps and position; the history's base values
  // stay. False, and nothing changes, for an unknown id.
  bool RestorePreview(int32_t id);
  // Removes the first preview with the id; false when there is none.
  bool RemovePreview(int32_t id);
  // The current values take the values of the application's preset with the id, then
  // the product is told; false when there is no such preset.
  bool ApplyPreset(int32_t id);

 private:
  // The ids of the generator are 15-bit numbers.
  static constexpr size_t kPreviewIdCount = 0x8000;

  // A generator id that no preview of the session has.
  int32_t DrawPreviewId() const;

  CSessionOwner* mApplication = nullptr;  // not owned
  Previews mPreviews;
  bool mFlag = false;
  CValueData mSessionValue;
  CValueList mValues;
  CValueDataList mStartValues;
  CHistory mHistory;
};
