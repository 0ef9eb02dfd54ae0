// The preset manager over the headless backend: the host's application with the
// product's definitions and factory presets, an in-memory file system with two preset
// folders, scripted questions and folder picks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PresetFixtures.h"
#include "ScriptedPresetServices.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "dialogs/PresetManagerDialog.h"
#include "window/PresetTree.h"
#include "model/FakeTimerBackend.h"
#include "tests/model/MemoryFileSystem.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/TreeItem.h"

namespace preset_manager_test {

inline const std::string kSavedFolder = "C:\\Presets";
inline const std::string kOtherFolder = "D:\\Other presets";

class PresetManagerTest : public ::testing::Test, public CHeadlessTest {
 protected:
  PresetManagerTest() {
    mPreviousTimers = SetTimerBackend(&timers);
    files.AddFolders(kSavedFolder);
    files.AddFolders("D:");
    files.AddFolders(kOtherFolder);
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    application.GetPreferences().SetPresetLocation(kSavedFolder);
  }
  ~PresetManagerTest() override { SetTimerBackend(mPreviousTimers); }

  std::string Save(const std::string& folder, const std::string& name) {
    return SavePresetInto(application, folder, name);
  }
  // Runs the manager with the actions; it ends as cancelled after them unless one
  // closes it.
  bool Run(std::vector<std::function<void()>> actions) {
    for (auto& action : actions) backend.script.push_back(ScriptAction(std::move(action)));
    return dialog.DoModal(nullptr, CPresetManagerDialog::kTitle, false);
  }
  CTreeItem* Row(const std::string& name) { return FindPresetRow(dialog.GetTree()->GetRootItem(), name); }
  void Check(const std::string& name) {
    CTreeItem* row = Row(name);
    ASSERT_NE(row, nullptr) << name;
    row->checked = 1;
    dialog.GetTree()->PropagateCheck(*row);
    dialog.GetTree()->OnCheckChanged();
  }
  void Select(const std::string& name) { dialog.GetTree()->SelectItem(Row(name), true, true); }
  // Edits the selected row's name (field 0) or description (1) as the user would.
  void Edit(int32_t field, const std::string& text) {
    CTreeControl& tree = *dialog.GetTree();
    ASSERT_TRUE(tree.BeginEdit(field));
    tree.GetEditBox().SetText(text.c_str());
    tree.CommitEdit(false);
  }
  std::vector<std::string> PresetNames() const {
    std::vector<std::string> names;
    for (const CPreset& preset : application.GetPresets()) {
      if (!preset.IsFactory()) names.push_back(preset.GetName());
    }
    return names;
  }
  bool Enabled(const char* text);

  CFakeTimerBackend timers;
  CMemoryFileSystem files;
  CFileSystemInstaller installer{files};
  CCountingApplication application;
  CScriptedPresetServices services;
  CPresetManagerDialog dialog{&application};

 private:
  CTimerBackend* mPreviousTimers = nullptr;
};

}  // namespace preset_manager_test
