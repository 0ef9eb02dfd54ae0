// CGenericDialog: routing of queued messages (the modal loop's body) and of the input
// that reaches a modeless popup's own window.
//   - FindTargetDialog, HitControl, WheelReceiver
//   - RouteMessage: pointer messages, the wheel, keys, Escape, what is passed on
//   - the resizing grip (InGrip, RouteGrip)
//   - HandleModelessInput
//
// The rules, per message (the hit control is the target's active child, else the
// control under the cursor; the cursor, not the message's own coordinates, decides):
//   mouse move      grip | drag (active child) or move, then OnSetCursor
//   left down       grip | tool tips off, active child, OnLeftButtonDown, capture, tips on
//   left up         grip | release capture, no active child, OnLeftButtonUp, focus back
//                          to the dialog when a control that cannot keep it holds it
//   double click    active child, OnDoubleClick, capture
//   right down/up   release capture, no active child, OnRightButtonDown/Up
//   wheel           the hit control unless value-bound, else the focused value-bound one
//   keys            see RouteKey
// A message that no control took goes to the dialog manager, then is translated (unless
// a control was called) and dispatched; Escape in a modal dialog cancels it.
#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

CGenericDialog* CGenericDialog::FindTargetDialog(NativeWindow window) {
  CNativeBackend& backend = GetNativeBackend();
  NativeWindow top = window;
  while (top != nullptr && !backend.IsPopupWindow(top)) top = backend.GetNativeParent(top);
  CGenericDialog* dialog = top != nullptr ? backend.GetBoundDialog(top) : nullptr;
  if (dialog == this || IsLiveDialog(dialog)) return dialog;
  return this;
}

CGenericControl* CGenericDialog::HitControl(CPoint screen, CPoint& controlPoint) {
  CGenericControl* hit = GetActiveChild();
  if (hit == nullptr) hit = GetControlAt(screen);
  if (hit == nullptr) return nullptr;
  NativeWindow window = hit->GetWindow() != nullptr ? hit->GetWindow() : GetRootWindow();
  controlPoint = window != nullptr ? GetNativeBackend().ScreenToClientPoint(window, screen) : screen;
  return hit;
}

CGenericControl* CGenericDialog::WheelReceiver(CGenericControl* hit, CGenericControl* focused) {
  if (hit != nullptr && !hit->IsBoundToValue()) return hit;
  if (focused != nullptr && focused->IsBoundToValue()) return focused;
  return nullptr;
}

bool CGenericDialog::InGrip(CPoint p) {
  if (!fResizable || fWindow == nullptr || IsMaximized()) return false;
  CRect rect;
  if (!GetNativeBackend().GetNativeWindowRect(fWindow, rect)) return false;
  return rect.right - kGripSize < p.x && p.x <= rect.right && rect.bottom - kGripSize < p.y &&
         p.y <= rect.bottom;
}

bool CGenericDialog::RouteGrip(const CUiMessage& message, CModalLoopState& state, CPoint cursor) {
  if (!fResizable || fWindow == nullptr) return false;
  CNativeBackend& backend = GetNativeBackend();
  switch (message.kind) {
    case EUiMessage::kLeftButtonDown:
      if (!InGrip(cursor)) return false;
      state.resizing = true;
      state.lastCursor = cursor;
      backend.SetCaptureWindow(fWindow);
      backend.SetSystemCursor(ESystemCursor::kSizeNorthWestSouthEast);
      return true;
    case EUiMessage::kMouseMove: {
      if (!state.resizing) {
        if (!InGrip(cursor)) return false;
        backend.SetSystemCursor(ESystemCursor::kSizeNorthWestSouthEast);
        return true;
      }
      CRect wanted;
      backend.GetNativeWindowRect(fWindow, wanted);
      wanted.right += cursor.x - state.lastCursor.x;
      wanted.bottom += cursor.y - state.lastCursor.y;
      backend.SendSizing(fWindow, wanted);
      SetRect(wanted);
      backend.UpdateWindowsAround(fWindow);
      CRect obtained = wanted;
      backend.GetNativeWindowRect(fWindow, obtained);
      // Where the window could not follow (its minimum size, say), the grip stays under
      // the cursor by counting from where the window edge really is.
      state.lastCursor = CPoint{cursor.x + (obtained.right - wanted.right),
                                cursor.y + (obtained.bottom - wanted.bottom)};
      backend.SetSystemCursor(ESystemCursor::kSizeNorthWestSouthEast);
      return true;
    }
    case EUiMessage::kLeftButtonUp:
      if (!state.resizing) return false;
      state.resizing = false;
      backend.ReleaseCaptureWindow();
      return true;
    default:
      return false;
  }
}

// Keys (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP):
//   Alt down / up (system keys)  this dialog's OnAltKeyDown / OnAltKeyUp, then as below
//   key up                       focused OnKeyUp, then the target's; else passed on
//   Tab down                     FocusNext (backwards with Shift); consumed
//   Enter / Escape down, popup   a handler may take it; Enter into a multi-line edit box
//                                goes on; anything else is swallowed
//   other key down               focused OnKeyDown, then the target's; then OnShortcutKey
//                                (swallowed when it answers true); else passed on
// Returns true when the key was consumed or swallowed.
bool CGenericDialog::RouteKey(const CUiMessage& message, CGenericDialog* target,
                              CGenericControl* focused) {
  const int32_t key = message.key;
  const bool down = message.kind == EUiMessage::kKeyDown || message.kind == EUiMessage::kSysKeyDown;
  if (key == kKeyAlt && message.kind == EUiMessage::kSysKeyDown) OnAltKeyDown();
  if (key == kKeyAlt && message.kind == EUiMessage::kSysKeyUp) OnAltKeyUp();
  // The dialog stands in its own collection, so it can be the focused control too: it
  // is asked once.
  if (focused == target) focused = nullptr;
  if (!down) {
    return (focused != nullptr && focused->OnKeyUp(key)) || target->OnKeyUp(key);
  }
  if (key == kKeyTab) {
    FocusNext(IsShiftKeyDown());
    return true;
  }
  const bool handled = (focused != nullptr && focused->OnKeyDown(key)) || target->OnKeyDown(key);
  if (handled) return true;
  if (target->IsModeless() && (key == kKeyReturn || key == kKeyEscape)) {
    const bool intoEditBox = key == kKeyReturn && focused != nullptr && focused->HasWindow() &&
                             GetNativeBackend().IsMultiLineEdit(focused->GetWindow());
    return !intoEditBox;
  }
  return OnShortcutKey(IsCtrlKeyDown(), IsShiftKeyDown(), IsAltKeyDown(), key);
}

CRouteOutcome CGenericDialog::RouteMessage(const CUiMessage& message, CModalLoopState& state) {
  CNativeBackend& backend = GetNativeBackend();
  CGenericDialog* target = FindTargetDialog(message.window);
  const CPoint cursor = backend.GetCursorScreenPos();
  CPoint point;
  CGenericControl* hit = target->HitControl(cursor, point);
  CGenericControl* focused = target->GetFocusedControl();
  CRouteOutcome outcome;
  outcome.dialogWindow = target->GetRootWindow();
  bool consumed = false;
  const bool grip = target == this;

  switch (message.kind) {
    case EUiMessage::kDestroy:
      if (target == this) state.sawDestroy = true;
      break;
    case EUiMessage::kMouseMove:
      if (grip && RouteGrip(message, state, cursor)) return CRouteOutcome{};
      if (hit != nullptr) {
        if (hit == target->GetActiveChild()) {
          hit->OnMouseDrag(point);
        } else {
          hit->OnMouseMove(point);
        }
        hit->OnSetCursor(point);
        outcome.translate = false;
      }
      break;
    case EUiMessage::kLeftButtonDown:
      if (grip && RouteGrip(message, state, cursor)) return CRouteOutcome{};
      if (hit != nullptr) {
        NativeWindow tips = target->GetSecondWindow();
        if (tips != nullptr) backend.ActivateToolTip(tips, false);
        target->SetActiveChild(hit);
        hit->OnLeftButtonDown(point);
        if (target->GetRootWindow() != nullptr) backend.SetCaptureWindow(target->GetRootWindow());
        outcome.translate = false;
        if (tips != nullptr) backend.ActivateToolTip(tips, true);
      }
      break;
    case EUiMessage::kLeftButtonUp:
    case EUiMessage::kRightButtonDown:
    case EUiMessage::kRightButtonUp:
      if (message.kind == EUiMessage::kLeftButtonUp && grip && RouteGrip(message, state, cursor)) {
        return CRouteOutcome{};
      }
      if (target->GetActiveChild() != nullptr && target->GetRootWindow() != nullptr &&
          backend.GetCaptureWindow() == target->GetRootWindow()) {
        backend.ReleaseCaptureWindow();
      }
      target->SetActiveChild(nullptr);
      if (hit != nullptr) {
        if (message.kind == EUiMessage::kLeftButtonUp) {
          hit->OnLeftButtonUp(point);
          if (hit->HasFocus() && !hit->IsFocusable()) SetFocus();
        } else if (message.kind == EUiMessage::kRightButtonDown) {
          hit->OnRightButtonDown(point);
        } else {
          hit->OnRightButtonUp(point);
        }
        outcome.translate = false;
      }
      break;
    case EUiMessage::kLeftButtonDoubleClick:
      if (hit != nullptr) {
        target->SetActiveChild(hit);
        hit->OnDoubleClick(point);
        if (target->GetRootWindow() != nullptr) backend.SetCaptureWindow(target->GetRootWindow());
        outcome.translate = false;
      }
      break;
    case EUiMessage::kMouseWheel:
      if (CGenericControl* receiver = WheelReceiver(hit, focused)) {
        receiver->OnMouseWheel(point, message.wheelDelta);
        outcome.translate = false;
      }
      break;
    case EUiMessage::kKeyDown:
    case EUiMessage::kSysKeyDown:
    case EUiMessage::kKeyUp:
    case EUiMessage::kSysKeyUp:
      consumed = RouteKey(message, target, focused);
      break;
    case EUiMessage::kOther:
      break;
  }
  if (consumed) return CRouteOutcome{};

  const bool escapeDown = (message.kind == EUiMessage::kKeyDown ||
                           message.kind == EUiMessage::kSysKeyDown) &&
                          message.key == kKeyEscape;
  if (escapeDown && !target->IsModeless()) {
    if (target->OnCancel(false)) target->Close(kResultCancel);
    return CRouteOutcome{};
  }
  outcome.dispatch = true;
  return outcome;
}

bool CGenericDialog::HandleModelessInput(const CUiMessage& message) {
  CNativeBackend& backend = GetNativeBackend();
  CPoint point;
  CGenericControl* hit = HitControl(backend.GetCursorScreenPos(), point);
  switch (message.kind) {
    case EUiMessage::kKeyDown:
    case EUiMessage::kSysKeyDown: {
      if (message.key == kKeyTab) {
        FocusNext(IsShiftKeyDown());
        return true;
      }
      CGenericControl* focused = GetFocusedControl();
      if (focused != nullptr && focused != this && focused->OnKeyDown(message.key)) return true;
      return OnKeyDown(message.key);
    }
    case EUiMessage::kKeyUp:
    case EUiMessage::kSysKeyUp: {
      CGenericControl* focused = GetFocusedControl();
      if (focused != nullptr && focused != this && focused->OnKeyUp(message.key)) return true;
      return OnKeyUp(message.key);
    }
    case EUiMessage::kLeftButtonUp:
    case EUiMessage::kRightButtonDown:
    case EUiMessage::kRightButtonUp:
      if (GetActiveChild() != nullptr && fWindow != nullptr && backend.GetCaptureWindow() == fWindow) {
        backend.ReleaseCaptureWindow();
      }
      SetActiveChild(nullptr);
      if (hit != nullptr) {
        if (message.kind == EUiMessage::kLeftButtonUp) {
          hit->OnLeftButtonUp(point);
        } else if (message.kind == EUiMessage::kRightButtonDown) {
          hit->OnRightButtonDown(point);
        } else {
          hit->OnRightButtonUp(point);
        }
      }
      return true;
    case EUiMessage::kLeftButtonDoubleClick:
      if (hit != nullptr) {
        SetActiveChild(hit);
        hit->OnDoubleClick(point);
        if (fWindow != nullptr) backend.SetCaptureWindow(fWindow);
      }
      return true;
    case EUiMessage::kMouseWheel:
      if (CGenericControl* receiver = WheelReceiver(hit, GetFocusedControl())) {
        receiver->OnMouseWheel(point, message.wheelDelta);
      }
      return true;
    default:
      return false;
  }
}
