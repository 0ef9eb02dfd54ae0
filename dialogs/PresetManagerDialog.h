// The preset manager ("预设管理器"): the folder of the user's presets, shown and
// moved, and the presets of that folder in a check-box tree, renamed, commented,
// deleted, imported from another folder and exported to one.
//
// While it runs, the application's preset list mirrors the folder it shows; the saved
// preset folder changes only with OK, and both OK and Cancel load the list of the
// saved folder again. What was done to files stays done. [host thread]
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/CheckboxTreeControl.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/PushButtons.h"
#include "window/ManagePresetsButton.h"

class CApplication;
class CFilterLabel;
class CPreset;
class CPresetManagerDialog;

// The manager's tree: selection, edits and checks go to the dialog.
class CPresetManagerCheckboxTreeControl : public CCheckboxTreeControl {
 public:
  CPresetManagerCheckboxTreeControl(CGenericControl* parent, CPresetManagerDialog* dialog);
  void OnSelectionChanged(bool byUser) override;
  bool OnItemEdited(int32_t field) override;
  int32_t GetItemIndent(const CTreeItem& /*item*/) override { return 20; }
  void OnCheckChanged() override;

 private:
  CPresetManagerDialog* fDialog;  // not owned; the dialog owns the tree
};

class CPresetManagerDialog : public CGenericDialog {
 public:
  static constexpr const char* kTitle = "预设管理器";

  explicit CPresetManagerDialog(CApplication* application);
  ~CPresetManagerDialog() override;

  // ---- The dialog's operations
  virtual void BuildPage(CGenericControl& page);
  // Rename and Comment need a selected preset, Delete a selected or checked one,
  // Export a checked one.
  virtual void UpdateButtons();
  virtual void OnChecksChanged();

  void BuildControls() override;
  void Realize(bool refresh) override;
  // Enabling again (after a nested dialog) keeps the states that depend on the rows.
  void EnableChildren(bool flag) override;
  // A moved folder becomes the saved preset folder.
  bool OnOK() override;
  // However the dialog ended, the list is that of the saved folder again.
  void OnDialogOK() override;
  void OnDialogCancel() override;

  // ---- The folder shown
  const std::string& GetLocation() const { return fLocation; }
  // The location of the preferences, and the tree of the current list.
  void LoadLocation();
  // The tree of the application's list again.
  void RefreshTree();
  // The application's list of the folder shown, and its tree.
  void ReloadFromLocation();

  // ---- What the buttons and the tree ask for
  bool CommitItemEdit(bool isName);
  void OnBrowse();
  void OnReset();
  void OnRename();
  void OnDescribe();
  void OnDelete();
  void OnImport();
  void OnExport();

  // ---- What the run did, for the window
  // Preset files were written, copied or deleted.
  bool HavePresetsChanged() const { return fPresetsChanged; }
  // OK applied the first factory preset.
  bool HaveValuesChanged() const { return fValuesChanged; }

  CPresetManagerCheckboxTreeControl* GetTree() const { return fTree; }
  CFilterLabel* GetLocationLabel() const { return fLocationLabel; }

 private:
  void SetLocation(const std::string& location);
  // The preset of the selected row, or null.
  CPreset* SelectedPreset();
  // Asks for a folder; false when the user cancelled or the folder cannot be used.
  bool PickFolder(std::string& folder, const char* title);
  std::vector<CTreeItem*> CheckedLeaves();
  void BuildLocationGroup(CGenericControl& page);
  void BuildPresetGroup(CGenericControl& page);

  CFilterLabel* fLocationLabel = nullptr;
  CPresetManagerCheckboxTreeControl* fTree = nullptr;
  std::string fLocation;
  CPushButton* fRenameButton = nullptr;
  CPushButton* fDescribeButton = nullptr;
  CPushButton* fDeleteButton = nullptr;
  CPushButton* fImportButton = nullptr;
  CPushButton* fExportButton = nullptr;
  bool fAnyChecked = false;
  bool fLocationLoaded = false;
  bool fCommitting = false;
  bool fPresetsChanged = false;
  bool fValuesChanged = false;
};

// A button of the manager, calling one of its operations when clicked.
class CPresetManagerPushButton : public CPushButton {
 public:
  using Handler = void (CPresetManagerDialog::*)();
  CPresetManagerPushButton(CGenericControl* parent, const char* text, CPresetManagerDialog* dialog,
                           Handler handler);
  void OnClick(CPoint point) override;

 private:
  CPresetManagerDialog* fDialog;  // not owned
  Handler fHandler;
};

// The buttons, one type per operation.
template <CPresetManagerPushButton::Handler kHandler>
class TPresetManagerPushButton : public CPresetManagerPushButton {
 public:
  TPresetManagerPushButton(CGenericControl* parent, const char* text, CPresetManagerDialog* dialog)
      : CPresetManagerPushButton(parent, text, dialog, kHandler) {}
};
using CBrowsePushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnBrowse>;
using CResetPushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnReset>;
using CRenamePushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnRename>;
using CDescribePushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnDescribe>;
using CDeletePushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnDelete>;
using CImportPushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnImport>;
using CExportPushButton = TPresetManagerPushButton<&CPresetManagerDialog::OnExport>;

// Runs the manager over the owner (the filter window) for the application and says what
// it changed: the window refills its preset list, and after changed values refreshes
// its controls and preview.
CPresetManagerOutcome RunPresetManager(CApplication& application, CGenericControl* owner);
