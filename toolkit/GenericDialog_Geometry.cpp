// CGenericDialog: focus order, hit tests, sizes and places, tool-tip lookup, the shell.
//   - GetFocusedControl, GetControlAt, FocusNext, SetInitialFocus
//   - SetClientSize, ChooseWorkArea
//   - ToolTipTextFor, OwnsItemWindow
//   - OpenUrl, OpenHelpFile
#include <algorithm>
#include <string>

#include "host/PluginGlobals.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

namespace {

// The test shared by FocusNext and SetInitialFocus, so that Tab and the first focus agree on which
// controls qualify.
bool TakesTab(const CGenericControl* c) { return c->IsFocusable() && c->IsShown() && c->IsEnabled(); }

// The position just after the last backslash of an ANSI (code page 936) path; the
// second byte of a double-byte character is never taken for a separator.
size_t AfterLastSeparator(const std::string& path) {
  // The result is an index, not a character: "C:\ab\x.dll" gives 6, the place of the x. A path
  // without a backslash gives 0, which OpenHelpFile reads as having no folder.
  size_t after = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    // The second byte of a pair can have the value of a backslash, so both bytes are stepped over
    // together. A lead byte at the very end has no partner and is simply passed.
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < path.size()) {
      ++i;
    } else if (byte == '\\') {
      after = i + 1;
    }
  }
  return after;
}

}  // namespace

CGenericControl* CGenericDialog::GetFocusedControl() {
  for (CGenericControl* c : fControls) {
    // HasFocus alone is not enough: a control hidden or disabled while it holds the focus is
    // passed over, and FocusNext then starts afresh.
    if (c->HasFocus() && c->IsShown() && c->IsEnabled()) return c;
  }
  return nullptr;
}

CGenericControl* CGenericDialog::GetControlAt(CPoint screen) {
  for (CGenericControl* c : fControls) {
    // A control that fails one of these tests does not block the point; the search goes on to a
    // later control at the same place.
    if (!c->AcceptsMouse() || !c->IsShown() || !c->IsEnabled()) continue;
    CRect rect;
    c->GetWindowRect(rect);
    // Where controls overlap, the earlier one in fControls wins.
    if (rect.ContainsInclusive(screen)) return c;
  }
  return nullptr;
}

void CGenericDialog::FocusNext(bool backwards) {
  const int32_t count = static_cast<int32_t>(fControls.size());
  CGenericControl* focused = GetFocusedControl();
  auto it = std::find(fControls.begin(), fControls.end(), focused);
  CGenericControl* next = nullptr;
  // With no usable focused control the direction does not matter: even a backwards move lands on
  // the first control that takes Tab.
  if (focused == nullptr || it == fControls.end()) {
    auto first = std::find_if(fControls.begin(), fControls.end(), TakesTab);
    if (first != fControls.end()) next = *first;
  } else {
    const int32_t start = static_cast<int32_t>(it - fControls.begin());
    // Steps run from 1 to count - 1, so each other control is tried once and the focused one
    // never. If none qualifies, next stays null and the focus is left alone.
    for (int32_t step = 1; step < count; ++step) {
      // The remainder of a negative number is negative in C++, hence the added count. Going
      // backwards from index 0 of 5: -1 % 5 is -1, plus 5 is 4, the last control.
      const int32_t i = ((backwards ? start - step : start + step) % count + count) % count;
      if (TakesTab(fControls[static_cast<size_t>(i)])) {
        next = fControls[static_cast<size_t>(i)];
        break;
      }
    }
  }
  if (next == nullptr) return;
  next->SetFocus();
  next->Invalidate(true, false);
}

void CGenericDialog::SetInitialFocus() {
  // A hidden popup must not take the focus from the dialog that opened it; a
  // resizable dialog (the main window) places the focus by its own logic.
  if (fWindow == nullptr || fModeless || fResizable) return;
  CNativeBackend& backend = GetNativeBackend();
  // The focus goes to a native window here, so windowless controls are skipped; if no control is
  // left, the dialog's own window gets it.
  auto first = std::find_if(fControls.begin(), fControls.end(), [](const CGenericControl* c) {
    return TakesTab(c) && c->HasWindow();
  });
  // The dialog is not active yet, so the control's own SetFocus would refuse.
  backend.SetFocusWindow(first != fControls.end() ? (*first)->GetWindow() : fWindow);
}

CRect CGenericDialog::ChooseWorkArea() {
  CNativeBackend& backend = GetNativeBackend();
  // A secondary dialog follows the main dialog that has a window, so both use the same work area.
  // The main dialog itself goes straight to the remembered area.
  if (!IsMainDialog()) {
    for (CGenericDialog* dialog : LiveDialogs()) {
      if (dialog != this && dialog->IsMainDialog() && dialog->GetWindow() != nullptr) {
        return backend.GetWorkAreaNear(dialog->GetWindow());
      }
    }
  }
  CRect last;
  if (GetLastDialogWorkArea(last)) return last;
  return backend.GetWorkAreaNear(fWindow);
}

void CGenericDialog::SetClientSize(int32_t width, int32_t height, bool centre) {
  if (fWindow == nullptr) return;
  CNativeBackend& backend = GetNativeBackend();
  // Without centring the size goes to the backend as given; the limits below are not applied here.
  if (!centre) {
    backend.ResizeNativeWindow(fWindow, width, height);
    return;
  }
  CRect window;
  CRect client;
  backend.GetNativeWindowRect(fWindow, window);
  backend.GetNativeClientRect(fWindow, client);
  // The frame is the difference of the two rectangles: a 416 by 439 window with a 400 by 400
  // client area has 16 and 39. Adding it turns the requested client size into a window size.
  const int32_t frameWidth = window.Width() - client.Width();
  const int32_t frameHeight = window.Height() - client.Height();
  width += frameWidth;
  height += frameHeight;
  const CRect work = ChooseWorkArea();
  width = std::min(width, work.Width());
  height = std::min(height, work.Height());
  // The minimum is a client size, as WM_GETMINMAXINFO enforces it.
  width = std::max(width, fMinClientWidth + frameWidth);
  height = std::max(height, fMinClientHeight + frameHeight);
  // Adding both edges keeps the work area's origin: for 1920 to 3840 and a width of 800, x is
  // (5760 - 800) / 2 = 2480. A window wider than the area overhangs both sides evenly.
  const int32_t x = (work.left + work.right - width) / 2;
  const int32_t y = (work.top + work.bottom - height) / 2;
  backend.PlaceNativeWindow(fWindow, CRect{x, y, x + width, y + height});
}

const char* CGenericDialog::ToolTipTextFor(NativeWindow tool) {
  auto it = std::find_if(fControls.begin(), fControls.end(),
                         [tool](const CGenericControl* c) { return c->GetWindow() == tool; });
  // The null test is needed although the search has run: a windowless control answers null and
  // would match a null tool.
  if (tool == nullptr || it == fControls.end()) return nullptr;
  CGenericControl* control = *it;
  CNativeBackend& backend = GetNativeBackend();
  const CPoint cursor = backend.GetCursorScreenPos();
  CRect rect;
  // The text can depend on the point within the control, so the cursor must still be over the tool
  // when it is asked for.
  if (!backend.GetNativeWindowRect(tool, rect) || !rect.ContainsInclusive(cursor)) return nullptr;
  const char* text = control->GetToolTipAt(backend.ScreenToClientPoint(tool, cursor));
  // An empty text becomes null, so the caller has one value for nothing to show.
  return text != nullptr && text[0] != 0 ? text : nullptr;
}

bool CGenericDialog::OwnsItemWindow(NativeWindow window) {
  return window != nullptr &&
         std::any_of(fControls.begin(), fControls.end(), [this, window](const CGenericControl* c) {
           // The dialog stands in its own collection; without the first test its own window would
           // count as an item.
           return c != this && c->GetWindow() == window && c->IsShown();
         });
}

bool CGenericDialog::OpenUrl(const char* url) {
  return url != nullptr && url[0] != 0 && GetNativeBackend().OpenWithShell(url);
}

bool CGenericDialog::OpenHelpFile(const char* fileName) {
  if (fileName == nullptr || fileName[0] == 0) return false;
  const size_t cut = AfterLastSeparator(gPluginFilePath);
  if (cut == 0) return false;  // no path of our own: no help to find
  // Leaves out the separator itself: "C:\a\b\p.dll" has its cut at 7 and gives "C:\a\b".
  std::string folder = gPluginFilePath.substr(0, cut - 1);
  CNativeBackend& backend = GetNativeBackend();
  std::string path = folder + "\\" + fileName;
  if (!backend.FileExists(path.c_str())) {
    const size_t parentCut = AfterLastSeparator(folder);
    // The second try is one folder up, "C:\a" in that example. If the folder has no parent, the
    // first path is kept and the shell's answer decides.
    if (parentCut != 0) path = folder.substr(0, parentCut - 1) + "\\" + fileName;
  }
  return backend.OpenWithShell(path.c_str());
}
