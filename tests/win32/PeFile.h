// The export and import tables of a 32-bit Windows module, read from its file as the
// loader would see them, so that tests can check what a built module exports and which
// DLLs it needs without trusting the loader's view of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CPeTables {
  std::vector<std::string> exportNames;  // in the export directory's order
  std::vector<std::string> importDlls;   // as the import directory names them
  uint32_t delayImportSize = 0;          // size of the delay-load import directory
};

// Reads a PE32 image file. Refuses, with a message, a file that is not one or whose
// tables point outside it.
bool ReadPeTables(const std::string& path, CPeTables& out, std::string& error);
