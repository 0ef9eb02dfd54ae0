// CGenericDialog: lifecycle and closing.
//   - construction and destruction, the live-dialog list
//   - the control collection (RegisterControl / UnregisterControl)
//   - window creation (DoModal, CreateModeless, InitDialog, OnWindowCreated)
//   - closing: Close, command ids 1 and 2, the close box, a quit request, the owner
//   - OnOK / OnCancel and the last work area, activation, key states
#include "toolkit/GenericDialog.h"

#include <algorithm>

#include "toolkit/ControlDraw.h"
#include "toolkit/NativeBackend.h"

namespace {

// Holds plain pointers and owns nothing: the constructor adds an entry and the destructor removes
// it, so a pointer found here belongs to a dialog whose destructor has not started.
std::vector<CGenericDialog*> gLiveDialogs;

struct CLastWorkArea {
  CRect area;
  // Tells "nothing recorded yet" apart from a recorded rectangle, whatever its coordinates are.
  bool valid = false;
};
CLastWorkArea gLastDialogWorkArea;

}  // namespace

CGenericDialog::CGenericDialog(CApplication* application)
    : CGenericContainer(nullptr, nullptr), fApplication(application) {
  gLiveDialogs.push_back(this);
}

CGenericDialog::~CGenericDialog() {
  // Leaving the list comes first, so IsLiveDialog already answers false for this dialog while its
  // children and window are torn down, and the loop below meets only other dialogs.
  gLiveDialogs.erase(std::remove(gLiveDialogs.begin(), gLiveDialogs.end(), this),
                     gLiveDialogs.end());
  for (CGenericDialog* dialog : gLiveDialogs) {
    // A popup can die before the dialog that opened it, which would otherwise keep a dangling
    // pointer.
    if (dialog->fOpenPopup == this) dialog->fOpenPopup = nullptr;
  }
  // The children go while this is still a dialog, so that they leave a live collection
  // and their windows die before the dialog's own.
  DeleteChildren();
  // Whatever is still registered (a detached control kept elsewhere) forgets us.
  for (CGenericControl* control : fControls) control->fRegisteredIn = nullptr;
  fControls.clear();
  fActiveChild = nullptr;
  DestroyNativeWindow();
}

const std::vector<CGenericDialog*>& CGenericDialog::LiveDialogs() { return gLiveDialogs; }

bool CGenericDialog::IsLiveDialog(const CGenericDialog* dialog) {
  // Compares pointer values only: the candidate may be any window's user data.
  return dialog != nullptr &&
         std::find(gLiveDialogs.begin(), gLiveDialogs.end(), dialog) != gLiveDialogs.end();
}

// ---- The control collection ------------------------------------------------------------

int32_t CGenericDialog::RegisterControl(CGenericControl* control) {
  auto it = std::find(fControls.begin(), fControls.end(), control);
  // A repeated registration gives back the existing index. With A, B and C registered, B again
  // returns 1, while a new D is appended and returns 3.
  if (it != fControls.end()) return static_cast<int32_t>(it - fControls.begin());
  fControls.push_back(control);
  // The dialog may sit in its own collection, but it is not marked as registered in itself.
  if (control != this) control->fRegisteredIn = this;
  return static_cast<int32_t>(fControls.size()) - 1;
}

void CGenericDialog::UnregisterControl(CGenericControl* control) {
  auto it = std::find(fControls.begin(), fControls.end(), control);
  if (it == fControls.end()) return;
  // Later controls move down one place, so an index from RegisterControl holds only until an
  // earlier control is removed.
  fControls.erase(it);
  if (control != this) control->fRegisteredIn = nullptr;
  if (fActiveChild == control) fActiveChild = nullptr;
}

// ---- Control overrides -----------------------------------------------------------------

void CGenericDialog::Offset(int32_t x, int32_t y) {
  if (fWindow == nullptr) return;
  CRect rect;
  GetWindowRect(rect);
  // The arguments are the new top left corner, not a distance, and the size is kept: a window of
  // 400 by 300 with Offset(20, 30) goes to {20, 30, 420, 330}.
  GetNativeBackend().PlaceNativeWindow(fWindow, CRect{x, y, x + rect.Width(), y + rect.Height()});
}

void CGenericDialog::GetClientRectAtOrigin(CRect& rect) {
  // Without a window, or when the backend cannot answer, the stored rectangle's size is used,
  // moved to the origin.
  if (fWindow == nullptr || !GetNativeBackend().GetNativeClientRect(fWindow, rect)) {
    rect = CRect{0, 0, fRect.Width(), fRect.Height()};
  }
}

void CGenericDialog::GetWindowRect(CRect& rect) {
  if (fWindow == nullptr || !GetNativeBackend().GetNativeWindowRect(fWindow, rect)) rect = fRect;
}

void CGenericDialog::Realize(bool refresh) {
  // The tool-tip window is made once per dialog window. Realize may run again without making a
  // second one, and OnWindowDestroyed clears the handle so that a new window gets its own.
  if (fWindow != nullptr && fSecondWindow == nullptr) {
    fSecondWindow = GetNativeBackend().CreateToolTipWindow(fWindow);
  }
  CGenericContainer::Realize(refresh);
}

void CGenericDialog::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) {
  painter.RoleColor(colour, 0);
}

bool CGenericDialog::IsMaximized() {
  return fWindow != nullptr && GetNativeBackend().IsNativeWindowZoomed(fWindow);
}

void CGenericDialog::Maximize() {
  if (fWindow != nullptr) GetNativeBackend().MaximizeNativeWindow(fWindow);
}

void CGenericDialog::SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t /*maxWidth*/,
                                   int32_t /*maxHeight*/) {
  // Only the minimum is kept; the two maximum arguments have no effect here.
  fMinClientWidth = minWidth;
  fMinClientHeight = minHeight;
}

// ---- Creating the window ---------------------------------------------------------------

void CGenericDialog::InitDialog() {
  // Clearing the group first makes AddParamGroup put the first group that BuildControls adds
  // directly in the dialog, not inside a group left from before. Realize has to follow
  // BuildControls, since it works on the controls just built.
  SetParamGroup(nullptr);
  BuildControls();
  Realize(true);
}

bool CGenericDialog::CreateWindowFor(CGenericControl* owner, const char* title, bool framed,
                                     bool show) {
  CNativeBackend& backend = GetNativeBackend();
  CDialogWindowSpec spec;
  // Without an owner control, the window that is active at this moment becomes the parent.
  spec.parent = owner != nullptr ? owner->GetRootWindow() : backend.GetActiveNativeWindow();
  spec.title = title;
  spec.framed = framed;
  spec.resizable = fResizable;
  spec.maximized = fStartMaximized;
  spec.show = show;
  fParentWindow = spec.parent;
  // Success needs both tests: fWindow is set by OnWindowCreated during creation, and it is null
  // again if the window was already destroyed while its controls were being built.
  return backend.CreateDialogWindow(*this, spec) && fWindow != nullptr;
}

void CGenericDialog::OnWindowCreated(NativeWindow window) {
  fWindow = window;
  InitDialog();
}

void CGenericDialog::OnWindowDestroyed() {
  fWindow = nullptr;
  fSecondWindow = nullptr;  // owned by the dialog window, gone with it
  fActiveChild = nullptr;
}

bool CGenericDialog::DoModal(CGenericControl* owner, const char* title, bool resizable) {
  fResizable = resizable;
  fModeless = false;
  fResult = kResultNone;  // a close box leaves it so
  if (!CreateWindowFor(owner, title, true, true)) return false;
  OnCreated();
  CNativeBackend& backend = GetNativeBackend();
  // The main dialog keeps the host's own window from taking input while it runs.
  NativeWindow toDisable = IsMainDialog() ? backend.GetHostWindow() : fParentWindow;
  // Only a window that was enabled is disabled and remembered. For the main dialog this means that
  // a host window somebody else had disabled stays disabled afterwards.
  if (toDisable != nullptr && backend.IsNativeWindowEnabled(toDisable)) {
    backend.EnableNativeWindow(toDisable, false);
    fDisabledOwner = toDisable;
  }
  // OnCreated may already have closed the dialog. The loop is then skipped, but the result is
  // still handled below.
  if (fWindow != nullptr) backend.RunModalLoop(*this);
  // Anything but OK counts as cancelled, including kResultNone from the close box.
  if (fResult == kResultOK) {
    OnDialogOK();
  } else {
    OnDialogCancel();
  }
  // DestroyWindowNow has normally done this already; the call here also covers a window that went
  // away by another route.
  ReleaseOwner();
  if (owner != nullptr) {
    if (CGenericDialog* ownerRoot = owner->GetRoot()) {
      // An owner that is the root restores its whole tree. If it is a container inside the root,
      // only its own children are enabled again.
      if (owner == ownerRoot) {
        ownerRoot->RestoreChildrenEnabled();
      } else if (auto* container = dynamic_cast<CGenericContainer*>(owner)) {
        ++sEnableRestoreDepth;
        container->EnableChildren(true);
        --sEnableRestoreDepth;
      }
    }
  }
  return fResult == kResultOK;
}

bool CGenericDialog::CreateModeless(CGenericControl* owner, const char* title, bool resizable) {
  fResizable = resizable;
  fModeless = true;
  // The window is created frameless and hidden, and no owner is disabled, so the call returns at
  // once without a loop of its own.
  if (!CreateWindowFor(owner, title, false, false)) return false;
  OnCreated();
  return true;
}

// ---- Closing ---------------------------------------------------------------------------

void CGenericDialog::ReleaseOwner() {
  CNativeBackend& backend = GetNativeBackend();
  NativeWindow owner = fDisabledOwner;
  // A dialog that disabled nothing, such as a modeless one, still enables and activates its parent
  // window. The main dialog does so only for a window it disabled itself.
  if (owner == nullptr && !IsMainDialog()) owner = fParentWindow;
  fDisabledOwner = nullptr;
  // The owner may have been destroyed while the dialog was running.
  if (owner == nullptr || !backend.IsNativeWindow(owner)) return;
  backend.EnableNativeWindow(owner, true);
  backend.SetActiveNativeWindow(owner);
}

void CGenericDialog::DestroyWindowNow() {
  if (fWindow == nullptr) return;
  // The owner must be enabled before this window dies. Windows passes activation on at that moment
  // and would skip a disabled owner in favour of some other window.
  ReleaseOwner();
  NativeWindow window = fWindow;
  // The window procedure still finds the dialog while the window dies (WM_DESTROY
  // releases the main dialog's fonts); OnWindowDestroyed clears the handles.
  GetNativeBackend().CloseDialogWindow(window);
  // Usually the window procedure has cleared fWindow by now; this does it when the handle is still
  // the one just closed.
  if (fWindow == window) OnWindowDestroyed();
}

void CGenericDialog::Close(int32_t result) {
  // The result is stored even if the window is already gone. Destroying the window then ends the
  // loop through LoopShouldEnd, and DoModal reads fResult.
  fResult = result;
  DestroyWindowNow();
}

// The return value becomes the dialog procedure's answer, not a sign that the dialog closed: ids 1
// and 2 answer true even when OnOK or OnCancel refuses. Ids 3 to 7 answer false, and unknown ids
// answer true.
bool CGenericDialog::HandleCommandId(int32_t id) {
  switch (id) {
    case 1:
      if (OnOK()) Close(kResultOK);
      return true;
    case 2:
      if (OnCancel(false)) Close(kResultCancel);
      return true;
    case 3:
      OnButtonId3();
      return false;
    case 4:
      OnButtonId4();
      return false;
    case 5:
      return false;
    case 6:
      OnButtonId6();
      return false;
    case 7:
      OnButtonId7();
      return false;
    default:
      return true;
  }
}

void CGenericDialog::HandleCloseBox() {
  // No result is stored, so DoModal's kResultNone normally stands and DoModal returns false.
  // Passing true lets an override tell the close box from the cancel command.
  if (OnCancel(true)) DestroyWindowNow();
}

void CGenericDialog::EndByQuit() {
  if (fWindow != nullptr) {
    // OnCancel is not asked, so a subclass cannot hold up a quit.
    Close(kResultCancel);
  } else if (fResult == kResultOK) {
    // The window closed with OK before the quit was met; the result is turned into a cancel so
    // that DoModal does not report acceptance.
    fResult = kResultCancel;
  }
}

bool CGenericDialog::LoopShouldEnd(const CModalLoopState& state) const {
  return fWindow == nullptr || state.sawDestroy;
}

void CGenericDialog::RecordWorkArea() {
  // The monitor is found from the window, so this has to run before the window is destroyed, as it
  // does from OnCancel.
  if (fWindow == nullptr) return;
  gLastDialogWorkArea.area = GetNativeBackend().GetWorkAreaNear(fWindow);
  gLastDialogWorkArea.valid = true;
}

bool CGenericDialog::GetLastDialogWorkArea(CRect& area) {
  // When nothing is recorded, the caller's rectangle is left untouched.
  if (gLastDialogWorkArea.valid) area = gLastDialogWorkArea.area;
  return gLastDialogWorkArea.valid;
}

void CGenericDialog::ForgetLastDialogWorkArea() { gLastDialogWorkArea = CLastWorkArea{}; }

bool CGenericDialog::OnOK() {
  // The base operation itself, whatever a subclass made of OnCancel.
  return CGenericDialog::OnCancel(false);
}

// Returning false from an override keeps the dialog open. An override that does not call this
// version records no work area when the dialog is cancelled.
bool CGenericDialog::OnCancel(bool /*fromCloseBox*/) {
  RecordWorkArea();
  return true;
}

// ---- Activation ------------------------------------------------------------------------

void CGenericDialog::RestoreChildrenEnabled() {
  // A counter rather than a flag, so that a nested restore does not end the outer one early.
  ++sEnableRestoreDepth;
  EnableChildren(true);
  --sEnableRestoreDepth;
}

void CGenericDialog::HandleActivate(bool active) {
  // The children are enabled before OnActivate runs, so an override there has the last word on
  // their state.
  if (active) RestoreChildrenEnabled();
  OnActivate(active);
}

void CGenericDialog::Activate() { GetNativeBackend().SetActiveNativeWindow(nullptr); }

void CGenericDialog::BringToForeground() {
  if (fWindow != nullptr) GetNativeBackend().BringToForeground(fWindow);
}

// ---- Key states ------------------------------------------------------------------------

bool CGenericDialog::IsKeyDown(int32_t virtualKey) { return GetNativeBackend().IsKeyDown(virtualKey); }
bool CGenericDialog::IsCtrlKeyDown() { return IsKeyDown(kKeyControl); }
bool CGenericDialog::IsShiftKeyDown() { return IsKeyDown(kKeyShift); }
bool CGenericDialog::IsAltKeyDown() { return IsKeyDown(kKeyAlt); }
