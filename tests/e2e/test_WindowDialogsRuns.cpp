// The dialogs the filter window opens, reached as a user reaches them in the real
// module and host: "预设" opens the preset manager over the window and "关于" the about
// box; each closes back into the window, which then ends with OK. Screenshots:
// build/win32/screenshots/window-preset-manager.png and window-about.png.
#include <gtest/gtest.h>

#include <string>

#include "WindowRuns.h"
#include "WindowRunsFixture.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

const std::string kNoisy = std::string(GM_TEST_DATA_DIR) + "/chelsea-eyes-noisy.png";

std::string Quote(const std::string& text) { return QuoteForScript(text); }
std::string Shot(const std::string& name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }

// The centre of the topmost visible button with the text (the preset drop-down's
// caption label, below the caption row, reads "预设" too), or (-1, -1).
CPoint ButtonCentre(const CWindowDump& dump, const std::string& text) {
  const CDumpChild* found = nullptr;
  for (const CDumpChild& child : dump.children) {
    if (child.visible && child.className == "Button" && child.text == text &&
        (found == nullptr || child.rect.top < found->rect.top)) {
      found = &child;
    }
  }
  if (found == nullptr) return CPoint{-1, -1};
  return CPoint{(found->rect.left + found->rect.right) / 2, (found->rect.top + found->rect.bottom) / 2};
}

}  // namespace

TEST_F(WindowRuns, ThePresetAndAboutButtonsOpenTheirDialogsOverTheWindow) {
  const std::string dumpPath = WorkFile("dialogs-open.txt");
  ASSERT_EQ(RunWindow("dialogs-open", {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(dumpPath),
                                       "click-text " + Quote(kCancel)},
                      {kNoisy, WorkFile("dialogs-open-out.png")})
                .exit,
            kExitModuleError);
  CWindowDump opened;
  ASSERT_TRUE(ReadWindowDump(dumpPath, opened));
  const CPoint presets = ButtonCentre(opened, Utf8(u8"预设"));
  ASSERT_GE(presets.x, 0) << "no 预设 button in the window";

  const std::string manager = Shot("window-preset-manager.png"), about = Shot("window-about.png");
  const std::string managerDump = WorkFile("dialogs-manager.txt");
  const CHostRun run = RunWindow(
      "dialogs", {"wait-window \"Grainmend\"", "wait-idle",
                  "click " + std::to_string(presets.x) + " " + std::to_string(presets.y),
                  "wait-window " + Quote(Utf8(u8"预设管理器")), "wait-idle", "dump " + Quote(managerDump),
                  "screenshot " + Quote(manager), "click-text " + Quote(kCancel),
                  "wait-window \"Grainmend\"", "click-text " + Quote(Utf8(u8"关于")),
                  "wait-window " + Quote(Utf8(u8"关于")), "wait-idle", "screenshot " + Quote(about),
                  "click-text " + Quote(kOK), "wait-window \"Grainmend\"", "wait-idle", "click-text " + Quote(kOK)},
      {kNoisy, WorkFile("dialogs-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  CWindowDump managerWindow;
  ASSERT_TRUE(ReadWindowDump(managerDump, managerWindow));
  EXPECT_EQ(managerWindow.clientWidth, 400);
  EXPECT_EQ(managerWindow.clientHeight, 480);
  for (const char8_t* text : {u8"重命名", u8"注释", u8"删除", u8"导入", u8"导出"}) {
    EXPECT_GE(ButtonCentre(managerWindow, Utf8(text)).x, 0) << Utf8(text);
  }
  CRaster shot;
  EXPECT_TRUE(ReadRaster(manager, shot));
  EXPECT_TRUE(ReadRaster(about, shot));
}
