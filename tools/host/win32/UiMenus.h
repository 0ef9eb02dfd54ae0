// The popup menus the module has open, as the UI driver reads them: the menu windows
// of this thread with their menus, each item's label, shortcut text and state, and the
// way to an item by its label through the submenus. [host thread, inside the menu's
// own loop]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/win32/Windows.h"

namespace gm::filterhost {

// A visible popup menu window and the menu it shows.
struct COpenMenu {
  HWND window = nullptr;
  HMENU menu = nullptr;
};

// The visible popup menus of the calling thread.
std::vector<COpenMenu> OpenPopupMenus();
// The one open menu that is no open menu's submenu; null when none is open.
COpenMenu RootPopupMenu(const std::vector<COpenMenu>& open);
// The window that shows the menu, or null when it is not open.
HWND WindowShowing(const std::vector<COpenMenu>& open, HMENU menu);

// One step of the way to an item: the menu and the item's position in it.
struct CMenuStep {
  HMENU menu = nullptr;
  int32_t position = 0;
};
// The items (submenu items too) whose label, the text before a tab, in the menu's code
// page, is the label, each as the way to it from the root: the submenu items passed,
// then the item.
std::vector<std::vector<CMenuStep>> FindMenuItems(HMENU root, const std::string& label);

bool IsMenuItemEnabled(const CMenuStep& item);

// The menu and its submenus as text, one item a line, a submenu's items indented by
// two blanks under it:
//   item ID "LABEL" "SHORTCUT" enabled|disabled checked|unchecked
//   separator
//   popup "LABEL" enabled|disabled open|closed
// Texts are UTF-8, quoted as the scripts quote.
std::string DescribeMenu(HMENU menu, const std::vector<COpenMenu>& open, uint32_t codePage);

}  // namespace gm::filterhost
