// The save-preset dialog of the real module in the emulated host, reached as a user
// reaches it: Ctrl+S and the caption row's "保存" open it over the window; a preset is
// saved with a name, a group and a comment typed in, the preset list shows it as
// current, and choosing it again after a slider change gives the image of a run with
// the saved values. A preset folder that cannot be written is reported and the dialog
// stays open with what was typed. Screenshot: build/win32/screenshots/save-preset-black.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WindowRuns.h"
#include "WindowRunsFixture.h"
#include "dialogs/SaveParameterRules.h"
#include "model/Utilities.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

const std::string kNoisy = std::string(GM_TEST_DATA_DIR) + "/chelsea-eyes-noisy.png";
const std::string kSaveTitle = Utf8(u8"保存设置");
const std::string kName = Utf8(u8"我的夜景"), kGroup = Utf8(u8"街头"), kComment = Utf8(u8"低光 ISO 3200");

std::string Quote(const std::string& text) { return QuoteForScript(text); }
std::string Shot(const std::string& name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }
std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
CPoint Centre(const CRect& r) { return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

CWindowDump Dump(const std::string& path) {
  CWindowDump dump;
  EXPECT_TRUE(ReadWindowDump(path, dump)) << path;
  return dump;
}

// The visible children of the class, top to bottom.
std::vector<CDumpChild> ChildrenOf(const CWindowDump& dump, const std::string& className) {
  std::vector<CDumpChild> found;
  for (const CDumpChild& child : dump.children) {
    if (child.visible && EqualsIgnoringCase(child.className, className)) found.push_back(child);
  }
  std::sort(found.begin(), found.end(), [](const CDumpChild& a, const CDumpChild& b) { return a.rect.top < b.rect.top; });
  return found;
}

// The label of the luminance reduction slider ('stvK'), the second "亮度" row of the
// settings column.
CPoint ReductionLabel(const CWindowDump& window) {
  std::vector<CDumpChild> rows;
  for (const CDumpChild& child : window.children) {
    if (child.visible && child.rect.right < 300 && child.text == Utf8(u8"亮度")) rows.push_back(child);
  }
  std::sort(rows.begin(), rows.end(), [](const CDumpChild& a, const CDumpChild& b) { return a.rect.top < b.rect.top; });
  if (rows.size() < 2) return CPoint{-1, -1};
  return CPoint{rows[1].rect.left + 8, (rows[1].rect.top + rows[1].rect.bottom) / 2};
}

// The centre of the topmost visible button with the text, or (-1, -1).
CPoint ButtonCentre(const CWindowDump& dump, const std::string& text) {
  for (const CDumpChild& child : ChildrenOf(dump, "Button")) {
    if (child.text == text) return Centre(child.rect);
  }
  return CPoint{-1, -1};
}

class SavePresetRuns : public WindowRuns {
 protected:
  // A first run reads where the window's and the dialog's controls are; the dialog opens
  // centred on the same screen every time.
  void SetUp() override {
    mBefore = PresetFiles();
    const std::string window = WorkFile("save-open-window.txt"), dialog = WorkFile("save-open-dialog.txt");
    const CHostRun run = RunWindow("save-open",
                                   {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(window), "key ctrl+s",
                                    "wait-window " + Quote(kSaveTitle), "wait-idle", "dump " + Quote(dialog),
                                    "click-text " + Quote(kCancel), "wait-window \"Grainmend\"",
                                    "click-text " + Quote(kCancel)},
                                   {kNoisy, WorkFile("save-open-out.png")});
    ASSERT_EQ(run.exit, kExitModuleError) << run.output;
    mWindow = Dump(window);
    mDialog = Dump(dialog);
    mEdits = ChildrenOf(mDialog, "Edit");
    ASSERT_EQ(mEdits.size(), 3u) << "the name, group and comment boxes";
    // A first run shows the factory preset 默认, which lends only its name.
    EXPECT_EQ(mEdits[0].text, Utf8(u8"默认"));
    EXPECT_EQ(mEdits[1].text, "");
    EXPECT_EQ(mEdits[2].text, "");
  }
  void TearDown() override {
    for (const std::string& name : PresetFiles()) {
      if (mBefore.count(name) == 0) GetFileSystem()->RemoveFile(mFolder + "\\" + name);
    }
  }

  std::set<std::string> PresetFiles() const {
    std::vector<std::string> names;
    GetFileSystem()->FindFiles(mFolder, "xml", names);
    std::set<std::string> presets(names.begin(), names.end());
    presets.erase(gm::filterhost::e2e::kPreferencesName);
    presets.erase("LastUsed.xml");
    return presets;
  }
  // The steps that type the three texts into the open dialog: the name box has the
  // focus when it opens, holding the name of the preset shown, which the typed name
  // replaces.
  std::vector<std::string> TypeTexts(const std::string& name, const std::string& group,
                                     const std::string& comment) const {
    return {"key home", "key shift+end", "type " + Quote(name), "click " + At(Centre(mEdits[1].rect)),
            "type " + Quote(group), "click " + At(Centre(mEdits[2].rect)), "type " + Quote(comment)};
  }

  std::set<std::string> mBefore;
  CWindowDump mWindow, mDialog;
  std::vector<CDumpChild> mEdits;
};

}  // namespace

TEST_F(SavePresetRuns, TheDialogOpensOverTheWindowWithItsFieldsAndFiveCheckedGroups) {
  EXPECT_EQ(mDialog.title, kSaveTitle);
  EXPECT_EQ(mDialog.clientWidth, 380);
  EXPECT_EQ(mDialog.clientHeight, 475);
  for (const char8_t* text : {u8"降噪程度", u8"噪点减少", u8"细节", u8"频率", u8"色调和色彩范围", u8"好", u8"取消"}) {
    EXPECT_GE(ButtonCentre(mDialog, Utf8(text)).x, 0) << Utf8(text);
  }
  // The boxes sit below one another, the comment 250 by 60.
  for (size_t i = 1; i < mEdits.size(); ++i) EXPECT_GE(mEdits[i].rect.top, mEdits[i - 1].rect.bottom);
  EXPECT_EQ(mEdits[2].rect.Width(), 250);
  EXPECT_EQ(mEdits[2].rect.Height(), 60);
}

TEST_F(SavePresetRuns, ASavedPresetIsListedAsCurrentAndChoosingItAgainGivesTheImageOfItsValues) {
  const CPoint reduction = ReductionLabel(mWindow);
  const CPoint saveButton = ButtonCentre(mWindow, Utf8(u8"保存"));
  ASSERT_GE(reduction.x, 0);
  ASSERT_GE(saveButton.x, 0);
  const std::string face = "  " + kName;
  const std::string shot = Shot("save-preset-black.png");
  const std::string saved = WorkFile("save-saved-window.txt"), chosen = WorkFile("save-chosen-window.txt");
  const std::string out = WorkFile("save-roundtrip-out.png");
  // 'stvK' 100 -> 90, saved from the caption row's button; then 70; then the preset
  // again from the list: Up takes the preset above it, Down this one.
  std::vector<std::string> script = {"wait-window \"Grainmend\"", "wait-idle", "click " + At(reduction),
                                     "key shift+down", "wait 700", "click " + At(saveButton),
                                     "wait-window " + Quote(kSaveTitle), "wait-idle"};
  for (const std::string& step : TypeTexts(kName, kGroup, kComment)) script.push_back(step);
  script.insert(script.end(), {"wait-idle", "screenshot " + Quote(shot), "click-text " + Quote(kOK),
                               "wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(saved),
                               "click " + At(reduction), "key shift+down", "key shift+down", "wait 700",
                               "click-text " + Quote(face), "wait-idle", "key up", "wait-idle", "key down",
                               "wait-idle", "key enter", "wait-idle", "dump " + Quote(chosen),
                               "click-text " + Quote(kOK)});
  const CHostRun run = RunWindow("save-roundtrip", script, {kNoisy, out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_NE(Dump(saved).Find(face), nullptr) << "the list does not show the saved preset as current";
  EXPECT_NE(Dump(chosen).Find(face), nullptr);

  // One new preset file, in the group, with the comment.
  std::vector<std::string> added;
  for (const std::string& name : PresetFiles()) {
    if (mBefore.count(name) == 0) added.push_back(name);
  }
  ASSERT_EQ(added.size(), 1u);
  std::string bytes;
  ASSERT_TRUE(GetFileSystem()->ReadWholeFile(mFolder + "\\" + added[0], bytes));
  EXPECT_NE(bytes.find("\xBD\xD6\xCD\xB7"), std::string::npos);  // 街头
  EXPECT_NE(bytes.find("\xB5\xCD\xB9\xE2 ISO 3200"), std::string::npos);  // 低光 ISO 3200

  // The image OK wrote is a run's with the saved values, not one with the later 70.
  ExpectImageOfSettings(out, kNoisy, {"--set", "stvK=90"}, {"--set", "stvK=70"}, "save-roundtrip");
}

TEST_F(SavePresetRuns, APresetFolderThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
  // The preset folder lies below a file, so no file can be made in it.
  const std::string blocker = mFolder + "\\blocked";
  ASSERT_TRUE(GetFileSystem()->WriteWholeFile(blocker, "not a folder"));
  {
    auto application = LoadApplication();
    application->GetPreferences().SetPresetLocation(blocker + "\\presets");
    application->SavePreferences();
  }
  const std::string message = WorkFile("save-failed-message.txt"), after = WorkFile("save-failed-dialog.txt");
  std::vector<std::string> script = {"wait-window \"Grainmend\"", "wait-idle", "key ctrl+s",
                                     "wait-window " + Quote(kSaveTitle), "wait-idle"};
  for (const std::string& step : TypeTexts(kName, kGroup, kComment)) script.push_back(step);
  // The message box over the dialog carries the product's name and lies above it.
  script.insert(script.end(), {"click-text " + Quote(kOK), "wait 1000", "wait-window \"Grainmend\"", "wait-idle",
                               "dump " + Quote(message), "screenshot-screen " + Quote(Shot("save-preset-failed.png")),
                               "key enter", "wait-window " + Quote(kSaveTitle), "wait-idle", "dump " + Quote(after),
                               "click-text " + Quote(kCancel), "wait-window \"Grainmend\"",
                               "click-text " + Quote(kCancel)});
  const CHostRun run = RunWindow("save-failed", script, {kNoisy, WorkFile("save-failed-out.png")});
  GetFileSystem()->RemoveFile(blocker);
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;

  const CWindowDump box = Dump(message);
  bool said = false;
  for (const CDumpChild& child : box.children) said = said || child.text == kSaveFailedMessage;
  EXPECT_TRUE(said) << "no message of the failed write";
  const CWindowDump dialog = Dump(after);
  EXPECT_EQ(dialog.title, kSaveTitle);
  const std::vector<CDumpChild> edits = ChildrenOf(dialog, "Edit");
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].text, kName);
  EXPECT_EQ(edits[1].text, kGroup);
  EXPECT_EQ(edits[2].text, kComment);
  EXPECT_EQ(PresetFiles(), mBefore);
}
