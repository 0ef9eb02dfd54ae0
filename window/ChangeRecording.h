// What one change report of the filter window does to the session, as plain rules:
// which values changed since the last applied snapshot, the history step they make,
// whether the view must render, the spreading of values that every preview shares or
// that the history keeps, and when the undo list is refreshed. The window calls these
// from its change report; tests call them with a settable clock.
// [host thread]
#pragma once

#include <cstdint>
#include <vector>

#include "app/Preview.h"
#include "model/History.h"
#include "model/ValueList.h"

struct CChangeOutcome {
  bool changed = false;      // some value differs from the last applied snapshot
  bool needsRender = false;  // one of the changed values makes a new render
  bool recorded = false;     // a history step was added or merged
};

// The history value of one change: the new data, the value before it, the value's
// short label and that of its group header (empty without one).
CHistoryValueData MakeHistoryValue(const CValueData& now, const CValueData& before,
                                   const CValue& value, const CValueList& values);

// Diffs the snapshot against the last applied values (a value only the snapshot holds
// is not seen), and, unless suspended, records the changes of values the history
// records as one step (CHistory::AddEntry: the redo tail goes, a step within the
// merge window joins the current one, unless merge says never). While suspended
// nothing is compared.
CChangeOutcome RecordChanges(const CValueDataList& lastApplied, const CValueDataList& snapshot,
                             const CValueList& values, bool suspended, CHistory& history,
                             EHistoryMerge merge = EHistoryMerge::kWithinWindow);

// The snapshot goes to the view unless a change of only values that do not render was
// seen. A first report (nothing applied yet), a suspended one, and one without any
// change always go.
bool ShouldHandToView(bool lastAppliedEmpty, bool suspended, const CChangeOutcome& outcome);

// Every value shared by all previews is copied into each preview that holds it; every
// value the history keeps is written into each step and the base values.
void SpreadSharedValues(const CValueList& values, std::vector<CPreview>& previews,
                        CHistory& history);
// The value with the id into every preview that holds it; nothing without the value.
void CopyValueToPreviews(const CValueList& values, int32_t id, std::vector<CPreview>& previews);

// The undo list is refreshed at once after an immediate change, otherwise once the
// reports paused this long.
inline constexpr uint32_t kPostUpdateDelayMs = 50;
enum class EPostUpdate : int32_t { kTickNow, kStartDelay };
constexpr EPostUpdate DecidePostUpdate(bool immediate) {
  return immediate ? EPostUpdate::kTickNow : EPostUpdate::kStartDelay;
}

// ---- Control update rules
// The preview tab bar takes another tab.
constexpr bool IsAddPreviewEnabled(int32_t tabCount, int32_t tabLimit) { return tabCount < tabLimit; }

// Which slider groups of the range page show: the level groups while the levels switch
// is on, else the reduction groups while that switch is on; nothing changes on other
// pages or with both off.
struct CRangeGroupsShown {
  bool apply = false;
  bool levels = false;
  bool reductions = false;
};
inline constexpr int32_t kRangePage = 2;
constexpr CRangeGroupsShown RangeGroupsFor(int32_t selectedPage, int32_t levelsOn, int32_t reductionsOn) {
  if (selectedPage != kRangePage) return {};
  if (levelsOn != 0) return {true, true, false};
  if (reductionsOn != 0) return {true, false, true};
  return {};
}
