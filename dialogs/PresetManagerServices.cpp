/*
 * Keeps one pointer to the installed services and uses the platform's while it is null; a
 * temporary replacement is undone by passing the returned pointer back in.
 */
#include "dialogs/PresetManagerServices.h"

namespace {
CPresetManagerServices* gInstalled = nullptr;
}  // namespace

CPresetManagerServices& GetPresetManagerServices() {
  return gInstalled != nullptr ? *gInstalled : GetPlatformPresetManagerServices();
}

CPresetManagerServices* SetPresetManagerServices(CPresetManagerServices* services) {
  CPresetManagerServices* previous = gInstalled;
  gInstalled = services;
  return previous;
}
