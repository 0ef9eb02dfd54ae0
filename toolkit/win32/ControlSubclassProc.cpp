// The window procedure of every control window. The control paints its window itself,
// learns of focus changes, decides the cursor and hears when the pointer enters and
// leaves; everything else goes to the window's own procedure.
//
//   WM_ERASEBKGND  owner-drawn: the background colour over the client area; 1
//   WM_PAINT       owner-drawn: Draw through a painter on the paint context; 0
//   WM_SETFOCUS    OnFocusChanged (true)
//   WM_KILLFOCUS   OnFocusChanged (false), unless the focus goes into the open popup
//   WM_SETCURSOR   the target control's OnSetCursor decides
//   WM_MOUSEMOVE   enter once (no capture held), ask for the leave, target's cursor
//   WM_MOUSELEAVE  leave once (no capture held)
//   WM_NCDESTROY   the control forgets the window; the subclass is undone
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

// True when the window is the popup's window or lies inside it.
bool IsInsidePopup(HWND window, const CGenericDialog& root) {
  CGenericDialog* popup = root.GetOpenPopup();
  if (popup == nullptr || popup->GetWindow() == nullptr) return false;
  for (HWND w = window; w != nullptr && w != ToHwnd(root.GetWindow()); w = GetParent(w)) {
    if (w == ToHwnd(popup->GetWindow())) return true;
  }
  return false;
}

LRESULT Paint(HWND window, CGenericControl& control) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (PainterFactory factory = GetPainterFactory(); factory != nullptr && dc != nullptr) {
    std::unique_ptr<ControlDraw> painter = factory(&control, dc);
    if (painter != nullptr && control.IsEffectivelyDrawn()) control.Draw(*painter);
  }
  EndPaint(window, &ps);
  return 0;
}

bool EraseBackground(HWND window, CGenericControl& control, HDC dc) {
  PainterFactory factory = GetPainterFactory();
  if (factory == nullptr || dc == nullptr) return false;
  std::unique_ptr<ControlDraw> painter = factory(&control, dc);
  if (painter == nullptr) return false;
  ColorRef colour = 0;
  control.GetBackgroundColor(colour, *painter);
  RECT client;
  ::GetClientRect(window, &client);
  painter->FillRect(ToRect(client), colour);
  return true;
}

LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CGenericControl& control,
               WNDPROC replaced) {
  if (message == WM_NCDESTROY) {
    control.ForgetNativeWindow();
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    RemovePropA(window, kReplacedProcProperty);
    return CallWindowProcA(replaced, window, message, wParam, lParam);
  }
  CGenericDialog* root = control.GetRoot();
  CPoint point;
  CGenericControl* target = nullptr;
  if (root != nullptr) {
    POINT cursor{};
    GetCursorPos(&cursor);
    target = root->HitControl(CPoint{cursor.x, cursor.y}, point);
  }
  switch (message) {
    case WM_ERASEBKGND:
      if (control.IsOwnerDrawn() && EraseBackground(window, control, reinterpret_cast<HDC>(wParam))) {
        return 1;
      }
      break;
    case WM_PAINT:
      if (control.IsOwnerDrawn()) return Paint(window, control);
      break;
    case WM_SETFOCUS:
      control.OnFocusChanged(true);
      break;
    case WM_KILLFOCUS:
      if (root == nullptr || !IsInsidePopup(reinterpret_cast<HWND>(wParam), *root)) {
        control.OnFocusChanged(false);
      }
      break;
    case WM_SETCURSOR:
      if (target != nullptr) return target->OnSetCursor(point) ? 1 : 0;
      break;
    case WM_MOUSEMOVE:
      if (GetCapture() == nullptr) {
        control.NotePointerInside();
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
        TrackMouseEvent(&track);
      }
      if (target != nullptr) target->OnSetCursor(point);
      break;
    case WM_MOUSELEAVE:
      if (GetCapture() == nullptr) control.NotePointerLeft();
      break;
    default:
      break;
  }
  return CallWindowProcA(replaced, window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (!IsWindow(window)) return 0;
    auto replaced = reinterpret_cast<WNDPROC>(GetPropA(window, kReplacedProcProperty));
    auto* control = reinterpret_cast<CGenericControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (replaced == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (control == nullptr) {
      // The control let go of the window: only the window's own procedure answers.
      if (message == WM_NCDESTROY) RemovePropA(window, kReplacedProcProperty);
      return CallWindowProcA(replaced, window, message, wParam, lParam);
    }
    return Handle(window, message, wParam, lParam, *control, replaced);
  } catch (...) {
    // Nothing unwinds into the system's dispatcher.
    return 0;
  }
}
