// The clipboard seam on USER32: CF_TEXT in and out of movable global memory.
#include <cstring>

#include "toolkit/ClipboardText.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

// Holds the clipboard open for one operation.
class CClipboardOpen {
 public:
  CClipboardOpen() : fOpen(OpenClipboard(nullptr) != FALSE) {}
  CClipboardOpen(const CClipboardOpen&) = delete;
  CClipboardOpen& operator=(const CClipboardOpen&) = delete;
  ~CClipboardOpen() {
    if (fOpen) CloseClipboard();
  }
  bool IsOpen() const { return fOpen; }

 private:
  bool fOpen;
};

class CWin32Clipboard final : public CClipboardBackend {
 public:
  bool GetText(std::string& text) override {
    CClipboardOpen open;
    if (!open.IsOpen()) return false;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data == nullptr) return false;
    const char* locked = static_cast<const char*>(GlobalLock(data));
    if (locked == nullptr) return false;
    // The block may lack its terminator: read no further than its size.
    const size_t size = GlobalSize(data);
    text.assign(locked, strnlen(locked, size));
    GlobalUnlock(data);
    return true;
  }

  bool SetText(const std::string& text) override {
    CClipboardOpen open;
    if (!open.IsOpen() || EmptyClipboard() == FALSE) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr) return false;
    char* locked = static_cast<char*>(GlobalLock(block));
    if (locked == nullptr) {
      GlobalFree(block);
      return false;
    }
    std::memcpy(locked, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (SetClipboardData(CF_TEXT, block) == nullptr) {
      GlobalFree(block);  // still ours: the clipboard did not take it
      return false;
    }
    return true;
  }
};

}  // namespace

CClipboardBackend& GetWin32Clipboard() {
  static CWin32Clipboard clipboard;
  return clipboard;
}
