// Writes the module's PiPL and terminology resources as the files grainmend.rc
// compiles: ResourceGenerator PIPL-FILE TERMINOLOGY-FILE. Runs on the build machine.
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "resources/PluginResources.h"

namespace {

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "ResourceGenerator: cannot write %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ResourceGenerator PIPL-FILE TERMINOLOGY-FILE\n");
    return 2;
  }
  try {
    const bool written = WriteFile(argv[1], BuildPipl()) && WriteFile(argv[2], BuildTerminology());
    return written ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ResourceGenerator: %s\n", e.what());
    return 1;
  }
}
