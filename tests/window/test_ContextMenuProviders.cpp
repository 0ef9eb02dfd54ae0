// The filter window's context menus over a recording menu backend: what each of the
// four menus holds (labels with their shortcut texts, ids, separators, the bracketing
// submenu), which provider each control of the window holds, and, in the running
// window, each control's menu states and its chosen item acting through the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowFixtures.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/RecordingMenus.h"
#include "window/ContextMenuProviders.h"
#include "window/ImageView.h"
#include "window/PreviewTabBar.h"

namespace {

// A menu as lines: "TEXT ID" for an item (the shortcut after a tab), "-" for a
// separator, "> LABEL" for a submenu followed by its own lines indented.
std::vector<std::string> LinesOf(CRecordingMenus& menus, uintptr_t menu, const std::string& indent = "") {
  // The submenu test comes first, because a submenu has a label like an item but is listed by its
  // contents. Each level adds two spaces: "> 曝光" is followed by "  3 预览 / 步骤: 2 40061".
  std::vector<std::string> lines;
  for (const CRecordingMenus::CItem& item : menus.menus[menu].items) {
    if (item.submenu != 0) {
      lines.push_back(indent + "> " + item.text);
      for (const std::string& line : LinesOf(menus, item.submenu, indent + "  ")) lines.push_back(line);
    } else if (item.text == "-") {
      lines.push_back(indent + "-");
    } else {
      lines.push_back(indent + item.text + " " + std::to_string(item.id));
    }
  }
  return lines;
}

// Goes through GetMenu, so the listing is of the menu the provider itself hands out, looked up in
// the recording by its native handle.
std::vector<std::string> LinesOf(CRecordingMenus& menus, CContextMenuProvider& provider) {
  return LinesOf(menus, CRecordingMenus::Key(provider.GetMenu()->GetNativeMenu()));
}

// Installs the recording backend for the life of the test. As a second base class it is
// constructed after the gtest fixture and destroyed before it, which matters to a fixture that
// owns a window.
class CMenuTest {
 protected:
  CMenuTest() { SetMenuBackend(&menus); }
  ~CMenuTest() { SetMenuBackend(nullptr); }
  CRecordingMenus menus;
};

class ContextMenuTables : public ::testing::Test, public CMenuTest {};

// The first five lines of both slider menus; the tests copy the list and append what differs.
const std::vector<std::string> kSliderHead = {
    "Undo\tCtrl+Z 104", "Redo\tCtrl+Y 105", "-", "Save Custom\tCtrl+S 40001", "-",
};

TEST_F(ContextMenuTables, EachProviderFillsItsMenuWithItsItems) {
  struct CCase {
    const char* name;
    // A pointer to the static Acquire of each class, so one loop can run over four unrelated
    // types.
    CContextMenuProvider* (*acquire)(const char*);
    std::vector<std::string> lines;
  };
  // Only this slider menu has the item that sets zero. The submenu's steps shrink as the previews
  // grow: around 0, three at step 10 reach 10 either way and seven at step 6 reach 18, both inside
  // a level range of -20 to 20.
  std::vector<std::string> levels = kSliderHead;
  levels.insert(levels.end(), {"Set to zero (0)\tDouble Click 40080", "增加10 (+10)\tShift+Up 40081",
                               "减少10 (-10)\tShift+Down 40082", "-", "> 曝光", "  3 预览 / 步骤: 2 40061",
                               "  3 预览 / 步骤: 4 40062", "  3 预览 / 步骤: 6 40063", "  3 预览 / 步骤: 8 40064",
                               "  3 预览 / 步骤: 10 40065", "  -", "  5 预览 / 步骤: 2 40066",
                               "  5 预览 / 步骤: 4 40067", "  5 预览 / 步骤: 6 40068", "  5 预览 / 步骤: 8 40069",
                               "  -", "  7 预览 / 步骤: 2 40070", "  7 预览 / 步骤: 4 40071",
                               "  7 预览 / 步骤: 6 40072"});
  // The submenu is shorter than that of the levels, but an item keeps its id: five previews stop
  // at 40068 and seven still begin at 40070, so 40069 and 40072 are absent.
  std::vector<std::string> reductions = kSliderHead;
  reductions.insert(reductions.end(), {"增加10 (+10)\tShift+Up 40081", "减少10 (-10)\tShift+Down 40082", "-",
                                       "> 曝光", "  3 预览 / 步骤: 2 40061", "  3 预览 / 步骤: 4 40062",
                                       "  3 预览 / 步骤: 6 40063", "  3 预览 / 步骤: 8 40064",
                                       "  3 预览 / 步骤: 10 40065", "  -", "  5 预览 / 步骤: 2 40066",
                                       "  5 预览 / 步骤: 4 40067", "  5 预览 / 步骤: 6 40068", "  -",
                                       "  7 预览 / 步骤: 2 40070", "  7 预览 / 步骤: 4 40071"});
  // The lines are compared in order, so the table fixes the position of each item as well as its
  // text. Ids need not rise: in the view's menu 10% is 40091 and the next item, 25%, is 40032.
  const CCase cases[] = {
      {kLevelSliderMenuName, &C1239ContextMenuProvider::Acquire, levels},
      {kReductionSliderMenuName, &C1240ContextMenuProvider::Acquire, reductions},
      {kPreviewTabMenuName, &C1255ContextMenuProvider::Acquire,
       {"添加预览\tCtrl+N 40003", "关闭预览 40004", "关闭其他预览 40030", "-", "首先预览\tAlt+< 40101",
        "最后预览\tAlt+> 40102", "前预览\tAlt+[ 40103", "下一步预览\tAlt+] 40104", "-", "曝光 136"}},
      {kImageViewMenuName, &C1259ContextMenuProvider::Acquire,
       {"放大\tCtrl+Plus 40038", "缩小\tCtrl+Minus 40039", "-", "最佳匹配\tCtrl+0 40090", "10% 40091", "25% 40032",
        "50% 40033", "100%\tCtrl+Alt+0 40034", "200% 40035", "400% 40036", "800% 40037", "-",
        "全窗口\tCtrl+Alt+F 111", "水平分割\tCtrl+Alt+H 112", "垂直分割的\tCtrl+Alt+V 113"}},
  };
  for (const CCase& c : cases) {
    CContextMenuProvider* provider = c.acquire(c.name);
    ASSERT_NE(provider, nullptr) << c.name;
    EXPECT_EQ(LinesOf(menus, *provider), c.lines) << c.name;
    // Filled once: a second use shows the same menu.
    const NativeMenu menu = provider->GetMenu()->GetNativeMenu();
    // The handle must stay the same, and the line count below must not grow; filling again on each
    // use would double the items.
    EXPECT_EQ(provider->GetMenu()->GetNativeMenu(), menu) << c.name;
    EXPECT_EQ(LinesOf(menus, *provider).size(), c.lines.size()) << c.name;
    // Gives back the one reference taken by Acquire. The checks after the loop rely on this, as a
    // provider still held would keep its menu in the recording.
    provider->Release();
  }
  // Every menu went with its provider, the submenus with the menus they were put into.
  EXPECT_TRUE(menus.menus.empty());
  EXPECT_EQ(GetContextMenuProviderCount(), 0u);
}

// Acquire counts references by name: two calls for the same name give one object with a count of
// 2, and a different name gives another object.
TEST_F(ContextMenuTables, AcquiringByNameSharesOneProviderOfTheClass) {
  CContextMenuProvider* first = C1239ContextMenuProvider::Acquire(kLevelSliderMenuName);
  CContextMenuProvider* second = C1239ContextMenuProvider::Acquire(kLevelSliderMenuName);
  CContextMenuProvider* other = C1240ContextMenuProvider::Acquire(kReductionSliderMenuName);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  EXPECT_NE(dynamic_cast<C1239ContextMenuProvider*>(first), nullptr);
  EXPECT_NE(dynamic_cast<C1240ContextMenuProvider*>(other), nullptr);
  EXPECT_EQ(first->GetReferenceCount(), 2u);
  EXPECT_EQ(FindContextMenuProvider(kLevelSliderMenuName), first);
  // The count drops from 2 to 1, so the provider must still be found by name; the release through
  // the second pointer is what ends it.
  first->Release();
  EXPECT_EQ(FindContextMenuProvider(kLevelSliderMenuName), first);
  second->Release();
  other->Release();
  EXPECT_EQ(GetContextMenuProviderCount(), 0u);
}

// ---- In the window ------------------------------------------------------------------------------

class WindowContextMenus : public CWindowTest, public CMenuTest {
 protected:
  // The base constructor has already made a plain recording window. This one replaces it, so that
  // best fit is 37.5 and cannot be mistaken for a fixed zoom.
  WindowContextMenus() { window = std::make_unique<CFittedViewFilter>(&application); }
  // The window has to go here: after this body the menu base is destroyed first and removes the
  // backend, and only then would the window base destroy its window.
  ~WindowContextMenus() override { window.reset(); }  // its menus go through the recording backend

  // Finds a slider by the id of the value it is bound to; null when there is none, which callers
  // assert against before using it.
  CFilterSlider* Slider(int32_t id) {
    for (CFilterSlider* slider : Sliders()) {
      if (slider->GetBoundValue()->GetId() == id) return slider;
    }
    return nullptr;
  }
  // Walks the tree under the settings group with a stack instead of recursion. Siblings come off
  // last first, so the result is not in layout order; callers only count the sliders or search
  // them by id.
  std::vector<CFilterSlider*> Sliders() {
    std::vector<CFilterSlider*> found;
    std::vector<CGenericControl*> stack{window->GetSettingsGroup()};
    while (!stack.empty()) {
      CGenericControl* c = stack.back();
      stack.pop_back();
      if (auto* slider = dynamic_cast<CFilterSlider*>(c)) found.push_back(slider);
      for (CGenericControl* child = c->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        stack.push_back(child);
      }
    }
    return found;
  }
  // Shows the control's menu, the user choosing the item (0: dismissing it); the
  // menu as it showed.
  CRecordingMenus::CMenu Show(CGenericControl& control, int32_t choice, CPoint at = CPoint{20, 10}) {
    // The choice is set beforehand because the backend answers with it while the menu is being
    // shown, inside ShowContextMenu.
    menus.choice = choice;
    control.ShowContextMenu(at);
    // A copy, so it stays valid when later menus are recorded. It holds the states from before the
    // chosen command acted: a menu from which the first change is made does not yet offer undo.
    return menus.tracked.back();
  }
  // The reference points into the menu passed in, so keep that menu in a variable while using the
  // item. Items of submenus are not searched.
  static const CRecordingMenus::CItem& ItemOf(const CRecordingMenus::CMenu& menu, int32_t id) {
    for (const CRecordingMenus::CItem& item : menu.items) {
      if (item.id == id) return item;
    }
    static const CRecordingMenus::CItem none{"none", -2};
    ADD_FAILURE() << "no item " << id;
    return none;
  }
  // The ids of the menu's items that show as enabled, and those that show checked.
  static std::vector<int32_t> Enabled(const CRecordingMenus::CMenu& menu) {
    // Ids of 0 or less are skipped, and submenus are not entered, so the bracketing items do not
    // appear in the expected lists. The order is that of the menu, not of the numbers.
    std::vector<int32_t> ids;
    for (const CRecordingMenus::CItem& item : menu.items) {
      if (item.id > 0 && item.enabled) ids.push_back(item.id);
    }
    return ids;
  }
  // Same filter and order as Enabled, for check marks; an empty list means that nothing is ticked.
  static std::vector<int32_t> Checked(const CRecordingMenus::CMenu& menu) {
    std::vector<int32_t> ids;
    for (const CRecordingMenus::CItem& item : menu.items) {
      if (item.id > 0 && item.checked) ids.push_back(item.id);
    }
    return ids;
  }
};

// The kind of the bound value decides: percent values get the reduction menu, all others the level
// menu. The checks run inside the modal loop, while the window is open.
TEST_F(WindowContextMenus, EachControlHoldsTheProviderOfItsKind) {
  Run({[&] {
    int32_t levels = 0, reductions = 0;
    for (CFilterSlider* slider : Sliders()) {
      const bool percent = slider->GetBoundValue()->GetKind() == CValueKind::kPercent;
      CContextMenuProvider* provider = slider->GetContextMenuProvider();
      if (percent) {
        EXPECT_NE(dynamic_cast<C1240ContextMenuProvider*>(provider), nullptr);
        ++reductions;
      } else {
        EXPECT_NE(dynamic_cast<C1239ContextMenuProvider*>(provider), nullptr);
        ++levels;
      }
    }
    EXPECT_EQ(levels, 20);
    EXPECT_EQ(reductions, 16);
    // As many references as sliders: each one holds its own reference to a single shared provider.
    EXPECT_EQ(FindContextMenuProvider(kLevelSliderMenuName)->GetReferenceCount(), 20u);
    EXPECT_EQ(FindContextMenuProvider(kReductionSliderMenuName)->GetReferenceCount(), 16u);
    EXPECT_NE(dynamic_cast<C1255ContextMenuProvider*>(window->GetPreviewTabBar()->GetContextMenuProvider()), nullptr);
    EXPECT_NE(dynamic_cast<C1259ContextMenuProvider*>(window->GetImageView()->GetContextMenuProvider()), nullptr);
  }});
  // Destroying the controls must release every reference, those of the tab bar and the view
  // included, or the count would stay above 0.
  window.reset();
  EXPECT_EQ(GetContextMenuProviderCount(), 0u);
}

// Undo is 104 and redo 105. The expected lists show the menu before its command runs, so the
// effect of a choice is seen in the value at once but in the items only at the next menu.
TEST_F(WindowContextMenus, SliderMenusFollowTheHistoryAndActOnTheirSlider) {
  Run({[&] {
    CFilterSlider* level = Slider('stvB');
    CFilterSlider* reduction = Slider('stvK');
    ASSERT_NE(level, nullptr);
    ASSERT_NE(reduction, nullptr);
    // At the start of the history nothing can be undone or redone.
    EXPECT_EQ(Enabled(Show(*level, 0)), (std::vector<int32_t>{40001, 40080, 40081, 40082}));
    // Looks at the menu recorded by the line before, without opening another.
    EXPECT_TRUE(Checked(menus.tracked.back()).empty());
    // Dismissing issues 0, which changes nothing.
    EXPECT_EQ(Session().GetHistory().GetCount(), 0u);

    // A change can be undone, from either kind of slider.
    EXPECT_EQ(Enabled(Show(*reduction, kCommandValueMinus10)), (std::vector<int32_t>{40001, 40081, 40082}));
    // Down 10 from the starting 100.
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 90);
    // The change was made on the reduction slider, yet the level slider now offers undo: both
    // menus read the same history.
    EXPECT_EQ(Enabled(Show(*level, 0)), (std::vector<int32_t>{104, 40001, 40080, 40081, 40082}));
    // Still lists 104 and not 105, because the undo is chosen from this very menu.
    EXPECT_EQ(Enabled(Show(*reduction, kCommandUndo)), (std::vector<int32_t>{104, 40001, 40081, 40082}));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
    // Undone: now it can be redone, and no more undone.
    EXPECT_EQ(Enabled(Show(*reduction, kCommandRedo)), (std::vector<int32_t>{105, 40001, 40081, 40082}));
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 90);

    // The value items act on the slider whose menu it was.
    clock.AdvanceMs(1000);
    // From 0 to 10, then back to 0 by the next command. The reduction stays at 90 throughout, so
    // neither command reached the wrong slider.
    Show(*level, kCommandValuePlus10);
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 10);
    Show(*level, kCommandValueToZero);
    EXPECT_EQ(Value('stvB').GetCurrentValue(), 0);
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 90);
  }});
}

// First, last, previous and next are 40101 to 40104. Going back needs a tab before the current one
// and going on needs a tab after it, while the two close items need a second tab.
TEST_F(WindowContextMenus, TheTabMenuFollowsTheTabsAndItsItemsMoveBetweenThem) {
  Run({[&] {
    CPreviewTabBar* tabs = window->GetPreviewTabBar();
    ASSERT_NE(tabs, nullptr);
    // One tab: nothing to close and nowhere to go.
    EXPECT_EQ(Enabled(Show(*tabs, kCommandAddPreview)), (std::vector<int32_t>{40003, 136}));
    // Two tabs, the new last one current.
    ASSERT_EQ(tabs->GetTabCount(), 2);
    // Adding a preview also selects it, so index 1 is current and the next menu offers only first
    // and previous.
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(Enabled(Show(*tabs, kCommandFirstPreview)),
              (std::vector<int32_t>{40003, 40004, 40030, 40101, 40103, 136}));
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    // The first of two.
    EXPECT_EQ(Enabled(Show(*tabs, kCommandAddPreview)),
              (std::vector<int32_t>{40003, 40004, 40030, 40102, 40104, 136}));
    // Added while the first tab was current, the third still goes to the end and becomes current,
    // at index 2.
    ASSERT_EQ(tabs->GetTabCount(), 3);
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    // Moves from index 2 to 1, the only place among three tabs with neighbours on both sides.
    Show(*tabs, kCommandPreviousPreview);
    // The middle one of three: everything.
    EXPECT_EQ(Enabled(Show(*tabs, kCommandClosePreview)),
              (std::vector<int32_t>{40003, 40004, 40030, 40101, 40102, 40103, 40104, 136}));
    EXPECT_EQ(tabs->GetTabCount(), 2);
    // Works from the two tabs left by the close above and keeps a single one.
    Show(*tabs, kCommandCloseOtherPreviews);
    EXPECT_EQ(tabs->GetTabCount(), 1);
    EXPECT_TRUE(Checked(menus.tracked.back()).empty());
  }});
}

// The right button selects the tab under it before the menu opens; beside the tabs it
// selects nothing, and the current tab stays current.
TEST_F(WindowContextMenus, TheRightButtonSelectsTheTabUnderItAndNoneBesideThem) {
  Run({[&] {
    CPreviewTabBar* tabs = window->GetPreviewTabBar();
    ASSERT_NE(tabs, nullptr);
    // A fixed width of 500 leaves free space to the right of two tabs, where the first click at
    // 440 lands.
    tabs->SetRect(CRect{0, 0, 500, CTabBar::kHeight});
    EXPECT_TRUE(window->OnCommand(nullptr, CPoint{}, kCommandAddPreview));
    ASSERT_EQ(tabs->GetCurrentTab(), 1);
    // Both right clicks below open a menu; 0 dismisses it, so a change of tab can only come from
    // the click itself.
    menus.choice = 0;
    tabs->OnRightButtonDown(CPoint{440, CTabBar::kHeight / 2});
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(Enabled(menus.tracked.back()), (std::vector<int32_t>{40003, 40004, 40030, 40101, 40103, 136}));

    // The tab rectangles depend on a layout made with a painter, so LayoutTabs runs before the
    // rectangle of the first tab is read.
    CRecordingPainter painter(tabs);
    tabs->LayoutTabs(painter);
    const CRect first = tabs->DrawnTabRect(*tabs->GetTab(0));
    tabs->OnRightButtonDown(CPoint{first.left + 5, (first.top + first.bottom) / 2});
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    // Last and next are enabled, as fits the first tab: the selection had moved before the menu's
    // states were set.
    EXPECT_EQ(Enabled(menus.tracked.back()), (std::vector<int32_t>{40003, 40004, 40030, 40102, 40104, 136}));
  }});
}

// Each menu ticks one zoom and one split, as they were before its choice took effect; the getters
// after it show the new state. So a choice is checked twice, at once in the view or window and
// then by the tick in the next menu.
TEST_F(WindowContextMenus, TheViewMenuShowsTheWindowsZoomAndSplitAndSetsThem) {
  Run({[&] {
    CImageView* view = window->GetImageView();
    ASSERT_NE(view, nullptr);
    // In menu order, which puts best fit and 10% ahead of 25%.
    const std::vector<int32_t> everything = {40038, 40039, 40090, 40091, 40032, 40033, 40034,
                                             40035, 40036, 40037, 111, 112, 113};
    // At 100 %, full window.
    const CRecordingMenus::CMenu first = Show(*view, 40036);
    EXPECT_EQ(Enabled(first), everything);
    // 40034 is 100% and 111 the full window, although 400% was chosen from this menu.
    EXPECT_EQ(Checked(first), (std::vector<int32_t>{40034, 111}));
    EXPECT_EQ(view->GetZoom(), 400.0f);
    EXPECT_EQ(Checked(Show(*view, kCommandZoom800)), (std::vector<int32_t>{40036, 111}));
    EXPECT_EQ(view->GetZoom(), 800.0f);
    // At the top no more zooming in.
    const CRecordingMenus::CMenu top = Show(*view, kCommandHorizontalSplit);
    EXPECT_FALSE(ItemOf(top, kCommandZoomIn).enabled);
    EXPECT_TRUE(ItemOf(top, kCommandZoomOut).enabled);
    EXPECT_EQ(Checked(top), (std::vector<int32_t>{40037, 111}));
    // The horizontal split is mode 1. It leaves the zoom alone: the next menu still ticks 800%,
    // now with 112.
    EXPECT_EQ(window->GetSplitMode(), 1);
    const CRecordingMenus::CMenu split = Show(*view, kCommandZoom10);
    EXPECT_EQ(Checked(split), (std::vector<int32_t>{40037, 112}));
    EXPECT_EQ(view->GetZoom(), 10.0f);
    // At the bottom no more zooming out; dismissed, nothing changes.
    const CRecordingMenus::CMenu bottom = Show(*view, 0);
    EXPECT_TRUE(ItemOf(bottom, kCommandZoomIn).enabled);
    EXPECT_FALSE(ItemOf(bottom, kCommandZoomOut).enabled);
    EXPECT_EQ(Checked(bottom), (std::vector<int32_t>{40091, 112}));
    EXPECT_EQ(view->GetZoom(), 10.0f);
    EXPECT_EQ(window->GetSplitMode(), 1);
    Show(*view, kCommandBestFit);
    // 37.5 equals no fixed zoom, so the tick on 40090 in the next menu can only mean best fit.
    EXPECT_EQ(view->GetZoom(), kFittedBestFit);
    EXPECT_EQ(Checked(Show(*view, kCommandFullView)), (std::vector<int32_t>{40090, 112}));
    // The full view is mode 0; the menu it was chosen from still ticked the split, 112.
    EXPECT_EQ(window->GetSplitMode(), 0);
  }});
}

}  // namespace
