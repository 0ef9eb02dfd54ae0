// The generator program writes exactly the builders' bytes, each resource to the file
// named for it (the build compiles these files into the module).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/PluginResources.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(ResourceGenerator, WritesBothResources) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("gm-resource-generator-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path pipl = dir / "pipl.bin", terminology = dir / "terminology.bin";
  const std::string command = std::string("'") + GM_RESOURCE_GENERATOR + "' '" + pipl.string() +
                              "' '" + terminology.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadAll(pipl), BuildPipl());
  EXPECT_EQ(ReadAll(terminology), BuildTerminology());
  std::filesystem::remove_all(dir);
}

TEST(ResourceGenerator, RefusesAWrongCommandLine) {
  const std::string command = std::string("'") + GM_RESOURCE_GENERATOR + "' only-one 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
