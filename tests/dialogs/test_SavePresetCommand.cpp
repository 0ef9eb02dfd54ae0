// The window's save command with the product's dialogs installed as the module
// installs them, over the headless backend on an in-memory file system: the dialog
// opens with the texts of the preset the drop-down shows, and after OK the drop-down
// shows the new preset as current, the change of preset is a history step of its
// own, and the next slider change does not carry it.
#include <gtest/gtest.h>

#include <string>

#include "PresetFixtures.h"
#include "ScriptedPresetServices.h"
#include "dialogs/ProductDialogs.h"
#include "dialogs/SaveParameterDialog.h"
#include "tests/model/MemoryFileSystem.h"
#include "tests/window/WindowFixtures.h"
#include "toolkit/EditDropDown.h"
#include "toolkit/FilterSlider.h"
#include "window/FilterCommands.h"
#include "window/FilterPresetDropDown.h"
#include "window/ManagePresetsButton.h"
#include "window/PresetTree.h"
#include "window/SavePresetCommand.h"

namespace {

constexpr int32_t kSelector = 'stvS';
const std::string kFolder = "C:\\Presets";

class SavePresetCommand : public CWindowTest {
 protected:
  SavePresetCommand() {
    files.AddFolders(kFolder);
    application.GetPreferences().SetPresetLocation(kFolder);
    SavePresetInto(application, kFolder, "Night", "Portraits");
    for (CPreset& preset : application.GetPresets()) {
      if (preset.GetName() == "Night") preset.SetDescription("for high ISO");
    }
    InstallProductDialogs();
  }
  ~SavePresetCommand() override {
    SetSavePresetRunner(nullptr);
    CManagePresetsButton::SetRunner(nullptr);
  }

  CFilterPresetDropDown& DropDown() { return *window->GetPresetDropDown(); }
  // Chooses the preset's row as the user does.
  void Choose(int32_t id) {
    CPresetTreeItemFinder finder(application.GetPresets(), id);
    CTreeItem* row = DropDown().GetList()->GetRootItem().FindItem(finder);
    ASSERT_NE(row, nullptr) << id;
    DropDown().GetList()->SelectItem(row, true, true);
  }
  int32_t IdOf(const std::string& name) {
    for (const CPreset& preset : application.GetPresets()) {
      if (preset.GetName() == name && !preset.IsFactory()) return preset.GetId();
    }
    return 0;
  }
  // The save dialog the command opened, once its loop runs.
  CSaveParameterDialog* OpenDialog() { return dynamic_cast<CSaveParameterDialog*>(backend.GetBoundDialog(backend.active)); }
  void SaveCommand() {
    clock.AdvanceMs(1000);
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandSavePreset));
  }
  std::vector<int32_t> StepIds(size_t index) {
    std::vector<int32_t> ids;
    for (const CHistoryValueData& value : Session().GetHistory()[index].GetChangedValues()) ids.push_back(value.GetId());
    return ids;
  }

  CMemoryFileSystem files;
  CFileSystemInstaller installer{files};
  CScriptedPresetServices services;
};

TEST_F(SavePresetCommand, TheDialogOpensWithTheTextsOfThePresetTheDropDownShows) {
  struct CCase {
    const char* name;
    int32_t chosen;  // 0: none chosen
    std::string texts;
  };
  for (const CCase& c : {CCase{"nothing chosen", 0, "||"}, CCase{"a factory preset", 'setA', "默认||"},
                         CCase{"a user preset", -1, "Night|Portraits|for high ISO"}}) {
    SCOPED_TRACE(c.name);
    std::string shown;
    Run({[&] {
           if (c.chosen != 0) Choose(c.chosen == -1 ? IdOf("Night") : c.chosen);
           SaveCommand();
         },
         [&] {
           CSaveParameterDialog* dialog = OpenDialog();
           ASSERT_NE(dialog, nullptr);
           shown = std::string(dialog->GetNameDropDown()->GetText()) + "|" + dialog->GetGroupDropDown()->GetText() +
                   "|" + dialog->GetCommentBox()->ReadWindowText();
           dialog->HandleCommandId(2);
         }});
    EXPECT_EQ(shown, c.texts);
  }
  // Cancel saved nothing.
  EXPECT_EQ(files.GetWriteCount(), 1);
}

// A slider's menu item sends the command from the slider up to the window.
TEST_F(SavePresetCommand, TheCommandFromASliderOpensTheDialogToo) {
  bool opened = false;
  Run({[&] {
         CFilterSlider* slider = FindControl<CFilterSlider>(*window, "亮度");
         ASSERT_NE(slider, nullptr);
         EXPECT_TRUE(slider->OnCommand(slider, CPoint{}, kCommandSavePreset));
       },
       [&] {
         CSaveParameterDialog* dialog = OpenDialog();
         opened = dialog != nullptr;
         if (dialog != nullptr) dialog->HandleCommandId(2);
       }});
  EXPECT_TRUE(opened);
}

TEST_F(SavePresetCommand, AfterOKTheNewPresetIsCurrentInTheListAndItsOwnHistoryStep) {
  std::string face;
  const CPreset* rowPreset = nullptr;
  Run({[&] {
         Choose('setA');
         ASSERT_EQ(Session().GetHistory().GetCount(), 1u);
         SaveCommand();
       },
       [&] {
         CSaveParameterDialog* dialog = OpenDialog();
         ASSERT_NE(dialog, nullptr);
         backend.SetNativeText(dialog->GetNameDropDown()->GetTextBox()->GetWindow(), "Mine");
         backend.SetNativeText(dialog->GetGroupDropDown()->GetTextBox()->GetWindow(), "Street");
         dialog->HandleCommandId(1);
       },
       [&] {
         // Back in the window's loop.
         rowPreset = GetPresetOfItem(application.GetPresets(), DropDown().GetSelectedItem());
         face = DropDown().GetFace() != nullptr ? DropDown().GetFace()->GetText() : "";
         // A slider moved at once after the save, well inside the window in which a
         // drag's reports join one step.
         clock.AdvanceMs(100);
         Change('stvK', 55);
       }});
  const int32_t saved = IdOf("Mine");
  ASSERT_NE(saved, 0);
  EXPECT_EQ(Value(kSelector).GetCurrentValue(), saved);
  ASSERT_NE(rowPreset, nullptr);
  EXPECT_EQ(rowPreset->GetId(), saved);
  EXPECT_NE(face.find("Mine"), std::string::npos) << face;
  // The factory preset, the save, the slider: three steps, the save's holding only the
  // preset and the slider's only the slider.
  ASSERT_EQ(Session().GetHistory().GetCount(), 3u);
  EXPECT_EQ(StepIds(1), std::vector<int32_t>{kSelector});
  EXPECT_EQ(StepIds(2), std::vector<int32_t>{'stvK'});
}

}  // namespace
