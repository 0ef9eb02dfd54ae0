// The preset manager and its import dialog over the headless backend, on an in-memory
// file system: the buttons' states, renames and comments in the folder shown (also
// one that was browsed to), refusals, failed writes, deleting, importing and
// exporting, and what OK and Cancel leave behind.
#include <algorithm>

#include "PresetManagerFixtures.h"
#include "dialogs/PresetManagerImportDialog.h"
#include "dialogs/PresetManagerRules.h"
#include "toolkit/CheckboxTreeControl.h"

namespace preset_manager_test {

// Runs the preset manager on presets saved into an in-memory file system and compares the files,
// notes, questions and preferences it leaves. Buttons are found by their labels, and a missing one
// fails the test and counts as disabled. The answers and folders a command will ask for are queued
// before the command is called; an empty queue means No or a cancelled picker. Import opens a
// second modal dialog, so the next action plays inside that one. Renames, comments and deletions
// reach the files at once, while a browsed folder becomes the stored one on OK.
bool PresetManagerTest::Enabled(const char* text) {
  CPushButton* button = FindControl<CPushButton>(dialog, text);
  EXPECT_NE(button, nullptr) << text;
  return button != nullptr && button->IsEnabled();
}

TEST_F(PresetManagerTest, TheButtonsFollowTheSelectionAndTheChecks) {
  Save(kSavedFolder, "Alpha");
  Save(kSavedFolder, "Beta");
  std::vector<std::string> states;
  // Adds one row of seven digits, 1 for an enabled button, in the order browse, reset, rename,
  // comment, delete, import, export.
  const auto record = [&] {
    std::string row;
    for (const char* text : {"浏览", "复位", "重命名", "注释", "删除", "导入", "导出"}) row += Enabled(text) ? '1' : '0';
    states.push_back(row);
  };
  Run({[&] {
         EXPECT_EQ(dialog.GetLocation(), kSavedFolder);
         EXPECT_STREQ(dialog.GetLocationLabel()->GetText(), kSavedFolder.c_str());
         // The factory group is left out: one group "G" with the two presets.
         ASSERT_EQ(dialog.GetTree()->GetRootItem().GetChildCount(), 1);
         EXPECT_EQ(dialog.GetTree()->GetRootItem().GetChild(0)->text, "G");
         EXPECT_EQ(dialog.GetTree()->GetRect()->Height(), 195);
         for (const char* text : {"浏览", "复位", "重命名", "注释", "删除", "导入", "导出"}) {
           const CRect* rect = FindControl<CPushButton>(dialog, text)->GetRect();
           EXPECT_EQ(rect->Width(), 64) << text;
           EXPECT_EQ(rect->Height(), 24) << text;
         }
         record();
         Select("Alpha");
         record();
         dialog.GetTree()->SelectItem(dialog.GetTree()->GetRootItem().GetChild(0), true, true);
         record();  // a group row holds no preset
         Check("Beta");
         record();  // a checked preset alone enables Delete and Export
         // A nested dialog disables and enables the manager's children in this way. Enabling them
         // all blindly would also turn on rename and comment, so the last two rows have to be
         // equal.
         dialog.EnableChildren(false);
         dialog.EnableChildren(true);
         record();  // and the states survive a nested dialog
       }});
  // With nothing selected, browse, reset and import remain: 1100010. Selecting Alpha adds rename,
  // comment and delete but not export: 1111110. With Beta checked and the group row selected,
  // delete and export are on while rename and comment stay off: 1100111.
  const std::vector<std::string> expected{"1100010", "1111110", "1100010", "1100111", "1100111"};
  EXPECT_EQ(states, expected);
}

TEST_F(PresetManagerTest, RenamesAndCommentsAreWrittenInTheFolderShown) {
  const std::string saved = Save(kSavedFolder, "Keep");
  const std::string other = Save(kOtherFolder, "Old name");
  const std::string savedBytes = files.Get(saved);
  Run({[&] {
         // The picked folder ends in a backslash and kOtherFolder does not, yet the renamed file
         // has to be found directly below the latter.
         services.folders.push_back(kOtherFolder + "\\");
         dialog.OnBrowse();
         EXPECT_EQ(services.pickTitles.back(), "预设位置");
         EXPECT_EQ(PresetNames(), std::vector<std::string>{"Old name"});
         Select("Old name");
         Edit(CTreeControl::kEditText, "New name");
         // The first edit changed the row's text, so the row is looked up by its new name.
         Select("New name");
         Edit(CTreeControl::kEditDescription, "softer");
       }});
  // Written into the browsed folder, the old file gone; the saved folder untouched.
  EXPECT_FALSE(files.HasFile(other));
  // The file name is the group, an underscore and the preset's name with its space replaced: "G"
  // and "New name" give G_New_name.xml.
  EXPECT_TRUE(files.HasFile(kOtherFolder + "\\G_New_name.xml"));
  EXPECT_NE(files.Get(kOtherFolder + "\\G_New_name.xml").find("softer"), std::string::npos);
  EXPECT_EQ(files.Get(saved), savedBytes);
  const std::vector<std::string> all = files.Files();
  // Finding the folder at position 0 makes this a prefix test; the one match is the file of
  // "Keep".
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& p) { return p.rfind(kSavedFolder, 0) == 0; }),
            1);
  // Cancel: the saved folder and its list again, nothing saved.
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), kSavedFolder);
  EXPECT_EQ(PresetNames(), std::vector<std::string>{"Keep"});
  EXPECT_EQ(application.saves, 0);
  // Cancel goes back to the saved folder but does not undo the edits made in the browsed one, and
  // the dialog still reports them.
  EXPECT_TRUE(dialog.HavePresetsChanged());
}

TEST_F(PresetManagerTest, ARenameToAnotherUserPresetsNameIsRefusedWhateverItsCase) {
  Save(kSavedFolder, "Soft Skin");
  const std::string path = Save(kSavedFolder, "Night");
  std::vector<std::string> texts;
  Run({[&] {
         Select("Night");
         Edit(CTreeControl::kEditText, "soft skin");
         texts.push_back(dialog.GetTree()->GetSelectedItem()->text);
         // Ends the refused edit without trying it again, which is why a single note is expected
         // below. The next edit can then begin.
         dialog.GetTree()->CommitEdit(true);
         // Taken after the refusal, so the comparison covers just the edit that changes nothing.
         const int writes = files.GetWriteCount();
         Edit(CTreeControl::kEditText, "Night");  // unchanged: no file is touched
         EXPECT_EQ(files.GetWriteCount(), writes);
         Edit(CTreeControl::kEditText, "默认");   // a factory preset's name is allowed
         texts.push_back(dialog.GetTree()->GetSelectedItem()->text);
       }});
  EXPECT_EQ(services.notes, std::vector<std::string>{kNameTakenMessage});
  EXPECT_EQ(texts, (std::vector<std::string>{"Night", "默认"}));
  // The last rename, to the factory preset's name, went through, so the file of "Night" is gone.
  EXPECT_FALSE(files.HasFile(path));
}

TEST_F(PresetManagerTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string path = Save(kSavedFolder, "Night");
  const std::string bytes = files.Get(path);
  std::string rowText;
  Run({[&] {
         Select("Night");
         // Set after Save, since the preset's own file has to exist before writes begin to fail.
         files.SetFailWrites(true);
         Edit(CTreeControl::kEditText, "Day");
         rowText = dialog.GetTree()->GetSelectedItem()->text;
         dialog.GetTree()->CommitEdit(true);
         Edit(CTreeControl::kEditDescription, "lost?");
         dialog.GetTree()->CommitEdit(true);
         files.SetFailWrites(false);
       }});
  EXPECT_EQ(rowText, "Night");
  // One note for the rename and one for the comment; ending an edit with true adds none.
  EXPECT_EQ(services.notes, (std::vector<std::string>{kWriteFailedMessage, kWriteFailedMessage}));
  // A rename may not cost the old file before the new one is written: with the write failing, the
  // bytes stay as they were and no G_Day.xml is left.
  EXPECT_EQ(files.Get(path), bytes);
  EXPECT_FALSE(files.HasFile(kSavedFolder + "\\G_Day.xml"));
}

TEST_F(PresetManagerTest, DeletingAsksFirstAndRemovesTheCheckedFiles) {
  std::vector<std::string> paths;
  for (const char* name : {"P1", "P2", "P3", "P4", "P5", "P6"}) paths.push_back(Save(kSavedFolder, name));
  Run({[&] {
         for (const char* name : {"P1", "P2", "P3", "P4", "P5", "P6"}) Check(name);
         // OnDelete takes its answer from the front of the queue, so the answer is pushed before
         // the call.
         services.answers.push_back(false);
         dialog.OnDelete();  // No: nothing goes
         EXPECT_EQ(PresetNames().size(), 6u);
         services.answers.push_back(true);
         dialog.OnDelete();
         EXPECT_TRUE(PresetNames().empty());
         // The checked rows went with their files, so nothing is left for the button to act on.
         EXPECT_FALSE(Enabled("删除"));
       }});
  ASSERT_EQ(services.questions.size(), 2u);
  // The question gives the full count, 6, but names the first four presets and puts an ellipsis
  // for the rest.
  EXPECT_EQ(services.questions[1], "你确定要永久删除6 检查预设?\n\n'P1'\n'P2'\n'P3'\n'P4'\n...");
  for (const std::string& path : paths) EXPECT_FALSE(files.HasFile(path)) << path;
}

// With nothing checked, the selected row is the one deleted, and the question names it instead of
// giving a count.
TEST_F(PresetManagerTest, DeletingTheSelectedPresetNamesIt) {
  const std::string path = Save(kSavedFolder, "Solo");
  Run({[&] {
         Select("Solo");
         services.answers.push_back(true);
         dialog.OnDelete();
       }});
  EXPECT_EQ(services.questions, std::vector<std::string>{"你确定要永久删除preset 'Solo'?"});
  EXPECT_FALSE(files.HasFile(path));
}

TEST_F(PresetManagerTest, ImportingAsksOnceForFilesOfTheSameNameWhateverTheirCase) {
  Save(kSavedFolder, "Same");
  Save(kOtherFolder, "same");  // G_same.xml meets G_Same.xml
  Save(kOtherFolder, "Fresh");
  const std::string kept = files.Get(kSavedFolder + "\\G_Same.xml");
  CPresetManagerImportDialog* import = nullptr;
  Run({[&] {
         services.folders.push_back(kOtherFolder + "\\");
         // Queued now although the question comes later, when the import dialog is accepted; the
         // answer waits in the queue until then.
         services.answers.push_back(false);  // do not overwrite
         dialog.OnImport();
       },
       // Inside the import dialog: the other folder's presets, every one checked.
       [&] {
         import = dynamic_cast<CPresetManagerImportDialog*>(CGenericDialog::LiveDialogs().back());
         ASSERT_NE(import, nullptr);
         // The application holds one preset list. While the import dialog is open it is that of
         // the other folder, and the manager's own list has to be back afterwards.
         EXPECT_EQ(PresetNames(), (std::vector<std::string>{"Fresh", "same"}));
         CTreeItem& group = *import->GetTree()->GetRootItem().GetChild(0);
         // This marks the group's row alone; PropagateCheck carries the mark to the presets below
         // it.
         group.checked = 1;
         import->GetTree()->PropagateCheck(group);
         // OnOK copies the files and tells whether the dialog may close; Close then ends its run
         // and the manager's goes on.
         ASSERT_TRUE(import->OnOK());
         import->Close(CGenericDialog::kResultOK);
         import = nullptr;
       },
       [&] {
         // Back in the manager: its own folder with the new file.
         EXPECT_EQ(PresetNames(), (std::vector<std::string>{"Fresh", "Same"}));
       }});
  EXPECT_EQ(services.pickTitles, std::vector<std::string>{"Import Path"});
  EXPECT_EQ(services.questions, std::vector<std::string>{kOverwriteQuestion});
  // Two presets were checked and overwriting was declined for "same", so the one file copied is
  // that of "Fresh".
  EXPECT_EQ(services.notes, std::vector<std::string>{"1 file copied"});
  EXPECT_EQ(files.Get(kSavedFolder + "\\G_Same.xml"), kept);
  EXPECT_TRUE(files.HasFile(kSavedFolder + "\\G_Fresh.xml"));
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), kSavedFolder);
}

TEST_F(PresetManagerTest, ImportingFromTheFolderShownCopiesNothingOntoItself) {
  const std::string path = Save(kSavedFolder, "Own");
  const std::string bytes = files.Get(path);
  Run({[&] {
         // The same folder as C:\Presets, but with other case, forward slashes and a trailing one.
         // Taken for a different folder, it would lead to a question about overwriting "Own" with
         // itself.
         services.folders.push_back("c:/presets/");
         dialog.OnImport();
       },
       [&] {
         auto* import = dynamic_cast<CPresetManagerImportDialog*>(CGenericDialog::LiveDialogs().back());
         ASSERT_NE(import, nullptr);
         ASSERT_EQ(import->GetTree()->GetRootItem().GetChildCount(), 1);
         CTreeItem& group = *import->GetTree()->GetRootItem().GetChild(0);
         group.checked = 1;
         import->GetTree()->PropagateCheck(group);
         ASSERT_TRUE(import->OnOK());
         import->Close(CGenericDialog::kResultOK);
       }});
  EXPECT_TRUE(services.questions.empty());
  // The import still ends with its note, with a count of 0.
  EXPECT_EQ(services.notes, std::vector<std::string>{"0 files copied"});
  EXPECT_EQ(files.Get(path), bytes);
}

TEST_F(PresetManagerTest, ExportCopiesTheCheckedPresetsAndAFolderWithLostCharactersIsRefused) {
  Save(kSavedFolder, "Out");
  Save(kSavedFolder, "Stay");
  Run({[&] {
         Check("Out");
         // The question mark stands for a character the path could not hold, so the folder is
         // refused before anything is copied.
         services.folders.push_back("D:\\Caf?\\");
         dialog.OnExport();
         services.folders.push_back(kOtherFolder + "\\");
         // The refused export left the check in place, so "Out" is copied now without being
         // checked again.
         dialog.OnExport();
         services.folders.push_back("D:\\Caf?\\");
         dialog.OnBrowse();
       }});
  // The three pickers line up with the three notes: a refused export, a successful one and a
  // refused browse.
  EXPECT_EQ(services.pickTitles, (std::vector<std::string>{"Export Path", "Export Path", "预设位置"}));
  EXPECT_EQ(services.notes, (std::vector<std::string>{kUnrepresentableFolderMessage, "1 file copied",
                                                      kUnrepresentableFolderMessage}));
  EXPECT_TRUE(files.HasFile(kOtherFolder + "\\G_Out.xml"));
  EXPECT_FALSE(files.HasFile(kOtherFolder + "\\G_Stay.xml"));
  EXPECT_EQ(dialog.GetLocation(), kSavedFolder);
}

TEST_F(PresetManagerTest, OKAfterMovingTheFolderMakesTheFirstFactoryPresetCurrent) {
  Save(kSavedFolder, "Mine");
  CValue* selector = FindValueById(application.GetSession().GetValues(), application.GetSettingsValueId());
  ASSERT_NE(selector, nullptr);
  // The user's presets stand after the factory ones, so the last in the list is "Mine", which
  // becomes the current preset.
  selector->SetCurrentValue(application.GetPresets().back().GetId());
  const bool ok = Run({[&] {
    services.folders.push_back(kOtherFolder + "\\");
    dialog.OnBrowse();
    // OnOK does the storing, and its result decides how Close ends the run.
    dialog.Close(dialog.OnOK() ? CGenericDialog::kResultOK : CGenericDialog::kResultCancel);
  }});
  EXPECT_TRUE(ok);
  // The folder is stored as the picker gave it, with the trailing backslash.
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), kOtherFolder + "\\");
  EXPECT_EQ(application.saves, 1);
  // "Mine" is not in the new folder, so its id cannot stay current and the selector falls back to
  // 'setA', the first factory preset.
  EXPECT_EQ(selector->GetCurrentValue(), 'setA');
  EXPECT_TRUE(dialog.HaveValuesChanged());
}

TEST_F(PresetManagerTest, OKWithTheSameFolderInAnotherFormKeepsTheCurrentPreset) {
  Save(kSavedFolder, "Mine");
  CValue* selector = FindValueById(application.GetSession().GetValues(), application.GetSettingsValueId());
  ASSERT_NE(selector, nullptr);
  // The id is kept in a local because browsing loads the list again, so the preset is not looked
  // up a second time after the run.
  const int32_t mine = application.GetPresets().back().GetId();
  selector->SetCurrentValue(mine);
  Run({[&] {
    services.folders.push_back("c:\\presets\\");  // what the picker gives back for the same folder
    dialog.OnBrowse();
    dialog.Close(dialog.OnOK() ? CGenericDialog::kResultOK : CGenericDialog::kResultCancel);
  }});
  // The other spelling counts as no change of folder: nothing is saved, and the selector keeps the
  // id of "Mine".
  EXPECT_EQ(application.saves, 0);
  EXPECT_EQ(selector->GetCurrentValue(), mine);
  EXPECT_FALSE(dialog.HaveValuesChanged());
}

}  // namespace preset_manager_test
