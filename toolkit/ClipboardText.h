// Plain text on the system clipboard, behind a small seam: the Windows toolkit
// installs the USER32 clipboard, tests an in-memory one. Without one installed every
// operation fails, and callers leave their text as it was. [UI thread]
#pragma once

#include <string>

class CClipboardBackend {
 public:
  virtual ~CClipboardBackend() = default;
  // The clipboard's plain text; false when it holds none or cannot be opened.
  virtual bool GetText(std::string& text) = 0;
  // Replaces the clipboard's contents with the text; false when that failed.
  virtual bool SetText(const std::string& text) = 0;
};

// The installed clipboard, or one that always fails.
CClipboardBackend& GetClipboardBackend();
// Installs a clipboard (not owned); null goes back to the failing one.
void SetClipboardBackend(CClipboardBackend* backend);
