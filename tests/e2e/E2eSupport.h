// Running filterhost.exe as a user does, from inside a test program under Wine, and the
// fixtures such runs read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/HostImage.h"

namespace gm::filterhost::e2e {

struct CHostRun {
  unsigned long exit = 0;
  std::string output;  // what the host printed: summary and report
  bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs filterhost.exe with the module, --verbose and the arguments; waits at most two
// minutes. Standard output and error are captured together.
CHostRun RunHost(const std::string& module, const std::vector<std::string>& args);

// The options that let the about call end: the module's about box is modal, so a UI
// script closes it (with the host window open for the script; the start call stays
// silent).
std::vector<std::string> AboutBoxClosedByScript();

// A folder of its own for the test program's files, ending in a backslash.
const std::string& WorkFolder();
std::string WorkFile(const std::string& name);

// Samples from a seeded generator; 16-bit samples are ones a 16-bit document holds exactly.
CRaster MakeRaster(int32_t width, int32_t height, int32_t channels, int32_t bits, uint32_t seed);

bool WriteRaster(const std::string& path, const CRaster& raster);
bool ReadRaster(const std::string& path, CRaster& raster);
bool FileExists(const std::string& path);

}  // namespace gm::filterhost::e2e
