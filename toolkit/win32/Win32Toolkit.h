// The Windows side of the toolkit: the backend that gives controls and dialogs real
// windows, the window procedures, and the conversions the loop needs. The module
// installs the backend before its first dialog (InstallWin32Toolkit). [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"
#include "toolkit/UiMessage.h"

// Makes the Windows backend the toolkit's backend, with the menus and the painter
// (and the tile display) and the clipboard on USER32 and GDI.
void InstallWin32Toolkit();
CNativeBackend& GetWin32Backend();
class CMenuBackend;
CMenuBackend& GetWin32MenuBackend();
class CClipboardBackend;
CClipboardBackend& GetWin32Clipboard();

// The window procedure of every control window (subclassed) and the dialog procedure
// of every dialog (exported).
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK GrainmendProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window property that keeps a control window's own procedure.
inline constexpr const char* kReplacedProcProperty = "GrainmendReplacedProc";

// The message as the routing sees it.
CUiMessage ToUiMessage(const MSG& message);
// The instance that windows, cursors and bitmaps come from, looked up once.
HINSTANCE GetToolkitResourceModule();
// The host's top-level window of the running call, or null.
HWND GetHostTopLevelWindow();

inline HWND ToHwnd(NativeWindow window) { return static_cast<HWND>(window); }
inline CRect ToRect(const RECT& r) { return CRect{r.left, r.top, r.right, r.bottom}; }
inline RECT ToRECT(const CRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

static_assert(kButtonOwnerDrawStyle == BS_OWNERDRAW);
static_assert(kStaticOwnerDrawStyle == SS_OWNERDRAW);
static_assert(kEditMultiLineStyle == ES_MULTILINE);
static_assert(kEditWantReturnStyle == ES_WANTRETURN);
static_assert(kClientEdgeExStyle == WS_EX_CLIENTEDGE);
static_assert(kKeyTab == VK_TAB && kKeyReturn == VK_RETURN && kKeyEscape == VK_ESCAPE);
static_assert(kKeyShift == VK_SHIFT && kKeyControl == VK_CONTROL && kKeyAlt == VK_MENU);
static_assert(kKeyBackspace == VK_BACK && kKeyEnd == VK_END && kKeyHome == VK_HOME);
static_assert(kKeyLeft == VK_LEFT && kKeyUp == VK_UP && kKeyRight == VK_RIGHT && kKeyDown == VK_DOWN);
static_assert(kKeyDelete == VK_DELETE && kKeyNumPad0 == VK_NUMPAD0 && kKeyNumPadPlus == VK_ADD);
static_assert(kKeyNumPadMinus == VK_SUBTRACT && kKeyPlus == VK_OEM_PLUS && kKeyMinus == VK_OEM_MINUS);
