/*
 * Turns the difference between two value snapshots into a history step and a decision about
 * rendering. RecordChanges builds the step and returns an outcome, from which ShouldHandToView
 * decides whether the snapshot goes on to the view. SpreadSharedValues separately copies flagged
 * values into the previews and the history.
 */
#include "window/ChangeRecording.h"

#include "model/Value.h"

CHistoryValueData MakeHistoryValue(const CValueData& now, const CValueData& before,
                                   const CValue& value, const CValueList& values) {
  CHistoryValueData change(now);
  // The copy of the new data also carries the old value as its number, so one record describes
  // both sides of the change.
  change.SetNumber(before.GetCurrentValue());
  change.SetText1(value.GetLabel());
  const CValue* header = FindValueById(values, value.GetGroup());
  change.SetText2(header != nullptr ? header->GetLabel() : std::string());
  return change;
}

CChangeOutcome RecordChanges(const CValueDataList& lastApplied, const CValueDataList& snapshot,
                             const CValueList& values, bool suspended, CHistory& history,
                             EHistoryMerge merge) {
  CChangeOutcome outcome;
  if (suspended) return outcome;
  CValueDataList changed;
  CollectChangedValues(changed, lastApplied, snapshot);
  CHistoryEntry step;
  for (const CValueData& now : changed) {
    const CValueData* before = FindValueDataById(lastApplied, now.GetId());
    const CValue* value = FindValueById(values, now.GetId());
    // A change needs both its earlier data and its live value; without either it does not even set
    // the changed flag.
    if (before == nullptr || value == nullptr) continue;
    outcome.changed = true;
    if (value->MatchesCategory(CValueFlags::kHistory)) {
      step.GetChangedValues().push_back(MakeHistoryValue(now, *before, *value, values));
    }
    // Independent of the history flag: a value may need a render without being recorded, or be
    // recorded without a render.
    if (value->MatchesCategory(CValueFlags::kRenders)) outcome.needsRender = true;
  }
  // With nothing to record, the history is left untouched, so a change of unrecorded values adds
  // no empty step.
  if (!step.GetChangedValues().empty()) {
    // The step keeps the whole snapshot, not just the values that changed.
    step.GetSnapshot() = snapshot;
    history.AddEntry(step, merge);
    outcome.recorded = true;
  }
  return outcome;
}

bool ShouldHandToView(bool lastAppliedEmpty, bool suspended, const CChangeOutcome& outcome) {
  // A suspended report has a default outcome with changed false, so it does not count as quiet.
  const bool onlyQuietChanges = outcome.changed && !outcome.needsRender;
  return lastAppliedEmpty || suspended || !onlyQuietChanges;
}

void CopyValueToPreviews(const CValueList& values, int32_t id, std::vector<CPreview>& previews) {
  const CValue* value = FindValueById(values, id);
  if (value == nullptr) return;
  for (CPreview& preview : previews) {
    // Previews that do not hold the id are skipped; no value is added to them.
    if (CValueData* held = FindValueDataById(preview, id)) held->Assign(*value);
  }
}

void SpreadSharedValues(const CValueList& values, std::vector<CPreview>& previews,
                        CHistory& history) {
  for (const CValue& value : values) {
    if (value.MatchesCategory(CValueFlags::kSharedByPreviews)) {
      CopyValueToPreviews(values, value.GetId(), previews);
    }
    if (value.MatchesCategory(CValueFlags::kKeptThroughHistory)) {
      history.PropagateValue(value.GetId(), values);
    }
  }
}
