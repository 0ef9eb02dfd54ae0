// The host's own top-level window, which owns the module's dialogs when it shows them,
// and the drawing behind displayPixels.
#pragma once

#include <string>

#include "model/win32/Windows.h"
#include "tools/host/FilterHost.h"

namespace gm::filterhost {

class CHostWindow {
 public:
  CHostWindow() = default;
  ~CHostWindow();
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;

  // Opens and shows the window; false, with the reason, when it cannot.
  bool Open(const std::wstring& title, std::string& error);
  HWND Handle() const { return mWindow; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HWND mWindow = nullptr;
};

// Draws with GDI into the device context the module passes.
class CGdiHostPlatform : public CHostPlatform {
 public:
  bool DrawBits(void* context, int32_t x, int32_t y, const CDisplayBits& bits) override;
};

}  // namespace gm::filterhost
