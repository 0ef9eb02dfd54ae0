// CUpdateDialog: building, the texts of each state, the button and OK.
#include "dialogs/UpdateDialog.h"

#include <string>

#include "app/Application.h"
#include "dialogs/AutoUpdateAgent.h"
#include "dialogs/DialogPage.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/SimpleControls.h"

namespace {

constexpr int32_t kLabelWidth = 340;

CFilterLabel* AddInfoLabel(CGenericControl& group) {
  CFilterLabel* label = group.AddLabel("");
  if (label != nullptr) {
    label->SetWidth(kLabelWidth);
    label->SetHeight(CFilterLabel::kHeight);
    label->SetWordWrap(false);
  }
  return label;
}

// A label is null when its group or the label itself could not be created; its text is then
// dropped.
void SetLabelText(CFilterLabel* label, const std::string& text) {
  if (label != nullptr) label->SetText(text.c_str());
}

}  // namespace

// The caption given here lasts only until UpdateTexts sets the one that fits the status.
CDownloadPushButton::CDownloadPushButton(CGenericControl* parent, CUpdateDialog* dialog)
    : CPushButton(parent, "下载..."), fDialog(dialog) {}

void CDownloadPushButton::OnClick(CPoint /*point*/) {
  if (fDialog != nullptr) fDialog->OnDownloadClicked();
}

CUpdateDialog::CUpdateDialog(CApplication* application) : CGenericDialog(application) {}

// Without an application both fields keep the values they had.
void CUpdateDialog::ReadPreferences() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  const CPreferences& preferences = application->GetPreferences();
  fAutomatic = preferences.GetValueOf(CAutoUpdateAgent::kPrefAutomatic, 0);
  fSchedule = preferences.GetValueOf(CAutoUpdateAgent::kPrefSchedule, 0);
}

// The preferences are read before anything is built, because the check box is bound to fAutomatic
// and should start from the stored setting. Unconfirmed changes of an earlier run are overwritten
// here.
void CUpdateDialog::InitDialog() {
  ReadPreferences();
  // The agent runs the same dialog again and again: each run builds it afresh.
  while (GetChildCount() > 0) DeleteChild(0);
  // The button lists and the two pointers would otherwise still refer to controls deleted by the
  // loop above.
  fRightButtons.clear();
  fLeftButtons.clear();
  fOKButton = nullptr;
  fCancelButton = nullptr;
  CGenericDialog::InitDialog();
}

void CUpdateDialog::BuildControls() {
  // The pointers are cleared first because each control below is made only if its parent group
  // was. UpdateTexts relies on null to mean that a control does not exist.
  fStatusLabel = fRunningLabel = fNewLabel = nullptr;
  fDownloadButton = nullptr;
  fAutomaticBox = nullptr;
  if (CFilterParamGroup* page = AddDialogPage(*this)) {
    AddSpacer(*page, 15, 15);
    if (CFilterParamGroup* info = page->AddParamGroup("更新信息")) {
      AddSpacer(*info, 5, 5);
      fStatusLabel = AddInfoLabel(*info);
      AddSpacer(*info, 5, 5);
      fRunningLabel = AddInfoLabel(*info);
      fNewLabel = AddInfoLabel(*info);
      AddSpacer(*info, 5, 5);
      if (CFilterParamGroup* row = AddFramelessGroup(*info, true)) {
        // The row takes ownership through AddChild; the member keeps only a plain pointer for
        // later text and visibility changes.
        auto button = std::make_unique<CDownloadPushButton>(row, this);
        button->SetWidth(120);
        button->SetHeight(24);
        fDownloadButton = static_cast<CDownloadPushButton*>(row->AddChild(std::move(button)));
      }
      AddSpacer(*info, 5, 5);
    }
    AddSpacer(*page, 15, 15);
    if (CFilterParamGroup* state = page->AddParamGroup("状态")) {
      AddSpacer(*state, 5, 5);
      if (CFilterParamGroup* row = AddFramelessGroup(*state, true)) {
        // The box works directly on fAutomatic, so a click changes this dialog's copy and not the
        // preferences. OnDialogOK carries it over.
        auto box = std::make_unique<CFilterCheckbox>(row, "自动检查更新", &fAutomatic);
        box->SetOnValue(1);
        box->SetWidth(220);
        fAutomaticBox = static_cast<CFilterCheckbox*>(row->AddChild(std::move(box)));
      }
    }
  }
  AddOKButton();
  AddCancelButton();
  SetBuilt(true);
}

void CUpdateDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(400, 310, true);
  SetupButtonBar(kLayoutIndependent, 2, nullptr, false);
  // Comes after the layout and fills the labels, which BuildControls left empty.
  UpdateTexts();
}

// Works from the copy in fResult, so a new result shows only when this runs after SetResult. The
// button offers a check for status 0 and the download for status 5; for 1, 3 and 4 it is hidden.
void CUpdateDialog::UpdateTexts() {
  SetLabelText(fStatusLabel, UpdateStatusText(fResult.status));
  SetLabelText(fRunningLabel, RunningVersionText());
  SetLabelText(fNewLabel, NewVersionText(fResult));
  if (fDownloadButton != nullptr) {
    const bool offered = fResult.status == kUpdateNotChecked || fResult.status == kUpdateAvailable;
    fDownloadButton->SetText(fResult.status == kUpdateAvailable ? "下载" : "现在检查");
    fDownloadButton->Show(offered);
  }
  Invalidate(true, false);
}

// Tests the same two statuses for which UpdateTexts shows the button; for the others a click does
// nothing.
void CUpdateDialog::OnDownloadClicked() {
  if (fResult.status == kUpdateNotChecked) {
    if (fAgent != nullptr) fAgent->StartCheck();
  } else if (fResult.status == kUpdateAvailable) {
    // A fixed page of the update server's own site: the reply never names one.
    OpenUrl(BuildDownloadPageUrl(GetUpdateServer()).c_str());
  }
}

// Moves both fields into the preferences and saves once at the end. A preference that is not in
// the list is skipped, and the other is still written.
void CUpdateDialog::OnDialogOK() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  CPreferences& preferences = application->GetPreferences();
  if (CValue* automatic = FindValueById(preferences, CAutoUpdateAgent::kPrefAutomatic)) {
    automatic->SetCurrentValue(fAutomatic);
  }
  if (CValue* schedule = FindValueById(preferences, CAutoUpdateAgent::kPrefSchedule)) {
    schedule->SetCurrentValue(fSchedule);
  }
  application->SavePreferences();
}
