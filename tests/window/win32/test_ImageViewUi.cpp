// The image view and its zoom bar in a real dialog under Wine, inside the emulated
// host's start call: a photograph (the coffee cup of tests/data, mirrored into a
// mosaic of several tiles) served by the host, the host-pixel provider drawing through
// displayPixels, the real noise filter on worker threads with the thread timers of the
// modal loop. New values render until the progress reaches 100, and the view's screen
// pixels are those of a silent render at the zoom's level; the split view's separator
// lies where the view computes it; a held drag pans through real mouse messages; the
// path without a full-size source (forced by the test view) renders the half size.
// Screenshots: build/win32/screenshots/view-*.png (view-dialog.png with the zoom bar).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "UiHarness.h"

#include <objbase.h>

#include "engine/ImageGMFilter.h"
#include "engine/ImageFilterValueProvider.h"
#include "engine/NoiseProfile.h"
#include "engine/ParameterFixture.h"
#include "engine/TestImageProvider.h"
#include "engine/TestNoiseProfile.h"
#include "image/HostProviderHarness.h"
#include "image/ImagePSDataProvider.h"
#include "image/ImagePSTile.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/UiFonts.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/Win32Toolkit.h"
#include "tools/host/win32/HostWindow.h"
#include "tools/MirroredMosaic.h"
#include "tools/host/win32/WicCodec.h"
#include "window/ImageView.h"
#include "window/ImageViewZoom.h"

using namespace gm::filterhost;

namespace {

constexpr int32_t kClientWidth = 760;
constexpr int32_t kClientHeight = 560;
constexpr int32_t kMosaicWidth = 1536;
constexpr int32_t kMosaicHeight = 1024;

// The photograph mirrored into a mosaic, so that the filter area spans several tiles
// and the view can be panned at 100 %.
CHostImage MakeMosaicDocument() {
  CRaster photo;
  std::string error;
  const std::string path = GM_TEST_DATA_DIR "/coffee-cup.png";
  const bool read = ReadImageFile(std::wstring(path.begin(), path.end()), photo, error);
  EXPECT_TRUE(read) << error;
  if (!read || photo.width <= 0 || photo.height <= 0) return CHostImage{};
  const CRaster mosaic = gm::filterhost::testing::MirroredMosaic(photo, kMosaicWidth, kMosaicHeight);
  CHostImage document;
  EXPECT_TRUE(BuildDocument(mosaic, CDocumentRequest{}, document, error)) << error;
  return document;
}

class CDefinitions : public CImageFilterValueProvider {
 public:
  CValue GetValue(int32_t) const override { return CValue(); }
  CParameterDefinitions CopyParameterDefinitions() const override { return FilterDefinitions(); }
};

// The view of the test tree: it can be denied its full-size source, and it keeps the
// texts of its progress box.
class CUiTestView : public CImageView {
 public:
  using CImageView::CImageView;
  bool denyFullSize = false;
  std::vector<int32_t> shownProgress;
  void DrawProgress(ControlDraw& painter) override {
    CImageView::DrawProgress(painter);
    if (IsProgressShown()) shownProgress.push_back(GetLastShownProgress());
  }

 protected:
  bool TryTrialAllocation(uint64_t bytes) override { return !denyFullSize && CImageView::TryTrialAllocation(bytes); }
};

// The dialog that places the view and the bar as the filter window does: the view
// fills the client area but a strip at the bottom, the bar sits centred in the strip.
class CViewDialog : public CProbeDialog {
 public:
  void BuildControls() override {
    view = static_cast<CUiTestView*>(AddChild(std::make_unique<CUiTestView>(this)));
    bar = static_cast<CImageViewZoom*>(AddChild(std::make_unique<CImageViewZoom>(this)));
    SetBuilt(true);
  }
  void LayoutControls() override {
    CRect client;
    GetClientRectAtOrigin(client);
    view->SetRect(CRect{5, 5, client.right - 5, client.bottom - 35});
    const int32_t left = (client.right - CImageViewZoom::kPreferredWidth) / 2;
    bar->SetRect(CRect{left, client.bottom - 28, left + CImageViewZoom::kPreferredWidth, client.bottom - 7});
  }
  CUiTestView* view = nullptr;
  CImageViewZoom* bar = nullptr;
};

// What one start call of the stand-in module sets up: the provider over the host's
// record, the noise filter, and the dialog with the view wired as the window wires it.
struct CViewCall {
  explicit CViewCall(hpp::CStartCall& call)
      : links(WithDisplay(call.links)), provider(call.allocator, call.runState, links), profile(TestNoiseProfile()) {
    filter.SetNoiseProfile(&profile);
    filter.SetOption(&definitions);
    filter.SetMaxRunning(2);
    filter.SetRunState(&call.runState);
  }
  ~CViewCall() { filter.Shutdown(); }
  static CImagePSHostLinks WithDisplay(CImagePSHostLinks links) {
    links.display = GetTileDisplay();
    return links;
  }

  // After the dialog's window exists: the pyramid, the filter, the bar, the first zoom.
  void Wire(bool denyFullSize) {
    CUiTestView& view = *dialog.view;
    view.denyFullSize = denyFullSize;
    view.SetupImages(provider.GetWidth(), provider.GetHeight(), 600, 92, &provider);
    view.SetImageFilter(&filter);
    filter.AddHandler(&view);
    dialog.bar->LinkToView(&view);
    view.SetZoomBar(dialog.bar);
    view.SetSplitMode(kSplitNone);
    view.SetZoom(100.0f, nullptr);
    view.SetReady(true);
  }
  bool IsPending() {
    CImage& result = dialog.view->GetResultImage();
    return filter.HasQueued(&result) || filter.HasRunning(&result);
  }
  // Runs the loop's messages (the scheduler's ticks among them) until nothing of the
  // current level is pending.
  bool PumpUntilRendered() {
    const DWORD start = GetTickCount();
    do {
      PumpUntilIdle(&dialog, 20, 200);
    } while (IsPending() && GetTickCount() - start < 30000);
    PumpUntilIdle(&dialog, 30, 500);
    return !IsPending();
  }

  CImagePSHostLinks links;
  CImagePSDataProvider provider;
  CNoiseProfile profile;
  CDefinitions definitions;
  CImageGMFilter filter;
  CViewDialog dialog;  // last: it goes first
};

// The screen pixels of the view's window (0x00RRGGBB, top-down) and their width.
struct CShot {
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
};

CShot ShootView(CImageView& view, const std::string& name) {
  CShot shot;
  EXPECT_TRUE(SaveWindowScreenshot(static_cast<HWND>(view.GetWindow()), ScreenshotFolder() + "/" + name, &shot.pixels,
                                   &shot.width));
  return shot;
}

uint32_t ScreenColour(ColorRef colour) { return RedOf(colour) << 16 | GreenOf(colour) << 8 | BlueOf(colour); }

// Pixels of the result pane (one pixel in from its edges) that differ from the silent
// render of the current level with the values; the count of pixels compared comes back
// in `compared`. The filter must have changed many samples, or the comparison would not
// tell the result from the original.
int32_t CountMismatches(CViewCall& run, const CValueDataList& values, const CShot& shot, int32_t& compared) {
  int64_t changed = 0;
  CImageView& view = *run.dialog.view;
  CImage level;
  level.CopyGeometry(view.GetResultImage());
  level.SetTileFactory(&run.provider);
  level.CreateTiles();
  CRect pane = view.GetSecondPaneRect();
  pane = CRect{pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1};
  int32_t mismatches = 0;
  compared = 0;
  for (int32_t i = 0; i < level.GetTileCount(); ++i) {
    CImageTile& tile = level.GetTile(i);
    if (!view.IsTileVisible(view.GetResultImage().GetTile(i))) continue;
    if (!tile.LoadPixels()) {
      ADD_FAILURE() << "tile " << i << " has no pixels";
      continue;
    }
    const CMemoryBlock& buffer = GetPSTileData(tile)->GetColourBuffer();
    const std::vector<uint8_t> unfiltered(buffer.GetBytes(), buffer.GetBytes() + buffer.GetSize());
    if (!run.filter.RunNow(&tile, &values, false)) {
      ADD_FAILURE() << "tile " << i << " could not be rendered silently";
      continue;
    }
    for (size_t k = 0; k < unfiltered.size(); ++k) changed += unfiltered[k] != buffer.GetBytes()[k] ? 1 : 0;
    float ox = 0.0f;
    float oy = 0.0f;
    view.GetResultTileOrigin(view.GetResultImage().GetTile(i), ox, oy);
    const CRect outer = tile.GetOuterRect();
    const CRect cell = tile.GetCellRect();
    const uint8_t* samples = GetPSTileData(tile)->GetColourBuffer().GetBytes();
    const size_t plane = size_t(outer.Width()) * outer.Height();
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
      for (int32_t x = cell.left; x < cell.right; ++x) {
        const int32_t sx = static_cast<int32_t>(ox) + x - outer.left;
        const int32_t sy = static_cast<int32_t>(oy) + y - outer.top;
        if (!pane.Contains(sx, sy)) continue;
        const size_t at = size_t(y - outer.top) * outer.Width() + (x - outer.left);
        const uint32_t expected = uint32_t(samples[at]) << 16 | uint32_t(samples[plane + at]) << 8 | samples[2 * plane + at];
        ++compared;
        if (shot.At(sx, sy) != expected) ++mismatches;
      }
    }
  }
  level.ReleaseTiles();
  EXPECT_GT(changed, compared / 4);
  return mismatches;
}

class ImageViewUi : public PainterUi {
 public:
  static void SetUpTestSuite() {
    // The image codecs are COM objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PainterUi::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    PainterUi::TearDownTestSuite();
    CoUninitialize();
  }

 protected:
  void SetUp() override {
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    watchdog = std::make_unique<CWatchdog>(90000);
  }
  void TearDown() override {
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
    SetTimerBackend(previousTimers);
  }
  // Runs the body as the start call over the mosaic, in the host that draws with GDI.
  void InHost(const std::function<void(hpp::CStartCall&)>& body) {
    CGdiHostPlatform platform;
    hpp::CHostSetup setup;
    setup.platform = &platform;
    CHostImage document = MakeMosaicDocument();
    ASSERT_EQ(document.width, kMosaicWidth);
    const hpp::CHostRun run = hpp::RunInHost(std::move(document), setup, body);
    EXPECT_TRUE(run.ok);
  }

  std::unique_ptr<CWatchdog> watchdog;
  CTimerBackend* previousTimers = nullptr;
};

}  // namespace

TEST_F(ImageViewUi, ValuesRenderToOneHundredAndShowTheFilteredPixels) {
  InHost([&](hpp::CStartCall& call) {
    CViewCall run(call);
    const CValueDataList values = ToValueList(ParametersWith({{'stvK', 80}, {'stvL', 80}}));
    const CValueDataList stronger = ToValueList(ParametersWith({{'stvK', 100}, {'stvL', 100}, {'stvB', 15}}));
    int32_t mismatches = -1;
    int32_t compared = 0;
    int32_t mismatchesAfterChange = -1;
    int32_t comparedAfterChange = 0;
    int32_t progressAtEnd = 0;
    CPoint scrollBefore;
    CPoint scrollAfter;
    CPoint press;
    CScript script(
        {
            [&] {
              ShowDialogWithClientSize(run.dialog, kClientWidth, kClientHeight);
              run.Wire(false);
              run.dialog.view->SetParameters(values, false);
              EXPECT_TRUE(run.PumpUntilRendered());
              progressAtEnd = run.dialog.view->GetVisibleProgress();
              mismatches = CountMismatches(run, values, ShootView(*run.dialog.view, "view-rendered.png"), compared);
              // The whole dialog, with the zoom bar under the view.
              EXPECT_TRUE(SaveWindowScreenshot(static_cast<HWND>(run.dialog.GetWindow()),
                                               ScreenshotFolder() + "/view-dialog.png"));
            },
            [&] {
              // A changed value renders again; the view then shows the new result.
              run.dialog.view->SetParameters(stronger, false);
              EXPECT_TRUE(run.PumpUntilRendered());
              mismatchesAfterChange = CountMismatches(run, stronger, ShootView(*run.dialog.view, "view-changed.png"),
                                                      comparedAfterChange);
              // A held drag from the pane's centre, through real mouse messages.
              scrollBefore = run.dialog.view->GetScrollOffset();
              const POINT centre = CentreOf(run.dialog.view->GetWindow());
              press = CPoint{centre.x, centre.y};
              PostMouse(WM_LBUTTONDOWN, centre, MK_LBUTTON);
            },
            [&] { PostMouse(WM_MOUSEMOVE, POINT{press.x - 60, press.y - 40}, MK_LBUTTON); },
            [&] { PostMouse(WM_MOUSEMOVE, POINT{press.x - 120, press.y - 80}, MK_LBUTTON); },
            [&] { PostMouse(WM_LBUTTONUP, POINT{press.x - 120, press.y - 80}); },
            [&] {
              scrollAfter = run.dialog.view->GetScrollOffset();
              run.dialog.Close(CGenericDialog::kResultCancel);
            },
        },
        60);
    run.dialog.DoModal(nullptr, "Grainmend", true);
    EXPECT_EQ(progressAtEnd, 100);
    ASSERT_FALSE(run.dialog.view->shownProgress.empty());
    EXPECT_LT(run.dialog.view->shownProgress.front(), 100);
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(mismatches, 0) << "of " << compared;
    EXPECT_GT(comparedAfterChange, 100000);
    EXPECT_EQ(mismatchesAfterChange, 0) << "of " << comparedAfterChange;
    EXPECT_EQ(scrollAfter.x, scrollBefore.x - 120);
    EXPECT_EQ(scrollAfter.y, scrollBefore.y - 80);
  });
}

// The separator's two lines, dark then light, along the whole first pane.
static void ExpectSeparator(const CShot& shot, const CRect& first, bool vertical) {
  ControlDraw painter(nullptr);
  const ColorRef background = painter.PreviewBackgroundColor();
  const uint32_t dark = ScreenColour(painter.Darken(background));
  const uint32_t light = ScreenColour(painter.Lighten(background));
  if (vertical) {
    ASSERT_GT(shot.width, first.right + 20);
  } else {
    ASSERT_GT(shot.pixels.size() / size_t(shot.width), size_t(first.bottom + 20));
  }
  int32_t along = 0;
  const int32_t length = vertical ? first.bottom - first.top : first.right - first.left;
  for (int32_t i = 0; i < length; ++i) {
    const bool found = vertical ? shot.At(first.right + 1, first.top + i) == dark &&
                                      shot.At(first.right + 2, first.top + i) == light
                                : shot.At(first.left + i, first.bottom + 1) == dark &&
                                      shot.At(first.left + i, first.bottom + 2) == light;
    along += found ? 1 : 0;
  }
  EXPECT_EQ(along, length) << (vertical ? "vertical" : "horizontal");
  // The picture lies on both sides of it.
  const CPoint before = vertical ? CPoint{first.right - 20, (first.top + first.bottom) / 2}
                                 : CPoint{(first.left + first.right) / 2, first.bottom - 20};
  const CPoint after = vertical ? CPoint{first.right + 20, before.y} : CPoint{before.x, first.bottom + 20};
  EXPECT_NE(shot.At(before.x, before.y), dark);
  EXPECT_NE(shot.At(after.x, after.y), dark);
}

TEST_F(ImageViewUi, SplitViewShowsTheSeparatorWhereTheViewComputesIt) {
  InHost([&](hpp::CStartCall& call) {
    CViewCall run(call);
    const CValueDataList values = ToValueList(ParametersWith({{'stvK', 100}, {'stvL', 100}}));
    CShot vertical;
    CShot horizontal;
    CRect besideFirst;
    CRect aboveFirst;
    // As the window's split commands do: the mode, then a redraw of the view.
    auto split = [&](int32_t mode) {
      run.dialog.view->SetSplitMode(mode);
      run.dialog.view->RefreshAll();
      EXPECT_TRUE(run.PumpUntilRendered());
    };
    CScript script(
        {
            [&] {
              ShowDialogWithClientSize(run.dialog, kClientWidth, kClientHeight);
              run.Wire(false);
              run.dialog.view->SetParameters(values, false);
              run.dialog.view->SetZoom(50.0f, nullptr);
              split(kSplitVertical);
              besideFirst = run.dialog.view->GetFirstPaneRect();
              vertical = ShootView(*run.dialog.view, "view-split-vertical.png");
              split(kSplitHorizontal);
              aboveFirst = run.dialog.view->GetFirstPaneRect();
              horizontal = ShootView(*run.dialog.view, "view-split-horizontal.png");
              run.dialog.Close(CGenericDialog::kResultCancel);
            },
        },
        60);
    run.dialog.DoModal(nullptr, "Grainmend", true);
    ExpectSeparator(vertical, besideFirst, true);
    ExpectSeparator(horizontal, aboveFirst, false);
  });
}

TEST_F(ImageViewUi, WithoutFullSizeSourceTheHalfSizeRenders) {
  InHost([&](hpp::CStartCall& call) {
    CViewCall run(call);
    const CValueDataList values = ToValueList(ParametersWith({{'stvK', 90}}));
    int32_t mismatches = -1;
    int32_t compared = 0;
    float zoom = 0.0f;
    int32_t level = 0;
    CScript script(
        {
            [&] {
              ShowDialogWithClientSize(run.dialog, kClientWidth, kClientHeight);
              run.Wire(true);
              run.dialog.view->SetParameters(values, false);
              EXPECT_TRUE(run.PumpUntilRendered());
              zoom = run.dialog.view->GetZoom();
              level = run.dialog.view->GetLevelPercent();
              mismatches = CountMismatches(run, values, ShootView(*run.dialog.view, "view-half-size.png"), compared);
              run.dialog.Close(CGenericDialog::kResultCancel);
            },
        },
        60);
    run.dialog.DoModal(nullptr, "Grainmend", true);
    EXPECT_FALSE(run.dialog.view->HasFullSizeSource());
    EXPECT_EQ(zoom, 50.0f);
    EXPECT_EQ(level, 50);
    EXPECT_GT(compared, 50000);
    EXPECT_EQ(mismatches, 0) << "of " << compared;
  });
}
