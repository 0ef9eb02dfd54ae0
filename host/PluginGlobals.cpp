/*
 * Holds the storage for the per-call globals and a private platform pointer, which is null until
 * SetPlatform runs and which DebugTrace writes through.
 */
#include "host/PluginGlobals.h"

#include <cstdarg>
#include <cstdio>

#include "host/Platform.h"

gm::host::FilterRecord* gFilterRecord = nullptr;
gm::host::AboutRecord* gAboutRecord = nullptr;
int16_t* gResultPointer = nullptr;
gm::host::SPBasicSuite* gBasicSuite = nullptr;
void* gPluginRef = nullptr;
std::string gPluginFilePath;
std::u16string gPluginFilePathWide;
CPSPluginApplication* gApplication = nullptr;
void* gResourceInstance = nullptr;

namespace {
CPlatform* gPlatform = nullptr;
}

CPlatform* GetPlatform() { return gPlatform; }
void SetPlatform(CPlatform* platform) { gPlatform = platform; }

void DebugTrace(const char* format, ...) {
  const CPlatform* platform = gPlatform;
  // Without a platform the trace is dropped before any argument is read.
  if (platform == nullptr || format == nullptr) return;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 511 characters plus the terminating null.
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  platform->WriteDebugTrace(text);
}
