/*
 * Offers the presets of a source application as a tree with check boxes and turns the checks into
 * file paths. BuildControls creates the empty tree, Realize fills it once, and OnOK looks up the
 * checked rows in the source application again. That application must therefore stay alive, with
 * the same preset ids, from the first Realize until OK.
 */
#include "dialogs/PresetManagerImportDialog.h"

#include <memory>

#include "app/Application.h"
#include "dialogs/DialogPage.h"
#include "window/PresetTree.h"
#include "toolkit/CheckboxTreeControl.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/LayoutAlign.h"
#include "toolkit/SimpleControls.h"

namespace {
constexpr int32_t kClientWidth = 400;
constexpr int32_t kClientHeight = 400;
constexpr int32_t kTreeWidth = 360;
constexpr int32_t kTreeHeight = 280;
}  // namespace

// A checked row that leads to no preset, or to a preset without a file path, is skipped, so the
// result can be shorter than the list of checks.
std::vector<std::string> CheckedPresetFiles(CTreeItem& root, CApplication& application) {
  std::vector<CTreeItem*> checked;
  root.CollectCheckedItems(checked, true);
  std::vector<std::string> files;
  for (const CTreeItem* item : checked) {
    const CPreset* preset = GetPresetOfItem(application.GetPresets(), item);
    if (preset != nullptr && !preset->GetFilePath().empty()) files.push_back(preset->GetFilePath());
  }
  return files;
}

CPresetManagerImportDialog::CPresetManagerImportDialog(CApplication* sourceApplication)
    : CGenericDialog(sourceApplication), fSourceApplication(sourceApplication) {}

CPresetManagerImportDialog::~CPresetManagerImportDialog() = default;

void CPresetManagerImportDialog::BuildControls() {
  if (CFilterParamGroup* page = AddDialogPage(*this)) {
    AddSpacer(*page, 3, 3);
    page->AddLabel("预设导入");
    auto tree = std::make_unique<CCheckboxTreeControl>(page);
    tree->SetText("预设");
    tree->SetWidth(kTreeWidth);
    tree->SetHeight(kTreeHeight);
    // The page owns the tree; fTree is a plain pointer to it and stays null if no page could be
    // made, which Realize and OnOK check for.
    fTree = static_cast<CCheckboxTreeControl*>(page->AddChild(std::move(tree)));
  }
  AddOKButton();
  AddCancelButton();
  SetBuilt(true);
}

void CPresetManagerImportDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(kClientWidth, kClientHeight, true);
  SetupButtonBar(kLayoutIndependent, 0, nullptr, false);
  // Once: a later realisation keeps the user's checks.
  if (fTree != nullptr && fSourceApplication != nullptr && !fTreeBuilt) {
    // The final false leaves out the factory group, so factory presets are not offered for import.
    BuildPresetTree(*fSourceApplication, *fTree, true, true, false);
    fTreeBuilt = true;
  }
}

bool CPresetManagerImportDialog::OnOK() {
  if (fTree != nullptr && fSourceApplication != nullptr) {
    // Paths are added to those already chosen, not put in their place. The loop may move the
    // strings because the returned vector is a temporary.
    for (std::string& file : CheckedPresetFiles(fTree->GetRootItem(), *fSourceApplication)) {
      fChosenFiles.push_back(std::move(file));
    }
  }
  return CGenericDialog::OnOK();
}
