// The preset manager and its import dialog in real windows, over preset folders in a
// temporary folder of the program's own Wine prefix and the system's file functions:
// buttons and check boxes clicked, a name typed into the tree's edit box, an import
// that meets a file of the same name in another letter case, an import from the
// folder shown spelled another way, and a write that fails. Screenshots are kept
// under build/win32/screenshots/preset-*.png for review.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "PresetFixtures.h"
#include "ScriptedPresetServices.h"
#include "UiHarness.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "dialogs/PresetManagerDialog.h"
#include "dialogs/PresetManagerImportDialog.h"
#include "dialogs/PresetManagerRules.h"
#include "model/GenericFile.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/CheckboxTreeControl.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

// An unreadable file gives a marker text, so a preset that vanished differs from the bytes read
// before the test's steps.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  return GetFileSystem()->ReadWholeFile(path, bytes) ? bytes : std::string("<missing>");
}

// True for a folder as well as a file.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The tests put Wait steps after a click before they look at its effect, so that the dialog's loop
// can handle the two messages.
void Click(NativeWindow window) {
  const POINT point = CentreOf(window);
  PostMouse(WM_LBUTTONDOWN, point, MK_LBUTTON);
  PostMouse(WM_LBUTTONUP, point, 0);
}

// A click on the check box of a tree row.
void ClickCheckbox(CCheckboxTreeControl& tree, const CTreeItem* item) {
  for (int32_t i = 0; i < tree.GetCheckboxCount(); ++i) {
    // Matched by the item, not by position, since the index of a check box need not be that of its
    // row.
    if (tree.GetCheckbox(i)->GetItem() != item) continue;
    const CRect box = tree.CheckboxRect(i);
    const RECT screen = ScreenRectOf(tree.GetWindow());
    // The box is given relative to the tree's window and the mouse needs screen coordinates: a box
    // from 10 to 24 in a tree whose left edge is at 100 is clicked at x = 117.
    const POINT point{screen.left + (box.left + box.right) / 2, screen.top + (box.top + box.bottom) / 2};
    PostMouse(WM_LBUTTONDOWN, point, MK_LBUTTON);
    PostMouse(WM_LBUTTONUP, point, 0);
    return;
  }
  ADD_FAILURE() << "no check box for " << item->text;
}

class PresetManagerUi : public PainterUi {
 protected:
  void SetUp() override {
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    // Started before any dialog: one that never closes then fails the test in TearDown instead of
    // blocking the run.
    watchdog = std::make_unique<CWatchdog>(60000);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Process id and tick count keep runs apart, so no presets of an earlier run turn up in the
    // lists.
    root = std::string(temp) + "gm-presets-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount());
    saved = root + "\\Saved";
    other = root + "\\\xC6\xE4\xCB\xFB";  // "其他"
    // The root has to come first, because CreateDirectoryA makes only the last part of a path.
    for (const std::string& folder : {root, saved, other}) CreateDirectoryA(folder.c_str(), nullptr);
    fileSystem = std::make_unique<CWin32FileSystem>(root + "\\AppData");
    // Installed before the application is initialized, so that it starts up over this file system.
    // The previous one is kept for TearDown.
    previousFiles = SetFileSystem(fileSystem.get());
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    application.GetPreferences().SetPresetLocation(saved);
  }
  void TearDown() override {
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired()) << "a dialog had to be closed by the watchdog";
    watchdog.reset();
    // The file system object dies with the fixture, so the global pointer must leave it before
    // that.
    SetFileSystem(previousFiles);
    SetTimerBackend(previousTimers);
  }
  CTreeItem* Row(CTreeControl& tree, const std::string& name) { return FindPresetRow(tree.GetRootItem(), name); }
  void Run(std::vector<std::function<void()>> steps) {
    // Set up before DoModal, which blocks until a step closes the dialog. The last step of each
    // test therefore clicks Cancel.
    CScript script(std::move(steps), 60);
    dialog.DoModal(nullptr, CPresetManagerDialog::kTitle, false);
  }
  // Empty steps: each one leaves the dialog's loop another turn to handle clicks, repaint or open
  // a further dialog.
  static std::vector<std::function<void()>> Wait(int count) {
    return std::vector<std::function<void()>>(static_cast<size_t>(count), [] {});
  }
  // Takes the new steps by value so that they can be moved out; they run after those already in
  // the list.
  static void Append(std::vector<std::function<void()>>& steps, std::vector<std::function<void()>> more) {
    for (auto& step : more) steps.push_back(std::move(step));
  }

  std::string root, saved, other;
  std::unique_ptr<CWin32FileSystem> fileSystem;
  CCountingApplication application;
  CScriptedPresetServices services;
  // Declared after the application and the services it works with, so it is destroyed before them.
  CPresetManagerDialog dialog{&application};
  std::unique_ptr<CWatchdog> watchdog;
  CFileSystem* previousFiles = nullptr;
  CTimerBackend* previousTimers = nullptr;
};

TEST_F(PresetManagerUi, ImportThroughTheDialogsWithRealClicks) {
  SavePresetInto(application, saved, "Portrait", "\xC8\xCB\xCF\xF1");  // "人像"
  SavePresetInto(application, saved, "Night sky", "Landscape");
  const std::string kept = SavePresetInto(application, saved, "Same", "G");
  SavePresetInto(application, other, "same", "G");  // G_same.xml meets G_Same.xml
  SavePresetInto(application, other, "Fresh", "G");
  const std::string keptBytes = ReadFile(kept);
  std::vector<std::string> seen;
  // Set in one step and used in the next, while the import dialog is still open; it is not touched
  // after that dialog's OK.
  CPresetManagerImportDialog* import = nullptr;
  std::vector<std::function<void()>> steps = Wait(3);
  Append(steps, {
      [&] {
        CPresetManagerCheckboxTreeControl& tree = *dialog.GetTree();
        tree.SelectItem(Row(tree, "Portrait"), true, true);
      },
      [&] { ClickCheckbox(*dialog.GetTree(), Row(*dialog.GetTree(), "Night sky")); },
      [] {},
      [&] { ClickCheckbox(*dialog.GetTree(), Row(*dialog.GetTree(), "Same")); },
      [] {},
      [&] {
        for (const char* text : {"重命名", "注释", "删除", "导出"}) {
          seen.push_back(std::string(text) + (FindControl<CPushButton>(dialog, text)->IsEnabled() ? " on" : " off"));
        }
        // Lets outstanding painting finish, or the screenshot could show the check boxes as they
        // were before the clicks.
        PumpUntilIdle(&dialog);
        seen.push_back(SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/preset-manager.png")
                           ? "manager saved"
                           : "manager not saved");
        // The answers of the scripted folder picker and message box are queued before the click
        // that leads to them.
        services.folders.push_back(other + "\\");
        services.answers.push_back(false);  // keep the file of the same name
        Click(FindControl<CPushButton>(dialog, "导入")->GetWindow());
      }});
  Append(steps, Wait(4));
  Append(steps, {
      [&] {
        import = dynamic_cast<CPresetManagerImportDialog*>(CGenericDialog::LiveDialogs().back());
        ASSERT_NE(import, nullptr);
        // One row only, as both presets in the other folder belong to group "G"; ticking it
        // selects the two together.
        ASSERT_EQ(import->GetTree()->GetRootItem().GetChildCount(), 1);
        ClickCheckbox(*import->GetTree(), import->GetTree()->GetRootItem().GetChild(0));  // the group: all
      },
      [&] {
        PumpUntilIdle(import);
        seen.push_back(SaveWindowScreenshot(ToHwnd(import->GetWindow()), ScreenshotFolder() + "/preset-import.png")
                           ? "import saved"
                           : "import not saved");
        Click(import->GetOKButton()->GetWindow());
      }});
  Append(steps, Wait(4));
  steps.push_back([&] {
    seen.push_back(Row(*dialog.GetTree(), "Fresh") != nullptr ? "fresh listed" : "fresh missing");
    Click(dialog.GetCancelButton()->GetWindow());
  });
  Run(std::move(steps));
  const std::vector<std::string> expected{"重命名 on",    "注释 on",      "删除 on",     "导出 on",
                                          "manager saved", "import saved", "fresh listed"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(services.pickTitles, std::vector<std::string>{"Import Path"});
  // Asked once: "same" meets an existing file, "Fresh" does not and is copied without a question.
  EXPECT_EQ(services.questions, std::vector<std::string>{kOverwriteQuestion});
  // Two presets were ticked and one overwrite was refused, so the count is 1.
  EXPECT_EQ(services.notes, std::vector<std::string>{"1 file copied"});
  EXPECT_EQ(ReadFile(kept), keptBytes);
  EXPECT_TRUE(Exists(saved + "\\G_Fresh.xml"));
  // Importing from another folder does not make it the preset location.
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), saved);
}

TEST_F(PresetManagerUi, ANameTypedInABrowsedFolderRenamesTheFileThere) {
  const std::string keep = SavePresetInto(application, saved, "Keep");
  const std::string old = SavePresetInto(application, other, "Old");
  std::vector<std::function<void()>> steps = Wait(3);
  steps.push_back([&] {
    services.folders.push_back(other + "\\");
    Click(FindControl<CPushButton>(dialog, "浏览")->GetWindow());
  });
  Append(steps, Wait(3));
  steps.push_back([&] {
    CPresetManagerCheckboxTreeControl& tree = *dialog.GetTree();
    tree.SelectItem(Row(tree, "Old"), true, true);
    Click(FindControl<CPushButton>(dialog, "重命名")->GetWindow());
  });
  Append(steps, Wait(2));
  // Moves the caret behind "Old", so the typed letters are added to the name and do not replace
  // it.
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_END); });
  // The virtual key code of a letter equals its capital, so the keys are given as "NEW"; without
  // Shift they type "new" and the name becomes "Oldnew".
  for (char key : std::string("NEW")) steps.push_back([key] { PostKey(WM_KEYDOWN, static_cast<UINT>(key)); });
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_RETURN); });
  Append(steps, Wait(3));
  steps.push_back([&] { Click(dialog.GetCancelButton()->GetWindow()); });
  Run(std::move(steps));
  EXPECT_EQ(services.pickTitles, std::vector<std::string>{"预设位置"});
  EXPECT_TRUE(services.notes.empty());
  EXPECT_FALSE(Exists(old));
  EXPECT_TRUE(Exists(other + "\\G_Oldnew.xml"));
  EXPECT_TRUE(Exists(keep));
  // The rename works on the folder browsed to, not on the stored preset location, which also stays
  // as it was.
  EXPECT_FALSE(Exists(saved + "\\G_Oldnew.xml"));
  EXPECT_EQ(application.GetPreferences().GetPresetLocation(), saved);
}

TEST_F(PresetManagerUi, AFailedWriteAndAnImportFromTheFolderShownKeepTheFile) {
  const std::string path = SavePresetInto(application, saved, "Night");
  const std::string bytes = ReadFile(path);
  // The write's temporary file cannot be made: a folder of its name is in the way.
  ASSERT_TRUE(CreateDirectoryA(MakeTemporaryPath(path).c_str(), nullptr));
  std::string description;
  std::vector<std::function<void()>> steps = Wait(3);
  steps.push_back([&] {
    CPresetManagerCheckboxTreeControl& tree = *dialog.GetTree();
    tree.SelectItem(Row(tree, "Night"), true, true);
    ASSERT_TRUE(tree.BeginEdit(CTreeControl::kEditDescription));
    tree.GetEditBox().SetText("a comment that cannot be written");
    tree.CommitEdit(false);
    // Read right after the failed write: the row must show the old, empty text and not a comment
    // that is on no disk.
    description = tree.GetSelectedItem()->description;
    tree.CommitEdit(true);
    // The same folder, spelled in capitals with forward slashes.
    std::string spelled = saved;
    // A path like C:\Temp\Saved becomes C:/TEMP/SAVED, the same folder to Windows but a different
    // string. The cast is there because toupper is undefined for negative char values.
    for (char& c : spelled) c = c == '\\' ? '/' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
    services.folders.push_back(spelled + "/");
    Click(FindControl<CPushButton>(dialog, "导入")->GetWindow());
  });
  Append(steps, Wait(2));
  steps.push_back([&] {
    auto* import = dynamic_cast<CPresetManagerImportDialog*>(CGenericDialog::LiveDialogs().back());
    ASSERT_NE(import, nullptr);
    ASSERT_EQ(import->GetTree()->GetRootItem().GetChildCount(), 1);
    CTreeItem& group = *import->GetTree()->GetRootItem().GetChild(0);
    group.checked = 1;
    import->GetTree()->PropagateCheck(group);
    Click(import->GetOKButton()->GetWindow());
  });
  Append(steps, Wait(3));
  steps.push_back([&] { Click(dialog.GetCancelButton()->GetWindow()); });
  Run(std::move(steps));
  EXPECT_EQ(description, "");
  // In order: the failed comment, then the import, which copies nothing from a folder onto itself.
  EXPECT_EQ(services.notes, (std::vector<std::string>{kWriteFailedMessage, "0 files copied"}));
  // The folder is recognized as the one shown despite its spelling; otherwise the preset would
  // meet its own file and the overwrite question would come up.
  EXPECT_TRUE(services.questions.empty());
  EXPECT_EQ(ReadFile(path), bytes);
  RemoveDirectoryA(MakeTemporaryPath(path).c_str());
}

}  // namespace
