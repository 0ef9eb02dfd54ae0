// The import dialog ("导入预设"): the presets of another folder with check boxes; OK
// hands over the files of the checked presets. [host thread]
#pragma once

#include <string>
#include <vector>

#include "toolkit/GenericDialog.h"

class CApplication;
class CCheckboxTreeControl;
class CTreeItem;

class CPresetManagerImportDialog : public CGenericDialog {
 public:
  static constexpr const char* kTitle = "导入预设";

  // The source application lists the presets of the folder to import from.
  explicit CPresetManagerImportDialog(CApplication* sourceApplication);
  ~CPresetManagerImportDialog() override;

  CApplication* GetSourceApplication() const { return fSourceApplication; }
  void SetSourceApplication(CApplication* application) { fSourceApplication = application; }

  void BuildControls() override;
  void Realize(bool refresh) override;
  // The file of every checked preset, in tree order, becomes a chosen file.
  bool OnOK() override;

  const std::vector<std::string>& GetChosenFiles() const { return fChosenFiles; }
  CCheckboxTreeControl* GetTree() const { return fTree; }

 private:
  CCheckboxTreeControl* fTree = nullptr;
  std::vector<std::string> fChosenFiles;
  CApplication* fSourceApplication;  // not owned
  bool fTreeBuilt = false;
};

// The file paths of the checked leaf rows of the tree that hold one of the presets.
std::vector<std::string> CheckedPresetFiles(CTreeItem& root, CApplication& application);
