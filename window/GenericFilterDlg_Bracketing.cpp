// CGenericFilterDlg: bracketing, a series of previews that step one parameter around
// its current value.
//   - RunBracketingDialog: command 136, the dialog's choices, then the series
//   - GenerateBracketing: the copies in the tab bar, their values and history steps,
//     the tab left selected
// The dialog lives above the window in the libraries; the entry installs its runner.
#include <string>

#include "app/Application.h"
#include "host/Platform.h"
#include "model/Value.h"
#include "window/BracketingSeries.h"
#include "window/ChangeRecording.h"
#include "window/GenericFilterDlg.h"
#include "window/PreviewTabBar.h"
#include "window/WindowState.h"

namespace {

constexpr const char* kMessageCaption = "Grainmend";
constexpr const char* kNoRoomText = "你已经达到了最大数量的预览。请继续关闭一些预览.";
constexpr const char* kFewerText = "并非所有的预览创建的。你已经达到了最大数量的预览.";

CGenericFilterDlg::CBracketingDialogRunner gDialogRunner = nullptr;

void ShowStop(const char* text) {
  if (CPlatform* platform = GetPlatform()) platform->ShowStopBox(text, kMessageCaption);
}

void ShowWarning(const char* text) {
  if (CPlatform* platform = GetPlatform()) platform->ShowExclamationBox(text, kMessageCaption);
}

// The preview's value with the id becomes the given one, as a step of the preview's
// own history when the parameter is recorded there. The step never joins the step
// before it: undoing it undoes the bracketing alone.
void StepPreviewValue(CPreview& preview, const CValue& definition, const CValueList& values, int32_t value) {
  CValueData* record = FindValueDataById(preview, definition.GetId());
  if (record == nullptr || record->GetCurrentValue() == value) return;
  const CValueData before = *record;
  record->SetCurrentValue(value);
  if (!definition.MatchesCategory(CValueFlags::kHistory)) return;
  CHistoryEntry step;
  step.GetChangedValues().push_back(MakeHistoryValue(*record, before, definition, values));
  step.GetSnapshot() = preview;
  preview.GetHistory().AddEntry(step, EHistoryMerge::kNever);
}

void MarkBracketed(CPreviewTab* tab, int32_t id) {
  if (tab == nullptr) return;
  tab->SetFirstKey(id);
  tab->SetSecondKey(0);
}

int32_t PreferenceOrZero(const CPreferences& preferences, int32_t id) { return preferences.GetValueOf(id, 0); }

}  // namespace

void CGenericFilterDlg::SetBracketingDialogRunner(CBracketingDialogRunner runner) { gDialogRunner = runner; }

void CGenericFilterDlg::RunBracketingDialog() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  if (gDialogRunner == nullptr) {
    DebugTrace("Grainmend: this build has no bracketing dialog\r\n");
    return;
  }
  if (!gDialogRunner(*application, this)) return;
  const CPreferences& preferences = application->GetPreferences();
  fState.replacePreviews = PreferenceOrZero(preferences, kPrefReplacePreviews);
  GenerateBracketing(PreferenceOrZero(preferences, kPrefBracketParameter), PreferenceOrZero(preferences, kPrefBracketCount),
                     PreferenceOrZero(preferences, kPrefBracketStep), fState.replacePreviews == 1);
}

void CGenericFilterDlg::GenerateBracketing(int32_t valueId, int32_t count, int32_t step, bool replace) {
  CPreviewTabBar* tabs = fPreviewTabBar;
  CSession* session = GetSession();
  if (tabs == nullptr || session == nullptr) return;
  if (replace) tabs->CloseOtherTabs();
  const int32_t created = tabs->InsertPreviews(count);
  if (created == 0) {
    ShowStop(kNoRoomText);
    return;
  }
  if (created < count - 1) ShowWarning(kFewerText);

  // The copies and the tab that was current stand together from the current index on.
  const int32_t n = created + 1;
  const CValue* definition = FindValueById(session->GetValues(), valueId);
  if (definition != nullptr) {
    const CBracketSeries series = PlanBracketSeries(session->GetValues(), valueId, n, step);
    const int32_t first = tabs->GetCurrentTab();
    tabs->SelectTab(-1);  // the live state goes into its preview; no tab is live meanwhile
    for (int32_t i = 0; i < n; ++i) {
      CPreviewTab* tab = tabs->GetTab(first + i);
      CPreview* preview = tab != nullptr ? session->FindPreview(tab->GetPreviewId()) : nullptr;
      if (preview != nullptr) {
        StepPreviewValue(*preview, *definition, session->GetValues(), series.values[static_cast<size_t>(i)]);
      }
      MarkBracketed(tab, valueId);
    }
    tabs->SelectTab(first + series.selected);
    MarkBracketed(tabs->GetTab(first + series.selected), valueId);
  }
  tabs->UpdateCaptions();
  tabs->Invalidate(false, false);
  Relayout(true);
}
