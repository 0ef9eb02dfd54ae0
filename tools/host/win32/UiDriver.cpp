#include "tools/host/win32/UiDriver.h"

#include <cstdio>

#include "tools/host/HostSession.h"
#include "tools/host/win32/UiMenus.h"
#include "tools/host/win32/Win32Files.h"
#include "tools/uidriver/UiInput.h"
#include "tools/uidriver/UiScreenshot.h"

namespace gm::filterhost {

namespace {

constexpr UINT kTickMs = 20;
// How long the module's windows may take to close after a failure before the host
// gives up on the call and ends itself.
constexpr DWORD kCloseGraceMs = 10000;
constexpr UINT kCodePage = 936;

// The one driver the thread timer reaches (a host runs one script).
CUiDriver* gDriver = nullptr;

struct CButtonMessages {
  UINT key, down, up, doubleClick;
};

CButtonMessages MessagesOf(EMouseButton button) {
  switch (button) {
    case EMouseButton::kRight: return {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case EMouseButton::kMiddle: return {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    default: return {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  }
}

// The button whose state a mouse message changes (0 for a move).
std::pair<UINT, bool> ButtonChangeOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: return {VK_LBUTTON, true};
    case WM_LBUTTONUP: return {VK_LBUTTON, false};
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: return {VK_RBUTTON, true};
    case WM_RBUTTONUP: return {VK_RBUTTON, false};
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: return {VK_MBUTTON, true};
    case WM_MBUTTONUP: return {VK_MBUTTON, false};
    default: return {0, false};
  }
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, int(sizeof text));
  return text;
}

struct CFoundWindow {
  DWORD process;
  const std::string* title;
  HWND window;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data) noexcept {
  try {
    auto& found = *reinterpret_cast<CFoundWindow*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != found.process || !IsWindowVisible(window) || WindowText(window) != *found.title) return TRUE;
    found.window = window;
  } catch (...) {
  }
  return FALSE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) noexcept {
  try {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> all;
  EnumChildWindows(window, &CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

RECT RectInClient(HWND window, HWND of) {
  RECT r{};
  GetWindowRect(of, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct COwnedArea {
  HWND owner;
  RECT area;
};

bool IsOwnedBy(HWND window, HWND owner) {
  for (HWND w = GetWindow(window, GW_OWNER); w != nullptr; w = GetWindow(w, GW_OWNER)) {
    if (w == owner) return true;
  }
  return false;
}

BOOL CALLBACK AddOwnedWindow(HWND window, LPARAM param) {
  auto* owned = reinterpret_cast<COwnedArea*>(param);
  RECT r{};
  if (IsWindowVisible(window) && IsOwnedBy(window, owned->owner) && GetWindowRect(window, &r)) {
    UnionRect(&owned->area, &owned->area, &r);
  }
  return TRUE;
}

// The screen over the window and the visible windows it owns, so that popups open over
// it show.
RECT AreaWithOwnedWindows(HWND window) {
  COwnedArea owned{window, {}};
  GetWindowRect(window, &owned.area);
  EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), &AddOwnedWindow, reinterpret_cast<LPARAM>(&owned));
  return owned.area;
}

bool IsInputStep(EUiStep kind) {
  return kind != EUiStep::kWaitWindow && kind != EUiStep::kWait && kind != EUiStep::kWaitIdle &&
         kind != EUiStep::kDumpMenu;
}

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

CUiDriver::~CUiDriver() {
  if (mTimer != 0) KillTimer(nullptr, mTimer);
  if (gDriver == this) gDriver = nullptr;
}

bool CUiDriver::Prepare(std::vector<CUiStep> steps, std::string& error) {
  mSteps = std::move(steps);
  mAnsi.assign(mSteps.size(), std::string());
  mWide.assign(mSteps.size(), std::wstring());
  for (size_t i = 0; i < mSteps.size(); ++i) {
    const CUiStep& step = mSteps[i];
    const std::string line = "line " + std::to_string(step.line) + ": ";
    if (!CodePageToWide(step.text, CP_UTF8, true, mWide[i])) return error = line + "the text is not UTF-8", false;
    const bool compared = step.kind == EUiStep::kWaitWindow || step.kind == EUiStep::kClickText ||
                          step.kind == EUiStep::kChooseMenu;
    if (compared && !WideToCodePage(mWide[i], kCodePage, mAnsi[i]))
      return error = line + "the text has characters that code page 936 cannot hold", false;
  }
  return true;
}

void CUiDriver::Start(HWND hostWindow) {
  mHostWindow = hostWindow;
  gDriver = this;
  mTimer = SetTimer(nullptr, 0, kTickMs, &CUiDriver::OnTimer);
}

bool CUiDriver::Finish() {
  if (mTimer != 0) KillTimer(nullptr, mTimer);
  mTimer = 0;
  ReleaseHeldInput();
  if (mFailed) return false;
  // A run that ended before the host window opened has its own reason and status. An
  // input step whose first events ended the call (Escape's press, OK's release) is
  // done: the rest of its input has no window left to go to.
  if (mHostWindow == nullptr) return true;
  size_t pending = mNext;
  if (mBegun && pending < mSteps.size() && IsInputStep(mSteps[pending].kind)) ++pending;
  if (pending >= mSteps.size()) return true;
  if (mSink) {
    mSink("ui-script: line " + std::to_string(mSteps[pending].line) + ": the module's call ended " +
          (pending == mNext && mBegun ? "while this step waited" : "before this step ran"));
  }
  return false;
}

void CALLBACK CUiDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) noexcept {
  try {
    if (gDriver != nullptr) gDriver->Tick();
  } catch (...) {
  }
}

void CUiDriver::Tick() {
  if (mInTick) return;
  struct CGuard {
    bool& flag;
    explicit CGuard(bool& f) : flag(f) { flag = true; }
    ~CGuard() { flag = false; }
  } guard(mInTick);
  if (mFailed) {
    if (GetTickCount() - mFailedAt < kCloseGraceMs) return CloseModuleWindows();
    if (mSink) mSink("ui-script: the module's windows did not close; the host ends the run");
    ExitProcess(kExitCannotRun);
  }
  if (mNext >= mSteps.size()) return;
  if (!mBegun) {
    mBegun = true;
    mStarted = GetTickCount();
    mPhase = 0;
    mIdleTicks = 0;
    mMenuOpening = nullptr;
    mMouseOnMenu = mSteps[mNext].kind == EUiStep::kChooseMenu;
  }
  switch (Run(mSteps[mNext])) {
    case EProgress::kDone:
      ++mNext;
      mBegun = false;
      if (mNext >= mSteps.size() && mTimer != 0) {
        KillTimer(nullptr, mTimer);
        mTimer = 0;
      }
      break;
    case EProgress::kNotYet:
      break;
    case EProgress::kFailed:
      CloseModuleWindows();
      break;
  }
}

CUiDriver::EProgress CUiDriver::Run(const CUiStep& step) {
  const DWORD elapsed = GetTickCount() - mStarted;
  switch (step.kind) {
    case EUiStep::kWaitWindow: return WaitWindow(step);
    case EUiStep::kWait: return elapsed >= DWORD(step.ms) ? EProgress::kDone : EProgress::kNotYet;
    case EUiStep::kWaitIdle: return WaitIdle(step);
    case EUiStep::kMove:
    case EUiStep::kDown:
    case EUiStep::kUp:
    case EUiStep::kClick:
    case EUiStep::kDoubleClick:
    case EUiStep::kDrag: return Mouse(step);
    case EUiStep::kClickText: return ClickText(step);
    case EUiStep::kKey:
    case EUiStep::kKeyDown:
    case EUiStep::kKeyUp: return Keys(step);
    case EUiStep::kType: return Type(step);
    case EUiStep::kWheel: return Wheel(step);
    case EUiStep::kScreenshot: return Screenshot(step);
    case EUiStep::kDump: return Dump(step);
    case EUiStep::kDumpMenu: return DumpMenu(step);
    case EUiStep::kChooseMenu: return ChooseMenu(step);
    case EUiStep::kClose:
      if (!HaveWindow()) return EProgress::kFailed;
      PostMessageA(mWindow, WM_CLOSE, 0, 0);
      return EProgress::kDone;
  }
  return Fail("a step of an unknown kind");
}

CUiDriver::EProgress CUiDriver::Fail(const std::string& why) {
  mFailed = true;
  mFailedAt = GetTickCount();
  if (mSink) mSink("ui-script: line " + std::to_string(mSteps[mNext].line) + ": " + why);
  ReleaseHeldInput();
  return EProgress::kFailed;
}

// Every shown, enabled top-level window of this thread but the host's gets the close
// box's message: the module treats it as Cancel. A window that a modal child disables
// follows once the child is gone, on a later tick; an open menu ends first.
void CUiDriver::CloseModuleWindows() {
  EndMenu();
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) {
    if (window == mHostWindow || !IsWindowVisible(window) || !IsWindowEnabled(window)) continue;
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) continue;
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

// Real input leaves nothing pressed when the script ends or fails.
void CUiDriver::ReleaseHeldInput() {
  for (UINT key : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU})
    uidriver::SetKeyState(key, false);
}

bool CUiDriver::HaveWindow() {
  if (mWindow == nullptr) return Fail("no current window (a wait-window step comes first)"), false;
  if (!IsWindow(mWindow)) return Fail("the current window is gone"), false;
  return true;
}

bool CUiDriver::ClientPoint(int32_t x, int32_t y, POINT& screen) {
  if (!HaveWindow()) return false;
  screen = POINT{x, y};
  ClientToScreen(mWindow, &screen);
  return true;
}

CUiDriver::EProgress CUiDriver::WaitWindow(const CUiStep& step) {
  CFoundWindow found{GetCurrentProcessId(), &mAnsi[mNext], nullptr};
  EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&found));
  if (found.window != nullptr) {
    mWindow = found.window;
    return EProgress::kDone;
  }
  if (GetTickCount() - mStarted < DWORD(step.ms)) return EProgress::kNotYet;
  return Fail("no visible window titled \"" + step.text + "\" within " + std::to_string(step.ms) + " ms");
}

// Idle once nothing waits in the queue on two ticks in a row.
CUiDriver::EProgress CUiDriver::WaitIdle(const CUiStep& step) {
  mIdleTicks = uidriver::QueueHasWork() ? 0 : mIdleTicks + 1;
  if (mIdleTicks >= 2) return EProgress::kDone;
  if (GetTickCount() - mStarted < DWORD(step.ms)) return EProgress::kNotYet;
  return Fail("the module's queue was not idle within " + std::to_string(step.ms) + " ms");
}

// The step's mouse events are planned in screen points on its first tick (a real
// mouse does not follow a window that moves under it), then posted one a tick.
CUiDriver::EProgress CUiDriver::Mouse(const CUiStep& step) {
  if (mPhase == 0) {
    POINT from{}, to{};
    if (!ClientPoint(step.x1, step.y1, from)) return EProgress::kFailed;
    const CButtonMessages b = MessagesOf(step.button);
    mMouse.clear();
    mMouse.push_back({from, WM_MOUSEMOVE});
    switch (step.kind) {
      case EUiStep::kDown: mMouse.push_back({from, b.down}); break;
      case EUiStep::kUp: mMouse.push_back({from, b.up}); break;
      case EUiStep::kClick: mMouse.insert(mMouse.end(), {{from, b.down}, {from, b.up}}); break;
      case EUiStep::kDoubleClick: {
        // A window whose class takes no double-clicks gets a second press instead.
        HWND target = WindowFromPoint(from);
        const bool takes = target != nullptr && (GetClassLongPtrA(target, GCL_STYLE) & CS_DBLCLKS) != 0;
        mMouse.insert(mMouse.end(), {{from, b.down}, {from, b.up}, {from, takes ? b.doubleClick : b.down}, {from, b.up}});
        break;
      }
      case EUiStep::kDrag: {
        if (!ClientPoint(step.x2, step.y2, to)) return EProgress::kFailed;
        mMouse.push_back({from, b.down});
        for (int32_t i = 1; i <= step.count; ++i) {
          const POINT p{from.x + (to.x - from.x) * i / step.count, from.y + (to.y - from.y) * i / step.count};
          mMouse.push_back({p, WM_MOUSEMOVE});
        }
        mMouse.push_back({to, b.up});
        break;
      }
      default: break;
    }
  }
  return PostPlannedMouse();
}

CUiDriver::EProgress CUiDriver::PostPlannedMouse() {
  const auto [screen, message] = mMouse[size_t(mPhase)];
  const auto [button, down] = ButtonChangeOf(message);
  if (button != 0) uidriver::SetKeyState(button, down);
  const bool posted = mMouseOnMenu ? uidriver::PostMenuMouse(message, screen, uidriver::MouseKeyFlags())
                                   : uidriver::PostMouse(message, screen, uidriver::MouseKeyFlags());
  if (!posted)
    return Fail("no window at the screen point " + std::to_string(screen.x) + ", " + std::to_string(screen.y));
  return ++mPhase >= int32_t(mMouse.size()) ? EProgress::kDone : EProgress::kNotYet;
}

CUiDriver::EProgress CUiDriver::ClickText(const CUiStep& step) {
  if (mPhase == 0) {
    if (!HaveWindow()) return EProgress::kFailed;
    std::vector<HWND> matches;
    for (HWND child : Descendants(mWindow)) {
      if (IsWindowVisible(child) && IsWindowEnabled(child) && WindowText(child) == mAnsi[mNext])
        matches.push_back(child);
    }
    if (matches.size() != 1) {
      return Fail(matches.empty() ? "no visible, enabled child window has the text \"" + step.text + "\""
                                  : std::to_string(matches.size()) + " child windows have the text \"" + step.text +
                                        "\"");
    }
    RECT r{};
    GetWindowRect(matches[0], &r);
    const POINT centre = CentreOf(r);
    mMouse = {{centre, WM_MOUSEMOVE}, {centre, WM_LBUTTONDOWN}, {centre, WM_LBUTTONUP}};
  }
  return PostPlannedMouse();
}

// A key step presses the modifiers it names that are not held yet, then the key, and
// (for `key`) lets go of them in the opposite order: one key event a tick.
CUiDriver::EProgress CUiDriver::Keys(const CUiStep& step) {
  if (mPhase == 0) {
    if (!HaveWindow()) return EProgress::kFailed;
    const CKeySpec& k = step.keys;
    std::vector<CInputEvent> modifiers;
    if (k.ctrl && !uidriver::IsKeyStateDown(VK_CONTROL)) modifiers.push_back({VK_CONTROL, true, false});
    if (k.alt && !uidriver::IsKeyStateDown(VK_MENU)) modifiers.push_back({VK_MENU, true, false});
    if (k.shift && !uidriver::IsKeyStateDown(VK_SHIFT)) modifiers.push_back({VK_SHIFT, true, false});
    const CInputEvent key{k.key, true, k.extended};
    mKeys.clear();
    if (step.kind != EUiStep::kKeyUp) {
      mKeys = modifiers;
      mKeys.push_back(key);
    }
    if (step.kind != EUiStep::kKeyDown) {
      mKeys.push_back({k.key, false, k.extended});
      if (step.kind == EUiStep::kKeyUp) {
        // keyup lets go of every modifier it names that is held.
        if (k.shift && uidriver::IsKeyStateDown(VK_SHIFT)) mKeys.push_back({VK_SHIFT, false, false});
        if (k.alt && uidriver::IsKeyStateDown(VK_MENU)) mKeys.push_back({VK_MENU, false, false});
        if (k.ctrl && uidriver::IsKeyStateDown(VK_CONTROL)) mKeys.push_back({VK_CONTROL, false, false});
      } else {
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) mKeys.push_back({m->key, false, false});
      }
    }
  }
  return PostPlannedKey();
}

// Typing as the keyboard gives it: a character that the keyboard layout has a key for
// is that key pressed and released (with Shift as needed), which the loop translates
// into the character; any other comes as the character alone, as from an input method.
CUiDriver::EProgress CUiDriver::Type(const CUiStep&) {
  if (mPhase == 0) {
    if (!HaveWindow()) return EProgress::kFailed;
    mKeys.clear();
    for (wchar_t unit : mWide[mNext]) {
      const SHORT scan = VkKeyScanW(unit);
      const UINT key = LOBYTE(scan);
      const UINT shifts = HIBYTE(scan);
      if (scan == -1 || (shifts & ~1u) != 0) {
        mKeys.push_back({0, true, false, unit});
        continue;
      }
      const bool shift = (shifts & 1u) != 0 && !uidriver::IsKeyStateDown(VK_SHIFT);
      if (shift) mKeys.push_back({VK_SHIFT, true, false});
      mKeys.push_back({key, true, false});
      mKeys.push_back({key, false, false});
      if (shift) mKeys.push_back({VK_SHIFT, false, false});
    }
    if (mKeys.empty()) return EProgress::kDone;
  }
  return PostPlannedKey();
}

CUiDriver::EProgress CUiDriver::PostPlannedKey() {
  const CInputEvent& e = mKeys[size_t(mPhase)];
  if (e.character != 0) {
    uidriver::PostCharacter(e.character);
  } else {
    uidriver::PostKeyEvent(e.key, e.down, e.extended);
  }
  return ++mPhase >= int32_t(mKeys.size()) ? EProgress::kDone : EProgress::kNotYet;
}

// The wheel's modifiers are held while the message is handled, and let go on the next tick.
CUiDriver::EProgress CUiDriver::Wheel(const CUiStep& step) {
  if (mPhase == 0) {
    POINT screen{};
    if (!ClientPoint(step.x1, step.y1, screen)) return EProgress::kFailed;
    mHeldBefore = CKeySpec{};
    mHeldBefore.ctrl = uidriver::IsKeyStateDown(VK_CONTROL);
    mHeldBefore.alt = uidriver::IsKeyStateDown(VK_MENU);
    mHeldBefore.shift = uidriver::IsKeyStateDown(VK_SHIFT);
    uidriver::SetModifierKeys(mHeldBefore.shift || step.keys.shift, mHeldBefore.ctrl || step.keys.ctrl,
                              mHeldBefore.alt || step.keys.alt);
    if (!uidriver::PostWheel(screen, int16_t(step.count), uidriver::MouseKeyFlags()))
      return Fail("no window has the focus for the wheel");
    mPhase = 1;
    return EProgress::kNotYet;
  }
  uidriver::SetModifierKeys(mHeldBefore.shift, mHeldBefore.ctrl, mHeldBefore.alt);
  return EProgress::kDone;
}

CUiDriver::EProgress CUiDriver::Screenshot(const CUiStep& step) {
  if (!HaveWindow()) return EProgress::kFailed;
  RedrawWindow(mWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const bool saved = step.count == 1 ? uidriver::SaveScreenAreaScreenshot(AreaWithOwnedWindows(mWindow), step.text)
                                     : uidriver::SaveWindowScreenshot(mWindow, step.text);
  if (!saved) return Fail("cannot write the screenshot " + step.text);
  return EProgress::kDone;
}

// Line 1: the window's title, screen position, outer and client size; then one line a
// child window, in the window's client coordinates.
CUiDriver::EProgress CUiDriver::Dump(const CUiStep& step) {
  if (!HaveWindow()) return EProgress::kFailed;
  RECT outer{}, client{};
  GetWindowRect(mWindow, &outer);
  GetClientRect(mWindow, &client);
  std::string text = "window " + QuotedUtf8(WindowText(mWindow), kCodePage) + " " + std::to_string(outer.left) + " " +
                     std::to_string(outer.top) + " " + std::to_string(outer.right - outer.left) + " " +
                     std::to_string(outer.bottom - outer.top) + " client " + std::to_string(client.right) + " " +
                     std::to_string(client.bottom) + "\n";
  for (HWND child : Descendants(mWindow)) {
    char className[256] = {};
    GetClassNameA(child, className, int(sizeof className));
    const RECT r = RectInClient(mWindow, child);
    text += std::string("child ") + className + " " + QuotedUtf8(WindowText(child), kCodePage) + " " + std::to_string(r.left) +
            " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
            (IsWindowVisible(child) ? " visible" : " hidden") + (IsWindowEnabled(child) ? " enabled" : " disabled") +
            "\n";
  }
  std::string error;
  if (!WriteFileBytes(Utf8ToWide(step.text), text.data(), text.size(), error))
    return Fail("cannot write the dump " + step.text + ": " + error);
  return EProgress::kDone;
}

// ---- Popup menus ----------------------------------------------------------------------------

// Until a menu opens: not yet, or a failure once the step's time is up.
CUiDriver::EProgress CUiDriver::WaitForMenu(const CUiStep& step) {
  if (GetTickCount() - mStarted < DWORD(step.ms)) return EProgress::kNotYet;
  return Fail("no popup menu opened within " + std::to_string(step.ms) + " ms");
}

// The open menu as text, once one is open.
CUiDriver::EProgress CUiDriver::DumpMenu(const CUiStep& step) {
  const std::vector<COpenMenu> open = OpenPopupMenus();
  const COpenMenu root = RootPopupMenu(open);
  if (root.menu == nullptr) return WaitForMenu(step);
  const std::string text = DescribeMenu(root.menu, open, kCodePage);
  std::string error;
  if (!WriteFileBytes(Utf8ToWide(step.text), text.data(), text.size(), error))
    return Fail("cannot write the menu dump " + step.text + ": " + error);
  return EProgress::kDone;
}

// A choice goes as a user makes it with the mouse: a click on each submenu item on the
// way that is not open yet (its submenu opens on a later tick), then on the item; a
// submenu item chosen is only opened. The events of one click go one a tick; then the
// menus are looked at again.
CUiDriver::EProgress CUiDriver::ChooseMenu(const CUiStep& step) {
  if (mPhase == 0) return PlanMenuClick(step);
  const EProgress posted = PostPlannedMouse();
  if (posted != EProgress::kDone || mMenuItemClicked) return posted;
  mPhase = 0;
  return EProgress::kNotYet;
}

CUiDriver::EProgress CUiDriver::PlanMenuClick(const CUiStep& step) {
  const std::vector<COpenMenu> open = OpenPopupMenus();
  const COpenMenu root = RootPopupMenu(open);
  if (root.menu == nullptr) return WaitForMenu(step);
  const std::vector<std::vector<CMenuStep>> found = FindMenuItems(root.menu, mAnsi[mNext]);
  if (found.size() != 1) {
    return Fail(found.empty() ? "the open menu has no item \"" + step.text + "\""
                              : "the open menu has " + std::to_string(found.size()) + " items \"" + step.text + "\"");
  }
  // The submenus on the way open one by one; a submenu item chosen is done once open.
  const std::vector<CMenuStep>& way = found[0];
  for (size_t i = 0; i < way.size(); ++i) {
    const CMenuStep& item = way[i];
    HMENU submenu = GetSubMenu(item.menu, item.position);
    if (submenu != nullptr && WindowShowing(open, submenu) != nullptr) {
      if (i + 1 == way.size()) return EProgress::kDone;
      continue;
    }
    // A submenu clicked open opens on a later tick: it is not clicked again meanwhile.
    if (submenu != nullptr && submenu == mMenuOpening) {
      if (GetTickCount() - mStarted < DWORD(step.ms)) return EProgress::kNotYet;
      return Fail("the submenu on the way to \"" + step.text + "\" did not open within " + std::to_string(step.ms) +
                  " ms");
    }
    if (submenu == nullptr && !IsMenuItemEnabled(item)) return Fail("the menu item \"" + step.text + "\" is disabled");
    mMenuItemClicked = submenu == nullptr;
    mMenuOpening = submenu;
    return PostMenuClick(item, WindowShowing(open, item.menu), step);
  }
  return Fail("the open menu has no way to \"" + step.text + "\"");
}

CUiDriver::EProgress CUiDriver::PostMenuClick(const CMenuStep& item, HWND shownIn, const CUiStep& step) {
  RECT r{};
  if (shownIn == nullptr || !GetMenuItemRect(shownIn, item.menu, UINT(item.position), &r))
    return Fail("the menu item on the way to \"" + step.text + "\" has no place on the screen");
  const POINT centre = CentreOf(r);
  mMouse = {{centre, WM_MOUSEMOVE}, {centre, WM_LBUTTONDOWN}, {centre, WM_LBUTTONUP}};
  return PostPlannedMouse();
}

}  // namespace gm::filterhost
