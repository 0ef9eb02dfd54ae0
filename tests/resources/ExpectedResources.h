// What a host must find in the module's PiPL and terminology resources, written out
// independently of the tables the module is built from, and the checks of a parsed
// resource against it. Shared by the native tests of the builders and the Windows tests
// of the built module.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/PluginResourceReader.h"

// The properties' keys in file order and the lengths of their (padded) data.
struct CExpectedPiplProperty {
  const char* key;
  uint32_t length;
};
std::vector<CExpectedPiplProperty> ExpectedPiplProperties();

// The parameters and enumerations a host must offer, in order.
std::vector<CTermParameter> ExpectedTermParameters();
std::vector<CTermEnumeration> ExpectedTermEnumerations();

// GoogleTest expectations of every field; call inside a test.
void ExpectPiplMatches(const CPiplInfo& pipl);
void ExpectTerminologyMatches(const CTerminologyInfo& terminology);
