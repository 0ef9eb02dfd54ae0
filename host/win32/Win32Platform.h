// The Windows implementation of the platform seam.
#pragma once

#include "host/Platform.h"

class CWin32Platform : public CPlatform {
 public:
  std::u16string AnsiToUtf16(std::string_view text) const override;
  int32_t GetProcessorCount() const override;
  void WriteDebugTrace(const char* text) const override;
  void ShowExclamationBox(const char* text, const char* caption) const override;
  void ShowStopBox(const char* text, const char* caption) const override;
};

// The one instance the module installs at load.
CWin32Platform& GetWin32Platform();
