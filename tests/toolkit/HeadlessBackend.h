// A backend without a window system for the native toolkit tests: windows are records
// (parent, rectangle, visibility, enabled state, text, bound control), focus, activation,
// capture, the cursor and the key states are plain fields a test sets, and the modal
// loop runs a scripted queue of messages through the dialog's own routing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

struct CFakeWindow {
  NativeWindow parent = nullptr;
  CRect rect;  // a child: in its parent's client coordinates; a top-level window: screen
  bool popup = false;
  bool visible = false;
  bool enabled = true;
  bool multiLineEdit = false;
  std::string className;
  std::string text;
  int32_t id = 0;
  int32_t fontCode = 0;
  CGenericControl* control = nullptr;
  CGenericDialog* dialog = nullptr;
  int32_t invalidations = 0;
  std::vector<NativeWindow> tools;  // a tool-tip window's tools
};

// One scripted step of the headless modal loop.
struct CScriptedMessage {
  CUiMessage message;
  bool quit = false;              // the loop meets a quit request
  bool moveCursor = false;        // the cursor moves first
  CPoint cursor;
  std::function<void()> action;   // runs instead of a message
};

inline CScriptedMessage ScriptAction(std::function<void()> action) {
  CScriptedMessage m;
  m.action = std::move(action);
  return m;
}

inline CScriptedMessage ScriptQuit() {
  CScriptedMessage m;
  m.quit = true;
  return m;
}

class CHeadlessBackend : public CNativeBackend {
 public:
  CHeadlessBackend();
  ~CHeadlessBackend() override;

  // ---- Test controls
  CFakeWindow* Find(NativeWindow window);
  NativeWindow MakeTopLevel(const CRect& screen);  // a stand-in for a host or owner window
  std::map<uintptr_t, CFakeWindow> windows;
  NativeWindow focus = nullptr;
  NativeWindow active = nullptr;
  NativeWindow capture = nullptr;
  NativeWindow hostWindow = nullptr;
  CPoint cursor;
  std::set<int32_t> keysDown;
  CRect workArea{0, 0, 1280, 1024};
  std::map<uintptr_t, CRect> workAreaByWindow;  // a second monitor for some windows
  CRect dialogFrame{0, 0, 0, 0};  // frame thickness of dialog windows (left, top, right, bottom)
  std::deque<CScriptedMessage> script;
  std::vector<CUiMessage> dispatched;
  std::vector<std::string> shellOpened;
  std::set<std::string> existingFiles;
  int32_t lastCursorResource = 0;
  ESystemCursor lastSystemCursor = ESystemCursor::kArrow;
  int32_t minTrackWidth = 0;  // a dialog window refuses to be narrower (its minimum size)
  bool failDialogCreation = false;
  std::function<void(NativeWindow)> beforeDialogClose;  // runs as a dialog window dies

  // ---- CNativeBackend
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
  void UpdateToolTip(NativeWindow) override {}
  void ActivateToolTip(NativeWindow, bool) override {}
  bool GetNativeWindowRect(NativeWindow window, CRect& screen) override;
  bool GetNativeClientRect(NativeWindow window, CRect& client) override;
  CPoint ClientToScreenPoint(NativeWindow window, CPoint p) override;
  CPoint ScreenToClientPoint(NativeWindow window, CPoint p) override;
  void PlaceNativeWindow(NativeWindow window, const CRect& screen) override;
  void ResizeNativeWindow(NativeWindow window, int32_t width, int32_t height) override;
  bool IsNativeWindowZoomed(NativeWindow window) override;
  void MaximizeNativeWindow(NativeWindow window) override;
  CRect GetWorkAreaNear(NativeWindow window) override;
  void SendSizing(NativeWindow window, CRect& screen) override;
  void UpdateWindowsAround(NativeWindow) override {}
  bool IsNativeWindow(NativeWindow window) override { return Find(window) != nullptr; }
  NativeWindow GetNativeParent(NativeWindow window) override;
  bool IsPopupWindow(NativeWindow window) override;
  CGenericDialog* GetBoundDialog(NativeWindow window) override;
  NativeWindow GetFocusWindow() override { return focus; }
  void SetFocusWindow(NativeWindow window) override;
  NativeWindow GetActiveNativeWindow() override { return active; }
  void SetActiveNativeWindow(NativeWindow window) override { active = window; }
  void BringToForeground(NativeWindow window) override { active = window; }
  NativeWindow GetCaptureWindow() override { return capture; }
  void SetCaptureWindow(NativeWindow window) override { capture = window; }
  void ReleaseCaptureWindow() override { capture = nullptr; }
  CPoint GetCursorScreenPos() override { return cursor; }
  bool IsKeyDown(int32_t key) override { return keysDown.count(key) != 0; }
  void SetCursorResource(int32_t id) override { lastCursorResource = id; }
  void SetSystemCursor(ESystemCursor c) override { lastSystemCursor = c; }
  bool CreateDialogWindow(CGenericDialog& dialog, const CDialogWindowSpec& spec) override;
  void CloseDialogWindow(NativeWindow window) override;
  void RunModalLoop(CGenericDialog& dialog) override;
  NativeWindow GetHostWindow() override { return hostWindow; }
  bool OpenWithShell(const char* target) override;
  bool FileExists(const char* path) override { return existingFiles.count(path) != 0; }

  bool zoomed = false;

 private:
  NativeWindow NewWindow(CFakeWindow record);
  void RemoveTree(NativeWindow window, bool unbindFirst);
  CPoint ClientOrigin(NativeWindow window);
  uintptr_t fNextHandle = 0x100;

};

// Installs a fresh headless backend for one test and removes it afterwards.
class CHeadlessTest {
 public:
  CHeadlessTest() { SetNativeBackend(&backend); CGenericDialog::ForgetLastDialogWorkArea(); }
  ~CHeadlessTest() { SetNativeBackend(nullptr); }
  CHeadlessBackend backend;
};
