/*
 * Acquires the host's procedure tables on demand and finds the handle that resources are loaded
 * from. Get keeps a table in its holder after the first success and reuses it until Release or
 * ForgetHostSuites clears it; a refusal leaves the holder empty, so the next Get asks again.
 * Acquiring and releasing both go through gBasicSuite, so releases must happen while the basic
 * suite of the current call is still valid.
 */
#include "host/HostSuites.h"

#include "host/HostError.h"
#include "host/PluginGlobals.h"

using namespace gm::host;

CHostSuiteHolder gActionDescriptorSuite = {nullptr, kActionDescriptorSuiteVersion,
                                           kActionDescriptorSuiteName, 0};
CHostSuiteHolder gSPAccessSuite = {nullptr, kSPAccessSuiteVersion, kSPAccessSuiteName, 0};
CHostSuiteHolder gColorSpaceSuite = {nullptr, kColorSpaceSuiteVersion, kColorSpaceSuiteName, 0};
CHostSuiteHolder gSPPluginsSuite = {nullptr, kSPPluginsSuiteVersion, kSPPluginsSuiteName, 0};

CHostSuiteHolder* const gHostSuites[] = {&gActionDescriptorSuite, &gSPAccessSuite};
const int gHostSuiteCount = sizeof(gHostSuites) / sizeof(gHostSuites[0]);

const void* CHostSuiteHolder::Get() {
  if (suite != nullptr) return suite;
  if (gBasicSuite == nullptr || gBasicSuite->AcquireSuite == nullptr) {
    lastError = kMissingBasicSuiteCode;
    throw CHostError(CHostError::EKind::kSuiteUnavailable, kMissingBasicSuiteCode);
  }
  const void* acquired = nullptr;
  lastError = gBasicSuite->AcquireSuite(name, version, &acquired);
  if (lastError != 0 || acquired == nullptr) {
    // A host that answers 0 without a table has not lent the suite either.
    if (lastError == 0) lastError = kErrPlugInHostInsufficient;
    throw CHostError(CHostError::EKind::kSuiteUnavailable, lastError);
  }
  // Stored only after both tests, so a non-null suite means a completed acquisition.
  suite = acquired;
  return suite;
}

void CHostSuiteHolder::Release() {
  if (suite == nullptr) return;
  if (name != nullptr && gBasicSuite != nullptr && gBasicSuite->ReleaseSuite != nullptr) {
    gBasicSuite->ReleaseSuite(name, version);
  }
  suite = nullptr;
}

void ReleaseHostSuites() {
  for (int i = 0; i < gHostSuiteCount; ++i) gHostSuites[i]->Release();
}

bool AnyHostSuiteHeld() {
  // All four holders are listed because gHostSuites has just two. A new holder must be added here
  // and in ForgetHostSuites.
  for (const CHostSuiteHolder* holder :
       {&gActionDescriptorSuite, &gSPAccessSuite, &gColorSpaceSuite, &gSPPluginsSuite}) {
    if (holder->IsAcquired()) return true;
  }
  return false;
}

void ForgetHostSuites() {
  for (CHostSuiteHolder* holder :
       {&gActionDescriptorSuite, &gSPAccessSuite, &gColorSpaceSuite, &gSPPluginsSuite}) {
    holder->suite = nullptr;
  }
}

void* GetPluginResourceInstance(void* plugInRef) {
  if (plugInRef == nullptr) return gResourceInstance;
  const SPAccessSuite3* access = nullptr;
  try {
    access = gSPAccessSuite.GetAs<SPAccessSuite3>();
  } catch (const CHostError&) {
    // A host without the access suite: the module's own resources serve.
    return gResourceInstance;
  }
  SPAccessRef accessRef = nullptr;
  if (access->GetPluginAccess == nullptr ||
      access->GetPluginAccess(static_cast<SPPluginRef>(plugInRef), &accessRef) != 0 ||
      accessRef == nullptr) {
    return gResourceInstance;
  }
  // Both start as null, so a host that answers 0 without filling them leaves gResourceInstance
  // unchanged.
  SPPlatformAccessInfo info = {nullptr, nullptr};
  if (access->GetAccessInfo == nullptr || access->GetAccessInfo(accessRef, &info) != 0) {
    // Keep the module handle: a null instance would make every later template,
    // bitmap and cursor load look in the host's executable.
    return gResourceInstance;
  }
  void* instance = info.resourceAccess != nullptr ? info.resourceAccess : info.defaultAccess;
  // The handle is kept in the global, so a later call that falls back returns this one.
  if (instance != nullptr) gResourceInstance = instance;
  return gResourceInstance;
}
