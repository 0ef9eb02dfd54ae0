// An in-process stand-in for the host's basic suite and the suites the entry code
// acquires: it counts acquisitions and releases and can refuse a suite by name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "host/HostInterface.h"

struct FakeSuiteCalls {
  std::map<std::string, int> acquired;
  std::map<std::string, int> released;
  int held() const;
};

class FakeBasicSuite {
 public:
  FakeBasicSuite();
  ~FakeBasicSuite();

  gm::host::SPBasicSuite* Suite() { return &mSuite; }
  FakeSuiteCalls& Calls();

  // Suites answered with this code instead of a table.
  void Refuse(const std::string& name, int32_t code);
  void Accept(const std::string& name);
  // The path the SP Plug-ins suite reports, and whether it fails.
  void SetPluginPath(const std::string& path);
  void FailPathLookup(bool fail);
  // What the SP Access suite reports.
  void SetAccess(bool pluginAccessFails, bool accessInfoFails, void* first, void* second);

 private:
  gm::host::SPBasicSuite mSuite;
};
