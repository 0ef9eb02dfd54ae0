// Holders of the suites the host lends through its basic suite.
//
// A holder acquires its suite the first time code asks for it during a PluginMain
// call; PluginMain releases every held suite before it returns, so nothing is held
// between calls. [host thread]
#pragma once

#include <cstdint>

#include "host/HostInterface.h"

struct CHostSuiteHolder {
  const void* suite;     // the acquired procedure table; null when not acquired
  int32_t version;       // the version asked for
  const char* name;      // the suite's name
  int32_t lastError;     // the host's answer to the last acquisition

  // The suite, acquired on first use. Raises CHostError with the host's code when the
  // host refuses it, or with 'Parm' when the call came without a basic suite.
  const void* Get();

  template <typename TSuite>
  const TSuite* GetAs() {
    return static_cast<const TSuite*>(Get());
  }

  bool IsAcquired() const { return suite != nullptr; }

  // Hands the suite back through the basic suite, if one is held. The holder is
  // cleared either way, so no suite pointer outlives the call that lent it.
  void Release();
};

extern CHostSuiteHolder gActionDescriptorSuite;
extern CHostSuiteHolder gSPAccessSuite;
extern CHostSuiteHolder gColorSpaceSuite;
extern CHostSuiteHolder gSPPluginsSuite;

// The holders that ReleaseHostSuites walks, in order; the colour-space and SP
// Plug-ins holders are released by PluginMain itself.
extern CHostSuiteHolder* const gHostSuites[];
extern const int gHostSuiteCount;

void ReleaseHostSuites();

// True when any holder still holds a suite.
bool AnyHostSuiteHeld();

// Drops every holder without calling into the host: at unload the basic suite of an
// earlier call is no longer valid.
void ForgetHostSuites();

// The instance handle that dialogs and bitmaps are loaded from: the host's resource
// access for this plug-in when it names one, else the module handle.
void* GetPluginResourceInstance(void* plugInRef);
