// CGenericFilterDlg: the one sink of every parameter change, history moves, the values
// every preview shares, and what the image view is handed.
#include "app/Application.h"
#include "window/ChangeRecording.h"
#include "window/GenericFilterDlg.h"
#include "window/PreviewTabBar.h"
#include "window/ImageView.h"

// The order matters. Shared values are spread first, then the snapshot is taken, and RecordChanges
// gets it together with fLastApplied, the state after the previous report. Only at the end does
// fLastApplied move on; done earlier, the old and new states would be equal and no change would be
// seen.
void CGenericFilterDlg::OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) {
  if (!IsBuilt()) return;
  CSession* session = GetSession();
  if (session == nullptr) return;
  fLastChangeSource = source;
  if (relayout) Relayout(true);
  CValueList& values = session->GetValues();
  SpreadSharedValues(values, session->GetPreviews(), session->GetHistory());
  if (immediate) InvalidateView();
  OnIdleRefresh(1);

  CValueDataList snapshot;
  CopyValueDataFromValues(snapshot, values);
  const bool suspended = IsHistorySuspended();
  const CChangeOutcome outcome =
      RecordChanges(fLastApplied, snapshot, values, suspended, session->GetHistory(), fNextStepMerge);
  // The merge rule holds for one report: after a step of its own, the next report may merge again.
  fNextStepMerge = EHistoryMerge::kWithinWindow;
  if (ShouldHandToView(fLastApplied.IsEmpty(), suspended, outcome)) {
    SetViewParameters(snapshot, fState.previewQuality == kPreviewFast);
  }
  CopyValueDataFromValues(fLastApplied, values);
}

// kNever keeps this change from merging into the step before it. The rule is put back after the
// call as well, because the report can return before its own reset when the window is not built or
// has no session.
void CGenericFilterDlg::OnParameterChangedAsOwnStep(CGenericControl* source, bool immediate, bool relayout) {
  fNextStepMerge = EHistoryMerge::kNever;
  OnParameterChanged(source, immediate, relayout);
  fNextStepMerge = EHistoryMerge::kWithinWindow;
}

void CGenericFilterDlg::OnIdleRefresh(int32_t /*flag*/) {
  OnStateSync();
  // The preview tabs name the values each preview differs in.
  if (fPreviewTabBar != nullptr) fPreviewTabBar->UpdateCaptions();
}

void CGenericFilterDlg::CopyValueToAllPreviews(int32_t id) {
  if (CSession* session = GetSession()) CopyValueToPreviews(session->GetValues(), id, session->GetPreviews());
}

// ---- History moves -------------------------------------------------------------------------

bool CGenericFilterDlg::CanUndo() {
  CSession* session = GetSession();
  return session != nullptr && session->GetHistory().CanUndo();
}

bool CGenericFilterDlg::CanRedo() {
  CSession* session = GetSession();
  return session != nullptr && session->GetHistory().CanRedo();
}

void CGenericFilterDlg::Undo() {
  // CanUndo also covers a missing session, which is why the pointer below is used without a test.
  if (!CanUndo()) return;
  CSession* session = GetSession();
  if (session->GetHistory().Undo(1, session->GetValues())) AfterHistoryMove();
}

void CGenericFilterDlg::Redo() {
  if (!CanRedo()) return;
  CSession* session = GetSession();
  if (session->GetHistory().Redo(1, session->GetValues())) AfterHistoryMove();
}

void CGenericFilterDlg::GoToHistoryStep(int32_t index) {
  CSession* session = GetSession();
  if (session != nullptr && session->GetHistory().GoTo(index, session->GetValues())) AfterHistoryMove();
}

// Sets fLastApplied to the values just restored before reporting, so the report sees no
// difference. If undo takes a value from 30 back to 20, both fLastApplied and the snapshot hold
// 20, and the move does not look like a new change. The report asks for no relayout because one
// has just run.
void CGenericFilterDlg::AfterHistoryMove() {
  Relayout(true);
  if (CSession* session = GetSession()) CopyValueDataFromValues(fLastApplied, session->GetValues());
  OnParameterChanged(fLastChangeSource, true, false);
}

// ---- The image view -----------------------------------------------------------------------

// A window without a view renders only the final image, after OK.
void CGenericFilterDlg::SetViewParameters(const CValueDataList& snapshot, bool fast) {
  if (fImageView != nullptr) fImageView->SetParameters(snapshot, fast);
}

void CGenericFilterDlg::InvalidateView() {
  if (fImageView != nullptr) fImageView->RefreshAll();
}

void CGenericFilterDlg::FocusMainView() {
  if (fImageView != nullptr) fImageView->SetFocus();
}
