// The window's context menus in the real module through the emulated host, opened by
// the right button and read and chosen through the UI driver's menu steps: what the
// level and the reduction slider menus hold and enable before and after a change, the
// value items acting on their slider (recorded by OK), the view's menu checking the
// zoom its item set, and the tab menu adding a preview; screenshots of an open slider
// menu with its bracketing submenu and of the view's menu. The places to click come
// from a first run's dump of the window.
#include <gtest/gtest.h>

#include <algorithm>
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

// A screenshot kept for review, a text and a client point as the script writes them.
std::string Shot(const std::string& name) { return std::string(GM_SCREENSHOT_DIR) + "/" + name; }
std::string Quote(const std::string& text) { return QuoteForScript(text); }
std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
CPoint CentreOf(const CRect& r) { return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

CWindowDump Dump(const std::string& path) {
  CWindowDump dump;
  EXPECT_TRUE(ReadWindowDump(path, dump)) << path;
  return dump;
}

CMenuDump MenuDump(const std::string& path) {
  CMenuDump dump;
  EXPECT_TRUE(ReadMenuDump(path, dump)) << path;
  return dump;
}

// Where the menus open: the first two slider rows of the fixed groups (the luminance
// level 'stvB' and the luminance reduction 'stvK'), the preview tab bar and the image
// view, read from the dump of the window as it opened.
struct CMenuPlaces {
  CRect levelRow, reductionRow, tabBar, view;
  bool found = false;
};

CMenuPlaces ReadPlaces(const CWindowDump& dump) {
  CMenuPlaces places;
  const std::string luminance = Utf8(u8"亮度");
  std::vector<CRect> rows;
  for (const CDumpChild& child : dump.children) {
    if (child.visible && child.rect.right < 300 && child.text == luminance) rows.push_back(child.rect);
  }
  std::sort(rows.begin(), rows.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
  // The preview column's children: the tab bar is the topmost of its bars, the view
  // its largest child.
  bool bar = false, view = false;
  for (const CDumpChild& child : dump.children) {
    const CRect& r = child.rect;
    if (!child.visible || child.className != "Button" || !child.text.empty() || r.left < 297 ||
        r.right > dump.clientWidth - 232)
      continue;
    if (r.Height() == 26 && r.Width() > 200 && (!bar || r.top < places.tabBar.top)) {
      places.tabBar = r;
      bar = true;
    }
    if (r.Width() * r.Height() > places.view.Width() * places.view.Height()) {
      places.view = r;
      view = true;
    }
  }
  if (rows.size() >= 2) {
    places.levelRow = rows[0];
    places.reductionRow = rows[1];
  }
  places.found = rows.size() >= 2 && bar && view;
  return places;
}

// A press on a row's label leaves its value alone.
CPoint LabelOf(const CRect& row) { return CPoint{row.left + 8, (row.top + row.bottom) / 2}; }

std::vector<std::string> Enabled(const CMenuDump& menu) {
  std::vector<std::string> labels;
  for (const CMenuDumpItem& item : menu.items) {
    if (item.kind != CMenuDumpItem::EKind::kSeparator && item.enabled) labels.push_back(item.label);
  }
  return labels;
}
std::vector<std::string> Checked(const CMenuDump& menu) {
  std::vector<std::string> labels;
  for (const CMenuDumpItem& item : menu.items) {
    if (item.kind == CMenuDumpItem::EKind::kItem && item.checked) labels.push_back(item.label);
  }
  return labels;
}

class ContextMenuRuns : public WindowRuns {
 protected:
  void SetUp() override {
    const std::string dump = WorkFile("menus-open.txt");
    const CHostRun run = RunWindow("menus-open",
                                   {"wait-window \"Grainmend\"", "wait-idle", "dump " + Quote(dump),
                                    "click-text " + Quote(kCancel)},
                                   {kNoisy, WorkFile("menus-open-out.png")});
    ASSERT_EQ(run.exit, kExitModuleError) << run.output;
    mOpened = Dump(dump);
    mPlaces = ReadPlaces(mOpened);
    ASSERT_TRUE(mPlaces.found) << "the slider rows, the preview tab bar or the view are missing from the dump";
  }

  CWindowDump mOpened;
  CMenuPlaces mPlaces;
};

// The bracketing submenu's lines that both slider menus hold.
const char8_t* const kBracketing[] = {
    u8"  3 预览 / 步骤: 2 40061", u8"  3 预览 / 步骤: 4 40062", u8"  3 预览 / 步骤: 6 40063",
    u8"  3 预览 / 步骤: 8 40064", u8"  3 预览 / 步骤: 10 40065", u8"  -", u8"  5 预览 / 步骤: 2 40066",
    u8"  5 预览 / 步骤: 4 40067", u8"  5 预览 / 步骤: 6 40068"};

}  // namespace

// The level slider's menu at the start of the history and after a change, its bracketing
// submenu opened (the screenshot), "Set to zero (0)" on a level slider and "减少10 (-10)"
// on a reduction slider; OK records both.
TEST_F(ContextMenuRuns, SliderMenusHoldTheirItemsAndActOnTheirSlider) {
  const CPoint level = LabelOf(mPlaces.levelRow), reduction = LabelOf(mPlaces.reductionRow);
  const std::string recorded = WorkFile("menus-sliders-recorded.txt");
  const CHostRun run = RunWindow(
      "menus-sliders",
      {"wait-window \"Grainmend\"", "wait-idle",
       "right-click " + At(level), "dump-menu " + Quote(WorkFile("m-level-start.txt")),
       "choose-menu " + Quote(Utf8(u8"曝光")), "wait 300", "dump-menu " + Quote(WorkFile("m-level-submenu.txt")),
       "screenshot-screen " + Quote(Shot("menu-slider-black.png")), "key escape", "key escape", "wait-idle",
       // A change, then the level back to zero through its menu.
       "click " + At(level), "key shift+up", "wait 700",
       "right-click " + At(level), "dump-menu " + Quote(WorkFile("m-level-changed.txt")),
       "choose-menu " + Quote("Set to zero (0)"), "wait-idle",
       "right-click " + At(reduction), "dump-menu " + Quote(WorkFile("m-reduction.txt")),
       "choose-menu " + Quote(Utf8(u8"减少10 (-10)")), "wait-idle",
       "click-text " + Quote(kOK)},
      {"--record", recorded, kNoisy, WorkFile("menus-sliders-out.png")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;

  std::vector<std::string> levels = {"Undo\tCtrl+Z 104", "Redo\tCtrl+Y 105", "-", "Save Custom\tCtrl+S 40001", "-",
                                     "Set to zero (0)\tDouble Click 40080", Utf8(u8"增加10 (+10)\tShift+Up 40081"),
                                     Utf8(u8"减少10 (-10)\tShift+Down 40082"), "-", Utf8(u8"> 曝光")};
  for (const char8_t* line : kBracketing) levels.push_back(Utf8(line));
  std::vector<std::string> reductions = levels;
  reductions.erase(reductions.begin() + 5);  // no "Set to zero (0)"
  for (const char8_t* line : {u8"  5 预览 / 步骤: 8 40069", u8"  -", u8"  7 预览 / 步骤: 2 40070",
                              u8"  7 预览 / 步骤: 4 40071", u8"  7 预览 / 步骤: 6 40072"}) {
    levels.push_back(Utf8(line));
  }
  for (const char8_t* line : {u8"  -", u8"  7 预览 / 步骤: 2 40070", u8"  7 预览 / 步骤: 4 40071"}) {
    reductions.push_back(Utf8(line));
  }
  const CMenuDump start = MenuDump(WorkFile("m-level-start.txt"));
  EXPECT_EQ(start.Lines(), levels);
  EXPECT_EQ(MenuDump(WorkFile("m-reduction.txt")).Lines(), reductions);

  // Undo and Redo follow the history; nothing is checked.
  const auto enabledOf = [](const CMenuDump& menu, const std::string& label) {
    const CMenuDumpItem* item = menu.Find(label);
    EXPECT_NE(item, nullptr) << label;
    return item != nullptr && item->enabled;
  };
  EXPECT_FALSE(enabledOf(start, "Undo"));
  EXPECT_FALSE(enabledOf(start, "Redo"));
  EXPECT_TRUE(enabledOf(start, "Save Custom"));
  EXPECT_TRUE(enabledOf(start, "Set to zero (0)"));
  EXPECT_TRUE(Checked(start).empty());
  const CMenuDump changed = MenuDump(WorkFile("m-level-changed.txt"));
  EXPECT_TRUE(enabledOf(changed, "Undo"));
  EXPECT_FALSE(enabledOf(changed, "Redo"));
  // The bracketing submenu opened on its item.
  const CMenuDump submenu = MenuDump(WorkFile("m-level-submenu.txt"));
  ASSERT_NE(submenu.Find(Utf8(u8"曝光")), nullptr);
  EXPECT_TRUE(submenu.Find(Utf8(u8"曝光"))->checked);
  EXPECT_FALSE(start.Find(Utf8(u8"曝光"))->checked);

  // The level went up by ten and back to zero, the reduction down by ten.
  const CPresetValues values(PresetTextOf(ReadDescriptorFile(recorded)));
  ASSERT_TRUE(values.read);
  EXPECT_EQ(values.ValueOf('stvB'), 0);
  EXPECT_EQ(values.ValueOf('stvK'), 90);
}

// The view's menu (the screenshot) with 100 % and the full window checked; 400 % chosen,
// the next menu checks 400 %; the tab menu's "添加预览" makes a second tab, after which
// closing and going to the first preview are offered and going to the last is not.
TEST_F(ContextMenuRuns, TheViewAndTabMenusSetTheZoomAndAddAPreview) {
  const CPoint view = CentreOf(mPlaces.view);
  const CPoint tabs{mPlaces.tabBar.right - 60, (mPlaces.tabBar.top + mPlaces.tabBar.bottom) / 2};
  const CHostRun run = RunWindow(
      "menus-view",
      {"wait-window \"Grainmend\"", "wait-idle",
       "right-click " + At(view), "dump-menu " + Quote(WorkFile("m-view-start.txt")), "wait 200",
       "screenshot-screen " + Quote(Shot("menu-view-black.png")), "choose-menu \"400%\"", "wait-idle",
       "screenshot " + Quote(WorkFile("m-view-400.png")),
       "right-click " + At(view), "dump-menu " + Quote(WorkFile("m-view-400.txt")), "key escape", "wait-idle",
       "right-click " + At(tabs), "dump-menu " + Quote(WorkFile("m-tabs-one.txt")),
       "choose-menu " + Quote(Utf8(u8"添加预览")), "wait-idle",
       "screenshot " + Quote(Shot("menu-tabs-added.png")),
       "right-click " + At(tabs), "dump-menu " + Quote(WorkFile("m-tabs-two.txt")), "key escape", "wait-idle",
       "click-text " + Quote(kCancel)},
      {kNoisy, WorkFile("menus-view-out.png")});
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;

  const CMenuDump start = MenuDump(WorkFile("m-view-start.txt"));
  EXPECT_EQ(start.Lines(),
            (std::vector<std::string>{Utf8(u8"放大\tCtrl+Plus 40038"), Utf8(u8"缩小\tCtrl+Minus 40039"), "-",
                                      Utf8(u8"最佳匹配\tCtrl+0 40090"), "10% 40091", "25% 40032", "50% 40033",
                                      "100%\tCtrl+Alt+0 40034", "200% 40035", "400% 40036", "800% 40037", "-",
                                      Utf8(u8"全窗口\tCtrl+Alt+F 111"), Utf8(u8"水平分割\tCtrl+Alt+H 112"),
                                      Utf8(u8"垂直分割的\tCtrl+Alt+V 113")}));
  EXPECT_EQ(Checked(start), (std::vector<std::string>{"100%", Utf8(u8"全窗口")}));
  EXPECT_EQ(Enabled(start).size(), 13u);
  EXPECT_EQ(Checked(MenuDump(WorkFile("m-view-400.txt"))), (std::vector<std::string>{"400%", Utf8(u8"全窗口")}));

  const CMenuDump one = MenuDump(WorkFile("m-tabs-one.txt"));
  EXPECT_EQ(one.Lines(),
            (std::vector<std::string>{Utf8(u8"添加预览\tCtrl+N 40003"), Utf8(u8"关闭预览 40004"),
                                      Utf8(u8"关闭其他预览 40030"), "-", Utf8(u8"首先预览\tAlt+< 40101"),
                                      Utf8(u8"最后预览\tAlt+> 40102"), Utf8(u8"前预览\tAlt+[ 40103"),
                                      Utf8(u8"下一步预览\tAlt+] 40104"), "-", Utf8(u8"曝光 136")}));
  EXPECT_EQ(Enabled(one), (std::vector<std::string>{Utf8(u8"添加预览"), Utf8(u8"曝光")}));
  // Two tabs, the new one current and last.
  EXPECT_EQ(Enabled(MenuDump(WorkFile("m-tabs-two.txt"))),
            (std::vector<std::string>{Utf8(u8"添加预览"), Utf8(u8"关闭预览"), Utf8(u8"关闭其他预览"),
                                      Utf8(u8"首先预览"), Utf8(u8"前预览"), Utf8(u8"曝光")}));
}

// A disabled item cannot be chosen: the step fails, the window closes as cancelled and
// the host ends with status 2.
TEST_F(ContextMenuRuns, ChoosingADisabledItemFailsTheScript) {
  const CHostRun run = RunWindow("menus-disabled",
                                 {"wait-window \"Grainmend\"", "wait-idle", "right-click " + At(LabelOf(mPlaces.levelRow)),
                                  "choose-menu \"Undo\"", "click-text " + Quote(kOK)},
                                 {kNoisy, WorkFile("menus-disabled-out.png")});
  EXPECT_EQ(run.exit, 2u) << run.output;
  EXPECT_NE(run.output.find("line 4: the menu item \"Undo\" is disabled"), std::string::npos) << run.output;
}
