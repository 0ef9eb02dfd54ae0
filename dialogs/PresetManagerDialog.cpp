// CPresetManagerDialog: its page, the states of its buttons, the folder it shows, the
// buttons' operations, OK and Cancel; the tree that reports to it; the window's call.
#include "dialogs/PresetManagerDialog.h"

#include <memory>

#include "app/Application.h"
#include "dialogs/DialogPage.h"
#include "dialogs/PresetManagerFiles.h"
#include "dialogs/PresetManagerImportDialog.h"
#include "dialogs/PresetManagerRules.h"
#include "dialogs/PresetManagerServices.h"
#include "window/PresetTree.h"
#include "model/PresetList.h"
#include "model/Utilities.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/SimpleControls.h"

namespace {

constexpr int32_t kClientWidth = 400;
constexpr int32_t kClientHeight = 480;
constexpr int32_t kButtonWidth = 64;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kLocationHeight = 48;
constexpr int32_t kTreeWidth = 350;
constexpr int32_t kTreeHeight = 195;
// The preset OK makes current when the folder moved under a user preset.
constexpr int32_t kFirstFactoryPreset = 'setA';

// The button type already carries its handler, so text and dialog are enough here. The parent owns
// the button, and the returned pointer is borrowed.
template <typename TButton>
TButton* AddManagerButton(CGenericControl& parent, const char* text, CPresetManagerDialog* dialog) {
  auto button = std::make_unique<TButton>(&parent, text, dialog);
  button->SetWidth(kButtonWidth);
  button->SetHeight(kButtonHeight);
  return static_cast<TButton*>(parent.AddChild(std::move(button)));
}

}  // namespace

// ---- The tree -----------------------------------------------------------------------

CPresetManagerCheckboxTreeControl::CPresetManagerCheckboxTreeControl(CGenericControl* parent,
                                                                     CPresetManagerDialog* dialog)
    : CCheckboxTreeControl(parent), fDialog(dialog) {}

void CPresetManagerCheckboxTreeControl::OnSelectionChanged(bool /*byUser*/) {
  if (fDialog != nullptr) fDialog->UpdateButtons();
}

bool CPresetManagerCheckboxTreeControl::OnItemEdited(int32_t field) {
  // The result says whether the edit may stand; with no dialog to ask, it does. Any field other
  // than kEditText is committed as the description.
  return fDialog == nullptr || fDialog->CommitItemEdit(field == kEditText);
}

void CPresetManagerCheckboxTreeControl::OnCheckChanged() {
  if (fDialog != nullptr) fDialog->OnChecksChanged();
}

// ---- The buttons --------------------------------------------------------------------

CPresetManagerPushButton::CPresetManagerPushButton(CGenericControl* parent, const char* text,
                                                   CPresetManagerDialog* dialog, Handler handler)
    : CPushButton(parent, text), fDialog(dialog), fHandler(handler) {}

// Calls the member function that the button's type was instantiated with, on the dialog it was
// given.
void CPresetManagerPushButton::OnClick(CPoint /*point*/) {
  if (fDialog != nullptr && fHandler != nullptr) (fDialog->*fHandler)();
}

// ---- Building -----------------------------------------------------------------------

CPresetManagerDialog::CPresetManagerDialog(CApplication* application) : CGenericDialog(application) {}

CPresetManagerDialog::~CPresetManagerDialog() = default;

void CPresetManagerDialog::BuildControls() {
  if (CFilterParamGroup* page = AddDialogPage(*this)) {
    page->SetKeepFramePadding(true);
    BuildPage(*page);
  }
  AddOKButton();
  AddCancelButton();
  SetBuilt(true);
}

void CPresetManagerDialog::BuildPage(CGenericControl& page) {
  AddSpacer(page, 3, 3);
  BuildLocationGroup(page);
  AddSpacer(page, 20, 20);
  BuildPresetGroup(page);
}

void CPresetManagerDialog::BuildLocationGroup(CGenericControl& page) {
  if (CFilterParamGroup* group = page.AddParamGroup("预设位置")) {
    group->SetGroupStyle(CFilterParamGroup::kStyleFlat);
    fLocationLabel = group->AddLabel("");
    if (fLocationLabel != nullptr) fLocationLabel->SetHeight(kLocationHeight);
  }
  if (CFilterParamGroup* row = AddFramelessGroup(page, true)) {
    // These two buttons are not kept in fields, because UpdateButtons does not change their state.
    AddManagerButton<CBrowsePushButton>(*row, "浏览", this);
    AddManagerButton<CResetPushButton>(*row, "复位", this);
  }
}

void CPresetManagerDialog::BuildPresetGroup(CGenericControl& page) {
  if (CFilterParamGroup* group = page.AddParamGroup("预设")) {
    group->SetGroupStyle(CFilterParamGroup::kStyleFlat);
    group->SetPadding(2);
    auto tree = std::make_unique<CPresetManagerCheckboxTreeControl>(group, this);
    tree->SetText("预设");
    tree->SetWidth(kTreeWidth);
    tree->SetHeight(kTreeHeight);
    tree->SetMargin(0);
    fTree = static_cast<CPresetManagerCheckboxTreeControl*>(group->AddChild(std::move(tree)));
  }
  if (CFilterParamGroup* row = AddFramelessGroup(page, true)) {
    // Kept because their states follow the selection and the checks. They stay null if the row or
    // a button could not be made, so UpdateButtons tests each one.
    fRenameButton = AddManagerButton<CRenamePushButton>(*row, "重命名", this);
    fDescribeButton = AddManagerButton<CDescribePushButton>(*row, "注释", this);
    fDeleteButton = AddManagerButton<CDeletePushButton>(*row, "删除", this);
    fImportButton = AddManagerButton<CImportPushButton>(*row, "导入", this);
    fExportButton = AddManagerButton<CExportPushButton>(*row, "导出", this);
  }
}

void CPresetManagerDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(kClientWidth, kClientHeight, true);
  // Once: a later realisation keeps the folder the user moved to.
  if (!fLocationLoaded) {
    // Reads the saved folder and builds the tree from the list the application already holds; no
    // preset files are loaded at this point.
    LoadLocation();
    fLocationLoaded = true;
  }
  SetupButtonBar(kLayoutIndependent, 0, nullptr, false);
}

void CPresetManagerDialog::EnableChildren(bool flag) {
  // The base call has to come first: UpdateButtons must have the last word on its buttons, or a
  // nested dialog's end would leave Rename enabled with nothing selected.
  CGenericDialog::EnableChildren(flag);
  if (flag) UpdateButtons();
}

// ---- State --------------------------------------------------------------------------

void CPresetManagerDialog::SetLocation(const std::string& location) {
  // Moves only the folder shown. The preferences keep the saved one until OnOK, and the list is
  // not reloaded here, so callers follow up with ReloadFromLocation.
  fLocation = location;
  if (fLocationLabel != nullptr) {
    fLocationLabel->SetText(fLocation.c_str());
    fLocationLabel->Invalidate(false, true);
  }
}

void CPresetManagerDialog::LoadLocation() {
  if (CApplication* application = GetApplication()) {
    SetLocation(application->GetPreferences().GetPresetLocation());
  }
  RefreshTree();
}

void CPresetManagerDialog::RefreshTree() {
  CApplication* application = GetApplication();
  if (application != nullptr && fTree != nullptr) BuildPresetTree(*application, *fTree, true, true, false);
  // Reset by hand, not worked out from the rows, and before UpdateButtons, which reads it for
  // Delete and Export.
  fAnyChecked = false;
  UpdateButtons();
}

void CPresetManagerDialog::ReloadFromLocation() {
  // The list is loaded before the tree is refreshed, because the tree is built from the
  // application's list and not from the folder.
  if (CApplication* application = GetApplication()) application->LoadPresetsFrom(fLocation, true);
  RefreshTree();
}

// Looks the preset up in the application's current list at each call instead of keeping a pointer,
// since moving the folder, importing and deleting all change that list. Callers must be ready for
// null.
CPreset* CPresetManagerDialog::SelectedPreset() {
  CApplication* application = GetApplication();
  if (application == nullptr || fTree == nullptr) return nullptr;
  return GetPresetOfItem(application->GetPresets(), fTree->GetSelectedItem());
}

// The pointers are to the tree's own rows, so use them before the next RefreshTree. A row here
// need not stand for a preset, and callers check each one with GetPresetOfItem.
std::vector<CTreeItem*> CPresetManagerDialog::CheckedLeaves() {
  std::vector<CTreeItem*> checked;
  if (fTree != nullptr) fTree->GetRootItem().CollectCheckedItems(checked, true);
  return checked;
}

// With two presets checked and none selected, Delete and Export are enabled while Rename and
// Comment are not. With one selected and none checked, Export alone of these four is disabled.
void CPresetManagerDialog::UpdateButtons() {
  const bool selected = SelectedPreset() != nullptr;
  if (fRenameButton != nullptr) fRenameButton->Enable(selected);
  if (fDescribeButton != nullptr) fDescribeButton->Enable(selected);
  if (fDeleteButton != nullptr) fDeleteButton->Enable(selected || fAnyChecked);
  if (fExportButton != nullptr) fExportButton->Enable(fAnyChecked);
  if (fImportButton != nullptr) fImportButton->Enable(true);
}

void CPresetManagerDialog::OnChecksChanged() {
  // Starts from false and counts just the checked rows that stand for a preset, so a checked row
  // without one does not enable Export.
  fAnyChecked = false;
  if (CApplication* application = GetApplication()) {
    for (const CTreeItem* item : CheckedLeaves()) {
      if (GetPresetOfItem(application->GetPresets(), item) != nullptr) fAnyChecked = true;
    }
  }
  UpdateButtons();
}

// ---- Edits --------------------------------------------------------------------------

bool CPresetManagerDialog::CommitItemEdit(bool isName) {
  // A message box of this commit takes the focus from the editor, which commits
  // again: that inner commit keeps the editor open and changes nothing.
  if (fCommitting) return false;
  CApplication* application = GetApplication();
  CTreeItem* item = fTree != nullptr ? fTree->GetSelectedItem() : nullptr;
  CPreset* preset = SelectedPreset();
  // Nothing to commit: true lets the editor close.
  if (application == nullptr || item == nullptr || preset == nullptr) return true;
  fCommitting = true;
  // The row already holds the typed text, so the commit compares and stores from the row. The flag
  // is raised around this call because its message boxes can bring a second commit in here.
  const bool keep = CommitPresetEdit(*application, fLocation, *preset, isName,
                                     isName ? item->text : item->description,
                                     GetPresetManagerServices(), this);
  // Lowered whether or not the edit was kept; left up, it would turn down each later edit.
  fCommitting = false;
  if (keep) {
    // The row takes the id the preset has after the commit, so that it stays tied to the preset
    // even if the edit changed the id.
    item->userValue = static_cast<uint32_t>(preset->GetId());
    fPresetsChanged = true;
  }
  return keep;
}

void CPresetManagerDialog::OnRename() {
  // This merely opens the editor. The new name arrives later through the tree's OnItemEdited,
  // which calls CommitItemEdit.
  if (SelectedPreset() != nullptr && fTree != nullptr) fTree->BeginEdit(CTreeControl::kEditText);
}

void CPresetManagerDialog::OnDescribe() {
  // Takes the same route as renaming, but the edited field makes CommitItemEdit store the
  // description.
  if (SelectedPreset() != nullptr && fTree != nullptr) fTree->BeginEdit(CTreeControl::kEditDescription);
}

// ---- Deleting -----------------------------------------------------------------------

void CPresetManagerDialog::OnDelete() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  CPresetManagerServices& services = GetPresetManagerServices();
  std::vector<int32_t> ids;
  // Checked rows win over the selection: with A and B checked and C selected, A and B are deleted
  // and C stays.
  const std::vector<CTreeItem*> checked = CheckedLeaves();
  if (!checked.empty()) {
    // Points at the names inside the presets, without copies, so it must be used up before
    // anything is deleted. A checked row without a preset adds a null here and no id.
    std::vector<const std::string*> names;
    for (const CTreeItem* item : checked) {
      const CPreset* preset = GetPresetOfItem(application->GetPresets(), item);
      names.push_back(preset != nullptr ? &preset->GetName() : nullptr);
      if (preset != nullptr) ids.push_back(preset->GetId());
    }
    // Answering no leaves before the tree is rebuilt, so the checks stay as they were.
    if (!services.AskYesNo(this, MakeDeleteCheckedQuestion(names))) return;
  } else {
    const CPreset* preset = SelectedPreset();
    if (preset == nullptr) return;
    if (!services.AskYesNo(this, MakeDeleteSelectedQuestion(preset->GetName()))) return;
    ids.push_back(preset->GetId());
  }
  // Deletion works from ids collected beforehand, because preset pointers would not be dependable
  // while the list shrinks.
  if (DeletePresetsById(*application, ids) > 0) fPresetsChanged = true;
  RefreshTree();
}

// ---- Folders ------------------------------------------------------------------------

bool CPresetManagerDialog::PickFolder(std::string& folder, const char* title) {
  CPresetManagerServices& services = GetPresetManagerServices();
  // Works on a copy, so the caller's folder changes only on success. What the caller passes in is
  // also the folder handed to the picker.
  std::string chosen = folder;
  if (!services.PickFolder(this, chosen, title)) return false;
  // A folder that cannot be used is reported to the user and then treated like a cancel, so
  // callers have a single failure case.
  if (!CanUseChosenFolder(chosen)) {
    services.Inform(this, kUnrepresentableFolderMessage);
    return false;
  }
  folder = chosen;
  return true;
}

// Loads the picked folder into the list at once, but saving it as the preset folder waits for OK.
void CPresetManagerDialog::OnBrowse() {
  std::string folder = fLocation;
  if (!PickFolder(folder, "预设位置")) return;
  SetLocation(folder);
  ReloadFromLocation();
}

void CPresetManagerDialog::OnReset() {
  CApplication* application = GetApplication();
  std::string folder;
  // If the default folder cannot be found out, the folder shown and its list stay as they are.
  if (application == nullptr || !application->GetDefaultPresetLocation(folder)) return;
  SetLocation(folder);
  ReloadFromLocation();
}

void CPresetManagerDialog::OnImport() {
  CApplication* application = GetApplication();
  std::string folder = fLocation;
  if (application == nullptr || !PickFolder(folder, "Import Path")) return;
  // The list shows the other folder while the import dialog runs; the saved preset
  // folder is not touched.
  application->LoadPresetsFrom(folder, true);
  CPresetManagerImportDialog dialog(application);
  // Closing the import dialog with OK but no chosen files copies nothing, the same as cancelling
  // it.
  if (dialog.DoModal(this, CPresetManagerImportDialog::kTitle, false) && !dialog.GetChosenFiles().empty()) {
    // Copies into fLocation, which still names the manager's own folder although the list now
    // shows the other one.
    if (CopyPresetFiles(dialog.GetChosenFiles(), fLocation, GetPresetManagerServices(), this) > 0) {
      fPresetsChanged = true;
    }
  }
  // Runs after a cancel too: the list was switched to the import folder above and must return to
  // the folder shown.
  ReloadFromLocation();
}

void CPresetManagerDialog::OnExport() {
  CApplication* application = GetApplication();
  std::string folder = fLocation;
  if (application == nullptr || fTree == nullptr || !PickFolder(folder, "Export Path")) return;
  // Takes the checked presets and ignores the selected row. The list and the folder shown stay as
  // they are.
  CopyPresetFiles(CheckedPresetFiles(fTree->GetRootItem(), *application), folder,
                  GetPresetManagerServices(), this);
}

// ---- Closing ------------------------------------------------------------------------

bool CPresetManagerDialog::OnOK() {
  CApplication* application = GetApplication();
  if (application == nullptr) return CGenericDialog::OnOK();
  CPreferences& preferences = application->GetPreferences();
  // Compares the folders themselves, so browsing away and back again saves nothing and leaves the
  // current preset alone.
  if (!IsSamePath(fLocation, preferences.GetPresetLocation())) {
    preferences.SetPresetLocation(fLocation);
    application->SavePreferences();
    fPresetsChanged = true;
    // A user preset of the old folder is not in the new one: the first factory
    // preset takes its place.
    const int32_t selectorId = application->GetSettingsValueId();
    CValue* selector = FindValueById(application->GetSession().GetValues(), selectorId);
    // The selector's value is the id of the current preset, looked up in the list of the new
    // folder. A user preset found only in the old folder therefore gives null here.
    const CPreset* current = selector != nullptr ? application->FindPreset(selector->GetCurrentValue()) : nullptr;
    // A factory preset stays current across the move. Anything else is replaced, even a user
    // preset whose id also turns up in the new folder.
    if (current == nullptr || !current->IsFactory()) {
      // The selector moves only once the preset has been applied, so it does not name a preset
      // whose values are not in use.
      if (application->GetSession().ApplyPreset(kFirstFactoryPreset)) {
        if (selector != nullptr) selector->SetCurrentValue(kFirstFactoryPreset);
        fValuesChanged = true;
      }
    }
  }
  return CGenericDialog::OnOK();
}

void CPresetManagerDialog::OnDialogOK() {
  // Loads by the saved folder, which OnOK replaces when the user moved, and not by the folder last
  // shown.
  if (CApplication* application = GetApplication()) application->LoadPresets(true);
}

void CPresetManagerDialog::OnDialogCancel() {
  // Browsing or importing may have left another folder's list in the application, so cancelling
  // has to load again as well.
  if (CApplication* application = GetApplication()) application->LoadPresets(true);
}

// ---- The window's call --------------------------------------------------------------

CPresetManagerOutcome RunPresetManager(CApplication& application, CGenericControl* owner) {
  // DoModal's result is ignored on purpose: files deleted or imported stay so after Cancel, and
  // the window must still hear of it. The dialog has to outlive DoModal because its flags are read
  // afterwards.
  auto dialog = std::make_unique<CPresetManagerDialog>(&application);
  dialog->DoModal(owner, CPresetManagerDialog::kTitle, false);
  CPresetManagerOutcome outcome;
  outcome.presetsChanged = dialog->HavePresetsChanged();
  outcome.valuesChanged = dialog->HaveValuesChanged();
  return outcome;
}
