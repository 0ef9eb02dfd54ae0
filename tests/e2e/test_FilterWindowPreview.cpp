// The filter window's preview in the real module and host: once the first render is
// done, the picture the window shows is exactly the image that OK then writes (the same
// values through the same tiles), and not the unfiltered one. Screenshot:
// build/win32/screenshots/window-preview.png.
#include <gtest/gtest.h>

#include <string>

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
  // Kept for review with the other screenshots.
  const std::string shotPath = std::string(GM_SCREENSHOT_DIR) + "/window-preview.png";
  const CHostRun run = RunWindow("preview",
                                 {"wait-window \"Grainmend\"", "wait 4000", "screenshot " + QuoteForScript(shotPath),
                                  "click-text " + QuoteForScript(Utf8(u8"好"))},
                                 {in, out});
  ASSERT_EQ(run.exit, 0u) << run.output;
  CRaster shot, result, noisy;
  ASSERT_TRUE(ReadRaster(shotPath, shot));
  ASSERT_TRUE(ReadRaster(out, result));
  ASSERT_TRUE(ReadRaster(in, noisy));
  ASSERT_GE(shot.channels, 3);
  const CPoint at = FindPicture(shot, result);
  EXPECT_GE(at.x, 0) << "the filtered picture is not on the screen";
  EXPECT_EQ(FindPicture(shot, noisy).x, -1) << "the unfiltered picture is on the screen";
}
