// Context menus: CContextMenu wraps one native popup menu; a CContextMenuProvider builds
// its menu once, on first use, and is shared, counted by reference, by every control
// that names its class. The providers live in one process-wide registry by class name.
// The native menus sit behind CMenuBackend, so the item texts, the registry and the
// per-showing states are portable. [UI thread]
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/Geometry.h"

class CGenericControl;

// A native popup menu, opaque here (an HMENU on Windows).
using NativeMenu = void*;

class CMenuBackend {
 public:
  virtual ~CMenuBackend() = default;
  virtual NativeMenu CreateMenu() = 0;
  virtual void DestroyMenu(NativeMenu menu) = 0;
  virtual bool IsMenu(NativeMenu menu) = 0;
  virtual void AppendItem(NativeMenu menu, const char* text, int32_t id) = 0;
  virtual void AppendSeparator(NativeMenu menu) = 0;
  virtual void AppendSubmenu(NativeMenu menu, const char* label, NativeMenu submenu) = 0;
  virtual int32_t GetItemCount(NativeMenu menu) = 0;
  virtual int32_t GetItemIdAt(NativeMenu menu, int32_t index) = 0;
  virtual void Check(NativeMenu menu, int32_t id, bool checked) = 0;
  virtual void Enable(NativeMenu menu, int32_t id, bool enabled) = 0;
  virtual void SetItemText(NativeMenu menu, int32_t id, const char* text) = 0;
  // Shows the menu at the screen point, owned by the window, until the user chooses
  // (the command id) or dismisses it (0).
  virtual int32_t Track(NativeMenu menu, CPoint screen, NativeWindow owner) = 0;
};

// The installed backend, or one that makes no menus (every operation does nothing).
CMenuBackend& GetMenuBackend();
// Installs a backend (not owned); null goes back to the one without menus.
void SetMenuBackend(CMenuBackend* backend);

// Modifier bits of a menu item's shortcut.
enum EMenuModifier : int32_t { kMenuAlt = 1, kMenuCtrl = 2, kMenuShift = 4 };

// The label, then (for a key or an extra text) a tab, "Ctrl+", "Shift+", "Alt+" as the
// bits say, the key's name, and ", " before an extra text that follows a key.
std::string BuildMenuItemText(const char* label, int32_t modifiers, int32_t key, const char* extra);
// The name of a virtual key in a shortcut text.
std::string MenuKeyName(int32_t key);

class CContextMenu {
 public:
  CContextMenu();
  CContextMenu(const CContextMenu&) = delete;
  CContextMenu& operator=(const CContextMenu&) = delete;
  // Destroys the native menu (its submenus go with it).
  virtual ~CContextMenu();

  virtual void AppendItem(const char* label, int32_t id, int32_t modifiers, int32_t key,
                          const char* extra);
  virtual void AppendSeparator();
  // The submenu's native menu becomes an item of this one; the submenu object lets go
  // of it.
  virtual void AppendSubmenu(const char* label, CContextMenu& submenu);
  virtual void Reset();
  virtual int32_t GetItemCount();
  virtual int32_t GetItemIdAt(int32_t index);
  virtual void Check(int32_t id, bool checked);
  virtual void Enable(int32_t id, bool enabled);
  virtual void SetItemText(int32_t id, const char* text);
  // Shows the menu for the owner at a point of the owner window's client area; the
  // chosen command id, or 0. Afterwards the owner's root lets go of the mouse.
  int32_t Track(CGenericControl* owner, CPoint point);

  NativeMenu GetNativeMenu() const { return fMenu; }

 private:
  bool HasMenu();
  NativeMenu fMenu = nullptr;
};

class CContextMenuProvider {
 public:
  CContextMenuProvider() = default;
  CContextMenuProvider(const CContextMenuProvider&) = delete;
  CContextMenuProvider& operator=(const CContextMenuProvider&) = delete;
  virtual ~CContextMenuProvider();

  // Fills a new menu; called once, on first use.
  virtual void FillMenu(CContextMenu& menu) = 0;
  // The menu, made and filled on first use.
  CContextMenu* GetMenu();
  // One holder fewer; the last release leaves the registry and deletes the provider.
  void Release();
  uint32_t GetReferenceCount() const { return fReferences; }

 private:
  friend CContextMenuProvider* AcquireContextMenuProvider(
      const char* className, const std::function<std::unique_ptr<CContextMenuProvider>()>& make);
  std::unique_ptr<CContextMenu> fMenu;
  uint32_t fReferences = 0;
  std::string fClassName;  // its key in the registry
};

// The registered provider of the class name, made (by make) and entered when there is
// none; its count grows by one either way. Null when make gives none.
CContextMenuProvider* AcquireContextMenuProvider(
    const char* className, const std::function<std::unique_ptr<CContextMenuProvider>()>& make);
template <typename TProvider>
CContextMenuProvider* AcquireContextMenuProvider(const char* className) {
  return AcquireContextMenuProvider(className, [] { return std::make_unique<TProvider>(); });
}
// The registered provider of the class name, or null.
CContextMenuProvider* FindContextMenuProvider(const char* className);
size_t GetContextMenuProviderCount();
