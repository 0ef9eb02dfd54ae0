// The few operating-system services the portable entry and application code needs,
// behind one seam. The module installs the Windows implementation before its first
// call; native tests install their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CPlatform {
 public:
  virtual ~CPlatform() = default;
  // Converts text in the system ANSI code page to UTF-16.
  virtual std::u16string AnsiToUtf16(std::string_view text) const = 0;
  // The number of processors the system reports; at least 1.
  virtual int32_t GetProcessorCount() const = 0;
  // Writes one line of text to the debugger's output.
  virtual void WriteDebugTrace(const char* text) const = 0;
  // A message box with an OK button and the exclamation icon, owned by the active
  // window; returns when the user closed it.
  virtual void ShowExclamationBox(const char* text, const char* caption) const = 0;
  // The same with the stop icon, for what the user asked that cannot be done at all.
  virtual void ShowStopBox(const char* text, const char* caption) const = 0;
};

// The installed platform, or null before one was installed.
CPlatform* GetPlatform();
void SetPlatform(CPlatform* platform);

// The debugger trace through the installed platform; dropped without one. The
// text is cut at 511 bytes. [any thread]
void DebugTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
