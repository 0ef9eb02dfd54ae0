// The Windows backend: dialog windows from an in-memory template, the modal loop, and
// the conversions it needs.
//   - BuildDialogTemplate, CreateDialogWindow, CloseDialogWindow
//   - RunModalLoop, ToUiMessage
//   - GetToolkitResourceModule, GetHostTopLevelWindow
#include <cstdio>
#include <cstring>
#include <string>

#include "host/HostSuites.h"
#include "host/PluginGlobals.h"
#include "toolkit/win32/Win32Backend.h"

namespace {

constexpr const char* kProductName = "Grainmend";

// An item-less template: the header, then an empty menu, class and title, then (for
// DS_SETFONT) point size 0 and an empty face name, which takes the system's default.
// The strings are UTF-16 even for the ANSI creation function; the whole record is
// WORD-aligned and starts DWORD-aligned.
struct alignas(4) CDialogTemplate {
  DLGTEMPLATE header;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
  WORD pointSize = 0;
  WORD face = 0;
};

CDialogTemplate BuildDialogTemplate(const CDialogWindowSpec& spec) {
  CDialogTemplate t{};
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | DS_CENTER | DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK;
  if (spec.maximized) style |= WS_MAXIMIZE;
  if (spec.framed) style |= DS_MODALFRAME;
  if (spec.resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU;
  if (spec.framed || spec.title != nullptr) style |= WS_CAPTION;
  t.header.style = style;
  t.header.dwExtendedStyle = 0;
  t.header.cdit = 0;
  t.header.x = 100;
  t.header.y = 100;
  t.header.cx = 600;
  t.header.cy = 400;
  return t;
}

void TellCreationFailed() {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return;
  std::string message = std::string(text) + "\r\nPlease re-start the Grainmend filter.";
  LocalFree(text);
  MessageBoxA(nullptr, message.c_str(), kProductName, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

HINSTANCE GetToolkitResourceModule() {
  static HINSTANCE cached = nullptr;
  if (cached == nullptr) cached = static_cast<HINSTANCE>(GetPluginResourceInstance(gPluginRef));
  return cached != nullptr ? cached : GetModuleHandleA(nullptr);
}

HWND GetHostTopLevelWindow() {
  void* platformData = nullptr;
  if (gFilterRecord != nullptr) {
    platformData = gFilterRecord->platformData;
  } else if (gAboutRecord != nullptr) {
    platformData = gAboutRecord->platformData;
  }
  if (platformData == nullptr) return nullptr;
  HWND window = reinterpret_cast<HWND>(static_cast<gm::host::PlatformData*>(platformData)->hwnd);
  return IsWindow(window) ? window : nullptr;
}

NativeWindow CWin32Backend::GetHostWindow() { return GetHostTopLevelWindow(); }

bool CWin32Backend::CreateDialogWindow(CGenericDialog& dialog, const CDialogWindowSpec& spec) {
  const CDialogTemplate t = BuildDialogTemplate(spec);
  HWND window = CreateDialogIndirectParamA(GetToolkitResourceModule(), &t.header, ToHwnd(spec.parent),
                                           &GrainmendProc, reinterpret_cast<LPARAM>(&dialog));
  if (window == nullptr) {
    TellCreationFailed();
    return false;
  }
  if (spec.title != nullptr) SetWindowTextA(window, spec.title);
  if (spec.show) {
    ShowWindow(window, spec.maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    UpdateWindow(window);
  }
  return true;
}

void CWin32Backend::CloseDialogWindow(NativeWindow window) {
  if (IsWindow(ToHwnd(window))) DestroyWindow(ToHwnd(window));
}

CUiMessage ToUiMessage(const MSG& m) {
  CUiMessage ui;
  ui.window = m.hwnd;
  switch (m.message) {
    case WM_DESTROY: ui.kind = EUiMessage::kDestroy; break;
    case WM_MOUSEMOVE: ui.kind = EUiMessage::kMouseMove; break;
    case WM_LBUTTONDOWN: ui.kind = EUiMessage::kLeftButtonDown; break;
    case WM_LBUTTONUP: ui.kind = EUiMessage::kLeftButtonUp; break;
    case WM_LBUTTONDBLCLK: ui.kind = EUiMessage::kLeftButtonDoubleClick; break;
    case WM_RBUTTONDOWN: ui.kind = EUiMessage::kRightButtonDown; break;
    case WM_RBUTTONUP: ui.kind = EUiMessage::kRightButtonUp; break;
    case WM_MOUSEWHEEL:
      ui.kind = EUiMessage::kMouseWheel;
      ui.wheelDelta = static_cast<int16_t>(HIWORD(m.wParam));
      break;
    case WM_KEYDOWN: ui.kind = EUiMessage::kKeyDown; break;
    case WM_SYSKEYDOWN: ui.kind = EUiMessage::kSysKeyDown; break;
    case WM_KEYUP: ui.kind = EUiMessage::kKeyUp; break;
    case WM_SYSKEYUP: ui.kind = EUiMessage::kSysKeyUp; break;
    default: ui.kind = EUiMessage::kOther; break;
  }
  if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ui.key = static_cast<int32_t>(m.wParam);
  return ui;
}

void CWin32Backend::RunModalLoop(CGenericDialog& dialog) {
  CModalLoopState state;
  // The end is tested before waiting too: once our window is gone nothing may ever be
  // queued again, and the loop must not sleep on an empty queue.
  while (!dialog.LoopShouldEnd(state)) {
    MSG message;
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // A quit request belongs to the loop outside ours: end as cancelled, hand it on.
      dialog.EndByQuit();
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got == -1) {
      dialog.EndByQuit();
      return;
    }
    const CRouteOutcome outcome = dialog.RouteMessage(ToUiMessage(message), state);
    if (!outcome.dispatch) continue;
    HWND dialogWindow = ToHwnd(outcome.dialogWindow);
    if (dialogWindow != nullptr && IsWindow(dialogWindow) && IsDialogMessageA(dialogWindow, &message)) {
      continue;
    }
    if (outcome.translate) TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
