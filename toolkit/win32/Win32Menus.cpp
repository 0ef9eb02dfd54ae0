// The menu backend on USER32 popup menus. Tracking returns the chosen command without
// notification messages, so the choice comes back to the control that asked.
#include "toolkit/ContextMenu.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

HMENU ToMenu(NativeMenu menu) { return static_cast<HMENU>(menu); }

class CWin32MenuBackend final : public CMenuBackend {
 public:
  NativeMenu CreateMenu() override { return CreatePopupMenu(); }
  void DestroyMenu(NativeMenu menu) override { ::DestroyMenu(ToMenu(menu)); }
  bool IsMenu(NativeMenu menu) override { return menu != nullptr && ::IsMenu(ToMenu(menu)) != FALSE; }
  void AppendItem(NativeMenu menu, const char* text, int32_t id) override {
    // The id goes through uint32_t first so that a negative one is not sign-extended in a 64-bit
    // UINT_PTR: -2 is passed as 0xFFFFFFFE.
    AppendMenuA(ToMenu(menu), MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(id)), text);
  }
  void AppendSeparator(NativeMenu menu) override { AppendMenuA(ToMenu(menu), MF_SEPARATOR, 0, nullptr); }
  void AppendSubmenu(NativeMenu menu, const char* label, NativeMenu submenu) override {
    // With MF_POPUP the id parameter carries the submenu's handle. The submenu then belongs to
    // this menu, and destroying the parent destroys it too.
    AppendMenuA(ToMenu(menu), MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), label);
  }
  int32_t GetItemCount(NativeMenu menu) override {
    const int count = GetMenuItemCount(ToMenu(menu));
    // GetMenuItemCount reports failure as -1, which becomes an empty menu here, so a loop over the
    // count simply does not run.
    return count > 0 ? count : 0;
  }
  int32_t GetItemIdAt(NativeMenu menu, int32_t index) override {
    const UINT id = GetMenuItemID(ToMenu(menu), index);
    // USER32 answers -1 for an item that opens a submenu; it becomes 0, the same "no command"
    // value that Track returns.
    return id == static_cast<UINT>(-1) ? 0 : static_cast<int32_t>(id);
  }
  void Check(NativeMenu menu, int32_t id, bool checked) override {
    CheckMenuItem(ToMenu(menu), static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
  void Enable(NativeMenu menu, int32_t id, bool enabled) override {
    EnableMenuItem(ToMenu(menu), static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  void SetItemText(NativeMenu menu, int32_t id, const char* text) override {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    // Naming just the string leaves the item's id, check mark and enabled state as they were.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text);
    SetMenuItemInfoA(ToMenu(menu), static_cast<UINT>(id), FALSE, &info);
  }
  int32_t Track(NativeMenu menu, CPoint screen, NativeWindow owner) override {
    if (owner == nullptr) return 0;
    // TPM_RETURNCMD turns the BOOL into the chosen command id. It is 0 when the menu is dismissed,
    // so an item with id 0 could not be told from no choice.
    const BOOL chosen = TrackPopupMenuEx(ToMenu(menu), TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y,
                                         ToHwnd(owner), nullptr);
    return static_cast<int32_t>(chosen);
  }
};

}  // namespace

CMenuBackend& GetWin32MenuBackend() {
  static CWin32MenuBackend backend;
  return backend;
}
