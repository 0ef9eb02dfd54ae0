/*
 * Carries out the platform calls with plain Win32 functions; the class keeps no state, so one
 * shared instance serves every caller.
 */
#include "host/win32/Win32Platform.h"

#include "model/win32/Windows.h"

std::u16string CWin32Platform::AnsiToUtf16(std::string_view text) const {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  // With no output buffer this call only measures, in UTF-16 units. The explicit byte count means
  // that no terminating null is needed in the input or counted in the result.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), count, nullptr, 0);
  if (length <= 0) return {};
  std::u16string wide(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), count, reinterpret_cast<wchar_t*>(wide.data()),
                      length);
  return wide;
}

int32_t CWin32Platform::GetProcessorCount() const {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int32_t>(info.dwNumberOfProcessors) : 1;
}

void CWin32Platform::WriteDebugTrace(const char* text) const {
  if (text != nullptr) OutputDebugStringA(text);
}

void CWin32Platform::ShowExclamationBox(const char* text, const char* caption) const {
  // The box is owned by the calling thread's active window, or by none when there is no such
  // window.
  MessageBoxA(GetActiveWindow(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void CWin32Platform::ShowStopBox(const char* text, const char* caption) const {
  MessageBoxA(GetActiveWindow(), text, caption, MB_OK | MB_ICONHAND);
}

CWin32Platform& GetWin32Platform() {
  static CWin32Platform platform;
  return platform;
}
