// Context menus: the shortcut texts, CContextMenu over the menu backend, the providers
// and their registry.
#include "toolkit/ContextMenu.h"

#include <map>

#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

namespace {

// Makes no menu: every menu stays missing, and every operation on it does nothing.
class CMenulessBackend final : public CMenuBackend {
 public:
  // Null makes HasMenu false, so a CContextMenu stops before it reaches the operations below.
  NativeMenu CreateMenu() override { return nullptr; }
  void DestroyMenu(NativeMenu) override {}
  bool IsMenu(NativeMenu) override { return false; }
  void AppendItem(NativeMenu, const char*, int32_t) override {}
  void AppendSeparator(NativeMenu) override {}
  void AppendSubmenu(NativeMenu, const char*, NativeMenu) override {}
  int32_t GetItemCount(NativeMenu) override { return 0; }
  int32_t GetItemIdAt(NativeMenu, int32_t) override { return 0; }
  void Check(NativeMenu, int32_t, bool) override {}
  void Enable(NativeMenu, int32_t, bool) override {}
  void SetItemText(NativeMenu, int32_t, const char*) override {}
  int32_t Track(NativeMenu, CPoint, NativeWindow) override { return 0; }
};

CMenulessBackend gMenulessBackend;
CMenuBackend* gMenuBackend = nullptr;  // not owned

// The providers by class name; each leaves with its last release.
std::map<std::string, CContextMenuProvider*> gContextMenuProviders;

struct CKeyName {
  int32_t key;
  const char* name;
};
// Keys whose code is no fitting character by itself: without its entry, 37 would show as "%"
// instead of "Left".
constexpr CKeyName kKeyNames[] = {
    {8, "Backspace"}, {9, "Tab"},   {13, "Enter"},  {27, "Esc"},     {35, "End"},    {36, "Home"},
    {37, "Left"},     {38, "Up"},   {39, "Right"},  {40, "Down"},    {46, "删除"},   {107, "Num +"},
    {109, "Num -"},   {187, "Plus"}, {189, "Minus"}};
constexpr int32_t kNumPad0 = 96;
constexpr int32_t kNumPad9 = 105;

}  // namespace

CMenuBackend& GetMenuBackend() { return gMenuBackend != nullptr ? *gMenuBackend : gMenulessBackend; }
// Menus keep only their handle and look the backend up on each call, so change it only while no
// menu of the old one is in use.
void SetMenuBackend(CMenuBackend* backend) { gMenuBackend = backend; }

// ---- Shortcut texts ------------------------------------------------------------------------------

std::string MenuKeyName(int32_t key) {
  for (const CKeyName& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  // Key 101 gives '0' + 101 - 96, so "Num 5".
  if (key >= kNumPad0 && key <= kNumPad9) return "Num " + std::string(1, static_cast<char>('0' + key - kNumPad0));
  // Letters and digits have their upper-case ASCII code as key code: 90 gives "Z".
  return std::string(1, static_cast<char>(key));
}

// Label "Redo" with modifiers 6 (Ctrl 2, Shift 4), key 90 and extra "F4" gives "Redo", a tab, then
// "Ctrl+Shift+Z, F4". Without a key the modifiers are dropped and only an extra text follows the
// tab.
std::string BuildMenuItemText(const char* label, int32_t modifiers, int32_t key, const char* extra) {
  std::string text = label != nullptr ? label : "";
  const bool hasExtra = extra != nullptr && extra[0] != 0;
  if (key == 0 && !hasExtra) return text;
  text += '\t';
  if (key != 0) {
    if ((modifiers & kMenuCtrl) != 0) text += "Ctrl+";
    if ((modifiers & kMenuShift) != 0) text += "Shift+";
    if ((modifiers & kMenuAlt) != 0) text += "Alt+";
    text += MenuKeyName(key);
  }
  if (hasExtra) {
    if (key != 0) text += ", ";
    text += extra;
  }
  return text;
}

// ---- CContextMenu ----------------------------------------------------------------------------------

CContextMenu::CContextMenu() : fMenu(GetMenuBackend().CreateMenu()) {}

CContextMenu::~CContextMenu() {
  if (HasMenu()) GetMenuBackend().DestroyMenu(fMenu);
}

// Asks the backend as well, so a handle whose native menu is already gone counts as no menu.
bool CContextMenu::HasMenu() { return fMenu != nullptr && GetMenuBackend().IsMenu(fMenu); }

void CContextMenu::AppendItem(const char* label, int32_t id, int32_t modifiers, int32_t key,
                              const char* extra) {
  if (HasMenu()) GetMenuBackend().AppendItem(fMenu, BuildMenuItemText(label, modifiers, key, extra).c_str(), id);
}

void CContextMenu::AppendSeparator() {
  if (HasMenu()) GetMenuBackend().AppendSeparator(fMenu);
}

void CContextMenu::AppendSubmenu(const char* label, CContextMenu& submenu) {
  if (!HasMenu() || !submenu.HasMenu()) return;
  GetMenuBackend().AppendSubmenu(fMenu, label != nullptr ? label : "", submenu.fMenu);
  // The parent menu now destroys the native submenu; keeping the handle would let two owners
  // destroy it. The submenu object stays empty until Reset gives it a new menu.
  submenu.fMenu = nullptr;
}

void CContextMenu::Reset() {
  CMenuBackend& backend = GetMenuBackend();
  if (HasMenu()) backend.DestroyMenu(fMenu);
  fMenu = backend.CreateMenu();
}

int32_t CContextMenu::GetItemCount() { return HasMenu() ? GetMenuBackend().GetItemCount(fMenu) : 0; }

int32_t CContextMenu::GetItemIdAt(int32_t index) {
  return HasMenu() ? GetMenuBackend().GetItemIdAt(fMenu, index) : 0;
}

void CContextMenu::Check(int32_t id, bool checked) {
  if (HasMenu()) GetMenuBackend().Check(fMenu, id, checked);
}

void CContextMenu::Enable(int32_t id, bool enabled) {
  if (HasMenu()) GetMenuBackend().Enable(fMenu, id, enabled);
}

void CContextMenu::SetItemText(int32_t id, const char* text) {
  if (HasMenu() && text != nullptr) GetMenuBackend().SetItemText(fMenu, id, text);
}

// The owner must still exist when the menu closes, as its root is fetched afterwards. A result of
// 0 also stands for a null owner or a missing menu.
int32_t CContextMenu::Track(CGenericControl* owner, CPoint point) {
  if (owner == nullptr || !HasMenu()) return 0;
  CNativeBackend& windows = GetNativeBackend();
  // A windowless owner falls back to the root window, and the point then counts from that window's
  // client area.
  const NativeWindow ownerWindow = owner->GetWindow() != nullptr ? owner->GetWindow() : owner->GetRootWindow();
  const CPoint screen = ownerWindow != nullptr ? windows.ClientToScreenPoint(ownerWindow, point) : point;
  const int32_t chosen = GetMenuBackend().Track(fMenu, screen, owner->GetRootWindow());
  if (CGenericDialog* root = owner->GetRoot()) {
    // Releases the capture only when the root holds it, leaving another window's capture alone.
    if (root->GetWindow() != nullptr && windows.GetCaptureWindow() == root->GetWindow()) {
      windows.ReleaseCaptureWindow();
    }
    root->SetActiveChild(nullptr);
  }
  return chosen;
}

// ---- Providers and the registry --------------------------------------------------------------------

CContextMenuProvider::~CContextMenuProvider() = default;

// The menu is kept between calls, so check marks and enabled states set for one showing remain for
// the next unless they are set again.
CContextMenu* CContextMenuProvider::GetMenu() {
  if (fMenu == nullptr) {
    fMenu = std::make_unique<CContextMenu>();
    FillMenu(*fMenu);
  }
  return fMenu.get();
}

void CContextMenuProvider::Release() {
  // The count is unsigned; the guard keeps a release at zero from wrapping round.
  if (fReferences > 0) --fReferences;
  if (fReferences != 0) return;
  auto it = gContextMenuProviders.find(fClassName);
  // Erases only its own entry: a provider that never went through AcquireContextMenuProvider has
  // an empty class name, which could match another's key.
  if (it != gContextMenuProviders.end() && it->second == this) gContextMenuProviders.erase(it);
  // The provider must come from new, and no caller may touch it after the last release.
  delete this;
}

CContextMenuProvider* AcquireContextMenuProvider(
    const char* className, const std::function<std::unique_ptr<CContextMenuProvider>()>& make) {
  const std::string name = className != nullptr ? className : "";
  // Indexing enters a null pointer for an unknown name, which is why a failed make has to erase it
  // again. The reference stays valid even if make registers other providers, since std::map does
  // not move its elements.
  CContextMenuProvider*& entry = gContextMenuProviders[name];
  if (entry == nullptr) {
    std::unique_ptr<CContextMenuProvider> made = make ? make() : nullptr;
    if (made == nullptr) {
      gContextMenuProviders.erase(name);
      return nullptr;
    }
    made->fClassName = name;
    entry = made.release();
  }
  ++entry->fReferences;
  return entry;
}

// Leaves the count alone, so the result is good only while some holder keeps its reference. A null
// name looks up the empty one, as in AcquireContextMenuProvider.
CContextMenuProvider* FindContextMenuProvider(const char* className) {
  auto it = gContextMenuProviders.find(className != nullptr ? className : "");
  return it != gContextMenuProviders.end() ? it->second : nullptr;
}

size_t GetContextMenuProviderCount() { return gContextMenuProviders.size(); }
