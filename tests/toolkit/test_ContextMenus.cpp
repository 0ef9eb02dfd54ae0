// Context menus over a recording menu backend: the shortcut texts, shared providers
// counted by reference, one menu showing each control's item states, the choice sent
// up as a command, and submenus owned by the menu they were appended to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/ContextMenu.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/RecordingMenus.h"
#include "toolkit/ToolkitProbes.h"

namespace {

// Each row gives a label, a shortcut and an extra text, with the exact string expected. The text
// after the tab is the shortcut, the extra, or both joined by a comma and a space; with neither
// there is no tab at all.
TEST(ContextMenuTexts, ShortcutsAndExtraTexts) {
  const struct {
    const char* label;
    // A sum of bits: 1 is Alt, 2 Ctrl and 4 Shift. The names come out in the fixed order Ctrl,
    // Shift, Alt, so 7 gives "Ctrl+Shift+Alt+".
    int32_t modifiers;
    // A virtual-key code. With 0 there is no shortcut, and an extra text then follows the tab
    // alone.
    int32_t key;
    // Null and an empty string mean the same: nothing is added.
    const char* extra;
    const char* text;
  } cases[] = {
      {"Undo", 2, 90, nullptr, "Undo\tCtrl+Z"},
      {"Remove", 7, 46, nullptr, "Remove\tCtrl+Shift+Alt+\xC9\xBE\xB3\xFD"},  // "删除"
      {"Zoom", 0, 101, nullptr, "Zoom\tNum 5"},
      {"Zoom", 0, 96, nullptr, "Zoom\tNum 0"},
      {"In", 2, 107, nullptr, "In\tCtrl+Num +"},
      {"Out", 4, 189, nullptr, "Out\tShift+Minus"},
      {"Bigger", 1, 187, nullptr, "Bigger\tAlt+Plus"},
      {"Fit", 0, 0, "Space", "Fit\tSpace"},
      {"Fit", 2, 48, "Space", "Fit\tCtrl+0, Space"},
      {"Plain", 0, 0, nullptr, "Plain"},
      {"Plain", 0, 0, "", "Plain"},
      {"Keys", 0, 8, nullptr, "Keys\tBackspace"},
      {"Keys", 0, 27, nullptr, "Keys\tEsc"},
      {"Keys", 0, 13, nullptr, "Keys\tEnter"},
      {"Keys", 0, 9, nullptr, "Keys\tTab"},
      {"Keys", 0, 36, nullptr, "Keys\tHome"},
      {"Keys", 0, 35, nullptr, "Keys\tEnd"},
      {"Keys", 0, 37, nullptr, "Keys\tLeft"},
      {"Keys", 0, 38, nullptr, "Keys\tUp"},
      {"Keys", 0, 39, nullptr, "Keys\tRight"},
      {"Keys", 0, 40, nullptr, "Keys\tDown"},
      {"Keys", 0, 109, nullptr, "Keys\tNum -"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildMenuItemText(c.label, c.modifiers, c.key, c.extra), c.text) << c.text;
  }
}

// Fills three places: "Undo" at index 0, the separator at 1 and "Split" at 2. The tests read the
// recorded items by these indexes, so the separator counts.
class CViewMenuProvider : public CContextMenuProvider {
 public:
  void FillMenu(CContextMenu& menu) override {
    ++fills;
    menu.AppendItem("Undo", 104, 2, 'Z', nullptr);
    menu.AppendSeparator();
    menu.AppendItem("Split", 105, 0, 0, nullptr);
  }
  // Static because a provider is destroyed with its last holder; the count has to run on when a
  // second one is built.
  static int fills;
};
int CViewMenuProvider::fills = 0;

// A control with its own answers for the menu's items.
class CMenuControl : public CProbeControl {
 public:
  using CProbeControl::CProbeControl;
  // The default 0 is no item's id here, so an untouched control answers that everything is enabled
  // and nothing is checked.
  bool IsContextItemEnabled(int32_t id) override { return id != disabledId; }
  bool IsContextItemChecked(int32_t id) override { return id == checkedId; }
  // Null leaves the text the provider gave, which is how "Undo" keeps its shortcut while "Split"
  // can be renamed.
  const char* GetContextItemText(int32_t id) override { return id == 105 ? splitText : nullptr; }
  // Records the sender's text with the id, for example "a:105". Returning true marks the command
  // as handled.
  bool OnCommand(CGenericControl* source, CPoint, int32_t id) override {
    commands.push_back(std::string(source->GetText()) + ":" + std::to_string(id));
    return true;
  }
  int32_t disabledId = 0;
  int32_t checkedId = 0;
  const char* splitText = nullptr;
  std::vector<std::string> commands;
};

class ContextMenus : public ::testing::Test, public CHeadlessTest {
 protected:
  void SetUp() override {
    // Installed before each test body, since a CContextMenu made without a backend stays without a
    // native menu.
    SetMenuBackend(&menus);
    CViewMenuProvider::fills = 0;
  }
  // Runs after the test body's locals are gone, so their menus were still destroyed through the
  // recording backend. The pointer is cleared here because the menus member dies with the fixture.
  void TearDown() override {
    SetMenuBackend(nullptr);
    // Providers are found by name beyond a single test, so a reference still held here would leak
    // into the next one.
    EXPECT_EQ(GetContextMenuProviderCount(), 0u);
  }
  CRecordingMenus menus;
};

TEST_F(ContextMenus, ProvidersAreSharedAndCounted) {
  {
    // The inner scope makes the dialog's destructor run before the last lookup.
    CProbeDialog dialog;
    auto* first = dialog.Add<CMenuControl>(&dialog, "first", nullptr);
    auto* second = dialog.Add<CMenuControl>(&dialog, "second", nullptr);
    first->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenuProvider>("CViewMenuProvider"));
    // The name is already known, so this returns the provider that the first call built.
    second->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenuProvider>("CViewMenuProvider"));
    CContextMenuProvider* provider = FindContextMenuProvider("CViewMenuProvider");
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(first->GetContextMenuProvider(), provider);
    EXPECT_EQ(second->GetContextMenuProvider(), provider);
    // One reference for each of the two controls; looking the provider up by name adds none.
    EXPECT_EQ(provider->GetReferenceCount(), 2u);
    first->ShowContextMenu(CPoint{});
    second->ShowContextMenu(CPoint{});
    EXPECT_EQ(CViewMenuProvider::fills, 1);  // built once, shown twice

    // Destroying one holder keeps the provider; the other's release removes it.
    dialog.DeleteChild(0);
    EXPECT_EQ(FindContextMenuProvider("CViewMenuProvider"), provider);
    EXPECT_EQ(provider->GetReferenceCount(), 1u);
    second->SetContextMenuProvider(nullptr);
    // The provider pointer is dangling from here on, so only the lookup by name may be used.
    EXPECT_EQ(FindContextMenuProvider("CViewMenuProvider"), nullptr);
    EXPECT_TRUE(menus.menus.empty());  // its menu went with it

    // A later attach builds a new provider and a new menu.
    second->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenuProvider>("CViewMenuProvider"));
    second->ShowContextMenu(CPoint{});
    EXPECT_EQ(CViewMenuProvider::fills, 2);
  }
  // The dialog's destruction released the last holder.
  EXPECT_EQ(FindContextMenuProvider("CViewMenuProvider"), nullptr);
}

TEST_F(ContextMenus, OneMenuShowsEachControlsStatesAndSendsTheChoice) {
  CProbeDialog dialog;
  // The dialog's window comes first; the controls are added afterwards and get theirs from Realize
  // below.
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  auto* a = dialog.Add<CMenuControl>(&dialog, "a", nullptr);
  auto* b = dialog.Add<CMenuControl>(&dialog, "b", nullptr);
  a->SetRect(CRect{10, 10, 50, 30});
  dialog.Realize(false);
  a->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenuProvider>("CViewMenuProvider"));
  b->SetContextMenuProvider(AcquireContextMenuProvider<CViewMenuProvider>("CViewMenuProvider"));
  a->disabledId = 104;
  a->checkedId = 105;
  a->splitText = "Split (on)";
  // The recording backend answers with this id, as if the user had picked "Split".
  menus.choice = 105;
  // Gives the dialog an active child, so that the null found after the menu closes is a real
  // change.
  dialog.SetActiveChild(a);
  a->ShowContextMenu(CPoint{3, 4});
  ASSERT_EQ(menus.tracked.size(), 1u);
  const auto& shown = menus.tracked[0].items;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Undo\tCtrl+Z");
  EXPECT_FALSE(shown[0].enabled);
  EXPECT_TRUE(shown[2].checked);
  EXPECT_EQ(shown[2].text, "Split (on)");
  EXPECT_EQ(a->commands, (std::vector<std::string>{"a:105"}));
  EXPECT_EQ(dialog.GetActiveChild(), nullptr);  // the root let go of the mouse
  EXPECT_EQ(menus.trackedOwner, dialog.GetWindow());
  // The point goes to the screen through the control's window.
  EXPECT_EQ(menus.trackedAt, backend.ClientToScreenPoint(a->GetWindow(), CPoint{3, 4}));

  // The same menu for b shows b's answers; dismissing sends command 0.
  menus.choice = 0;
  b->ShowContextMenu(CPoint{});
  const auto& again = menus.tracked[1].items;
  // Item 104 was disabled for a. The menu is shared, so each showing has to set both states anew,
  // also back to enabled and unchecked.
  EXPECT_TRUE(again[0].enabled);
  EXPECT_FALSE(again[2].checked);
  EXPECT_EQ(b->commands, (std::vector<std::string>{"b:0"}));
  a->SetContextMenuProvider(nullptr);
  b->SetContextMenuProvider(nullptr);
}

TEST_F(ContextMenus, ASubmenuGoesWithTheMenuItWasAppendedTo) {
  // Held by pointer so that the test can destroy the outer menu at a chosen moment.
  auto menu = std::make_unique<CContextMenu>();
  {
    CContextMenu submenu;
    submenu.AppendItem("Inner", 7, 0, 0, nullptr);
    // Hands the native menu over: the submenu object is left with none, and its destructor has
    // nothing to destroy.
    menu->AppendSubmenu("More", submenu);
    EXPECT_EQ(submenu.GetNativeMenu(), nullptr);
    EXPECT_EQ(submenu.GetItemCount(), 0);  // no longer its menu
  }
  EXPECT_EQ(menus.menus.size(), 2u);  // the submenu object's end destroyed nothing
  // The submenu counts as one item; "Inner" belongs to the nested menu.
  EXPECT_EQ(menu->GetItemCount(), 1);
  menu.reset();
  EXPECT_TRUE(menus.menus.empty());
  // The outer and the inner menu, each destroyed once.
  EXPECT_EQ(menus.destroyed, 2);
}

TEST_F(ContextMenus, NothingHappensWithoutMenusOrOwner) {
  SetMenuBackend(nullptr);  // no menus can be made
  CContextMenu menu;
  // Without a native menu the append is ignored, and the count and the id both read 0.
  menu.AppendItem("x", 1, 0, 0, nullptr);
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_EQ(menu.GetItemIdAt(0), 0);
  SetMenuBackend(&menus);
  CContextMenu real;
  // With a null owner no menu is shown, and the result is the same 0 as for a dismissed one.
  EXPECT_EQ(real.Track(nullptr, CPoint{}), 0);
  real.Reset();
  EXPECT_EQ(real.GetItemCount(), 0);
  // The one native menu is that of real. The first object was built without a backend and still
  // has none, and Reset left no second one behind.
  EXPECT_EQ(menus.menus.size(), 1u);
}

}  // namespace
