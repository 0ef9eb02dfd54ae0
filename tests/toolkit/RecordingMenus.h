// A menu backend for toolkit tests: menus are records, and Track answers what the test
// chose.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/ContextMenu.h"

// Keeps menus in a map from handle to item list, so that code under test can build, change, show
// and destroy them without a screen. A submenu is an item holding the key of another menu in the
// same map. Track stores a copy of the shown menu and returns the preset choice at once, so choice
// has to be set before the menu is tracked.
class CRecordingMenus : public CMenuBackend {
 public:
  struct CItem {
    std::string text;
    int32_t id = 0;
    bool checked = false;
    bool enabled = true;
    // Zero means no submenu, which works because handles start at 1.
    uintptr_t submenu = 0;
  };
  struct CMenu {
    std::vector<CItem> items;
  };
  NativeMenu CreateMenu() override {
    menus[next] = CMenu{};
    return reinterpret_cast<NativeMenu>(next++);
  }
  // Destroys submenus too, as Windows does: a menu with one submenu raises the count by 2. A
  // handle that is already gone is ignored and not counted.
  void DestroyMenu(NativeMenu menu) override {
    auto it = menus.find(Key(menu));
    if (it == menus.end()) return;
    // The items are copied because erasing the menu frees them, and the recursion still needs
    // their submenu keys.
    const std::vector<CItem> items = it->second.items;
    menus.erase(it);
    ++destroyed;
    for (const CItem& item : items) {
      if (item.submenu != 0) DestroyMenu(reinterpret_cast<NativeMenu>(item.submenu));
    }
  }
  bool IsMenu(NativeMenu menu) override { return menus.count(Key(menu)) != 0; }
  void AppendItem(NativeMenu menu, const char* text, int32_t id) override {
    menus[Key(menu)].items.push_back(CItem{text, id});
  }
  void AppendSeparator(NativeMenu menu) override { menus[Key(menu)].items.push_back(CItem{"-", 0}); }
  void AppendSubmenu(NativeMenu menu, const char* label, NativeMenu submenu) override {
    // Submenu items carry the id -1 and separators 0, so a command needs another id to be found by
    // Item.
    CItem item{label, -1};
    item.submenu = Key(submenu);
    menus[Key(menu)].items.push_back(item);
  }
  int32_t GetItemCount(NativeMenu menu) override { return static_cast<int32_t>(menus[Key(menu)].items.size()); }
  // The index is not checked; it must lie from 0 to GetItemCount minus 1.
  int32_t GetItemIdAt(NativeMenu menu, int32_t index) override { return menus[Key(menu)].items[index].id; }
  void Check(NativeMenu menu, int32_t id, bool checked) override { Item(menu, id).checked = checked; }
  void Enable(NativeMenu menu, int32_t id, bool enabled) override { Item(menu, id).enabled = enabled; }
  void SetItemText(NativeMenu menu, int32_t id, const char* text) override { Item(menu, id).text = text; }
  int32_t Track(NativeMenu menu, CPoint screen, NativeWindow owner) override {
    // A copy, so the items can still be examined after the menu is destroyed. Submenus are stored
    // in it only as keys, not with their items.
    tracked.push_back(menus[Key(menu)]);
    trackedAt = screen;
    trackedOwner = owner;
    return choice;
  }

  static uintptr_t Key(NativeMenu menu) { return reinterpret_cast<uintptr_t>(menu); }
  // Returns the first item with this id, searching this menu but not its submenus. An unknown id
  // yields a shared spare item, so a change made through it leaves the menu untouched.
  CItem& Item(NativeMenu menu, int32_t id) {
    for (CItem& item : menus[Key(menu)].items) {
      if (item.id == id) return item;
    }
    static CItem none;
    return none;
  }
  std::map<uintptr_t, CMenu> menus;
  uintptr_t next = 1;
  int32_t destroyed = 0;
  int32_t choice = 0;
  std::vector<CMenu> tracked;
  CPoint trackedAt;
  NativeWindow trackedOwner = nullptr;
};
