// GrainmendProc: the one dialog procedure of every toolkit dialog, exported by the
// module. It finds the dialog through the window's user data; until that is set (while
// the window is being made) it answers FALSE to everything but WM_INITDIALOG.
//
//   WM_INITDIALOG     main dialog: fonts and libraries; build and realise; bind; focus
//   WM_DESTROY        main dialog: release the fonts and libraries
//   WM_NCDESTROY      the dialog forgets its window
//   WM_MOVE           an open popup closes                                     TRUE
//   WM_SIZE           OnSize with the client size
//   WM_ACTIVATE       activated: children enabled again; OnActivate
//   WM_CLOSE          the close box: OnCancel (true) may destroy (result 0)
//   WM_ERASEBKGND     the background colour, when the dialog erases            TRUE
//   WM_SETCURSOR,
//   WM_MOUSEMOVE      the hit control's OnSetCursor decides
//   WM_GETMINMAXINFO  minimum tracking size: the minimum client size plus the frame
//   WM_DRAWITEM       TRUE when a registered, shown control owns the item window
//   WM_NOTIFY         tool-tip text from the control under the cursor
//   WM_NCACTIVATE     the caption keeps its look while a popup or editor is open
//   WM_COMMAND        ids 1-7 with notification 0; others TRUE
//   WM_LBUTTONDOWN    the focused control's OnDialogMouseDown
//   keys and buttons  of a modeless popup's own window: routed to its controls
#include "model/win32/Windows.h"

#include <commctrl.h>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

INT_PTR InitDialog(HWND window, CGenericDialog& dialog) {
  if (dialog.IsMainDialog()) {
    CreateUiFonts();
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(gUiFonts[0]), FALSE);
    LoadUiLibraries(window);
  }
  dialog.OnWindowCreated(window);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dialog));
  SetClassLongPtrA(window, GCL_STYLE, GetClassLongPtrA(window, GCL_STYLE) | CS_DBLCLKS);
  dialog.SetInitialFocus();
  return FALSE;
}

void EraseBackground(HWND window, CGenericDialog& dialog, HDC dc) {
  PainterFactory factory = GetPainterFactory();
  if (!dialog.ErasesBackground() || factory == nullptr || dc == nullptr) return;
  std::unique_ptr<ControlDraw> painter = factory(&dialog, dc);
  if (painter == nullptr) return;
  ColorRef colour = 0;
  dialog.GetBackgroundColor(colour, *painter);
  RECT client;
  ::GetClientRect(window, &client);
  painter->FillRect(ToRect(client), colour);
}

void SetMinimumTrackSize(HWND window, CGenericDialog& dialog, MINMAXINFO* info) {
  RECT outer;
  RECT client;
  if (info == nullptr || !::GetWindowRect(window, &outer) || !::GetClientRect(window, &client)) return;
  int32_t width = 0;
  int32_t height = 0;
  dialog.GetMinClientSize(width, height);
  info->ptMinTrackSize.x = width + (outer.right - outer.left) - (client.right - client.left);
  info->ptMinTrackSize.y = height + (outer.bottom - outer.top) - (client.bottom - client.top);
}

void AnswerToolTip(CGenericDialog& dialog, NMHDR* header) {
  if (header == nullptr || header->code != TTN_GETDISPINFOA) return;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
  if ((info->uFlags & TTF_IDISHWND) == 0) return;
  const char* text = dialog.ToolTipTextFor(reinterpret_cast<HWND>(header->idFrom));
  if (text == nullptr) return;
  info->lpszText = const_cast<char*>(text);
  info->hinst = nullptr;
}

INT_PTR AnswerResult(HWND window, LRESULT result) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR NcActivate(HWND window, CGenericDialog& dialog, LPARAM lParam) {
  if (dialog.GetOpenPopup() != nullptr && GetForegroundWindow() == window) {
    return AnswerResult(window, TRUE);
  }
  if (dialog.GetFreezeCaption()) return AnswerResult(window, TRUE);
  if (dialog.GetKeepCaptionActive()) {
    // The dialog-procedure answer, never the dialog's own result.
    return AnswerResult(window, DefWindowProcA(window, WM_NCACTIVATE, TRUE, lParam));
  }
  return FALSE;
}

bool IsModelessInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

INT_PTR Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CGenericDialog& dialog) {
  switch (message) {
    case WM_DESTROY:
      if (dialog.IsMainDialog()) {
        ReleaseUiLibraries();
        DeleteUiFonts();
      }
      return FALSE;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      dialog.OnWindowDestroyed();
      return FALSE;
    case WM_MOVE:
      if (CGenericDialog* popup = dialog.GetOpenPopup()) popup->OnActivate(false);
      return TRUE;
    case WM_SIZE: {
      RECT client;
      ::GetClientRect(window, &client);
      dialog.OnSize(client.right - client.left, client.bottom - client.top);
      return FALSE;
    }
    case WM_ACTIVATE:
      dialog.HandleActivate(LOWORD(wParam) != WA_INACTIVE);
      return FALSE;
    case WM_CLOSE:
      dialog.HandleCloseBox();
      return FALSE;
    case WM_ERASEBKGND:
      EraseBackground(window, dialog, reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_SETCURSOR:
    case WM_MOUSEMOVE: {
      POINT cursor{};
      GetCursorPos(&cursor);
      CPoint point;
      CGenericControl* hit = dialog.HitControl(CPoint{cursor.x, cursor.y}, point);
      return hit != nullptr && hit->OnSetCursor(point) ? TRUE : FALSE;
    }
    case WM_GETMINMAXINFO:
      SetMinimumTrackSize(window, dialog, reinterpret_cast<MINMAXINFO*>(lParam));
      return FALSE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      return item != nullptr && dialog.OwnsItemWindow(item->hwndItem) ? TRUE : FALSE;
    }
    case WM_NOTIFY:
      AnswerToolTip(dialog, reinterpret_cast<NMHDR*>(lParam));
      return FALSE;
    case WM_NCACTIVATE:
      return NcActivate(window, dialog, lParam);
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return TRUE;
      return dialog.HandleCommandId(LOWORD(wParam)) ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
      if (CGenericControl* focused = dialog.GetFocusedControl()) focused->OnDialogMouseDown();
      return FALSE;
    default:
      break;
  }
  if (dialog.IsModeless() && IsModelessInput(message)) {
    MSG m{window, message, wParam, lParam, 0, {0, 0}};
    return dialog.HandleModelessInput(ToUiMessage(m)) ? TRUE : FALSE;
  }
  return FALSE;
}

}  // namespace

extern "C" INT_PTR CALLBACK GrainmendProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_INITDIALOG) {
      auto* dialog = reinterpret_cast<CGenericDialog*>(lParam);
      return dialog != nullptr ? InitDialog(window, *dialog) : FALSE;
    }
    auto* dialog = reinterpret_cast<CGenericDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (dialog == nullptr) return FALSE;
    return Handle(window, message, wParam, lParam, *dialog);
  } catch (...) {
    // Nothing unwinds into the dialog manager.
    return FALSE;
  }
}
