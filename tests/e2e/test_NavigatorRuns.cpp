// The navigator of the real module's window in the emulated host, driven through real
// mouse messages, over a photograph mosaic larger than the view at 100 %: it shows the
// picture with the red frame of the visible part centred at the start; dragging the
// frame scrolls the view by the frame's move at the picture's scale; a press on the
// picture outside the frame centres the frame there; at the best fit the frame is the
// picture. The frame is read from the screenshots (its red is nowhere in the photograph).
// Screenshots: build/win32/screenshots/navigator-drag-{black,silver}.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WindowRuns.h"
#include "WindowRunsFixture.h"
#include "tools/MirroredMosaic.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

// 2048 x 1536: the navigator shows it at a tenth (n = ceil(2048 / 208) in its 212 x 220
// client), and the view at 100 % shows about a quarter of it across.
constexpr int32_t kMosaicWidth = 2048;
constexpr int32_t kMosaicHeight = 1536;
// The navigator in the window's client area, as the layout of a first run places it.
constexpr CRect kNavigator{820, 466, 1032, 686};
// The frame's move of the drag, in pixels of the picture.
constexpr CPoint kDragBy{40, 25};
// A press on the picture, well away from the frame after the drag, in the navigator.
constexpr CPoint kPressAt{50, 80};

std::string DataFile(const char* name) { return std::string(GM_TEST_DATA_DIR) + "/" + name; }
std::string ScreenshotFile(const char* name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }
std::string Point(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

bool WriteMosaic(const std::string& path) {
  CRaster photo;
  if (!ReadRaster(DataFile("coffee-cup.png"), photo)) return false;
  const CRaster mosaic = gm::filterhost::testing::MirroredMosaic(photo, kMosaicWidth, kMosaicHeight);
  return mosaic.width > 0 && WriteRaster(path, mosaic);
}

// Where the window's client area starts in a screenshot of the whole window.
CPoint ClientOrigin(const CWindowDump& dump) {
  const int32_t border = (dump.window.Width() - dump.clientWidth) / 2;
  return CPoint{border, dump.window.Height() - dump.clientHeight - border};
}

CRaster Shot(const std::string& path) {
  CRaster shot;
  EXPECT_TRUE(ReadRaster(path, shot)) << path;
  return shot;
}

bool IsFrameRed(const CRaster& shot, int32_t x, int32_t y) {
  const size_t at = (size_t(y) * shot.width + x) * shot.channels;
  return shot.samples[at] == 255 && shot.samples[at + 1] == 0 && shot.samples[at + 2] == 0;
}

// The bounds of the red pixels inside the navigator, in the navigator's client
// coordinates (right and bottom exclusive); empty when there are none.
CRect RedFrame(const CRaster& shot, CPoint origin) {
  CRect found{30000, 30000, -30000, -30000};
  for (int32_t y = kNavigator.top; y < kNavigator.bottom; ++y) {
    for (int32_t x = kNavigator.left; x < kNavigator.right; ++x) {
      const int32_t sx = origin.x + x, sy = origin.y + y;
      if (sx >= shot.width || sy >= shot.height || !IsFrameRed(shot, sx, sy)) continue;
      found.left = std::min(found.left, x - kNavigator.left);
      found.top = std::min(found.top, y - kNavigator.top);
      found.right = std::max(found.right, x - kNavigator.left + 1);
      found.bottom = std::max(found.bottom, y - kNavigator.top + 1);
    }
  }
  return found.IsEmpty() ? CRect{} : found;
}

CPoint Centre(const CRect& r) { return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Whether the square of `size` at `at` in the first shot appears in the second moved by
// (dx, dy), pixel for pixel.
bool SameSquare(const CRaster& a, const CRaster& b, CPoint at, int32_t size, int32_t dx, int32_t dy) {
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      for (int32_t c = 0; c < 3; ++c) {
        if (a.samples[(size_t(at.y + y) * a.width + at.x + x) * a.channels + c] !=
            b.samples[(size_t(at.y + y + dy) * b.width + at.x + x + dx) * b.channels + c]) {
          return false;
        }
      }
    }
  }
  return true;
}

// The shift, within `slack` pixels of the expected one, at which the square of the first
// shot appears in the second; false when none matches.
bool FindShift(const CRaster& a, const CRaster& b, CPoint at, int32_t size, CPoint expected, int32_t slack,
               CPoint& shift) {
  for (int32_t dy = expected.y - slack; dy <= expected.y + slack; ++dy) {
    for (int32_t dx = expected.x - slack; dx <= expected.x + slack; ++dx) {
      if (SameSquare(a, b, at, size, dx, dy)) {
        shift = CPoint{dx, dy};
        return true;
      }
    }
  }
  return false;
}

class NavigatorRuns : public WindowRuns {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteMosaic(in)); }
  const std::string in = WorkFile("navigator-in.png");
};

}  // namespace

TEST_F(NavigatorRuns, DraggingAndPressingMoveTheViewAndTheBestFitFrameIsThePicture) {
  const std::string dump = WorkFile("navigator-dump.txt");
  const std::string start = WorkFile("navigator-start.png"), dragged = ScreenshotFile("navigator-drag-black.png");
  const std::string pressed = WorkFile("navigator-pressed.png"), fitted = WorkFile("navigator-fit.png");
  const CPoint centre{(kNavigator.left + kNavigator.right) / 2, (kNavigator.top + kNavigator.bottom) / 2};
  const CPoint to{centre.x + kDragBy.x, centre.y + kDragBy.y};
  const CPoint press{kNavigator.left + kPressAt.x, kNavigator.top + kPressAt.y};
  const CHostRun run = RunWindow("navigator",
                                 {"wait-window \"Grainmend\"", "wait-idle", "wait 5000", "wait-idle",
                                  "dump " + QuoteForScript(dump), "screenshot " + QuoteForScript(start),
                                  // The frame sits around the picture's centre: the drag starts on it.
                                  "drag " + Point(centre) + " " + Point(to) + " 10", "wait 5000", "wait-idle",
                                  "screenshot " + QuoteForScript(dragged), "click " + Point(press), "wait 3000",
                                  "wait-idle", "screenshot " + QuoteForScript(pressed), "key ctrl+0", "wait 2000",
                                  "wait-idle", "screenshot " + QuoteForScript(fitted),
                                  "click-text " + QuoteForScript(kCancel)},
                                 {in, WorkFile("navigator-out.png")});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;

  CWindowDump window;
  ASSERT_TRUE(ReadWindowDump(dump, window));
  bool placed = false;
  for (const CDumpChild& child : window.children) placed = placed || (child.visible && child.rect == kNavigator);
  ASSERT_TRUE(placed) << "no visible navigator at its place";
  const CPoint origin = ClientOrigin(window);

  // At the start: the view at 100 % centred on the image, the frame around the
  // picture's centre; the picture (204 x 153) lies centred in the navigator.
  const CRaster first = Shot(start);
  const CRect atStart = RedFrame(first, origin);
  ASSERT_FALSE(atStart.IsEmpty()) << "no red frame";
  EXPECT_NEAR(Centre(atStart).x, 106, 2);
  EXPECT_NEAR(Centre(atStart).y, 110, 2);
  EXPECT_LT(atStart.Width(), 80);
  EXPECT_LT(atStart.Height(), 100);

  // The drag moved the frame with the pointer, and the view by ten times as much.
  const CRaster second = Shot(dragged);
  const CRect afterDrag = RedFrame(second, origin);
  EXPECT_NEAR(afterDrag.left - atStart.left, kDragBy.x, 1);
  EXPECT_NEAR(afterDrag.top - atStart.top, kDragBy.y, 1);
  EXPECT_EQ(afterDrag.Width(), atStart.Width());
  EXPECT_EQ(afterDrag.Height(), atStart.Height());
  // A square of the view's lower right part at the start shows up 400, 250 pixels up
  // and to the left.
  const CPoint square{origin.x + 740, origin.y + 560};
  CPoint shift;
  EXPECT_TRUE(FindShift(first, second, square, 40, CPoint{-10 * kDragBy.x, -10 * kDragBy.y}, 12, shift))
      << "the view did not follow the frame";

  // A press on the picture outside the frame centres the frame on it.
  const CRect afterPress = RedFrame(Shot(pressed), origin);
  EXPECT_NEAR(Centre(afterPress).x, kPressAt.x, 2);
  EXPECT_NEAR(Centre(afterPress).y, kPressAt.y, 2);

  // At the best fit the whole image is in the view: the frame is the picture.
  const CRect fit = RedFrame(Shot(fitted), origin);
  EXPECT_NEAR(fit.left, 3, 1);
  EXPECT_NEAR(fit.top, 33, 1);
  EXPECT_NEAR(fit.right, 208, 1);
  EXPECT_NEAR(fit.bottom, 186, 1);
}

TEST_F(NavigatorRuns, TheNavigatorAfterADragInTheSilverTheme) {
  StorePreferences({{'prTm', 1}});
  const std::string dragged = ScreenshotFile("navigator-drag-silver.png");
  const CPoint centre{(kNavigator.left + kNavigator.right) / 2, (kNavigator.top + kNavigator.bottom) / 2};
  const CHostRun run = RunWindow(
      "navigator-silver",
      {"wait-window \"Grainmend\"", "wait-idle", "wait 2000",
       "drag " + Point(centre) + " " + Point(CPoint{centre.x - kDragBy.x, centre.y - kDragBy.y}) + " 10",
       "wait 3000", "wait-idle", "screenshot " + QuoteForScript(dragged), "click-text " + QuoteForScript(kCancel)},
      {in, WorkFile("navigator-silver-out.png")});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;
  EXPECT_TRUE(FileExists(dragged));
}
