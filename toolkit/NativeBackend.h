// The seam under the toolkit. The control tree, the layout, the focus order, the
// geometry and the routing decisions are portable; everything that needs a real window
// (making, moving, showing and destroying it, focus, capture, cursors, key states,
// monitors, the message queue) goes through one CNativeBackend. The Windows backend
// does it with USER32; without one installed the toolkit runs windowless, and tests
// install a headless backend that keeps windows as records. [UI thread]
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Geometry.h"
#include "toolkit/WindowClassDesc.h"

class CGenericControl;
class CGenericDialog;

enum class ESystemCursor : int32_t { kArrow, kWait, kIBeam, kSizeNorthWestSouthEast };

// A control's native child window as CreateNativeWindow asks for it.
struct CChildWindowSpec {
  const CWindowClassDesc* desc = nullptr;
  const char* text = "";
  CRect rect;                       // relative to the parent window's client area
  NativeWindow parent = nullptr;
  int32_t id = 0;
  bool adoptDialogItem = false;     // take the parent's existing item with this id
  bool visible = true;
  bool enabled = true;
  int32_t fontCode = 0;
  CGenericControl* control = nullptr;  // bound to the window for its whole life
};

// A dialog's top-level window.
struct CDialogWindowSpec {
  NativeWindow parent = nullptr;
  const char* title = nullptr;
  bool framed = false;      // modal dialogs
  bool resizable = false;
  bool maximized = false;   // created maximised
  bool show = false;        // shown and updated at once
};

class CNativeBackend {
 public:
  virtual ~CNativeBackend() = default;

  // ---- Control windows
  // Makes (or adopts) the window, sets its font, binds the control to it, subclasses
  // it and disables it for a disabled control. Null when it cannot be made.
  virtual NativeWindow CreateChildWindow(const CChildWindowSpec& spec) = 0;
  // Unbinds the control (so no message reaches a half-destroyed object) and destroys.
  virtual void DestroyNativeWindow(NativeWindow window) = 0;
  // A child window moves without repaint and is then redrawn at once; a popup is
  // placed without changing its z-order. The rectangle is in the parent's client
  // coordinates for a child, on the screen for a popup.
  virtual void MoveNativeWindow(NativeWindow window, const CRect& rect) = 0;
  virtual void ShowNativeWindow(NativeWindow window, bool show) = 0;
  virtual void EnableNativeWindow(NativeWindow window, bool enable) = 0;
  virtual bool IsNativeWindowEnabled(NativeWindow window) = 0;
  virtual void InvalidateNativeWindow(NativeWindow window, bool updateNow, bool erase) = 0;
  virtual void SetNativeText(NativeWindow window, const char* text) = 0;
  virtual std::string GetNativeText(NativeWindow window) = 0;
  virtual bool IsMultiLineEdit(NativeWindow window) = 0;

  // ---- Tool tips (the dialog's one tool-tip window)
  virtual NativeWindow CreateToolTipWindow(NativeWindow dialog) = 0;
  virtual void AddToolTip(NativeWindow toolTip, NativeWindow dialog, NativeWindow tool) = 0;
  virtual void UpdateToolTip(NativeWindow toolTip) = 0;
  virtual void ActivateToolTip(NativeWindow toolTip, bool active) = 0;

  // ---- Geometry
  virtual bool GetNativeWindowRect(NativeWindow window, CRect& screen) = 0;
  virtual bool GetNativeClientRect(NativeWindow window, CRect& client) = 0;
  virtual CPoint ClientToScreenPoint(NativeWindow window, CPoint p) = 0;
  virtual CPoint ScreenToClientPoint(NativeWindow window, CPoint p) = 0;
  // Places a top-level window: moves it to the rectangle's corner, then sizes it.
  virtual void PlaceNativeWindow(NativeWindow window, const CRect& screen) = 0;
  // Resizes a top-level window in place.
  virtual void ResizeNativeWindow(NativeWindow window, int32_t width, int32_t height) = 0;
  virtual bool IsNativeWindowZoomed(NativeWindow window) = 0;
  virtual void MaximizeNativeWindow(NativeWindow window) = 0;
  // The work area of the monitor nearest the window (the primary one for null).
  virtual CRect GetWorkAreaNear(NativeWindow window) = 0;
  // Lets the window adjust a rectangle that the grip asks for (bottom-right edge).
  virtual void SendSizing(NativeWindow window, CRect& screen) = 0;
  // Repaints the parent window and every top-level window that shares it.
  virtual void UpdateWindowsAround(NativeWindow window) = 0;

  // ---- Window relations
  virtual bool IsNativeWindow(NativeWindow window) = 0;
  virtual NativeWindow GetNativeParent(NativeWindow window) = 0;
  virtual bool IsPopupWindow(NativeWindow window) = 0;
  // The dialog bound to a top-level window; null when none is.
  virtual CGenericDialog* GetBoundDialog(NativeWindow window) = 0;

  // ---- Focus, activation, capture
  virtual NativeWindow GetFocusWindow() = 0;
  virtual void SetFocusWindow(NativeWindow window) = 0;
  virtual NativeWindow GetActiveNativeWindow() = 0;
  virtual void SetActiveNativeWindow(NativeWindow window) = 0;
  virtual void BringToForeground(NativeWindow window) = 0;
  virtual NativeWindow GetCaptureWindow() = 0;
  virtual void SetCaptureWindow(NativeWindow window) = 0;
  virtual void ReleaseCaptureWindow() = 0;

  // ---- Input state
  virtual CPoint GetCursorScreenPos() = 0;
  virtual bool IsKeyDown(int32_t virtualKey) = 0;
  virtual void SetCursorResource(int32_t id) = 0;
  virtual void SetSystemCursor(ESystemCursor cursor) = 0;

  // ---- Dialog windows and the loop
  // Creates the dialog's window; the dialog is initialised from inside (InitDialog)
  // and bound to the window before this returns. False when it cannot be made (the
  // user has been told).
  virtual bool CreateDialogWindow(CGenericDialog& dialog, const CDialogWindowSpec& spec) = 0;
  // Destroys a dialog's window while the dialog stays bound to it, so that the window
  // procedure sees its destroy messages; the dialog hears OnWindowDestroyed.
  virtual void CloseDialogWindow(NativeWindow window) = 0;
  // Runs messages through dialog.RouteMessage until the dialog's loop ends. A quit
  // request ends the dialog as cancelled and is handed on to the enclosing loop.
  virtual void RunModalLoop(CGenericDialog& dialog) = 0;
  // The host's top-level window of the running call, or null.
  virtual NativeWindow GetHostWindow() = 0;

  // ---- Shell
  virtual bool OpenWithShell(const char* target) = 0;
  virtual bool FileExists(const char* path) = 0;
};

// The installed backend, or a windowless one that does nothing.
CNativeBackend& GetNativeBackend();
// Installs a backend (not owned); null goes back to the windowless one.
void SetNativeBackend(CNativeBackend* backend);
