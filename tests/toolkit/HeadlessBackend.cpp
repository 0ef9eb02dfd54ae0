// The headless backend: window records, coordinates and the scripted modal loop.
#include "toolkit/HeadlessBackend.h"

#include <algorithm>

// Plays the window system with a map from handle to window record: creation adds a record, later
// calls look it up through Find, and RemoveTree takes it out together with its descendants. Screen
// positions are worked out on demand from the parent chain, so moving a parent moves its children
// without touching their records. A dialog is bound to its record on creation, is fed from the
// script in RunModalLoop, and hears through CloseDialogWindow that its window has gone.
CHeadlessBackend::CHeadlessBackend() = default;
CHeadlessBackend::~CHeadlessBackend() = default;

// The pointer stays valid while other windows are added, because a map does not move its elements,
// but it dangles once this record is erased. Look the window up again after a callback that may
// destroy windows.
CFakeWindow* CHeadlessBackend::Find(NativeWindow window) {
  auto it = windows.find(reinterpret_cast<uintptr_t>(window));
  return it != windows.end() ? &it->second : nullptr;
}

// Handles only grow (0x100, 0x104, ...), so none is null and a destroyed window's handle is not
// given to a later one.
NativeWindow CHeadlessBackend::NewWindow(CFakeWindow record) {
  const uintptr_t handle = fNextHandle;
  fNextHandle += 4;
  windows[handle] = std::move(record);
  return reinterpret_cast<NativeWindow>(handle);
}

NativeWindow CHeadlessBackend::MakeTopLevel(const CRect& screen) {
  CFakeWindow w;
  w.popup = true;
  w.visible = true;
  w.rect = screen;
  w.className = "host";
  return NewWindow(w);
}

NativeWindow CHeadlessBackend::CreateChildWindow(const CChildWindowSpec& spec) {
  // Adopting binds the control to an item that is already there, matched by parent and id; its
  // rectangle, text and flags stay as they are. Without a match nothing is created.
  if (spec.adoptDialogItem) {
    for (auto& [handle, w] : windows) {
      if (w.parent == spec.parent && w.id == spec.id) {
        w.control = spec.control;
        return reinterpret_cast<NativeWindow>(handle);
      }
    }
    return nullptr;
  }
  if (Find(spec.parent) == nullptr) return nullptr;
  CFakeWindow w;
  w.parent = spec.parent;
  w.rect = spec.rect;
  w.visible = spec.visible;
  w.enabled = spec.enabled;
  w.className = spec.desc->className;
  // The style bit is tested only for an edit box, since the low style bits of a Windows control
  // mean different things in different classes.
  w.multiLineEdit = w.className == "EDIT" && (spec.desc->style & kEditMultiLineStyle) != 0;
  w.text = spec.text;
  w.id = spec.id;
  w.fontCode = spec.fontCode;
  w.control = spec.control;
  return NewWindow(w);
}

// Removes the children first, then the window itself. With unbindFirst the window's own control
// and dialog are detached beforehand and hear nothing, while controls further down are still told.
void CHeadlessBackend::RemoveTree(NativeWindow window, bool unbindFirst) {
  // The handles are collected before anything is removed, because erasing records during the walk
  // would invalidate the map iterator.
  std::vector<NativeWindow> children;
  for (auto& [handle, w] : windows) {
    if (w.parent == window) children.push_back(reinterpret_cast<NativeWindow>(handle));
  }
  CFakeWindow* self = Find(window);
  if (self == nullptr) return;
  if (unbindFirst) {
    self->control = nullptr;
    self->dialog = nullptr;
  }
  for (NativeWindow child : children) {
    CFakeWindow* c = Find(child);
    // A child that dies with its parent tells its control (as WM_NCDESTROY does); a
    // tool-tip window owned by a dialog goes too.
    if (c != nullptr && c->control != nullptr) c->control->ForgetNativeWindow();
    RemoveTree(child, false);
  }
  // Looked up afresh, since the callbacks of the children may have removed this record. The dialog
  // is told while its record still exists but its children are gone.
  self = Find(window);
  if (self != nullptr && self->dialog != nullptr) self->dialog->OnWindowDestroyed();
  // Focus, activation and capture must not keep naming a dead window.
  if (focus == window) focus = nullptr;
  if (active == window) active = nullptr;
  if (capture == window) capture = nullptr;
  windows.erase(reinterpret_cast<uintptr_t>(window));
}

void CHeadlessBackend::DestroyNativeWindow(NativeWindow window) { RemoveTree(window, true); }

void CHeadlessBackend::CloseDialogWindow(NativeWindow window) {
  // The hook runs before anything is removed, so it still sees the complete window tree.
  if (beforeDialogClose) beforeDialogClose(window);
  RemoveTree(window, false);
}

void CHeadlessBackend::MoveNativeWindow(NativeWindow window, const CRect& rect) {
  CFakeWindow* w = Find(window);
  if (w == nullptr) return;
  w->rect = rect;
  // Only the right edge gives way: with a minimum of 300, a dialog moved to left 100, right 250
  // ends at right 400. Windows without a bound dialog keep the rectangle they were given.
  if (w->dialog != nullptr && w->rect.Width() < minTrackWidth) w->rect.right = w->rect.left + minTrackWidth;
}

void CHeadlessBackend::ShowNativeWindow(NativeWindow window, bool show) {
  if (CFakeWindow* w = Find(window)) w->visible = show;
}

void CHeadlessBackend::EnableNativeWindow(NativeWindow window, bool enable) {
  if (CFakeWindow* w = Find(window)) w->enabled = enable;
}

bool CHeadlessBackend::IsNativeWindowEnabled(NativeWindow window) {
  CFakeWindow* w = Find(window);
  // Reads the window's own flag only; a disabled parent does not count. An unknown window is
  // reported as disabled.
  return w != nullptr && w->enabled;
}

void CHeadlessBackend::InvalidateNativeWindow(NativeWindow window, bool, bool) {
  if (CFakeWindow* w = Find(window)) ++w->invalidations;
}

void CHeadlessBackend::SetNativeText(NativeWindow window, const char* text) {
  if (CFakeWindow* w = Find(window)) w->text = text;
}

std::string CHeadlessBackend::GetNativeText(NativeWindow window) {
  CFakeWindow* w = Find(window);
  return w != nullptr ? w->text : std::string();
}

bool CHeadlessBackend::IsMultiLineEdit(NativeWindow window) {
  CFakeWindow* w = Find(window);
  return w != nullptr && w->multiLineEdit;
}

NativeWindow CHeadlessBackend::CreateToolTipWindow(NativeWindow dialog) {
  CFakeWindow w;
  w.parent = dialog;  // owned by the dialog: it dies with it
  w.popup = true;
  w.className = "tooltips_class32";
  return NewWindow(w);
}

void CHeadlessBackend::AddToolTip(NativeWindow toolTip, NativeWindow, NativeWindow tool) {
  if (CFakeWindow* w = Find(toolTip)) w->tools.push_back(tool);
}

// Finds the screen position of a window's client corner by adding up child offsets until it
// reaches a popup, whose rectangle is already in screen coordinates. With a dialog at 100,100 and
// a frame of 4 left and 24 top, a child at 10,10 starts at 114,134. An unknown window counts as
// 0,0, which also ends the recursion.
CPoint CHeadlessBackend::ClientOrigin(NativeWindow window) {
  CFakeWindow* w = Find(window);
  if (w == nullptr) return {};
  if (w->popup) {
    return CPoint{w->rect.left + (w->dialog != nullptr ? dialogFrame.left : 0),
                  w->rect.top + (w->dialog != nullptr ? dialogFrame.top : 0)};
  }
  const CPoint parent = ClientOrigin(w->parent);
  return CPoint{parent.x + w->rect.left, parent.y + w->rect.top};
}

bool CHeadlessBackend::GetNativeWindowRect(NativeWindow window, CRect& screen) {
  CFakeWindow* w = Find(window);
  if (w == nullptr) return false;
  if (w->popup) {
    screen = w->rect;
    return true;
  }
  // A child's record is relative to its parent's client area, so the parent's client origin is
  // added, not the corner of the parent's window rectangle; the two differ by the frame of a
  // dialog.
  const CPoint origin = ClientOrigin(w->parent);
  screen = w->rect;
  screen.Offset(origin.x, origin.y);
  return true;
}

bool CHeadlessBackend::GetNativeClientRect(NativeWindow window, CRect& client) {
  CFakeWindow* w = Find(window);
  if (w == nullptr) return false;
  int32_t width = w->rect.Width();
  int32_t height = w->rect.Height();
  if (w->popup && w->dialog != nullptr) {
    // The frame is taken off on both sides: a 600 by 400 dialog with frame 4,24,4,4 has a client
    // area of 592 by 372.
    width -= dialogFrame.left + dialogFrame.right;
    height -= dialogFrame.top + dialogFrame.bottom;
  }
  client = CRect{0, 0, width, height};
  return true;
}

CPoint CHeadlessBackend::ClientToScreenPoint(NativeWindow window, CPoint p) {
  const CPoint origin = ClientOrigin(window);
  return CPoint{p.x + origin.x, p.y + origin.y};
}

CPoint CHeadlessBackend::ScreenToClientPoint(NativeWindow window, CPoint p) {
  const CPoint origin = ClientOrigin(window);
  return CPoint{p.x - origin.x, p.y - origin.y};
}

void CHeadlessBackend::PlaceNativeWindow(NativeWindow window, const CRect& screen) {
  if (CFakeWindow* w = Find(window)) w->rect = screen;
}

void CHeadlessBackend::ResizeNativeWindow(NativeWindow window, int32_t width, int32_t height) {
  if (CFakeWindow* w = Find(window)) {
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
  }
}

// One flag serves the whole backend, whichever window is asked about; maximizing leaves the
// rectangle unchanged.
bool CHeadlessBackend::IsNativeWindowZoomed(NativeWindow) { return zoomed; }

void CHeadlessBackend::MaximizeNativeWindow(NativeWindow) { zoomed = true; }

CRect CHeadlessBackend::GetWorkAreaNear(NativeWindow window) {
  // An entry for this window wins over the common work area, which lets a test put one window on
  // another monitor.
  auto it = workAreaByWindow.find(reinterpret_cast<uintptr_t>(window));
  return it != workAreaByWindow.end() ? it->second : workArea;
}

void CHeadlessBackend::SendSizing(NativeWindow, CRect&) {}

NativeWindow CHeadlessBackend::GetNativeParent(NativeWindow window) {
  CFakeWindow* w = Find(window);
  return w != nullptr ? w->parent : nullptr;
}

bool CHeadlessBackend::IsPopupWindow(NativeWindow window) {
  CFakeWindow* w = Find(window);
  return w != nullptr && w->popup;
}

CGenericDialog* CHeadlessBackend::GetBoundDialog(NativeWindow window) {
  CFakeWindow* w = Find(window);
  return w != nullptr ? w->dialog : nullptr;
}

void CHeadlessBackend::SetFocusWindow(NativeWindow window) {
  // Null clears the focus; a handle that is not in the map is ignored and the old focus stays.
  if (window == nullptr || Find(window) != nullptr) focus = window;
}

bool CHeadlessBackend::CreateDialogWindow(CGenericDialog& dialog, const CDialogWindowSpec& spec) {
  if (failDialogCreation) return false;
  CFakeWindow w;
  w.parent = spec.parent;
  w.popup = true;
  w.rect = CRect{100, 100, 700, 500};
  w.className = "#32770";
  w.text = spec.title != nullptr ? spec.title : "";
  w.dialog = &dialog;
  // The record is in the map before the dialog is told, so backend calls made from OnWindowCreated
  // or SetInitialFocus can already find the window.
  NativeWindow window = NewWindow(w);
  dialog.OnWindowCreated(window);
  dialog.SetInitialFocus();
  if (spec.show) {
    // The map holds a copy of w, so the flag has to be set through Find. Without spec.show the
    // window stays hidden and the active window does not change.
    Find(window)->visible = true;
    active = window;
  }
  return true;
}

void CHeadlessBackend::RunModalLoop(CGenericDialog& dialog) {
  CModalLoopState state;
  // The dialog is asked before each step, so steps left over when it ends remain in the script.
  while (!dialog.LoopShouldEnd(state)) {
    if (script.empty()) {
      // Nothing left to say: the script ends like a quit request.
      dialog.EndByQuit();
      return;
    }
    // The step is taken off the queue before it runs, so an action may add steps or run a nested
    // loop without meeting itself again. An action takes precedence over a quit, and a quit over
    // the message.
    CScriptedMessage step = std::move(script.front());
    script.pop_front();
    if (step.action) {
      step.action();
      continue;
    }
    if (step.quit) {
      dialog.EndByQuit();
      return;
    }
    // The cursor moves before routing, so code that asks for the cursor position while handling
    // the message sees the new one.
    if (step.moveCursor) cursor = step.cursor;
    const CRouteOutcome outcome = dialog.RouteMessage(step.message, state);
    // Records only the messages that the routing leaves for normal dispatch; those it consumed do
    // not appear.
    if (outcome.dispatch) dispatched.push_back(step.message);
  }
}

bool CHeadlessBackend::OpenWithShell(const char* target) {
  shellOpened.emplace_back(target);
  return true;
}
