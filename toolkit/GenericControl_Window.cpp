// CGenericControl: the window side.
//   - Realize, CreateNativeWindow, DestroyNativeWindow, ForgetNativeWindow
//   - SetRect / SetSize / MoveTo / Offset and the window move
//   - Show, Enable, SetDrawn, Invalidate, SetText, SetToolTip
//   - root, owner and rectangle queries; focus; the root's active child
//   - cursors, OnSetCursor, hover notes
#include <algorithm>
#include <cstring>

#include "app/Application.h"
#include "toolkit/GenericControl.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

// ---- Realisation and the native window ------------------------------------------------

void CGenericControl::Realize(bool refresh) {
  // A control that already has its window is neither refreshed nor registered again by a repeated
  // call.
  if (fWindow != nullptr) return;
  CreateNativeWindow();
  if (refresh) Refresh();
  // Registration does not depend on a window having been created, so windowless controls reach the
  // root's collection too.
  if (CGenericDialog* root = GetRoot()) root->RegisterControl(this);
}

void CGenericControl::CreateNativeWindow() {
  if (!WantsNativeWindow() || fWindow != nullptr) return;
  const CWindowClassDesc* desc = GetWindowClassDesc();
  CGenericDialog* root = GetRoot();
  CGenericControl* owner = GetDrawWindowOwner();
  // The owner must already have its window, so ancestors have to be realised before their
  // descendants. Otherwise the control quietly stays windowless.
  if (desc == nullptr || root == nullptr || owner == nullptr || owner->GetWindow() == nullptr) {
    return;
  }
  CChildWindowSpec spec;
  spec.desc = desc;
  spec.text = fText.c_str();
  spec.parent = owner->GetWindow();
  spec.visible = fShown;
  spec.enabled = fEnabled;
  spec.fontCode = fFontCode;
  spec.control = this;
  // A nonzero id means an existing item of the root dialog is adopted, so the parent is the root's
  // window, whatever the draw-window owner is, and no rectangle is passed.
  if (fNativeId != 0) {
    spec.adoptDialogItem = true;
    spec.parent = root->GetWindow();
    spec.id = fNativeId;
  } else {
    spec.rect = fRect;
    // Stored rectangles are relative to the root dialog, while a child window is placed relative
    // to its parent. A left edge of 120 inside an owner starting at 100 becomes 20.
    if (owner != root) spec.rect.Offset(-owner->fRect.left, -owner->fRect.top);
    spec.id = root->TakeNativeId();
    fNativeId = spec.id;
  }
  CNativeBackend& backend = GetNativeBackend();
  fWindow = backend.CreateChildWindow(spec);
  if (fWindow == nullptr) return;  // stays windowless: no tool, no font
  // The tool is added only when a tip text exists by now and the root has its second window, which
  // is the handle passed as the tool-tip window.
  if (!fToolTip.empty() && !SuppressToolTip() && root->GetSecondWindow() != nullptr) {
    backend.AddToolTip(root->GetSecondWindow(), root->GetWindow(), fWindow);
  }
}

void CGenericControl::DestroyNativeWindow() {
  if (fWindow == nullptr) return;
  CNativeBackend& backend = GetNativeBackend();
  if (fSecondWindow != nullptr) backend.DestroyNativeWindow(fSecondWindow);
  fSecondWindow = nullptr;
  NativeWindow window = fWindow;
  // The handle is cleared before the window is destroyed, so code that runs during the destruction
  // already sees a control without window. The saved window procedure is kept until afterwards.
  fWindow = nullptr;
  backend.DestroyNativeWindow(window);
  fSavedWndProc = nullptr;
}

// Makes no backend call, because the window is already being destroyed by its parent; only the
// stale handle and procedure are dropped.
void CGenericControl::ForgetNativeWindow() {
  fWindow = nullptr;
  fSavedWndProc = nullptr;
}

// ---- Geometry --------------------------------------------------------------------------

void CGenericControl::SetRect(const CRect& rect) {
  // The rectangle is stored even when no window can be moved, and CreateNativeWindow later places
  // a new window from it.
  fRect = rect;
  if (IsExcluded() || fWindow == nullptr) return;
  MoveWindowToRect();
}

void CGenericControl::MoveWindowToRect() {
  CRect rect = fRect;
  CGenericControl* owner = GetDrawWindowOwner();
  // The root needs no shift, since stored rectangles are already in its client coordinates.
  if (owner != nullptr && owner != GetRoot()) rect.Offset(-owner->fRect.left, -owner->fRect.top);
  GetNativeBackend().MoveNativeWindow(fWindow, rect);
}

// Keeps the top left corner and goes through the virtual SetRect, so an override there sees size
// changes as well.
void CGenericControl::SetSize(int32_t width, int32_t height) {
  CRect rect = fRect;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  SetRect(rect);
}

// Turns the target into a distance. From left 30 and top 25, moving to 50, 20 is an offset of 20,
// -5.
void CGenericControl::MoveTo(int32_t x, int32_t y) { Offset(x - fRect.left, y - fRect.top); }

void CGenericControl::Offset(int32_t dx, int32_t dy) {
  CRect rect = fRect;
  rect.Offset(dx, dy);
  SetRect(rect);
}

// ---- State and redraw ------------------------------------------------------------------

void CGenericControl::Show(bool flag) {
  // The flag is kept without a window too, and CreateNativeWindow uses it as the initial
  // visibility.
  fShown = flag;
  if (fWindow != nullptr) GetNativeBackend().ShowNativeWindow(fWindow, flag);
}

int32_t CGenericControl::sEnableRestoreDepth = 0;

bool CGenericControl::AcceptEnable(bool flag) {
  // During a restore only enabling a control that its logic disabled is refused, and
  // fLogicDisabled stays untouched. After a normal Enable(false), a restoring Enable(true) changes
  // nothing; the next Enable(true) outside a restore clears the mark and applies.
  if (sEnableRestoreDepth > 0) return !(flag && fLogicDisabled);
  fLogicDisabled = !flag;
  return true;
}

// Sets the state without consulting AcceptEnable, so callers must have asked it first.
void CGenericControl::ApplyEnabled(bool flag) {
  fEnabled = flag;
  if (fWindow != nullptr) GetNativeBackend().EnableNativeWindow(fWindow, flag);
}

void CGenericControl::Enable(bool flag) {
  if (AcceptEnable(flag)) ApplyEnabled(flag);
}

void CGenericControl::SetDrawn(bool flag) {
  fDrawn = flag;
  // Turning drawing on repaints what was skipped meanwhile; turning it off leaves the window's
  // present contents alone.
  if (flag && fWindow != nullptr) Invalidate(true, false);
}

void CGenericControl::Invalidate(bool updateNow, bool erase) {
  // An undrawn ancestor also suppresses the request, so SetDrawn(true) on a child has no visible
  // effect until the whole path is drawn.
  if (fWindow != nullptr && IsEffectivelyDrawn()) {
    GetNativeBackend().InvalidateNativeWindow(fWindow, updateNow, erase);
  }
}

void CGenericControl::SetText(const char* text) {
  fText = text != nullptr ? text : "";
  if (fWindow != nullptr) GetNativeBackend().SetNativeText(fWindow, fText.c_str());
}

// Asks the window and not fText, which does not follow what the user types.
std::string CGenericControl::ReadWindowText() const {
  return fWindow != nullptr ? GetNativeBackend().GetNativeText(fWindow) : std::string();
}

int32_t CGenericControl::ReadWindowText(char* buffer, int32_t size) const {
  if (buffer == nullptr || size <= 0) return 0;
  const std::string text = ReadWindowText();
  // One byte is reserved for the terminator: with a size of 8, a text of 8 bytes is cut to 7 and
  // the answer is 7.
  const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = 0;
  return static_cast<int32_t>(copied);
}

void CGenericControl::SetToolTip(const char* text) {
  fToolTip = text != nullptr ? text : "";
  CGenericDialog* root = GetRoot();
  if (fWindow != nullptr && root != nullptr && root->GetSecondWindow() != nullptr) {
    GetNativeBackend().UpdateToolTip(root->GetSecondWindow());
  }
}

// ---- Root, owner and rectangles --------------------------------------------------------

NativeWindow CGenericControl::GetRootWindow() const {
  // The base version only passes the question upwards and ends in null, so a real answer has to
  // come from an override in an ancestor. GetRoot works the same way.
  return fParent != nullptr ? fParent->GetRootWindow() : nullptr;
}

CGenericDialog* CGenericControl::GetRoot() {
  return fParent != nullptr ? fParent->GetRoot() : nullptr;
}

CApplication* CGenericControl::GetApplication() {
  CGenericDialog* root = GetRoot();
  return root != nullptr ? root->GetApplication() : nullptr;
}

int32_t CGenericControl::GetPreferenceValue(int32_t id, int32_t fallback) {
  CApplication* application = GetApplication();
  // The fallback covers both a control outside a dialog and a dialog without application.
  return application != nullptr ? application->GetPreferences().GetValueOf(id, fallback) : fallback;
}

CGenericControl* CGenericControl::GetDrawWindowOwner() {
  if (fParent == nullptr) return GetRoot();
  // Windowless containers are skipped, so a control nested in several of them gets the nearest
  // ancestor that has a window.
  if (fParent->HasWindow()) return fParent;
  return fParent->GetDrawWindowOwner();
}

void CGenericControl::GetWindowRect(CRect& rect) {
  // The stored rectangle stands in when there is no window or the backend cannot answer.
  if (fWindow == nullptr || !GetNativeBackend().GetNativeWindowRect(fWindow, rect)) rect = fRect;
}

void CGenericControl::GetClientRectAtOrigin(CRect& rect) {
  GetWindowRect(rect);
  // Only the size survives: 300, 200, 420, 230 becomes 0, 0, 120, 30.
  rect = CRect{0, 0, rect.Width(), rect.Height()};
}

void CGenericControl::GetClientRect(CRect& rect) {
  CRect client;
  if (fWindow == nullptr || !GetNativeBackend().GetNativeClientRect(fWindow, client)) {
    rect = fRect;
    return;
  }
  // The size comes from the native client area, but the position is fOrigin, so a scrolled or
  // shifted origin moves the whole rectangle.
  rect = CRect{fOrigin.x, fOrigin.y, fOrigin.x + client.Width(), fOrigin.y + client.Height()};
}

void CGenericControl::GetScreenRect(CRect& rect) {
  NativeWindow root = GetRootWindow();
  if (root == nullptr) {
    rect = fRect;
    return;
  }
  CNativeBackend& backend = GetNativeBackend();
  // The corners are converted through the root's window because fRect is in its client
  // coordinates; the control's own window is not needed.
  const CPoint topLeft = backend.ClientToScreenPoint(root, CPoint{fRect.left, fRect.top});
  const CPoint bottomRight = backend.ClientToScreenPoint(root, CPoint{fRect.right, fRect.bottom});
  rect = CRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// ---- Focus and the active child --------------------------------------------------------

bool CGenericControl::HasFocus() const {
  return fWindow != nullptr && GetNativeBackend().GetFocusWindow() == fWindow;
}

void CGenericControl::SetFocus() {
  if (fWindow == nullptr) return;
  CNativeBackend& backend = GetNativeBackend();
  NativeWindow root = GetRootWindow();
  // Focus moves only while the root's window is the active one, so a control cannot pull the focus
  // away from another window.
  if (root != nullptr && backend.GetActiveNativeWindow() == root) backend.SetFocusWindow(fWindow);
}

bool CGenericControl::IsActive() {
  CGenericDialog* root = GetRoot();
  return root != nullptr && root->GetActiveChild() == this;
}

void CGenericControl::CaptureMouse() {
  // Capture is recorded as the root's active child, which IsActive compares against; ReleaseMouse
  // sets it back to null.
  if (CGenericDialog* root = GetRoot()) root->SetActiveChild(this);
}

void CGenericControl::ReleaseMouse() {
  if (CGenericDialog* root = GetRoot()) root->SetActiveChild(nullptr);
}

// ---- Cursors and hover -----------------------------------------------------------------

void CGenericControl::SetCursorResource(int32_t id) {
  // Remembered for GetCursorId. The system cursors set below leave this id as it was.
  fCursorId = id;
  GetNativeBackend().SetCursorResource(id);
}

void CGenericControl::SetArrowCursor() { GetNativeBackend().SetSystemCursor(ESystemCursor::kArrow); }
void CGenericControl::SetWaitCursor() { GetNativeBackend().SetSystemCursor(ESystemCursor::kWait); }
void CGenericControl::SetIBeamCursor() { GetNativeBackend().SetSystemCursor(ESystemCursor::kIBeam); }

// The default is the arrow wherever the pointer is; true reports that a cursor was set.
bool CGenericControl::OnSetCursor(CPoint /*point*/) {
  SetArrowCursor();
  return true;
}

bool CGenericControl::NotePointerInside() {
  if (fHovered) return false;
  // The flag is set before the hook, so OnMouseEnter already sees the control as hovered, and
  // further moves inside do not call it again.
  fHovered = true;
  OnMouseEnter();
  return true;
}

void CGenericControl::NotePointerLeft() {
  // Pairs with NotePointerInside: without a recorded entry there is no OnMouseLeave. The flag is
  // cleared first, so the hook sees the control as no longer hovered.
  if (!fHovered) return;
  fHovered = false;
  OnMouseLeave();
}
