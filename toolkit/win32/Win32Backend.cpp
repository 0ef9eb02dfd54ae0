// The Windows backend: control windows, tool tips, geometry, focus, capture, input
// state and the shell. Dialog windows and the loop are in Win32Backend_Dialog.cpp.
#include "toolkit/win32/Win32Backend.h"

#include "model/win32/Windows.h"

#include <commctrl.h>
#include <shellapi.h>

#include "toolkit/ClipboardText.h"
#include "toolkit/GenericControl.h"
#include "toolkit/win32/UiResources.h"
#include "toolkit/ContextMenu.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

// Carries out the toolkit's window requests through Win32, mostly by turning a toolkit handle into
// an HWND and making a call or two. A control window is created or adopted and then bound: its
// user data points to the control, ControlSubclassProc takes its messages, and the replaced
// procedure is stored in both the control and a window property. Destruction undoes that binding
// before the window goes. Tool tips are made first and then given their tools one by one.
// InstallWin32Toolkit hands this backend and its companion services to the toolkit.
void InitCommonControlsOnce() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_USEREX_CLASSES | ICC_WIN95_CLASSES};
  // A failed call leaves the flag false, so the next window creation tries again.
  done = InitCommonControlsEx(&init) != FALSE;
}

BOOL CALLBACK UpdateIfSharingParent(HWND window, LPARAM parent) {
  try {
    if (GetParent(window) == reinterpret_cast<HWND>(parent)) UpdateWindow(window);
  } catch (...) {
    // Nothing unwinds into the enumeration.
  }
  // TRUE keeps the enumeration going; several windows may share the parent.
  return TRUE;
}

bool IsChildWindow(HWND window) {
  return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
}

}  // namespace

NativeWindow CWin32Backend::CreateChildWindow(const CChildWindowSpec& spec) {
  InitCommonControlsOnce();
  HWND parent = ToHwnd(spec.parent);
  HWND window = nullptr;
  if (spec.adoptDialogItem) {
    // An adopted item keeps the style, text, place and font its dialog gave it; only the binding
    // below is added. The result is null when the dialog has no item with this id.
    window = GetDlgItem(parent, spec.id);
  } else {
    DWORD style = spec.desc->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (spec.visible) style |= WS_VISIBLE;
    // For a child window the menu argument carries the control id, which is what GetDlgItem
    // searches by.
    window = CreateWindowExA(spec.desc->exStyle, spec.desc->className, spec.text, style,
                             spec.rect.left, spec.rect.top, spec.rect.Width(), spec.rect.Height(),
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                             GetToolkitResourceModule(), spec.control);
    if (window != nullptr) {
      // Before CreateUiFonts has run the handle is null, which makes a standard control use the
      // system font. FALSE asks for no redraw.
      SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetFontForCode(spec.fontCode)), FALSE);
    }
  }
  if (window == nullptr) return nullptr;
  // Set before the procedure is swapped, so that the control pointer is in place when the first
  // message reaches ControlSubclassProc.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(spec.control));
  const LONG_PTR previous =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlSubclassProc));
  spec.control->SetSavedWndProc(reinterpret_cast<void*>(previous));
  // The window keeps its own procedure too, so that messages still reach it after the
  // control let go of the window.
  SetPropA(window, kReplacedProcProperty, reinterpret_cast<HANDLE>(previous));
  // EnableWindow sends WM_ENABLE, which by now passes through the subclass. An enabled spec leaves
  // the window's own state as it is.
  if (!spec.enabled) EnableWindow(window, FALSE);
  return window;
}

void CWin32Backend::DestroyNativeWindow(NativeWindow native) {
  HWND window = ToHwnd(native);
  // The window may be gone already, for instance because destroying its parent took it along; then
  // there is nothing to unbind.
  if (!IsWindow(window)) return;
  // Unbind first: DestroyWindow sends focus and destroy messages that must not reach
  // an object that is being destroyed. The subclass is undone only when it is on top
  // (a tool tip subclasses its tools too); otherwise it passes everything on.
  HANDLE replaced = GetPropA(window, kReplacedProcProperty);
  if (replaced != nullptr &&
      GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ControlSubclassProc)) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replaced));
    RemovePropA(window, kReplacedProcProperty);
  }
  // Done whether or not the subclass came off, so that no message sent by DestroyWindow finds a
  // pointer to the control.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void CWin32Backend::MoveNativeWindow(NativeWindow native, const CRect& r) {
  HWND window = ToHwnd(native);
  // A child's rectangle is in its parent's client coordinates, a top-level window's in screen
  // coordinates. The child is moved without a repaint and then painted whole at once; the other
  // keeps its z-order and does not become active.
  if (IsChildWindow(window)) {
    MoveWindow(window, r.left, r.top, r.Width(), r.Height(), FALSE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    SetWindowPos(window, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CWin32Backend::ShowNativeWindow(NativeWindow native, bool show) {
  HWND window = ToHwnd(native);
  ShowWindow(window, show ? SW_SHOW : SW_HIDE);
  // A shown window also rises above its siblings, without taking the activation; hiding leaves the
  // order alone.
  if (show) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWin32Backend::EnableNativeWindow(NativeWindow native, bool enable) {
  EnableWindow(ToHwnd(native), enable ? TRUE : FALSE);
  // Only marks the window for painting; the new look appears with its next WM_PAINT.
  RedrawWindow(ToHwnd(native), nullptr, nullptr, RDW_INVALIDATE);
}

bool CWin32Backend::IsNativeWindowEnabled(NativeWindow native) {
  return IsWindowEnabled(ToHwnd(native)) != FALSE;
}

void CWin32Backend::InvalidateNativeWindow(NativeWindow native, bool updateNow, bool erase) {
  InvalidateRect(ToHwnd(native), nullptr, erase ? TRUE : FALSE);
  if (updateNow) UpdateWindow(ToHwnd(native));
}

void CWin32Backend::SetNativeText(NativeWindow native, const char* text) {
  SetWindowTextA(ToHwnd(native), text);
}

std::string CWin32Backend::GetNativeText(NativeWindow native) {
  const int length = GetWindowTextLengthA(ToHwnd(native));
  // Zero stands for an empty text and for a failed call alike; both give an empty string.
  if (length <= 0) return {};
  // One place more for the terminator: a text of 5 characters gets a buffer of 6, GetWindowTextA
  // answers 5, and the resize cuts the terminator off. The length asked for beforehand may be
  // larger than the real one, so the final size comes from the copy.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(ToHwnd(native), text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

bool CWin32Backend::IsMultiLineEdit(NativeWindow native) {
  char className[16] = {};
  GetClassNameA(ToHwnd(native), className, sizeof className);
  const LONG style = GetWindowLongA(ToHwnd(native), GWL_STYLE);
  // The comparison ignores case because the system reports the class as "Edit". Either style bit
  // is enough for true.
  return lstrcmpiA(className, "EDIT") == 0 && (style & (ES_MULTILINE | ES_WANTRETURN)) != 0;
}

// ---- Tool tips -------------------------------------------------------------------------

NativeWindow CWin32Backend::CreateToolTipWindow(NativeWindow dialog) {
  InitCommonControlsOnce();
  HWND tips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              ToHwnd(dialog), nullptr, GetToolkitResourceModule(), nullptr);
  if (tips == nullptr) return nullptr;
  SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Setting a maximum width also turns on multi-line tips: text wraps at 400 pixels. The two
  // delays below are in milliseconds.
  SendMessageA(tips, TTM_SETMAXTIPWIDTH, 0, 400);
  SendMessageA(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 1000);
  SendMessageA(tips, TTM_SETDELAYTIME, TTDT_RESHOW, 1000);
  return tips;
}

void CWin32Backend::AddToolTip(NativeWindow toolTip, NativeWindow dialog, NativeWindow tool) {
  TOOLINFOA info{};
  // The version-5 size: a module without a common-controls 6 manifest meets version 5,
  // which refuses the larger record.
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  // TTF_IDISHWND makes uId a window handle instead of a number. TTF_SUBCLASS lets the tip watch
  // the tool's mouse messages itself, so nobody has to relay them.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = ToHwnd(dialog);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  // The text is not stored: the tip asks the window in info.hwnd, the dialog, for it by
  // notification whenever it needs it.
  info.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(ToHwnd(toolTip), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageA(ToHwnd(toolTip), TTM_ACTIVATE, TRUE, 0);
}

void CWin32Backend::UpdateToolTip(NativeWindow toolTip) {
  SendMessageA(ToHwnd(toolTip), TTM_UPDATE, 0, 0);
}

void CWin32Backend::ActivateToolTip(NativeWindow toolTip, bool active) {
  SendMessageA(ToHwnd(toolTip), TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

// ---- Geometry --------------------------------------------------------------------------

bool CWin32Backend::GetNativeWindowRect(NativeWindow native, CRect& screen) {
  RECT r;
  // On failure the caller's rectangle stays untouched.
  if (!::GetWindowRect(ToHwnd(native), &r)) return false;
  screen = ToRect(r);
  return true;
}

bool CWin32Backend::GetNativeClientRect(NativeWindow native, CRect& client) {
  RECT r;
  if (!::GetClientRect(ToHwnd(native), &r)) return false;
  client = ToRect(r);
  return true;
}

CPoint CWin32Backend::ClientToScreenPoint(NativeWindow native, CPoint p) {
  POINT q{p.x, p.y};
  ClientToScreen(ToHwnd(native), &q);
  return CPoint{q.x, q.y};
}

CPoint CWin32Backend::ScreenToClientPoint(NativeWindow native, CPoint p) {
  POINT q{p.x, p.y};
  ScreenToClient(ToHwnd(native), &q);
  return CPoint{q.x, q.y};
}

void CWin32Backend::PlaceNativeWindow(NativeWindow native, const CRect& r) {
  HWND window = ToHwnd(native);
  // Moving and resizing are two steps, so the window receives two rounds of position messages, the
  // first still with its old size.
  SetWindowPos(window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(window, nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32Backend::ResizeNativeWindow(NativeWindow native, int32_t width, int32_t height) {
  SetWindowPos(ToHwnd(native), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CWin32Backend::IsNativeWindowZoomed(NativeWindow native) { return IsZoomed(ToHwnd(native)) != FALSE; }

void CWin32Backend::MaximizeNativeWindow(NativeWindow native) { ShowWindow(ToHwnd(native), SW_MAXIMIZE); }

CRect CWin32Backend::GetWorkAreaNear(NativeWindow native) {
  // A window that lies off every screen still gets the nearest monitor; without a window the
  // primary one is taken.
  HMONITOR monitor = native != nullptr ? MonitorFromWindow(ToHwnd(native), MONITOR_DEFAULTTONEAREST)
                                       : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) {
    RECT work{};
    // With no monitor information, the primary monitor's work area has to do.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return ToRect(work);
  }
  return ToRect(info.rcWork);
}

void CWin32Backend::SendSizing(NativeWindow native, CRect& screen) {
  RECT r = ToRECT(screen);
  // The window procedure may change the rectangle in place, as it does when a user drags the lower
  // right corner. Only the adjusted rectangle goes back to the caller; the window itself is not
  // resized here.
  SendMessageA(ToHwnd(native), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
  screen = ToRect(r);
}

void CWin32Backend::UpdateWindowsAround(NativeWindow native) {
  HWND parent = GetParent(ToHwnd(native));
  if (parent == nullptr) return;
  UpdateWindow(parent);
  // EnumWindows visits top-level windows, for which GetParent gives the owner of a popup. This
  // paints the pending areas of the popups that belong to the same parent.
  EnumWindows(&UpdateIfSharingParent, reinterpret_cast<LPARAM>(parent));
}

// ---- Relations, focus, capture ---------------------------------------------------------

bool CWin32Backend::IsNativeWindow(NativeWindow native) {
  return native != nullptr && IsWindow(ToHwnd(native)) != FALSE;
}

NativeWindow CWin32Backend::GetNativeParent(NativeWindow native) { return GetParent(ToHwnd(native)); }

bool CWin32Backend::IsPopupWindow(NativeWindow native) {
  return (GetWindowLongA(ToHwnd(native), GWL_STYLE) & WS_POPUP) != 0;
}

CGenericDialog* CWin32Backend::GetBoundDialog(NativeWindow native) {
  // Any window's user data may stand here: only a live dialog's counts.
  auto* candidate = reinterpret_cast<CGenericDialog*>(GetWindowLongPtrA(ToHwnd(native), GWLP_USERDATA));
  return CGenericDialog::IsLiveDialog(candidate) ? candidate : nullptr;
}

NativeWindow CWin32Backend::GetFocusWindow() { return GetFocus(); }
void CWin32Backend::SetFocusWindow(NativeWindow native) { ::SetFocus(ToHwnd(native)); }
NativeWindow CWin32Backend::GetActiveNativeWindow() { return GetActiveWindow(); }
void CWin32Backend::SetActiveNativeWindow(NativeWindow native) { SetActiveWindow(ToHwnd(native)); }

void CWin32Backend::BringToForeground(NativeWindow native) {
  HWND foreground = GetForegroundWindow();
  const DWORD ours = GetCurrentThreadId();
  // Without a foreground window our own thread stands in, so both tests below skip the attaching.
  const DWORD theirs = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : ours;
  // Windows limits which threads may change the foreground window; sharing the input state of the
  // thread that holds it helps the request through. The same test afterwards undoes the
  // attachment.
  if (theirs != ours) AttachThreadInput(ours, theirs, TRUE);
  SetForegroundWindow(ToHwnd(native));
  if (theirs != ours) AttachThreadInput(ours, theirs, FALSE);
}

NativeWindow CWin32Backend::GetCaptureWindow() { return GetCapture(); }
void CWin32Backend::SetCaptureWindow(NativeWindow native) { SetCapture(ToHwnd(native)); }
void CWin32Backend::ReleaseCaptureWindow() { ReleaseCapture(); }

// ---- Input state -----------------------------------------------------------------------

CPoint CWin32Backend::GetCursorScreenPos() {
  POINT p{};
  GetCursorPos(&p);
  return CPoint{p.x, p.y};
}

// The high bit means held down. The low bit is the toggle state, so Caps Lock switched on but not
// pressed, 0x0001, gives false.
bool CWin32Backend::IsKeyDown(int32_t key) { return (GetKeyState(key) & 0x8000) != 0; }

void CWin32Backend::SetCursorResource(int32_t id) {
  HCURSOR cursor = LoadCursorA(GetToolkitResourceModule(), MAKEINTRESOURCEA(id));
  // A missing resource keeps the current cursor; SetCursor with null would remove it from the
  // screen.
  if (cursor != nullptr) SetCursor(cursor);
}

void CWin32Backend::SetSystemCursor(ESystemCursor which) {
  LPCSTR id = IDC_ARROW;
  switch (which) {
    case ESystemCursor::kArrow: id = IDC_ARROW; break;
    case ESystemCursor::kWait: id = IDC_WAIT; break;
    case ESystemCursor::kIBeam: id = IDC_IBEAM; break;
    case ESystemCursor::kSizeNorthWestSouthEast: id = IDC_SIZENWSE; break;
  }
  // The null module selects the system's predefined cursors.
  SetCursor(LoadCursorA(nullptr, id));
}

// ---- Shell -----------------------------------------------------------------------------

bool CWin32Backend::OpenWithShell(const char* target) {
  const HINSTANCE answer = ShellExecuteA(GetActiveWindow(), "open", target, nullptr, "", SW_RESTORE);
  // ShellExecuteA answers a value above 32 on success and an error code otherwise: 2, file not
  // found, gives false.
  return reinterpret_cast<INT_PTR>(answer) > 32;
}

bool CWin32Backend::FileExists(const char* path) {
  // A directory counts as existing too; a path whose attributes cannot be read counts as missing.
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// ---- Installation ----------------------------------------------------------------------

CNativeBackend& GetWin32Backend() {
  static CWin32Backend backend;
  return backend;
}

void InstallWin32Toolkit() {
  // The toolkit is given a pointer, which stays valid because the backend is a function-local
  // static.
  SetNativeBackend(&GetWin32Backend());
  SetMenuBackend(&GetWin32MenuBackend());
  SetClipboardBackend(&GetWin32Clipboard());
  SetPainterFactory(&MakeWinControlDC);
  SetTileDisplay(&GetWinTileDisplay());
}
