// The parameter panel and the shortcuts of the real module's window in the emulated
// host, driven by real mouse and key messages: the left column in both themes, every
// shortcut row, the pages of the tab bar with the range switch, every slider moved once
// and recorded, and sliders whose move changes the image OK writes in the expected
// direction. The places to click come from a first run's dump of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "RecordedValues.h"
#include "WindowRuns.h"
#include "WindowRunsFixture.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

const std::string kNoisy = std::string(GM_TEST_DATA_DIR) + "/chelsea-eyes-noisy.png";
const std::string kClean = std::string(GM_TEST_DATA_DIR) + "/chelsea-eyes.png";

std::string Quote(const std::string& text) { return QuoteForScript(text); }
std::string Shot(const std::string& name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }
std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

CWindowDump Dump(const std::string& path) {
  CWindowDump dump;
  EXPECT_TRUE(ReadWindowDump(path, dump)) << path;
  return dump;
}

// The panel's slider rows by page, the places of its tabs and of the range switch, read
// from a dump of the window as it opened. Rows of a page share their rectangles with
// the rows of the other pages, so a row is known by its page and its label.
struct CPanelPlaces {
  CRect tabBar;
  CRect reductionsSwitch, levelsSwitch;
  // The visible rows of the opened window: the fixed groups and the detail page.
  std::vector<CDumpChild> openRows;
  bool found = false;

  // Tab i of the bar: the tabs' widths follow their texts in the window's font.
  CPoint Tab(int32_t index) const {
    static constexpr int32_t kTabCentres[] = {27, 64, 135};
    return CPoint{tabBar.left + kTabCentres[index], (tabBar.top + tabBar.bottom) / 2};
  }
};

const std::set<std::string>& SliderLabels() {
  static const std::set<std::string> labels = {
      Utf8(u8"亮度"), Utf8(u8"颜色"), Utf8(u8"锐化"), Utf8(u8"对比"), Utf8(u8"高频率"), Utf8(u8"中频"),
      Utf8(u8"低频率"), Utf8(u8"非常低"), Utf8(u8"阴影"), Utf8(u8"中间调"), Utf8(u8"高光"), Utf8(u8"红色"),
      Utf8(u8"黄色"), Utf8(u8"绿色"), Utf8(u8"青色"), Utf8(u8"蓝色"), Utf8(u8"洋红"), Utf8(u8"中性色")};
  return labels;
}

// The visible slider rows left of the preview column, top to bottom.
std::vector<CDumpChild> VisibleRows(const CWindowDump& dump) {
  std::vector<CDumpChild> rows;
  for (const CDumpChild& child : dump.children) {
    if (child.visible && child.rect.right < 300 && SliderLabels().count(child.text) != 0) rows.push_back(child);
  }
  std::sort(rows.begin(), rows.end(), [](const CDumpChild& a, const CDumpChild& b) { return a.rect.top < b.rect.top; });
  return rows;
}

CPanelPlaces ReadPlaces(const CWindowDump& dump) {
  CPanelPlaces places;
  bool bar = false, levels = false, reductions = false;
  for (const CDumpChild& child : dump.children) {
    if (child.rect.right >= 300) continue;
    if (child.className == "Button" && child.text.empty() && child.rect.Height() == 26) {
      places.tabBar = child.rect;
      bar = true;
    }
    if (child.className != "Button") continue;
    if (child.text == Utf8(u8"降噪程度")) {
      places.levelsSwitch = child.rect;
      levels = true;
    }
    if (child.text == Utf8(u8"噪点减少")) {
      places.reductionsSwitch = child.rect;
      reductions = true;
    }
  }
  places.openRows = VisibleRows(dump);
  places.found = bar && levels && reductions;
  return places;
}

// A press on a row's label takes the focus without moving its value.
CPoint LabelOf(const CDumpChild& row) { return CPoint{row.rect.left + 8, (row.rect.top + row.rect.bottom) / 2}; }

// The samples of a client rectangle of a window screenshot (frame included).
std::vector<uint16_t> Region(const std::string& shot, const CWindowDump& dump, const CRect& client) {
  CRaster image;
  EXPECT_TRUE(ReadRaster(shot, image)) << shot;
  std::vector<uint16_t> out;
  if (image.width == 0) return out;
  const int32_t border = (image.width - dump.clientWidth) / 2;
  const int32_t top = image.height - dump.clientHeight - border;
  for (int32_t y = client.top; y < client.bottom; ++y) {
    for (int32_t x = client.left; x < client.right; ++x) {
      for (int32_t c = 0; c < image.channels; ++c) {
        out.push_back(image.samples[(size_t(y + top) * size_t(image.width) + size_t(x + border)) * size_t(image.channels) +
                                    size_t(c)]);
      }
    }
  }
  return out;
}

// A client rectangle of screenshots: the reference shots look different from each
// other, and each further shot looks exactly like its reference.
void ExpectLooks(const CWindowDump& dump, const CRect& rect, const std::vector<std::string>& references,
                 const std::vector<std::pair<std::string, size_t>>& shots) {
  std::vector<std::vector<uint16_t>> looks;
  for (const std::string& reference : references) looks.push_back(Region(Shot(reference), dump, rect));
  for (size_t i = 0; i < looks.size(); ++i) {
    for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_NE(looks[i], looks[j]) << references[i] << " " << references[j];
  }
  for (const auto& [shot, reference] : shots) {
    EXPECT_EQ(Region(Shot(shot), dump, rect), looks[reference]) << shot << " as " << references[reference];
  }
}

// The left column of a window screenshot as a picture of its own.
void WriteLeftColumn(const std::string& shot, const CWindowDump& dump, const std::string& to) {
  CRaster image;
  ASSERT_TRUE(ReadRaster(shot, image)) << shot;
  const int32_t border = (image.width - dump.clientWidth) / 2;
  const int32_t top = image.height - dump.clientHeight - border;
  CRaster column = image;
  column.width = 300;
  column.height = dump.clientHeight;
  column.samples.clear();
  for (int32_t y = 0; y < column.height; ++y) {
    const size_t from = (size_t(y + top) * size_t(image.width) + size_t(border)) * size_t(image.channels);
    column.samples.insert(column.samples.end(), image.samples.begin() + ptrdiff_t(from),
                          image.samples.begin() + ptrdiff_t(from + size_t(column.width) * size_t(image.channels)));
  }
  EXPECT_TRUE(WriteRaster(to, column)) << to;
}

// Mean squared 4-neighbour Laplacian over the inner samples: noise and sharp detail
// raise it, smoothing lowers it.
double HighFrequencyEnergy(const CRaster& r) {
  double sum = 0.0;
  size_t n = 0;
  const int32_t ch = r.channels;
  auto at = [&](int32_t x, int32_t y, int32_t c) { return double(r.samples[(size_t(y) * size_t(r.width) + size_t(x)) * size_t(ch) + size_t(c)]); };
  for (int32_t y = 1; y + 1 < r.height; ++y) {
    for (int32_t x = 1; x + 1 < r.width; ++x) {
      for (int32_t c = 0; c < ch; ++c) {
        const double l = 4 * at(x, y, c) - at(x - 1, y, c) - at(x + 1, y, c) - at(x, y - 1, c) - at(x, y + 1, c);
        sum += l * l;
        ++n;
      }
    }
  }
  return n != 0 ? sum / double(n) : 0.0;
}

class ParameterPanelRuns : public WindowRuns {
 protected:
  // One run that only opens the window and reads it; the other runs click where it says.
  void SetUp() override {
    const std::string dump = WorkFile("panel-open.txt"), shot = Shot("panel-open-black.png");
    const CHostRun run = RunWindow("panel-open",
                                   {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(dump),
                                    "screenshot " + Quote(shot), "click-text " + Quote(kCancel)},
                                   {kNoisy, WorkFile("panel-open-out.png")});
    ASSERT_EQ(run.exit, kExitModuleError) << run.output;
    mOpened = Dump(dump);
    mPlaces = ReadPlaces(mOpened);
    ASSERT_TRUE(mPlaces.found) << "the tab bar or the range switch is missing from the dump";
    ASSERT_EQ(mPlaces.openRows.size(), 8u);  // 2 + 2 fixed, 2 + 2 on the detail page
    WriteLeftColumn(shot, mOpened, Shot("panel-left-black.png"));
    // The silver test stores its theme; every other run opens in black.
  }

  CWindowDump mOpened;
  CPanelPlaces mPlaces;
};

}  // namespace

TEST_F(ParameterPanelRuns, TheLeftColumnFitsTheSettingsGroupInBothThemes) {
  // Every row inside the settings column, none overlapping the next.
  const CDumpChild* settings = mOpened.Find(Utf8(u8"设置"));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->rect.left, 8);
  EXPECT_EQ(settings->rect.right, 263);
  for (size_t i = 0; i < mOpened.children.size(); ++i) {
    const CDumpChild& child = mOpened.children[i];
    if (child.rect.left >= settings->rect.right || child.rect.left < settings->rect.left) continue;
    EXPECT_LE(child.rect.right, settings->rect.right) << child.text;
    EXPECT_LE(child.rect.bottom, settings->rect.bottom) << child.text;
  }
  for (size_t i = 1; i < mPlaces.openRows.size(); ++i) {
    EXPECT_GE(mPlaces.openRows[i].rect.top, mPlaces.openRows[i - 1].rect.bottom);
  }
  EXPECT_GT(mPlaces.tabBar.top, mPlaces.openRows[3].rect.bottom);
  EXPECT_LT(mPlaces.tabBar.bottom, mPlaces.openRows[4].rect.top);

  // The silver theme, on the range page.
  StorePreferences({{'prTm', 1}});
  const std::string shot = Shot("panel-range-silver.png");
  const CHostRun run = RunWindow("panel-silver",
                                 {"wait-window \"Grainmend\"", "wait-idle", "screenshot " + Quote(Shot("panel-open-silver.png")),
                                  "click " + At(mPlaces.Tab(2)), "wait-idle", "screenshot " + Quote(shot),
                                  "click-text " + Quote(kCancel)},
                                 {kNoisy, WorkFile("panel-silver-out.png")});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;
  WriteLeftColumn(Shot("panel-open-silver.png"), mOpened, Shot("panel-left-silver.png"));
  WriteLeftColumn(shot, mOpened, Shot("panel-range-left-silver.png"));
}

// Every shortcut row by real key messages. History: two changes, undone and redone by
// both codes of each row, Ctrl+Shift+Z doing nothing, so the recorded values tell each
// key's work apart. Split and zoom: the caption's split buttons and the zoom bar show
// the mode and the zoom each key set. Adding and navigating previews open and close no
// window; both save-preset keys open the save-preset dialog, whose Cancel closes it
// back into the window.
TEST_F(ParameterPanelRuns, EveryShortcutRowAnswersThroughRealKeys) {
  const CDumpChild& luminance = mPlaces.openRows[2];  // 噪点减少 / 亮度, 'stvK'
  const CDumpChild& colour = mPlaces.openRows[3];     // 噪点减少 / 颜色, 'stvL'
  const std::string recorded = WorkFile("keys-recorded.txt");
  std::vector<std::string> script = {"wait-window \"Grainmend\"", "wait-idle",
                                     // Nothing to undo or redo yet.
                                     "key ctrl+z", "key ctrl+y", "screenshot " + Quote(Shot("k-start.png")),
                                     "click " + At(LabelOf(luminance)), "key shift+down", "wait 700",
                                     "click " + At(LabelOf(colour)), "key shift+down", "wait 700",
                                     "key ctrl+z",       // 'stvL' back to 100
                                     "key ctrl+f11",     // 'stvK' back to 100
                                     "key ctrl+y",       // 'stvK' 90 again
                                     "key ctrl+f10",     // 'stvL' 90 again
                                     "key ctrl+shift+z"  // nothing
  };
  // Each split and zoom key, then a screenshot of what it did.
  const char* shots[][2] = {{"ctrl+alt+h", "k-split-h.png"},      {"ctrl+alt+v", "k-split-v.png"},
                            {"ctrl+alt+f", "k-split-f.png"},      {"ctrl+alt+num8", "k-split-num8.png"},
                            {"ctrl+alt+num6", "k-split-num6.png"}, {"ctrl+alt+f7", "k-split-f7.png"},
                            {"ctrl+=", "k-zoom-in.png"},          {"ctrl+-", "k-zoom-out.png"},
                            {"ctrl+num+", "k-zoom-pad-in.png"},   {"ctrl+num-", "k-zoom-pad-out.png"},
                            {"ctrl+0", "k-zoom-fit.png"},         {"ctrl+alt+0", "k-zoom-100.png"},
                            {"ctrl+num0", "k-zoom-pad-fit.png"},  {"ctrl+alt+num0", "k-zoom-pad-100.png"}};
  for (const auto& shot : shots) {
    script.push_back(std::string("key ") + shot[0]);
    script.push_back("wait-idle");
    script.push_back("screenshot " + Quote(Shot(shot[1])));
  }
  for (const char* key : {"ctrl+n", "ctrl+num.", "ctrl+s", "ctrl+f4", "alt+,", "alt+.", "alt+[", "alt+]"}) {
    script.push_back(std::string("key ") + key);
    if (std::string(key) == "ctrl+s" || std::string(key) == "ctrl+f4") {
      script.insert(script.end(), {"wait-window " + Quote(Utf8(u8"保存设置")), "wait-idle",
                                   "click-text " + Quote(kCancel), "wait-window \"Grainmend\""});
    }
  }
  script.push_back("wait-idle");
  script.push_back("dump " + Quote(WorkFile("k-end.txt")));
  script.push_back("click-text " + Quote(kOK));
  const CHostRun run = RunWindow("keys", script, {"--record", recorded, kNoisy, WorkFile("keys-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;

  const CPresetValues values(PresetTextOf(ReadDescriptorFile(recorded)));
  ASSERT_TRUE(values.read);
  EXPECT_EQ(values.ValueOf('stvK'), 90);
  EXPECT_EQ(values.ValueOf('stvL'), 90);
  // The last split key stored its mode at OK.
  EXPECT_EQ(StoredPreference('prPs'), 2);

  // The split buttons show the mode: one look for each mode, the same by either key.
  ExpectLooks(mOpened, CRect{384, 11, 466, 36}, {"k-start.png", "k-split-h.png", "k-split-v.png"},
              {{"k-split-f.png", 0}, {"k-split-num8.png", 1}, {"k-split-num6.png", 0}, {"k-split-f7.png", 2}});
  // The zoom bar shows the zoom: 100 % at the start, back after each way down and after
  // Ctrl+Alt+0; the best fit of a small picture is another zoom.
  ExpectLooks(mOpened, CRect{430, 716, 680, 737}, {"k-start.png", "k-zoom-in.png", "k-zoom-fit.png"},
              {{"k-zoom-out.png", 0}, {"k-zoom-pad-in.png", 1}, {"k-zoom-pad-out.png", 0}, {"k-zoom-100.png", 0},
               {"k-zoom-pad-fit.png", 2}, {"k-zoom-pad-100.png", 0}});

  // Adding and navigating previews opened no window and closed none, and the save
  // dialogs closed again: the window stood as before, its one top-level window.
  const CWindowDump end = Dump(WorkFile("k-end.txt"));
  EXPECT_EQ(end.title, "Grainmend");
  EXPECT_EQ(end.children.size(), mOpened.children.size());
}

// The pages through the tab bar and the range switch through its radio buttons: the
// shown rows are those of the chosen page, and the choice between the range levels and
// reductions holds across page changes.
TEST_F(ParameterPanelRuns, TabsShowTheirPagesAndTheRangeSwitchHolds) {
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"click " + At(mPlaces.Tab(1)), "p-frequency.txt"},
      {"click " + At(mPlaces.Tab(2)), "p-range.txt"},
      {"click " + At(CPoint{mPlaces.reductionsSwitch.left + 10, mPlaces.reductionsSwitch.top + 10}), "p-reductions.txt"},
      {"click " + At(mPlaces.Tab(0)), "p-detail.txt"},
      {"click " + At(mPlaces.Tab(2)), "p-range-again.txt"},
  };
  std::vector<std::string> script = {"wait-window \"Grainmend\"", "wait-idle"};
  for (const auto& [action, dump] : steps) {
    script.push_back(action);
    script.push_back("wait-idle");
    script.push_back("dump " + Quote(WorkFile(dump)));
    if (dump == "p-range.txt") script.push_back("screenshot " + Quote(Shot("panel-range-levels-black.png")));
    if (dump == "p-reductions.txt") script.push_back("screenshot " + Quote(Shot("panel-range-reductions-black.png")));
    if (dump == "p-range-again.txt") script.push_back("screenshot " + Quote(Shot("panel-range-again-black.png")));
  }
  script.push_back("click-text " + Quote(kCancel));
  const CHostRun run = RunWindow("pages", script, {kNoisy, WorkFile("pages-out.png")});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;

  auto labels = [](const std::string& dump) {
    std::vector<std::string> texts;
    for (const CDumpChild& row : VisibleRows(Dump(WorkFile(dump)))) texts.push_back(row.text);
    return texts;
  };
  const std::string l = Utf8(u8"亮度"), c = Utf8(u8"颜色");
  const std::vector<std::string> frequencies = {Utf8(u8"高频率"), Utf8(u8"中频"), Utf8(u8"低频率"), Utf8(u8"非常低")};
  std::vector<std::string> expected = {l, c, l, c};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), frequencies.begin(), frequencies.end());
  EXPECT_EQ(labels("p-frequency.txt"), expected);
  const std::vector<std::string> range = {l, c, l, c, Utf8(u8"阴影"), Utf8(u8"中间调"), Utf8(u8"高光"),
                                          Utf8(u8"红色"), Utf8(u8"黄色"), Utf8(u8"绿色"), Utf8(u8"青色"),
                                          Utf8(u8"蓝色"), Utf8(u8"洋红"), Utf8(u8"中性色")};
  // One set at a time shares each range group's place: the rows never double.
  EXPECT_EQ(labels("p-range.txt"), range);
  EXPECT_EQ(labels("p-reductions.txt"), range);
  EXPECT_EQ(labels("p-detail.txt"), (std::vector<std::string>{l, c, l, c, l, c, Utf8(u8"锐化"), Utf8(u8"对比")}));
  EXPECT_EQ(labels("p-range-again.txt"), range);

  // Which set is shown: the level rows read "0", the reduction rows "100 %", in the
  // same places.
  CRect shadows{};
  for (const CDumpChild& child : mOpened.children) {
    if (child.text == Utf8(u8"阴影")) shadows = child.rect;
  }
  const auto levels = Region(Shot("panel-range-levels-black.png"), mOpened, shadows);
  const auto reductions = Region(Shot("panel-range-reductions-black.png"), mOpened, shadows);
  EXPECT_NE(levels, reductions);
  EXPECT_EQ(Region(Shot("panel-range-again-black.png"), mOpened, shadows), reductions);
}

// Every slider moved once by the keys a user presses on it, on every page and in both
// sets of the range page; OK records each value moved by ten steps (levels and detail
// up, reductions down) and no other.
TEST_F(ParameterPanelRuns, EverySliderMovedOnceIsRecordedWithItsMove) {
  // The rows of the hidden pages stand where the dump put them; rows that share a place
  // are one place to click.
  std::vector<CRect> frequency, range;
  const std::set<std::string> frequencyLabels = {Utf8(u8"高频率"), Utf8(u8"中频"), Utf8(u8"低频率"), Utf8(u8"非常低")};
  const std::set<std::string> rangeLabels = {Utf8(u8"阴影"), Utf8(u8"中间调"), Utf8(u8"高光"), Utf8(u8"红色"),
                                             Utf8(u8"黄色"), Utf8(u8"绿色"), Utf8(u8"青色"), Utf8(u8"蓝色"),
                                             Utf8(u8"洋红"), Utf8(u8"中性色")};
  for (const CDumpChild& child : mOpened.children) {
    if (child.rect.right >= 300) continue;
    std::vector<CRect>* into = frequencyLabels.count(child.text) ? &frequency : rangeLabels.count(child.text) ? &range : nullptr;
    if (into != nullptr && std::find(into->begin(), into->end(), child.rect) == into->end()) into->push_back(child.rect);
  }
  auto byTop = [](const CRect& a, const CRect& b) { return a.top < b.top; };
  std::sort(frequency.begin(), frequency.end(), byTop);
  std::sort(range.begin(), range.end(), byTop);
  ASSERT_EQ(frequency.size(), 8u);
  ASSERT_EQ(range.size(), 10u);

  std::vector<std::string> script = {"wait-window \"Grainmend\"", "wait-idle"};
  auto move = [&script](const CRect& row, bool up) {
    script.push_back("click " + At(CPoint{row.left + 8, (row.top + row.bottom) / 2}));
    script.push_back(up ? "key shift+up" : "key shift+down");
  };
  for (size_t i = 0; i < mPlaces.openRows.size(); ++i) move(mPlaces.openRows[i].rect, i != 2 && i != 3);
  script.push_back("click " + At(mPlaces.Tab(1)));
  for (size_t i = 0; i < frequency.size(); ++i) move(frequency[i], i < 4);
  script.push_back("click " + At(mPlaces.Tab(2)));
  for (const CRect& row : range) move(row, true);
  script.push_back("click " + At(CPoint{mPlaces.reductionsSwitch.left + 10, mPlaces.reductionsSwitch.top + 10}));
  for (const CRect& row : range) move(row, false);
  script.push_back("wait-idle");
  script.push_back("click-text " + Quote(kOK));
  const std::string recorded = WorkFile("sliders-recorded.txt");
  const CHostRun run = RunWindow("sliders", script, {"--record", recorded, kNoisy, WorkFile("sliders-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;

  const CPresetValues values(PresetTextOf(ReadDescriptorFile(recorded)));
  ASSERT_TRUE(values.read);
  const int32_t levels[] = {'stvB', 'stvC', 'st4S', 'st4T', 'stvH', 'stvU', 'stvD', 'stvE', 'stvF', 'stvG',
                            'stvQ', 'stvR', 'stvT', 'st4F', 'st4H', 'st4J', 'st4K', 'st4L', 'st4M', 'st4N'};
  const int32_t reductions[] = {'stvK', 'stvL', 'stvM', 'stvN', 'stvO', 'stvP', 'st4B', 'st4C',
                                'st4E', 'st41', 'st43', 'st45', 'st46', 'st47', 'st48', 'st49'};
  for (int32_t id : levels) EXPECT_EQ(values.ValueOf(id), 10) << std::string(reinterpret_cast<const char*>(&id), 4);
  for (int32_t id : reductions) EXPECT_EQ(values.ValueOf(id), 90) << std::string(reinterpret_cast<const char*>(&id), 4);
  EXPECT_EQ(values.ValueOf('stvA'), 0);
}

// A slider moved once changes the image OK writes the way its name says: less luminance
// reduction or more detail protection keep more of the fine structure (noise included),
// a higher noise level smooths more, sharpening raises the fine structure. Before OK the
// preview shows what OK then writes.
TEST_F(ParameterPanelRuns, EachKindOfSliderChangesTheImageOfOKInItsDirection) {
  CRaster clean, baseline;
  ASSERT_TRUE(ReadRaster(kClean, clean));
  const std::string base = WorkFile("direction-base.png");
  ASSERT_EQ(RunHost(GM_FILTER_MODULE, {"--set", "stvK=100", "--play-info", "2", kNoisy, base}).exit, kExitSuccess);
  ASSERT_TRUE(ReadRaster(base, baseline));
  const double baseEnergy = HighFrequencyEnergy(baseline);
  RecordProperty("base_hf_energy", std::to_string(baseEnergy));
  RecordProperty("base_psnr_db", std::to_string(Psnr(baseline, clean)));

  struct CCase {
    const char* name;
    size_t row;   // of the opened window's visible rows
    bool up;      // the key pressed
    bool finer;   // more fine structure than the defaults give
  };
  const CCase cases[] = {{"luminance-reduction", 2, false, true},
                         {"luminance-level", 0, true, false},
                         {"luminance-detail", 4, true, true},
                         {"sharpening", 6, true, true}};
  for (const CCase& c : cases) {
    const std::string out = WorkFile(std::string("direction-") + c.name + ".png");
    const std::string shot = WorkFile(std::string("direction-") + c.name + "-preview.png");
    // Each run starts from the defaults, not from the values the run before kept.
    GetFileSystem()->RemoveFile(mFolder + "\\LastUsed.xml");
    // The preview is looked at once the change has rendered (the progress box gone).
    const CHostRun run = RunWindow(c.name,
                                   {"wait-window \"Grainmend\"", "wait-idle", "click " + At(LabelOf(mPlaces.openRows[c.row])),
                                    c.up ? "key shift+up" : "key shift+down", "wait-idle", "wait 2000",
                                    "screenshot " + Quote(shot), "click-text " + Quote(kOK)},
                                   {kNoisy, out});
    ASSERT_EQ(run.exit, kExitSuccess) << c.name << run.output;
    CRaster result, preview;
    ASSERT_TRUE(ReadRaster(out, result)) << c.name;
    // The window showed the changed values' render, which is what OK wrote, and no
    // longer the defaults' one.
    ASSERT_TRUE(ReadRaster(shot, preview)) << c.name;
    EXPECT_GE(FindPicture(preview, result).x, 0) << c.name << ": the preview is not the image OK wrote";
    EXPECT_EQ(FindPicture(preview, baseline).x, -1) << c.name << ": the preview still shows the defaults' render";
    const double energy = HighFrequencyEnergy(result);
    RecordProperty(std::string(c.name) + "_hf_energy", std::to_string(energy));
    RecordProperty(std::string(c.name) + "_psnr_db", std::to_string(Psnr(result, clean)));
    if (c.finer) {
      EXPECT_GT(energy, baseEnergy * 1.01) << c.name;
    } else {
      EXPECT_LT(energy, baseEnergy * 0.99) << c.name;
    }
  }
}
