/*
 * Holds the one process-wide clipboard backend and falls back to a built-in one whose reads and
 * writes report failure, so callers never meet a null backend.
 */
#include "toolkit/ClipboardText.h"

namespace {

class CNoClipboard final : public CClipboardBackend {
 public:
  bool GetText(std::string& /*text*/) override { return false; }
  bool SetText(const std::string& /*text*/) override { return false; }
};

CClipboardBackend* gClipboard = nullptr;  // not owned

}  // namespace

CClipboardBackend& GetClipboardBackend() {
  static CNoClipboard none;
  return gClipboard != nullptr ? *gClipboard : none;
}

void SetClipboardBackend(CClipboardBackend* backend) { gClipboard = backend; }
