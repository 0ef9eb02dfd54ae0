// The command line of filterhost.exe.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/host/HostImage.h"

namespace gm::filterhost {

// What can be withheld from the module.
enum class ESuite { kBasic, kPlugins, kAccess, kColorSpace, kDescriptor };

struct CSetting {
  uint32_t key = 0;
  int32_t value = 0;
};

struct CHostOptions {
  std::string module;       // the filter module to load
  std::string input;        // image file; empty for an about-only run
  std::string output;
  std::string mask;         // grey image file: the selection
  std::string record;       // where to write the descriptor the module returns
  std::string play;         // a descriptor file to pass to the module
  std::string report;       // where to write the report besides standard output
  std::string uiScript;     // steps run against the module's windows (with --dialog)
  // The names messages give IN and OUT, when they stand in for the user's files (a
  // caller that converts the user's images passes its own temporary files).
  std::string shownInput;
  std::string shownOutput;
  bool about = false;
  bool dialog = false;
  bool help = false;
  bool keys = false;        // list the settings keys of the module's terminology
  bool verbose = false;     // print the whole report, not the one-line summary
  bool progress = false;    // draw the module's progress on standard error
  int32_t playInfo = -1;    // -1: 1 with --dialog, else 2
  int32_t depth = 0;        // 0: the input's own
  bool modeGiven = false;
  EColorModel model = EColorModel::kRGB;
  int32_t targetChannel = -1;  // one channel of a CMYK document
  std::vector<CSetting> settings;
  std::set<ESuite> withheld;
  int32_t failAdvanceCall = 0;
  int16_t failAdvanceCode = -128;
  bool planesFromZeroOnly = false;  // answer plane requests as some hosts do

  int32_t PlayInfo() const { return playInfo >= 0 ? playInfo : (dialog ? 1 : 2); }
};

// Parses argv (without the program name). False, with the reason, for a bad command
// line. Paths are kept as given (UTF-8).
bool ParseHostOptions(const std::vector<std::string>& args, CHostOptions& out, std::string& error);

std::string HostUsage();

const char* SuiteOptionName(ESuite suite);

}  // namespace gm::filterhost
