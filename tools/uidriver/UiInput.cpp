/*
 * Simulates mouse, wheel, keyboard and character input by posting window messages, and pumps the
 * message queue until it falls quiet. Posted messages do not update the key state, so the keyboard
 * functions write it into the calling thread's table first, where window code asking GetKeyState
 * finds it. Mouse messages go to the capture window or the one under the point, while keys and the
 * wheel go to the focus or active window. Everything works on the calling thread's own focus,
 * capture and queue.
 */
#include "tools/uidriver/UiInput.h"

namespace gm::uidriver {

namespace {

// The left-hand twin of a modifier, which some readers of the key state ask for.
UINT LeftTwin(UINT virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return 0;
  }
}

// GetFocus and GetActiveWindow see only the calling thread's windows. The result can be null.
HWND KeyTarget() {
  HWND target = GetFocus();
  return target != nullptr ? target : GetActiveWindow();
}

// The lParam of a key message: repeat count 1, the scan code, the extended flag, the
// context code (Alt held) and, on release, the previous state and the transition.
LPARAM KeyParam(UINT virtualKey, bool down, bool extended, bool alt) {
  // For scan code 0x1E a press gives 0x001E0001 and a release 0xC01E0001; the extended flag turns
  // the press into 0x011E0001.
  LPARAM lParam = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, 0) & 0xFF) << 16);
  if (extended) lParam |= static_cast<LPARAM>(1) << 24;
  if (alt) lParam |= static_cast<LPARAM>(1) << 29;
  if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
  return lParam;
}

}  // namespace

void SetKeyState(UINT virtualKey, bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit means pressed. The whole byte is replaced, so the toggle bit in bit 0 is cleared
  // too.
  keys[virtualKey & 0xFF] = down ? 0x80 : 0;
  if (const UINT twin = LeftTwin(virtualKey)) keys[twin] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

bool IsKeyStateDown(UINT virtualKey) { return (GetKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0; }

// Sets all three each time, so a modifier left over from an earlier call is released.
void SetModifierKeys(bool shift, bool ctrl, bool alt) {
  SetKeyState(VK_SHIFT, shift);
  SetKeyState(VK_CONTROL, ctrl);
  SetKeyState(VK_MENU, alt);
}

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (IsKeyStateDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsKeyStateDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsKeyStateDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsKeyStateDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyStateDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

bool PostMouse(UINT message, POINT screen, WPARAM wParam) {
  SetCursorPos(screen.x, screen.y);
  // A window holding the capture gets the mouse even outside its area, as with real input; the
  // client coordinates may then be negative.
  HWND target = GetCapture();
  if (target == nullptr) target = WindowFromPoint(screen);
  if (target == nullptr) return false;
  POINT client = screen;
  ScreenToClient(target, &client);
  return PostMessageA(target, message, wParam, MAKELPARAM(client.x, client.y)) != FALSE;
}

bool PostMenuMouse(UINT message, POINT screen, WPARAM wParam) {
  SetCursorPos(screen.x, screen.y);
  HWND target = GetCapture();
  if (target == nullptr) target = WindowFromPoint(screen);
  if (target == nullptr) return false;
  // The point stays in screen coordinates here, unlike in PostMouse.
  return PostMessageA(target, message, wParam, MAKELPARAM(screen.x, screen.y)) != FALSE;
}

bool PostWheel(POINT screen, int16_t delta, WPARAM keys) {
  SetCursorPos(screen.x, screen.y);
  HWND target = KeyTarget();
  if (target == nullptr) return false;
  // Wheel messages carry screen coordinates, and the signed delta in the high word: -120 becomes
  // 0xFF88.
  return PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(LOWORD(keys), static_cast<WORD>(delta)),
                      MAKELPARAM(screen.x, screen.y)) != FALSE;
}

void PostKey(UINT message, UINT virtualKey, bool shift, bool ctrl) {
  const bool alt = message == WM_SYSKEYDOWN;
  // The modifier state is written at once and stays after the call, since the message is handled
  // only later.
  SetModifierKeys(shift, ctrl, alt);
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  PostMessageA(KeyTarget(), message, virtualKey, KeyParam(virtualKey, down, false, false));
}

void PostKeyEvent(UINT virtualKey, bool down, bool extended) {
  SetKeyState(virtualKey, down);
  // The state is already updated here, so a released Alt no longer reads as down; the second test
  // still makes its release a WM_SYSKEYUP. Ctrl and Alt together, as AltGr produces, give ordinary
  // key messages.
  const bool alt = IsKeyStateDown(VK_MENU) || (virtualKey == VK_MENU && !down);
  const bool ctrl = IsKeyStateDown(VK_CONTROL);
  const bool system = (alt && !ctrl) || virtualKey == VK_F10;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostMessageA(KeyTarget(), message, virtualKey, KeyParam(virtualKey, down, extended, alt && !ctrl));
}

void PostCharacter(wchar_t unit) {
  HWND target = KeyTarget();
  char className[16] = {};
  if (unit >= 0x80 && target != nullptr && !IsWindowUnicode(target) &&
      GetClassNameA(target, className, int(sizeof className)) != 0 && lstrcmpiA(className, "Edit") == 0) {
    // An ANSI edit box takes what an input method commits in the ANSI code page, the
    // bytes of a double-byte character together; posted as characters, the two bytes
    // would arrive one by one and each be read alone.
    char bytes[3] = {};
    // Two bytes at most, which leaves the zero that ends the string for EM_REPLACESEL. That
    // message is sent and not posted because it points into this local buffer.
    if (WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, 2, nullptr, nullptr) > 0) {
      SendMessageA(target, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(bytes));
    }
    return;
  }
  PostMessageW(target, WM_CHAR, static_cast<WPARAM>(unit), 1);
}

// The high word tells what is in the queue now; the low word would tell only what arrived since
// the last look.
bool QueueHasWork() { return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_POSTMESSAGE)) != 0; }

void PumpUntilIdle(const std::function<void(MSG&)>& dispatch, int quietMs, int limitMs) {
  const DWORD start = GetTickCount();
  DWORD lastMessage = start;
  for (;;) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      lastMessage = GetTickCount();
      if (message.message == WM_QUIT) {
        // Posted again so that the outer message loop also sees the quit, with its exit code.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      dispatch(message);
      continue;
    }
    const DWORD now = GetTickCount();
    // Unsigned differences stay right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (now - lastMessage >= static_cast<DWORD>(quietMs) || now - start >= static_cast<DWORD>(limitMs)) return;
    // Sleeps until input arrives, but no longer than 5 ms, so that both time limits are checked
    // again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace gm::uidriver
