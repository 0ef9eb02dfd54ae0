// The few operating-system services the portable entry code needs, behind one seam.
// The module installs the Windows implementation before its first call; native tests
// install their own.
#pragma once

#include <string>
#include <string_view>

class CPlatform {
 public:
  virtual ~CPlatform() = default;
  // Converts text in the system ANSI code page to UTF-16.
  virtual std::u16string AnsiToUtf16(std::string_view text) const = 0;
};

// The installed platform, or null before one was installed.
CPlatform* GetPlatform();
void SetPlatform(CPlatform* platform);
