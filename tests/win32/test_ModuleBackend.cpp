// What the module sets up when a host loads it: its workers run on the Windows
// kernel's threads and events, not on the standard library's.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/win32/Windows.h"

namespace {

// The build passes the probe module's path, as Wine names it.
const char* const kProbePath = GM_BACKEND_PROBE_PATH;

TEST(ModuleLoad, InstallsTheWindowsWorkerBackend) {
  HMODULE module = LoadLibraryA(kProbePath);
  ASSERT_NE(module, nullptr) << kProbePath << ": " << GetLastError();
  using Probe = int32_t (*)();
  const auto probe = reinterpret_cast<Probe>(
      reinterpret_cast<void*>(GetProcAddress(module, "GmProbeUsesWin32Workers")));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(), 1);
  FreeLibrary(module);
}

}  // namespace
