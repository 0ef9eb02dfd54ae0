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
  CUnmanagedWindows() {
    if (IsUnmanaged() || !SetUnmanaged()) return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    std::string commandLine = GetCommandLineA();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child)) {
      return;  // run here, only slower
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    ExitProcess(code);
  }
  static bool IsUnmanaged() {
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
  static const uint8_t kGreys[13] = {231, 0, 224, 103, 240, 240, 208, 192, 224, 160, 224, 48, 71};
  const uint8_t g = role >= 0 && role < 13 ? kGreys[role] : 0;
  colour = RGB(g, g, g);
}

void CTestPainter::FillRect(const CRect& rect, ColorRef colour) {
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
  const DWORD start = GetTickCount();
  DWORD lastMessage = start;
  CModalLoopState state;
  for (;;) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      lastMessage = GetTickCount();
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      CRouteOutcome outcome;
      outcome.dispatch = true;
      if (router != nullptr && router->GetWindow() != nullptr) {
        outcome = router->RouteMessage(ToUiMessage(message), state);
      }
      if (outcome.dispatch) {
        HWND dialogWindow = static_cast<HWND>(outcome.dialogWindow);
        if (dialogWindow == nullptr || !IsWindow(dialogWindow) ||
            !IsDialogMessageA(dialogWindow, &message)) {
          if (outcome.translate) TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      }
      continue;
    }
    const DWORD now = GetTickCount();
    if (now - lastMessage >= static_cast<DWORD>(quietMs) || now - start >= static_cast<DWORD>(limitMs)) {
      return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// ---- Scripts and the watchdog ----------------------------------------------------------
//
// Both tick as timers of one hidden message-only window: window timers with ids of our
// own, which nothing else in the process can replace or kill.

namespace {

std::map<UINT_PTR, CScript*> gScripts;
std::map<UINT_PTR, CWatchdog*> gWatchdogs;
UINT_PTR gNextTimerId = 1;

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    CScript::OnTimer(static_cast<UINT_PTR>(wParam));
    CWatchdog::OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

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
  KillTimer(TimerWindow(), fTimer);
  gScripts.erase(fTimer);
}

void CScript::OnTimer(UINT_PTR id) {
  try {
    auto it = gScripts.find(id);
    if (it == gScripts.end()) return;
    CScript* script = it->second;
    if (script->Done() || script->fRunning) return;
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
    std::vector<CGenericDialog*> live = CGenericDialog::LiveDialogs();
    for (auto d = live.rbegin(); d != live.rend(); ++d) {
      if (CGenericDialog::IsLiveDialog(*d) && (*d)->GetWindow() != nullptr) (*d)->Close(2);
    }
  } catch (...) {
  }
}

// ---- Input -----------------------------------------------------------------------------

void SetModifierKeys(bool shift, bool ctrl, bool alt) {
  BYTE keys[256];
  GetKeyboardState(keys);
  auto set = [&keys](int vk, bool down) { keys[vk] = down ? 0x80 : 0; };
  set(VK_SHIFT, shift);
  set(VK_LSHIFT, shift);
  set(VK_CONTROL, ctrl);
  set(VK_LCONTROL, ctrl);
  set(VK_MENU, alt);
  set(VK_LMENU, alt);
  SetKeyboardState(keys);
}

void PostMouse(UINT message, POINT screen, WPARAM wParam) {
  SetCursorPos(screen.x, screen.y);
  HWND target = GetCapture();
  if (target == nullptr) target = WindowFromPoint(screen);
  if (target == nullptr) return;
  POINT client = screen;
  ScreenToClient(target, &client);
  PostMessageA(target, message, wParam, MAKELPARAM(client.x, client.y));
}

void PostWheel(POINT screen, int16_t delta) {
  SetCursorPos(screen.x, screen.y);
  HWND target = GetFocus();
  if (target == nullptr) target = GetActiveWindow();
  PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
               MAKELPARAM(screen.x, screen.y));
}

void PostKey(UINT message, UINT virtualKey, bool shift, bool ctrl) {
  SetModifierKeys(shift, ctrl, message == WM_SYSKEYDOWN);
  HWND target = GetFocus();
  if (target == nullptr) target = GetActiveWindow();
  LPARAM lParam = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, 0)) << 16);
  if (message == WM_KEYUP || message == WM_SYSKEYUP) lParam |= static_cast<LPARAM>(0xC0000000u);
  PostMessageA(target, message, virtualKey, lParam);
}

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

// ---- Rendering and screenshots ---------------------------------------------------------

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(body.data(), body.size()));
}

// An RGB PNG with stored (uncompressed) deflate blocks: plain, and enough for review.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z{0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace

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
  GdiFlush();
  return std::vector<uint32_t>(dib.pixels, dib.pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
}

bool SaveWindowScreenshot(HWND window, const std::string& path, std::vector<uint32_t>* pixels,
                          int32_t* widthOut) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  CMemoryBitmap dib(width, height);
  if (dib.pixels == nullptr) return false;
  HDC source = GetWindowDC(window);
  const BOOL copied = BitBlt(dib.dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  ReleaseDC(window, source);
  GdiFlush();
  if (!copied) return false;
  if (pixels != nullptr) {
    pixels->assign(dib.pixels, dib.pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  if (widthOut != nullptr) *widthOut = width;
  const std::vector<uint8_t> png = EncodePng(dib.pixels, width, height);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

bool SaveScreenAreaScreenshot(RECT area, const std::string& path) {
  const int32_t width = area.right - area.left;
  const int32_t height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return false;
  CMemoryBitmap dib(width, height);
  if (dib.pixels == nullptr) return false;
  HDC screen = GetDC(nullptr);
  const BOOL copied = BitBlt(dib.dc, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  if (!copied) return false;
  const std::vector<uint8_t> png = EncodePng(dib.pixels, width, height);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

void ShowDialogWithClientSize(CGenericDialog& dialog, int32_t width, int32_t height) {
  HWND window = static_cast<HWND>(dialog.GetWindow());
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  SetWindowPos(window, HWND_TOP, 40, 40, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
  SetForegroundWindow(window);
  PumpUntilIdle(&dialog);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpUntilIdle(&dialog);
}

std::string ScreenshotFolder() {
  const std::string folder = GM_SCREENSHOT_DIR;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}
