/*
 * Answers the basic suite's acquire and release calls with static function tables, and counts the
 * successes by suite name. The suite functions are plain functions without a context argument, so
 * they find their settings and counts through gState. The constructor creates that state and the
 * destructor deletes it, so only one FakeBasicSuite may exist at a time, and it must outlive every
 * call through its suite.
 */
#include "host/FakeBasicSuite.h"

#include <cstring>

using namespace gm::host;

namespace {

struct State {
  FakeSuiteCalls calls;
  std::map<std::string, int32_t> refused;
  std::string path = "C:\\Plug-ins\\grainmend.8bf";
  bool pathFails = false;
  bool pluginAccessFails = false;
  bool accessInfoFails = false;
  void* first = nullptr;
  void* second = nullptr;
};
State* gState = nullptr;

SPErr GetPluginFileSpecification(SPPluginRef, SPPlatformFileSpecification* spec) {
  if (gState->pathFails) return -1;
  std::memset(spec->path, 'x', sizeof(spec->path));  // no terminator past the text
  std::memcpy(spec->path, gState->path.data(), std::min(gState->path.size(), sizeof(spec->path)));
  // A path that fills the buffer gets no zero at all, so a reader must stop at the buffer's size.
  if (gState->path.size() < sizeof(spec->path)) spec->path[gState->path.size()] = 0;
  return 0;
}

SPErr GetPluginAccess(SPPluginRef, SPAccessRef* access) {
  if (gState->pluginAccessFails) return -1;
  *access = reinterpret_cast<SPAccessRef>(0x1234);
  return 0;
}

SPErr GetAccessInfo(SPAccessRef, SPPlatformAccessInfo* info) {
  if (gState->accessInfoFails) return -2;
  info->defaultAccess = gState->first;
  info->resourceAccess = gState->second;
  return 0;
}

SPPluginsSuite4 gPlugins = [] {
  SPPluginsSuite4 s{};
  s.GetPluginFileSpecification = GetPluginFileSpecification;
  return s;
}();
SPAccessSuite3 gAccess = [] {
  SPAccessSuite3 s{};
  s.GetPluginAccess = GetPluginAccess;
  s.GetAccessInfo = GetAccessInfo;
  return s;
}();
PSColorSpaceSuite1 gColorSpace{};
PSActionDescriptorProcs2 gDescriptor{};

SPErr Acquire(const char* name, int32_t version, const void** suite) {
  std::string key = name;
  // Refusals come first, so they apply to a known suite too, and a refused attempt is not counted
  // as acquired.
  if (auto it = gState->refused.find(key); it != gState->refused.end()) return it->second;
  const void* table = nullptr;
  if (key == kSPPluginsSuiteName && version == kSPPluginsSuiteVersion) table = &gPlugins;
  if (key == kSPAccessSuiteName && version == kSPAccessSuiteVersion) table = &gAccess;
  if (key == kColorSpaceSuiteName && version == kColorSpaceSuiteVersion) table = &gColorSpace;
  if (key == kActionDescriptorSuiteName && version == kActionDescriptorSuiteVersion)
    table = &gDescriptor;
  // Reached for an unknown name and also for a known one asked for in another version.
  if (table == nullptr) return FourCC("!Sui");
  ++gState->calls.acquired[key];
  *suite = table;
  return 0;
}

SPErr Release(const char* name, int32_t) {
  ++gState->calls.released[name];
  return 0;
}

}  // namespace

int FakeSuiteCalls::held() const {
  int n = 0;
  for (const auto& [name, count] : acquired) {
    auto it = released.find(name);
    // Two acquisitions and one release of a name add 1; a name never released subtracts nothing.
    n += count - (it == released.end() ? 0 : it->second);
  }
  return n;
}

FakeBasicSuite::FakeBasicSuite() : mSuite{} {
  gState = new State;
  mSuite.AcquireSuite = Acquire;
  mSuite.ReleaseSuite = Release;
}

FakeBasicSuite::~FakeBasicSuite() {
  // Release writes through gState, so suites must be handed back before this runs.
  delete gState;
  gState = nullptr;
}

FakeSuiteCalls& FakeBasicSuite::Calls() { return gState->calls; }
void FakeBasicSuite::Refuse(const std::string& name, int32_t code) { gState->refused[name] = code; }
void FakeBasicSuite::Accept(const std::string& name) { gState->refused.erase(name); }
void FakeBasicSuite::SetPluginPath(const std::string& path) { gState->path = path; }
void FakeBasicSuite::FailPathLookup(bool fail) { gState->pathFails = fail; }
void FakeBasicSuite::SetAccess(bool pluginAccessFails, bool accessInfoFails, void* first,
                               void* second) {
  gState->pluginAccessFails = pluginAccessFails;
  gState->accessInfoFails = accessInfoFails;
  gState->first = first;
  gState->second = second;
}
