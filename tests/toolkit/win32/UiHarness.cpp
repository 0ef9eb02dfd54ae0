// The Wine test harness: painter, pumping, scripts, watchdog, input, rendering, PNG.
#include "UiHarness.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "toolkit/win32/Win32Toolkit.h"

// ---- The test prefix -------------------------------------------------------------------

namespace {

// Wine's X11 driver waits up to two seconds for a window manager to confirm every
// window it hides; the tests run on a bare X server, where none ever answers. The driver
// reads its "Managed" setting when the process starts, so a prefix that does not have it
// yet gets it, and the program runs once more in a child process that sees it.
struct CUnmanagedWindows {
  // Runs while the globals are initialised, before main. The child inherits the command line,
  // finds the setting already written, so IsUnmanaged returns true and it goes straight on; that
  // check is what stops a chain of child processes. If the setting cannot be written, the program
  // simply carries on in this process.
  CUnmanagedWindows() {
    if (IsUnmanaged() || !SetUnmanaged()) return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // The child gets the parent's standard handles, so its test output lands where the caller
    // expects it. They only reach it because CreateProcessA is told to inherit handles.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    // A writable copy, because CreateProcessA takes a non-const buffer. It carries the original
    // arguments, test filters included, to the child.
    std::string commandLine = GetCommandLineA();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child)) {
      return;  // run here, only slower
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    // Starts as a failure, so an unreadable exit code is not reported as a passed run.
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    // Ends the parent here, before its own main, so the tests run once and the child's result
    // becomes the program's.
    ExitProcess(code);
  }
  static bool IsUnmanaged() {
    // Holds seven characters and the terminator. A longer value makes the read fail and counts as
    // not set; only the first letter is compared, so "N" and "no" both pass.
    char value[8] = {};
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, kKey, "Managed", RRF_RT_REG_SZ, nullptr, value, &size) ==
               ERROR_SUCCESS &&
           (value[0] == 'N' || value[0] == 'n');
  }
  static bool SetUnmanaged() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return false;
    }
    // The size of a REG_SZ value includes its terminator: 'N' and the zero make 2 bytes.
    const bool set = RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2) ==
                     ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
  }
  static constexpr const char* kKey = "Software\\Wine\\X11 Driver";
};
const CUnmanagedWindows gUnmanagedWindows;

}  // namespace

// ---- Painter ---------------------------------------------------------------------------

void CTestPainter::RoleColor(ColorRef& colour, int32_t role) {
  // Indexed by role, 0 to 12; a role outside that range paints black. Role 3, for example, gives
  // RGB(103, 103, 103).
  static const uint8_t kGreys[13] = {231, 0, 224, 103, 240, 240, 208, 192, 224, 160, 224, 48, 71};
  const uint8_t g = role >= 0 && role < 13 ? kGreys[role] : 0;
  colour = RGB(g, g, g);
}

void CTestPainter::FillRect(const CRect& rect, ColorRef colour) {
  // The brush lives for one fill. Without the delete below, each call would leave a GDI handle
  // behind.
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r = ToRECT(rect);
  ::FillRect(fDc, &r, brush);
  DeleteObject(brush);
}

namespace {

std::unique_ptr<ControlDraw> MakeTestPainter(CGenericControl* control, void* dc) {
  return std::make_unique<CTestPainter>(control, static_cast<HDC>(dc));
}

}  // namespace

void InstallTestToolkit() {
  InstallWin32Toolkit();
  SetPainterFactory(&MakeTestPainter);
}

// ---- Pumping ---------------------------------------------------------------------------

void PumpUntilIdle(CGenericDialog* router, int quietMs, int limitMs) {
  CModalLoopState state;
  gm::uidriver::PumpUntilIdle(
      [&](MSG& message) {
        // The router's window is looked up again for each message, since the message before may
        // have closed the dialog. Without a live router the message is dispatched normally.
        CRouteOutcome outcome;
        outcome.dispatch = true;
        if (router != nullptr && router->GetWindow() != nullptr) {
          outcome = router->RouteMessage(ToUiMessage(message), state);
        }
        if (!outcome.dispatch) return;
        // IsDialogMessageA translates and dispatches what it accepts, so the calls below may run
        // only when it declines; otherwise a key would be handled twice. Routing may also have
        // destroyed the window, hence the IsWindow check.
        HWND dialogWindow = static_cast<HWND>(outcome.dialogWindow);
        if (dialogWindow == nullptr || !IsWindow(dialogWindow) || !IsDialogMessageA(dialogWindow, &message)) {
          if (outcome.translate) TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      },
      quietMs, limitMs);
}

// ---- Scripts and the watchdog ----------------------------------------------------------
//
// Both tick as timers of one hidden message-only window: window timers with ids of our
// own, which nothing else in the process can replace or kill.

namespace {

std::map<UINT_PTR, CScript*> gScripts;
std::map<UINT_PTR, CWatchdog*> gWatchdogs;
// Scripts and watchdogs draw from this one counter, so an id is in at most one of the two maps and
// a tick can be offered to both. Ids are not handed out again, so a late tick cannot reach a newer
// object.
UINT_PTR gNextTimerId = 1;

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    CScript::OnTimer(static_cast<UINT_PTR>(wParam));
    CWatchdog::OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Made on first use and kept from then on. Its timers tick on the thread that made it, whenever
// that thread pumps messages, in a modal loop as well.
HWND TimerWindow() {
  static HWND window = nullptr;
  if (window == nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TimerWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GmTestTimers";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "GmTestTimers", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  }
  return window;
}

}  // namespace

CScript::CScript(std::vector<std::function<void()>> steps, UINT periodMs)
    : fSteps(std::move(steps)), fTimer(gNextTimerId++) {
  gScripts[fTimer] = this;
  SetTimer(TimerWindow(), fTimer, periodMs, nullptr);
}

CScript::~CScript() {
  // KillTimer does not remove a WM_TIMER that is already queued. Erasing the entry makes such a
  // tick find nothing instead of a destroyed script.
  KillTimer(TimerWindow(), fTimer);
  gScripts.erase(fTimer);
}

void CScript::OnTimer(UINT_PTR id) {
  // Exceptions stop here, because they must not unwind through the window procedure into system
  // code.
  try {
    auto it = gScripts.find(id);
    if (it == gScripts.end()) return;
    CScript* script = it->second;
    if (script->Done() || script->fRunning) return;
    // The step is copied and the index advanced before the call: the step may destroy the script
    // and its vector, and a nested loop must not find the same step again. Done() is therefore
    // already true while the last step runs.
    std::function<void()> step = script->fSteps[script->fNext++];
    script->fRunning = true;
    step();
    // The script may be gone: a step can end the scope that holds it.
    auto again = gScripts.find(id);
    if (again != gScripts.end() && again->second == script) script->fRunning = false;
  } catch (...) {
  }
}

CWatchdog::CWatchdog(UINT limitMs) : fTimer(gNextTimerId++) {
  gWatchdogs[fTimer] = this;
  // The timer repeats until the watchdog is destroyed: with 8000 it ticks at about 8 and 16
  // seconds, so a dialog opened after the first tick is closed too.
  SetTimer(TimerWindow(), fTimer, limitMs, nullptr);
}

CWatchdog::~CWatchdog() {
  KillTimer(TimerWindow(), fTimer);
  gWatchdogs.erase(fTimer);
}

void CWatchdog::OnTimer(UINT_PTR id) {
  try {
    auto it = gWatchdogs.find(id);
    if (it == gWatchdogs.end()) return;
    it->second->fFired = true;
    // A copy of the list, because closing one dialog may destroy others. IsLiveDialog is asked
    // before each pointer is used, so entries that died meanwhile are skipped.
    std::vector<CGenericDialog*> live = CGenericDialog::LiveDialogs();
    for (auto d = live.rbegin(); d != live.rend(); ++d) {
      if (CGenericDialog::IsLiveDialog(*d) && (*d)->GetWindow() != nullptr) (*d)->Close(2);
    }
  } catch (...) {
  }
}

// ---- Windows -------------------------------------------------------------------------

RECT ScreenRectOf(NativeWindow window) {
  RECT r{};
  GetWindowRect(static_cast<HWND>(window), &r);
  return r;
}

POINT CentreOf(NativeWindow window) {
  const RECT r = ScreenRectOf(window);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND MakePlainTopLevel(const char* title, RECT screen) {
  // Set only when registration succeeds, so a failed attempt is tried again on the next call.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "GmTestTopLevel";
    registered = RegisterClassA(&wc) != 0;
  }
  return CreateWindowExA(0, "GmTestTopLevel", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, screen.left,
                         screen.top, screen.right - screen.left, screen.bottom - screen.top, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// ---- Rendering -------------------------------------------------------------------------

std::vector<uint32_t> RenderControl(CGenericControl& control, int32_t& width, int32_t& height) {
  CRect client;
  control.GetClientRectAtOrigin(client);
  width = client.Width();
  height = client.Height();
  if (width <= 0 || height <= 0) return {};
  CMemoryBitmap dib(width, height);
  if (dib.pixels == nullptr) return {};
  CTestPainter painter(&control, dib.dc);
  control.Draw(painter);
  // GDI may still hold batched drawing; the pixels are complete only after the flush.
  GdiFlush();
  return std::vector<uint32_t>(dib.pixels, dib.pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
}

void ShowDialogWithClientSize(CGenericDialog& dialog, int32_t width, int32_t height) {
  HWND window = static_cast<HWND>(dialog.GetWindow());
  // Grows the client size to the outer size the window's styles need. With a 3 pixel border, 400
  // by 300 becomes {-3, -3, 403, 303}, which is 406 by 306; left and top can be negative, so the
  // differences are used.
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  SetWindowPos(window, HWND_TOP, 40, 40, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
  SetForegroundWindow(window);
  PumpUntilIdle(&dialog);
  // The first pump settles showing and activation; this then repaints the window and its children
  // at once, and the last pump runs whatever the painting posted.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpUntilIdle(&dialog);
}

std::string ScreenshotFolder() {
  // The result of the call below is ignored because it also fails when the folder already exists.
  // It makes only the last level of the path.
  const std::string folder = GM_SCREENSHOT_DIR;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}
