/*
 * Registers the window class, opens and shows the host's window, and copies 24-bit pixels into a
 * device context it is given. The window is destroyed with its object, which must happen on the
 * thread that called Open, since Windows lets no other thread destroy it.
 */
#include "tools/host/win32/HostWindow.h"

#include "tools/host/win32/Win32Files.h"

namespace gm::filterhost {

namespace {
constexpr wchar_t kClassName[] = L"GrainmendFilterHost";
}  // namespace

LRESULT CALLBACK CHostWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    // BeginPaint also clears the update region; without it WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool CHostWindow::Open(const std::wstring& title, std::string& error) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  type.lpszClassName = kClassName;
  // The class outlives a closed window, so finding it already registered counts as success.
  if (RegisterClassExW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = LastErrorText();
    return false;
  }
  mWindow = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 900,
                            700, nullptr, nullptr, instance, nullptr);
  if (mWindow == nullptr) {
    error = LastErrorText();
    return false;
  }
  ShowWindow(mWindow, SW_SHOWNORMAL);
  // Paints at once, without waiting for a message loop to run.
  UpdateWindow(mWindow);
  return true;
}

CHostWindow::~CHostWindow() {
  if (mWindow != nullptr) DestroyWindow(mWindow);
}

bool CGdiHostPlatform::DrawBits(void* context, int32_t x, int32_t y, const CDisplayBits& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bits.width;
  info.bmiHeader.biHeight = -bits.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // GDI takes each row as padded to a multiple of four bytes: a width of 5 needs 16 bytes a row,
  // not 15.
  const int lines = SetDIBitsToDevice(static_cast<HDC>(context), x, y, DWORD(bits.width), DWORD(bits.height), 0, 0,
                                      0, UINT(bits.height), bits.bgr.data(), &info, DIB_RGB_COLORS);
  return lines > 0;
}

}  // namespace gm::filterhost
