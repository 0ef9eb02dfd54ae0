// CWin32Backend: the toolkit's seam served by USER32, GDI, COMCTL32 and the shell.
#pragma once

#include "toolkit/win32/Win32Toolkit.h"

// Implements the toolkit's native-window interface without any data members: what must last is
// kept in the windows themselves, in the controls and dialogs, or in the shared UI resources.
// Handles go in and out as NativeWindow and become HWNDs only inside the methods. Dialog creation
// and the modal loop work on a CGenericDialog, which decides how messages are routed and when the
// loop ends.
class CWin32Backend final : public CNativeBackend {
 public:
  // Gives null when no window could be made or found. The window holds a plain pointer to its
  // control, so DestroyNativeWindow must run before the control goes away.
  NativeWindow CreateChildWindow(const CChildWindowSpec& spec) override;
  void DestroyNativeWindow(NativeWindow window) override;
  void MoveNativeWindow(NativeWindow window, const CRect& rect) override;
  void ShowNativeWindow(NativeWindow window, bool show) override;
  void EnableNativeWindow(NativeWindow window, bool enable) override;
  bool IsNativeWindowEnabled(NativeWindow window) override;
  void InvalidateNativeWindow(NativeWindow window, bool updateNow, bool erase) override;
  void SetNativeText(NativeWindow window, const char* text) override;
  std::string GetNativeText(NativeWindow window) override;
  bool IsMultiLineEdit(NativeWindow window) override;
  NativeWindow CreateToolTipWindow(NativeWindow dialog) override;
  void AddToolTip(NativeWindow toolTip, NativeWindow dialog, NativeWindow tool) override;
  void UpdateToolTip(NativeWindow toolTip) override;
  void ActivateToolTip(NativeWindow toolTip, bool active) override;
  bool GetNativeWindowRect(NativeWindow window, CRect& screen) override;
  bool GetNativeClientRect(NativeWindow window, CRect& client) override;
  CPoint ClientToScreenPoint(NativeWindow window, CPoint p) override;
  CPoint ScreenToClientPoint(NativeWindow window, CPoint p) override;
  void PlaceNativeWindow(NativeWindow window, const CRect& screen) override;
  void ResizeNativeWindow(NativeWindow window, int32_t width, int32_t height) override;
  bool IsNativeWindowZoomed(NativeWindow window) override;
  void MaximizeNativeWindow(NativeWindow window) override;
  CRect GetWorkAreaNear(NativeWindow window) override;
  // The rectangle is both input and output: the window's WM_SIZING handler may change it.
  void SendSizing(NativeWindow window, CRect& screen) override;
  void UpdateWindowsAround(NativeWindow window) override;
  bool IsNativeWindow(NativeWindow window) override;
  NativeWindow GetNativeParent(NativeWindow window) override;
  bool IsPopupWindow(NativeWindow window) override;
  // Null unless the window's user data is the address of a live dialog.
  CGenericDialog* GetBoundDialog(NativeWindow window) override;
  NativeWindow GetFocusWindow() override;
  void SetFocusWindow(NativeWindow window) override;
  NativeWindow GetActiveNativeWindow() override;
  void SetActiveNativeWindow(NativeWindow window) override;
  void BringToForeground(NativeWindow window) override;
  NativeWindow GetCaptureWindow() override;
  void SetCaptureWindow(NativeWindow window) override;
  void ReleaseCaptureWindow() override;
  CPoint GetCursorScreenPos() override;
  bool IsKeyDown(int32_t virtualKey) override;
  void SetCursorResource(int32_t id) override;
  void SetSystemCursor(ESystemCursor cursor) override;
  // On failure it shows the system's error text, if there is one, and answers false.
  bool CreateDialogWindow(CGenericDialog& dialog, const CDialogWindowSpec& spec) override;
  void CloseDialogWindow(NativeWindow window) override;
  // Returns when the dialog says the loop should end, or on a quit request, which it posts again
  // for the outer loop.
  void RunModalLoop(CGenericDialog& dialog) override;
  NativeWindow GetHostWindow() override;
  bool OpenWithShell(const char* target) override;
  bool FileExists(const char* path) override;
};
