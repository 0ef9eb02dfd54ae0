// The filter window of the real module in the emulated host, driven as a user drives
// it: where a first run opens it and what OK, Cancel and Alt do to the image and to
// the settings files; screenshots of a first run in both colour themes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowRuns.h"
#include "WindowRunsFixture.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "model/FileSystem.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Windows.h"

#include <objbase.h>

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

const std::string kReset = Utf8(u8"复位");
const std::string kPrecise = Utf8(u8"精确");
const std::string kAddPreview = Utf8(u8"添加预览");

std::string Quote(const std::string& text) { return QuoteForScript(text); }

std::string DataFile(const char* name) { return std::string(GM_TEST_DATA_DIR) + "/" + name; }
std::string ScreenshotFile(const char* name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }

CWindowDump Dump(const std::string& path) {
  CWindowDump dump;
  EXPECT_TRUE(ReadWindowDump(path, dump)) << path;
  return dump;
}

TEST_F(WindowRuns, AFirstRunOpensCentredAndOKWritesACleanerImageAndStoresTheWindowState) {
  ASSERT_EQ(::GetACP(), 936u) << "run under the zh_CN locale";
  const std::string in = DataFile("chelsea-eyes-noisy.png"), out = WorkFile("first-out.png");
  const std::string first = WorkFile("first.txt"), resized = WorkFile("resized.txt");
  const CHostRun run = RunWindow("first",
                                 {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(first),
                                  "screenshot " + Quote(ScreenshotFile("window-black.png")),
                                  "click-text " + Quote(kPrecise), "drag 1046 748 1146 848 10", "wait-idle",
                                  "dump " + Quote(resized), "click-text " + Quote(kOK)},
                                 {in, out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(run.Says("start: result 0")) << run.output;

  // Centred in the work area at the first-run size, OK over Cancel in the side column.
  const CWindowDump dump = Dump(first);
  EXPECT_EQ(dump.title, "Grainmend");
  EXPECT_EQ(dump.clientWidth, 1050);
  EXPECT_EQ(dump.clientHeight, 752);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(dump.window.left, (work.left + work.right - dump.window.Width()) / 2);
  EXPECT_EQ(dump.window.top, (work.top + work.bottom - dump.window.Height()) / 2);
  const CDumpChild* ok = dump.Find(kOK);
  const CDumpChild* cancel = dump.Find(kCancel);
  ASSERT_TRUE(ok != nullptr && cancel != nullptr);
  EXPECT_EQ(ok->rect, (CRect{881, 50, 971, 72}));
  EXPECT_EQ(cancel->rect, (CRect{881, 77, 971, 99}));
  const CDumpChild* precise = dump.Find(kPrecise);
  ASSERT_NE(precise, nullptr);
  EXPECT_GT(precise->rect.left, 305);
  EXPECT_LT(precise->rect.right, 805);

  // The grip made the window larger; OK stored that size and the precise quality.
  const CWindowDump after = Dump(resized);
  EXPECT_GT(after.clientWidth, 1050);
  EXPECT_GT(after.clientHeight, 752);
  EXPECT_EQ(StoredPreference('prWw'), after.clientWidth);
  EXPECT_EQ(StoredPreference('prWh'), after.clientHeight);
  EXPECT_EQ(StoredPreference('prWz'), 0);
  EXPECT_EQ(StoredPreference('prPm'), 0);
  EXPECT_EQ(StoredPreference('prPs'), 0);

  // The image the window's values rendered is closer to the clean picture.
  CRaster noisy, clean, result;
  ASSERT_TRUE(ReadRaster(in, noisy));
  ASSERT_TRUE(ReadRaster(DataFile("chelsea-eyes.png"), clean));
  ASSERT_TRUE(ReadRaster(out, result));
  const double before = Psnr(noisy, clean), now = Psnr(result, clean);
  EXPECT_GT(now, before + 1.0) << "PSNR " << before << " dB -> " << now << " dB";
  RecordProperty("psnr_input_db", std::to_string(before));
  RecordProperty("psnr_output_db", std::to_string(now));
}

TEST_F(WindowRuns, CancelWritesNoImageAndStoresNothing) {
  // The old presets were imported already, so the call itself writes no preference.
  StorePreferences({{'prWw', 1100}, {'prWh', 800}, {'prPm', 1}, {'prIm', 1}});
  const std::string stored = PreferencesBytes();
  ASSERT_FALSE(stored.empty());
  const std::string out = WorkFile("cancel-out.png");
  const CHostRun run = RunWindow("cancel",
                                 {"wait-window \"Grainmend\"", "wait-idle", "click-text " + Quote(kPrecise),
                                  "drag 1096 796 1196 896 10", "wait-idle", "click-text " + Quote(kCancel)},
                                 {DataFile("chelsea-eyes-noisy.png"), out});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;
  EXPECT_TRUE(run.Says("start: result -128")) << run.output;
  EXPECT_FALSE(FileExists(out));
  EXPECT_TRUE(PreferencesBytes() == stored) << "the preferences file changed";
  EXPECT_FALSE(FileExists(mFolder + "\\LastUsed.xml"));
}

TEST_F(WindowRuns, AltTurnsCancelIntoAResetThatKeepsTheWindowOpen) {
  const std::string in = WorkFile("alt-in.pnm"), out = WorkFile("alt-out.pnm"), silent = WorkFile("alt-silent.pnm");
  ASSERT_TRUE(WriteRaster(in, MakeRaster(64, 48, 3, 8, 77)));
  const std::string down = WorkFile("alt-down.txt"), reset = WorkFile("alt-reset.txt"), up = WorkFile("alt-up.txt");
  const CHostRun run = RunWindow("alt",
                                 {"wait-window \"Grainmend\"", "wait-idle", "keydown alt", "wait-idle",
                                  "dump " + Quote(down), "click-text " + Quote(kReset), "wait-idle",
                                  "dump " + Quote(reset), "keyup alt", "wait-idle", "dump " + Quote(up),
                                  "click-text " + Quote(kOK)},
                                 {"--set", "stvK=35", in, out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  const CWindowDump held = Dump(down);
  EXPECT_NE(held.Find(kReset), nullptr);
  EXPECT_EQ(held.Find(kCancel), nullptr);
  // The reset kept the window open; the label follows Alt.
  const CWindowDump afterReset = Dump(reset);
  EXPECT_EQ(afterReset.title, "Grainmend");
  EXPECT_NE(afterReset.Find(kReset), nullptr);
  const CWindowDump released = Dump(up);
  EXPECT_NE(released.Find(kCancel), nullptr);
  EXPECT_EQ(released.Find(kReset), nullptr);
  // The values the call started with are the ones rendered.
  ASSERT_EQ(RunHost(GM_FILTER_MODULE, {"--set", "stvK=35", "--play-info", "2", in, silent}).exit, kExitSuccess);
  CRaster windowImage, silentImage;
  ASSERT_TRUE(ReadRaster(out, windowImage));
  ASSERT_TRUE(ReadRaster(silent, silentImage));
  EXPECT_TRUE(windowImage.samples == silentImage.samples);
}

TEST_F(WindowRuns, AFirstRunInTheSilverTheme) {
  StorePreferences({{'prTm', 1}});
  const std::string shot = ScreenshotFile("window-silver.png");
  const CHostRun run = RunWindow("silver",
                                 {"wait-window \"Grainmend\"", "wait-idle", "screenshot " + Quote(shot),
                                  "click-text " + Quote(kCancel)},
                                 {DataFile("chelsea-eyes-noisy.png"), WorkFile("silver-out.png")});
  EXPECT_EQ(run.exit, kExitModuleError) << run.output;
  EXPECT_TRUE(FileExists(shot));
}

TEST_F(WindowRuns, PreviewsAreAddedUpToAHundredTabsThenTheAddButtonIsDisabled) {
  const std::string few = WorkFile("tabs-few.txt"), almost = WorkFile("tabs-99.txt"), full = WorkFile("tabs-100.txt");
  std::vector<std::string> script{"wait-window \"Grainmend\"", "wait-idle"};
  const auto add = [&](int32_t times) {
    for (int32_t i = 0; i < times; ++i) script.push_back("click-text " + Quote(kAddPreview));
    script.push_back("wait-idle");
  };
  add(5);
  script.push_back("dump " + Quote(few));
  script.push_back("screenshot " + Quote(ScreenshotFile("preview-tabs.png")));
  add(93);
  script.push_back("dump " + Quote(almost));
  add(1);
  script.push_back("dump " + Quote(full));
  script.push_back("click-text " + Quote(kOK));
  const CHostRun run = RunWindow("tabs", script, {DataFile("chelsea-eyes-noisy.png"), WorkFile("tabs-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;

  for (const std::string& path : {few, almost}) {
    const CDumpChild* button = Dump(path).Find(kAddPreview);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->enabled) << path;
  }
  const CDumpChild* button = Dump(full).Find(kAddPreview);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->enabled);
}

}  // namespace

// ---- The preset drop-down -------------------------------------------------------------------

// The values of the factory preset "默认" as settings of a silent run; the others stay at
// their defaults, as the preset sets them.
const std::vector<std::string> kDefaultPresetSettings = {"--set", "stvK=70", "--set", "stvL=80", "--set", "st4T=5",
                                                         "--set", "stvH=5",  "--set", "stvU=5"};

TEST_F(WindowRuns, ChoosingAPresetInTheListAppliesItsValuesToTheImageOfOK) {
  const std::string in = DataFile("chelsea-eyes-noisy.png"), out = WorkFile("preset-out.png");
  const std::string before = WorkFile("preset-before.txt"), after = WorkFile("preset-after.txt");
  const std::string shot = ScreenshotFile("preset-list-open.png");
  const std::string current = Utf8(u8"  默认"), next = Utf8(u8"  景观");
  // A first run selects the first preset, 默认, without its values. In the open list Down
  // takes the next preset and Up that first one again, which applies its values; Enter
  // closes the list.
  const CHostRun run = RunWindow("preset",
                                 {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(before),
                                  "click-text " + Quote(current), "wait-idle", "key down", "wait-idle",
                                  "dump " + Quote(after), "key up", "wait-idle", "screenshot-screen " + Quote(shot),
                                  "key enter", "wait-idle", "click-text " + Quote(kOK)},
                                 {in, out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_NE(Dump(before).Find(current), nullptr);
  const CWindowDump afterDown = Dump(after);
  EXPECT_NE(afterDown.Find(next), nullptr);
  EXPECT_EQ(afterDown.Find(current), nullptr);
  EXPECT_TRUE(FileExists(shot));

  // OK rendered the chosen preset's values: a silent run with them gives the same
  // bytes, and they differ from the defaults'.
  ExpectImageOfSettings(out, in, kDefaultPresetSettings, {}, "preset");
}
