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

// The top-left corner at which the whole picture appears in the screenshot, or
// (-1, -1).
CPoint FindPicture(const CRaster& shot, const CRaster& picture) {
  auto same = [&](int32_t sx, int32_t sy, int32_t x, int32_t y) {
    for (int32_t c = 0; c < 3; ++c) {
      if (shot.samples[(size_t(sy) * shot.width + sx) * shot.channels + c] !=
          picture.samples[(size_t(y) * picture.width + x) * picture.channels + c]) {
        return false;
      }
    }
    return true;
  };
  for (int32_t sy = 0; sy + picture.height <= shot.height; ++sy) {
    for (int32_t sx = 0; sx + picture.width <= shot.width; ++sx) {
      bool all = true;
      for (int32_t y = 0; y < picture.height && all; ++y) {
        for (int32_t x = 0; x < picture.width && all; ++x) all = same(sx + x, sy + y, x, y);
      }
      if (all) return CPoint{sx, sy};
    }
  }
  return CPoint{-1, -1};
}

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
