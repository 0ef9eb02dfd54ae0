// A preview: a snapshot of the parameter values with its own undo history, shown by
// the window as a tab, and the generator of preview ids.
// [host thread]
#pragma once

#include <cstdint>
#include <string>

#include "model/History.h"
#include "model/ValueList.h"

// The values are the list's elements, the preview id is the list's id.
class CPreview : public CValueDataList {
 public:
  const std::string& GetName() const { return mName; }
  void SetName(const std::string& name) { mName = name; }
  void SetName(const char* name) { mName = name != nullptr ? name : ""; }
  CHistory& GetHistory() { return mHistory; }
  const CHistory& GetHistory() const { return mHistory; }
  void SetHistory(const CHistory& history) { mHistory = history; }

 private:
  std::string mName;
  CHistory mHistory;
};

// Preview ids: the run-time library's classic pseudo-random sequence (state times
// 214013 plus 2531011, the result bits 16 to 30), started at state 1 and never
// seeded, so that both builds hand out the same ids: 41, 18467, 6334, 26500 ...
// The numbers repeat long before the state does; the session draws again while an
// id is taken.
class CPreviewIdGenerator {
 public:
  static constexpr uint32_t kInitialState = 1;

  int32_t Next() {
    mState = mState * 214013u + 2531011u;
    return static_cast<int32_t>((mState >> 16) & 0x7FFFu);
  }
  void Reset(uint32_t state = kInitialState) { mState = state; }

 private:
  uint32_t mState = kInitialState;
};

// The calling thread's generator. Its own, so neither the host nor another module
// drawing numbers on the thread moves it; it lives as long as the thread.
CPreviewIdGenerator& GetPreviewIdGenerator();
