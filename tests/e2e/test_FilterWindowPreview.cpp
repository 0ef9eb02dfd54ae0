// The filter window's preview in the real module and host: once the first render is
// done, the picture the window shows is exactly the image that OK then writes (the same
// values through the same tiles), and not the unfiltered one. Screenshot:
// build/win32/screenshots/window-preview.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowRuns.h"
#include "model/FileSystem.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Windows.h"

#include <objbase.h>

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

std::string DataFile(const char* name) { return std::string(GM_TEST_DATA_DIR) + "/" + name; }

class WindowPreview : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallWin32FileSystem();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
};

}  // namespace

TEST_F(WindowPreview, TheRenderedPreviewIsTheImageOKWrites) {
  const std::string in = DataFile("chelsea-eyes-noisy.png"), out = WorkFile("preview-out.png");
  // The render's time depends on the machine's load: the window is photographed at
  // intervals, and the first photograph that holds the filtered picture is the one
  // judged (and kept for review with the other screenshots).
  constexpr int kShots = 10;
  std::vector<std::string> script{"wait-window \"Grainmend\""};
  std::vector<std::string> shots;
  for (int i = 0; i < kShots; ++i) {
    shots.push_back(WorkFile("preview-shot-" + std::to_string(i) + ".png"));
    script.push_back("wait 1500");
    script.push_back("screenshot " + QuoteForScript(shots.back()));
  }
  script.push_back("click-text " + QuoteForScript(Utf8(u8"好")));
  const CHostRun run = RunWindow("preview", script, {in, out});
  ASSERT_EQ(run.exit, 0u) << run.output;
  CRaster result, noisy;
  ASSERT_TRUE(ReadRaster(out, result));
  ASSERT_TRUE(ReadRaster(in, noisy));
  int rendered = -1;
  CRaster shot;
  for (int i = 0; i < kShots && rendered < 0; ++i) {
    ASSERT_TRUE(ReadRaster(shots[i], shot));
    ASSERT_GE(shot.channels, 3);
    if (FindPicture(shot, result).x >= 0) rendered = i;
  }
  ASSERT_GE(rendered, 0) << "the filtered picture is not on the screen";
  EXPECT_EQ(FindPicture(shot, noisy).x, -1) << "the unfiltered picture is on the screen";
  const std::string kept = std::string(GM_SCREENSHOT_DIR) + "/window-preview.png";
  EXPECT_TRUE(::CopyFileA(shots[rendered].c_str(), kept.c_str(), FALSE));
}
