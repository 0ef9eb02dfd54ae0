// Bracketing in the real module and host, as a user does it: the level slider's menu
// "曝光" > "5 预览 / 步骤: 4" makes five tabs around the level, and the first of them is
// what OK renders; the "曝光" button's dialog (参数暴光) chooses the count, the step and
// whether the open previews stay, and its series meets the limit of 100 tabs: the
// warning when fewer were made, the stop message when none could be. Screenshots:
// build/win32/screenshots/bracketing-menu.png, bracketing-tabs.png, bracketing-dialog.png,
// bracketing-fewer.png and bracketing-stop.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowRuns.h"
#include "WindowRunsFixture.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

const std::string kNoisy = std::string(GM_TEST_DATA_DIR) + "/chelsea-eyes-noisy.png";
const std::string kAddPreview = Utf8(u8"添加预览");
const std::string kBracketing = Utf8(u8"曝光");
const std::string kDialogTitle = Utf8(u8"参数暴光");
const std::string kFewerText = Utf8(u8"并非所有的预览创建的。你已经达到了最大数量的预览.");
const std::string kStopText = Utf8(u8"你已经达到了最大数量的预览。请继续关闭一些预览.");

std::string Quote(const std::string& text) { return QuoteForScript(text); }
std::string Shot(const std::string& name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }

CWindowDump DumpAt(const std::string& path) {
  CWindowDump dump;
  EXPECT_TRUE(ReadWindowDump(path, dump)) << path;
  return dump;
}

void AddPreviews(std::vector<std::string>& script, int32_t times) {
  for (int32_t i = 0; i < times; ++i) script.push_back("click-text " + Quote(kAddPreview));
  script.push_back("wait-idle");
}

bool AddPreviewEnabled(const std::string& dumpPath) {
  const CDumpChild* button = DumpAt(dumpPath).Find(kAddPreview);
  EXPECT_NE(button, nullptr) << dumpPath;
  return button != nullptr && button->enabled;
}

// The top "亮度" row of the left column: the luminance level's slider.
CPoint LevelSlider(const CWindowDump& dump) {
  const CDumpChild* top = nullptr;
  for (const CDumpChild& child : dump.children) {
    if (child.visible && child.rect.right < 300 && child.text == Utf8(u8"亮度") &&
        (top == nullptr || child.rect.top < top->rect.top)) {
      top = &child;
    }
  }
  if (top == nullptr) return CPoint{-1, -1};
  return CPoint{(top->rect.left + top->rect.right) / 2, (top->rect.top + top->rect.bottom) / 2};
}

// A message box of the module: its text in a static child.
bool SaysInStatic(const CWindowDump& dump, const std::string& text) {
  return std::any_of(dump.children.begin(), dump.children.end(),
                     [&](const CDumpChild& child) { return child.className == "Static" && child.text == text; });
}

// A silent run from the defaults with the settings; the image it writes.
CRaster Silent(const std::string& folder, const std::vector<std::string>& settings, const std::string& out) {
  GetFileSystem()->RemoveFile(folder + "\\LastUsed.xml");
  std::vector<std::string> args = settings;
  args.insert(args.end(), {"--play-info", "2", kNoisy, out});
  const CHostRun run = RunHost(GM_FILTER_MODULE, args);
  EXPECT_EQ(run.exit, kExitSuccess) << run.output;
  CRaster image;
  EXPECT_TRUE(ReadRaster(out, image)) << out;
  return image;
}

}  // namespace

TEST_F(WindowRuns, TheLevelSlidersMenuBracketsFivePreviewsFourApart) {
  const std::string opened = WorkFile("bracket-opened.txt");
  ASSERT_EQ(RunWindow("bracket-opened", {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(opened),
                                         "click-text " + Quote(kCancel)},
                      {kNoisy, WorkFile("bracket-opened-out.png")})
                .exit,
            kExitModuleError);
  const CPoint slider = LevelSlider(DumpAt(opened));
  ASSERT_GE(slider.x, 0) << "no level slider in the window";

  const std::string out = WorkFile("bracket-menu-out.png");
  const std::string room = WorkFile("bracket-95.txt"), full = WorkFile("bracket-100.txt");
  std::vector<std::string> script{"wait-window \"Grainmend\"", "wait-idle",
                                  "right-click " + std::to_string(slider.x) + " " + std::to_string(slider.y),
                                  "choose-menu " + Quote(kBracketing), "wait 300",
                                  "screenshot-screen " + Quote(Shot("bracketing-menu.png")),
                                  "choose-menu " + Quote(Utf8(u8"5 预览 / 步骤: 4")), "wait-idle",
                                  "screenshot " + Quote(Shot("bracketing-tabs.png"))};
  // Five tabs: the bar takes 95 more, and no further one.
  AddPreviews(script, 94);
  script.push_back("dump " + Quote(room));
  AddPreviews(script, 1);
  script.push_back("dump " + Quote(full));
  // The first preview, the lowest of the series, is what OK renders.
  script.insert(script.end(), {"key alt+,", "wait-idle", "click-text " + Quote(kOK)});
  const CHostRun run = RunWindow("bracket-menu", script, {kNoisy, out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(AddPreviewEnabled(room));
  EXPECT_FALSE(AddPreviewEnabled(full));

  CRaster windowImage;
  ASSERT_TRUE(ReadRaster(out, windowImage));
  const CRaster lowest = Silent(mFolder, {"--set", "stvB=-8"}, WorkFile("bracket-lowest.png"));
  const CRaster middle = Silent(mFolder, {}, WorkFile("bracket-middle.png"));
  EXPECT_TRUE(windowImage.samples == lowest.samples);
  EXPECT_FALSE(windowImage.samples == middle.samples);
}

TEST_F(WindowRuns, TheBracketingDialogsSeriesMeetsTheTabLimitWithAWarningThenAStop) {
  const std::string dialog = WorkFile("bracket-dialog.txt"), fewer = WorkFile("bracket-fewer.txt");
  const std::string stop = WorkFile("bracket-stop.txt"), after = WorkFile("bracket-after-fewer.txt");
  // In the dialog's fixed layout the lists' boxes start 130 pixels into their rows.
  std::vector<std::string> script{"wait-window \"Grainmend\"", "wait-idle", "click-text " + Quote(kBracketing),
                                  "wait-window " + Quote(kDialogTitle), "wait-idle", "dump " + Quote(dialog),
                                  "screenshot " + Quote(Shot("bracketing-dialog.png")),
                                  "click 231 183", "choose-menu \"5\"", "wait-idle",
                                  "click 231 213", "choose-menu \"4\"", "wait-idle",
                                  "click-text " + Quote(Utf8(u8"取代公开预览")), "wait-idle",
                                  "click-text " + Quote(kOK), "wait-window \"Grainmend\"", "wait-idle"};
  // Five tabs and 92 more: of the next four copies three fit.
  AddPreviews(script, 92);
  script.insert(script.end(), {"click-text " + Quote(kBracketing), "wait-window " + Quote(kDialogTitle), "wait-idle",
                               "click-text " + Quote(kOK), "wait-window \"Grainmend\"", "wait-idle",
                               "dump " + Quote(fewer), "screenshot " + Quote(Shot("bracketing-fewer.png")),
                               "key enter", "wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(after),
                               // A hundred tabs: none fits.
                               "click-text " + Quote(kBracketing), "wait-window " + Quote(kDialogTitle), "wait-idle",
                               "click-text " + Quote(kOK), "wait-window \"Grainmend\"", "wait-idle",
                               "dump " + Quote(stop), "screenshot " + Quote(Shot("bracketing-stop.png")),
                               "key enter", "wait-window \"Grainmend\"", "wait-idle", "click-text " + Quote(kOK)});
  const CHostRun run = RunWindow("bracket-dialog", script, {kNoisy, WorkFile("bracket-dialog-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;

  const CWindowDump opened = DumpAt(dialog);
  EXPECT_EQ(opened.title, kDialogTitle);
  EXPECT_EQ(opened.clientWidth, 410);
  EXPECT_EQ(opened.clientHeight, 360);
  for (const char8_t* text : {u8"参数: ", u8"数目预览: ", u8"暴光步骤: ", u8"取代公开预览"}) {
    EXPECT_NE(opened.Find(Utf8(text)), nullptr) << Utf8(text);
  }
  // The first parameter of the list, which the stored 0 gave way to, is kept although
  // the preference's range is empty.
  EXPECT_EQ(StoredPreference('prBp'), 'stvB');
  EXPECT_EQ(StoredPreference('prBr'), 5);
  EXPECT_EQ(StoredPreference('prBs'), 4);
  EXPECT_EQ(StoredPreference('prBc'), 0);
  EXPECT_TRUE(SaysInStatic(DumpAt(fewer), kFewerText));
  EXPECT_FALSE(AddPreviewEnabled(after));  // the three copies filled the bar
  EXPECT_TRUE(SaysInStatic(DumpAt(stop), kStopText));
}
