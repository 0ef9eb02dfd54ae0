/*
 * Collects the popup menus that the calling thread has open and reads their item trees through the
 * plain menu API. Callers take a list of window and menu pairs first, pick the root from it, then
 * hand that root to the search or to the description. Both walk the submenus recursively, whether
 * those are open or not; the list only tells which of them are on screen. No state is kept between
 * calls, so a list taken earlier does not follow menus that open or close later.
 */
#include "tools/host/win32/UiMenus.h"

#include <utility>

#include "tools/host/win32/Win32Files.h"

namespace gm::filterhost {

namespace {

// The system's class of popup menu windows, and its message that names the menu shown.
constexpr const char* kMenuWindowClass = "#32768";
constexpr UINT kGetMenuOfWindow = 0x01E1;  // MN_GETHMENU

// Returning TRUE lets the enumeration go on past a window that is no visible menu. An exception
// must not cross the system's enumeration, so a failed push_back ends it with FALSE and the menus
// gathered so far stay in the list.
BOOL CALLBACK CollectMenuWindow(HWND window, LPARAM data) noexcept {
  try {
    char name[32] = {};
    GetClassNameA(window, name, int(sizeof name));
    if (std::string(name) != kMenuWindowClass || !IsWindowVisible(window)) return TRUE;
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(window, kGetMenuOfWindow, 0, 0));
    if (menu != nullptr) reinterpret_cast<std::vector<COpenMenu>*>(data)->push_back({window, menu});
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

// Looks at direct submenus only. A failed count is -1, so the loop does not run and the answer is
// false.
bool HasSubmenu(HMENU menu, HMENU submenu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetSubMenu(menu, i) == submenu) return true;
  }
  return false;
}

// An item's state flags; for a submenu item without the item count that the high byte
// carries (and that would read as flags such as the separator's).
UINT ItemState(HMENU menu, int32_t position) {
  const UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
  // Example: a submenu of 8 items yields 0x08 in the high byte, and 0x0800 is MF_SEPARATOR; the
  // mask keeps such an item from being taken for a separator.
  return GetSubMenu(menu, position) != nullptr ? state & 0xFFu : state;
}

std::string ItemText(HMENU menu, int32_t position) {
  char text[512] = {};
  GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
  return text;
}

// The label and the shortcut text of an item's text.
std::pair<std::string, std::string> SplitAtTab(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

void FindIn(HMENU menu, const std::string& label, std::vector<CMenuStep>& way,
            std::vector<std::vector<CMenuStep>>& found) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // The item goes on the way before the test, so a match copies a way that ends in the item
    // itself; the pop below restores the way for the next sibling.
    way.push_back({menu, i});
    const bool separator = (ItemState(menu, i) & MF_SEPARATOR) != 0;
    if (!separator && SplitAtTab(ItemText(menu, i)).first == label) found.push_back(way);
    if (HMENU submenu = GetSubMenu(menu, i)) FindIn(submenu, label, way, found);
    way.pop_back();
  }
}

void Describe(HMENU menu, const std::vector<COpenMenu>& open, uint32_t codePage, const std::string& indent,
              std::string& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT state = ItemState(menu, i);
    const bool enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
    const std::string enabledText = enabled ? " enabled" : " disabled";
    const auto [label, shortcut] = SplitAtTab(ItemText(menu, i));
    if (HMENU submenu = GetSubMenu(menu, i)) {
      out += indent + "popup " + QuotedUtf8(label, codePage) + enabledText +
             (WindowShowing(open, submenu) != nullptr ? " open" : " closed") + "\n";
      Describe(submenu, open, codePage, indent + "  ", out);
    } else if ((state & MF_SEPARATOR) != 0) {
      out += indent + "separator\n";
    } else {
      out += indent + "item " + std::to_string(int32_t(GetMenuItemID(menu, i))) + " " + QuotedUtf8(label, codePage) +
             " " + QuotedUtf8(shortcut, codePage) + enabledText + ((state & MF_CHECKED) != 0 ? " checked" : " unchecked") +
             "\n";
    }
  }
}

}  // namespace

std::vector<COpenMenu> OpenPopupMenus() {
  std::vector<COpenMenu> open;
  EnumThreadWindows(GetCurrentThreadId(), &CollectMenuWindow, reinterpret_cast<LPARAM>(&open));
  return open;
}

COpenMenu RootPopupMenu(const std::vector<COpenMenu>& open) {
  for (const COpenMenu& candidate : open) {
    bool isSubmenu = false;
    // Example: with A and its submenu B both open, B is found inside A and passed over, and A is
    // returned whatever the order of the list.
    for (const COpenMenu& other : open) isSubmenu = isSubmenu || HasSubmenu(other.menu, candidate.menu);
    if (!isSubmenu) return candidate;
  }
  return COpenMenu{};
}

HWND WindowShowing(const std::vector<COpenMenu>& open, HMENU menu) {
  for (const COpenMenu& m : open) {
    if (m.menu == menu) return m.window;
  }
  return nullptr;
}

std::vector<std::vector<CMenuStep>> FindMenuItems(HMENU root, const std::string& label) {
  std::vector<std::vector<CMenuStep>> found;
  std::vector<CMenuStep> way;
  if (root != nullptr) FindIn(root, label, way, found);
  return found;
}

bool IsMenuItemEnabled(const CMenuStep& item) {
  return (ItemState(item.menu, item.position) & (MF_GRAYED | MF_DISABLED)) == 0;
}

std::string DescribeMenu(HMENU menu, const std::vector<COpenMenu>& open, uint32_t codePage) {
  std::string out;
  if (menu != nullptr) Describe(menu, open, codePage, "", out);
  return out;
}

}  // namespace gm::filterhost
