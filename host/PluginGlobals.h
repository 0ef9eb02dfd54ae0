// Process-wide state of one PluginMain call.
//
// The host calls PluginMain on its own thread and one call ends before the next
// begins; everything here is [host thread] and valid during the call unless said
// otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostInterface.h"

class CPSPluginApplication;

// The filter record of a filter selector; null during the about call, whose smaller
// record is kept apart in gAboutRecord so that no filter-record field is ever read
// through it.
extern gm::host::FilterRecord* gFilterRecord;
extern gm::host::AboutRecord* gAboutRecord;
extern int16_t* gResultPointer;
extern gm::host::SPBasicSuite* gBasicSuite;
extern void* gPluginRef;
// The module's own file path (narrow, ANSI code page) and its UTF-16 copy. They live
// until the module is unloaded and are refreshed by every call.
extern std::string gPluginFilePath;
extern std::u16string gPluginFilePathWide;
// The application object of the running start or about call; null otherwise.
extern CPSPluginApplication* gApplication;
// The instance handle that resources are loaded from: the module handle until the
// host's access information names another.
extern void* gResourceInstance;
