#include "host/PluginGlobals.h"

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
