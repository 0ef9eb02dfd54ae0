// CGenericControl: its context-menu provider and showing the menu.
//   - SetContextMenuProvider (releases the one held before)
//   - OnRightButtonDown, ShowContextMenu
#include "toolkit/ContextMenu.h"
#include "toolkit/GenericControl.h"
#include "toolkit/NativeBackend.h"

void CGenericControl::SetContextMenuProvider(CContextMenuProvider* provider) {
  if (provider == fContextMenuProvider) return;
  CContextMenuProvider* previous = fContextMenuProvider;
  fContextMenuProvider = provider;
  if (previous != nullptr) previous->Release();
}

void CGenericControl::OnRightButtonDown(CPoint point) {
  CPoint at = point;
  if (fWindow != nullptr) {
    CRect window;
    GetWindowRect(window);
    at = GetNativeBackend().ScreenToClientPoint(fWindow, CPoint{point.x + window.left, point.y + window.top});
  }
  ShowContextMenu(at);
}

void CGenericControl::ShowContextMenu(CPoint point) {
  if (fContextMenuProvider == nullptr) return;
  CContextMenu* menu = fContextMenuProvider->GetMenu();
  if (menu == nullptr) return;
  // One shared menu shows this control's states: every item is asked again.
  const int32_t count = menu->GetItemCount();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = menu->GetItemIdAt(i);
    menu->Enable(id, IsContextItemEnabled(id));
    menu->Check(id, IsContextItemChecked(id));
    if (const char* text = GetContextItemText(id)) menu->SetItemText(id, text);
  }
  const int32_t chosen = menu->Track(this, point);
  OnCommand(this, point, chosen);
  Invalidate(true, false);
  SetFocus();
}
