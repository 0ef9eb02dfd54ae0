// The windowless backend that serves until a real one is installed, the installed
// backend, painter factory and tile display, and the window-class records of the control kinds.
#include "toolkit/NativeBackend.h"

#include "toolkit/ControlDraw.h"

namespace {

// Makes no window, so every control stays windowless and every window-side operation
// does nothing; queries answer "none".
class CWindowlessBackend final : public CNativeBackend {
 public:
  // Null is also the answer for a window that could not be made, so callers that test for a
  // window, as ShowPopup does, skip their window steps here too.
  NativeWindow CreateChildWindow(const CChildWindowSpec&) override { return nullptr; }
  void DestroyNativeWindow(NativeWindow) override {}
  void MoveNativeWindow(NativeWindow, const CRect&) override {}
  void ShowNativeWindow(NativeWindow, bool) override {}
  void EnableNativeWindow(NativeWindow, bool) override {}
  bool IsNativeWindowEnabled(NativeWindow) override { return false; }
  void InvalidateNativeWindow(NativeWindow, bool, bool) override {}
  void SetNativeText(NativeWindow, const char*) override {}
  std::string GetNativeText(NativeWindow) override { return {}; }
  bool IsMultiLineEdit(NativeWindow) override { return false; }
  NativeWindow CreateToolTipWindow(NativeWindow) override { return nullptr; }
  void AddToolTip(NativeWindow, NativeWindow, NativeWindow) override {}
  void UpdateToolTip(NativeWindow) override {}
  void ActivateToolTip(NativeWindow, bool) override {}
  // The caller's rectangle is not written, so it keeps whatever it held before the call; the
  // result tells whether to use it.
  bool GetNativeWindowRect(NativeWindow, CRect&) override { return false; }
  bool GetNativeClientRect(NativeWindow, CRect&) override { return false; }
  // With no windows, client and screen coordinates coincide, and converting there and back gives
  // the same point.
  CPoint ClientToScreenPoint(NativeWindow, CPoint p) override { return p; }
  CPoint ScreenToClientPoint(NativeWindow, CPoint p) override { return p; }
  void PlaceNativeWindow(NativeWindow, const CRect&) override {}
  void ResizeNativeWindow(NativeWindow, int32_t, int32_t) override {}
  bool IsNativeWindowZoomed(NativeWindow) override { return false; }
  void MaximizeNativeWindow(NativeWindow) override {}
  // A default rectangle, not a real screen's. PlacePopup hands it on unchanged, so placement code
  // must cope with it.
  CRect GetWorkAreaNear(NativeWindow) override { return {}; }
  void SendSizing(NativeWindow, CRect&) override {}
  void UpdateWindowsAround(NativeWindow) override {}
  bool IsNativeWindow(NativeWindow) override { return false; }
  NativeWindow GetNativeParent(NativeWindow) override { return nullptr; }
  bool IsPopupWindow(NativeWindow) override { return false; }
  CGenericDialog* GetBoundDialog(NativeWindow) override { return nullptr; }
  NativeWindow GetFocusWindow() override { return nullptr; }
  void SetFocusWindow(NativeWindow) override {}
  NativeWindow GetActiveNativeWindow() override { return nullptr; }
  void SetActiveNativeWindow(NativeWindow) override {}
  void BringToForeground(NativeWindow) override {}
  NativeWindow GetCaptureWindow() override { return nullptr; }
  void SetCaptureWindow(NativeWindow) override {}
  void ReleaseCaptureWindow() override {}
  CPoint GetCursorScreenPos() override { return {}; }
  bool IsKeyDown(int32_t) override { return false; }
  void SetCursorResource(int32_t) override {}
  void SetSystemCursor(ESystemCursor) override {}
  // Returns without touching the dialog: nothing is bound and its initialisation is not run from
  // here.
  bool CreateDialogWindow(CGenericDialog&, const CDialogWindowSpec&) override { return false; }
  // Sends no OnWindowDestroyed, unlike a backend with real windows.
  void CloseDialogWindow(NativeWindow) override {}
  // Returns at once, without routing a message or waiting for the dialog to end.
  void RunModalLoop(CGenericDialog&) override {}
  NativeWindow GetHostWindow() override { return nullptr; }
  bool OpenWithShell(const char*) override { return false; }
  bool FileExists(const char*) override { return false; }
};

// Holds no state, so one object serves as the fallback for every caller.
CWindowlessBackend gWindowlessBackend;
// Whoever installs a backend must keep it alive until another one, or null, replaces it.
CNativeBackend* gInstalledBackend = nullptr;  // not owned
// Has no fallback, unlike the backend: GetPainterFactory returns null until one is installed, and
// the same goes for the tile display below.
PainterFactory gPainterFactory = nullptr;
CImageTileDisplay* gTileDisplay = nullptr;  // not owned

const CWindowClassDesc kOwnerDrawButton{"BUTTON", kButtonOwnerDrawStyle, 0, 0};
const CWindowClassDesc kOwnerDrawStatic{"STATIC", kStaticOwnerDrawStyle, 0, 0};
// In a multi-line EDIT control the want-return style makes Enter start a new line instead of
// pressing the dialog's default button.
const CWindowClassDesc kEditBox{"EDIT", kEditMultiLineStyle | kEditWantReturnStyle,
                                kClientEdgeExStyle, 0};

}  // namespace

// Chosen anew at each call, so a reference should be held only briefly, as ShowPopup does, and not
// across SetNativeBackend.
CNativeBackend& GetNativeBackend() {
  return gInstalledBackend != nullptr ? *gInstalledBackend : gWindowlessBackend;
}

// Nothing is carried over: controls keep the handles the previous backend made, and later calls
// pass them to the new one. Install before windows are made.
void SetNativeBackend(CNativeBackend* backend) { gInstalledBackend = backend; }

PainterFactory GetPainterFactory() { return gPainterFactory; }
void SetPainterFactory(PainterFactory factory) { gPainterFactory = factory; }
CImageTileDisplay* GetTileDisplay() { return gTileDisplay; }
void SetTileDisplay(CImageTileDisplay* display) { gTileDisplay = display; }

// These three return addresses of constants with static storage, so the pointers are never null,
// stay valid while the program runs and must not be freed.
const CWindowClassDesc* OwnerDrawButtonClass() { return &kOwnerDrawButton; }
const CWindowClassDesc* OwnerDrawStaticClass() { return &kOwnerDrawStatic; }
const CWindowClassDesc* EditBoxClass() { return &kEditBox; }
