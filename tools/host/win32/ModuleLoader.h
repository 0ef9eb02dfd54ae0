// Loading a filter module: its PiPL and terminology resources read without running any
// of its code, then the module loaded for running and its entry point found.
#pragma once

#include <string>

#include "tools/host/HostSession.h"

namespace gm::filterhost {

bool ReadModuleResources(const std::wstring& path, CLoadedModule& out, std::string& error);

// The loaded module stays loaded until the process ends: a module's exit handlers may
// still run, and the host has nothing to gain from unloading it.
bool LoadModuleForRun(const std::wstring& path, const std::string& entry, CLoadedModule& out,
                      std::string& error);

}  // namespace gm::filterhost
