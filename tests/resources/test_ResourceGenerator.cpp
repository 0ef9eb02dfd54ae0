// The generator programs write exactly the builders' bytes, each resource to the file
// named for it (the build compiles these files into the module).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/ArtFiles.h"
#include "resources/BitmapArt.h"
#include "resources/CursorArt.h"
#include "resources/PluginResources.h"

namespace {

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// vector, which then fails the comparison with the builder's bytes.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The process id keeps test programs running at the same time out of each other's folders. A
// folder that already exists is used as it is.
std::filesystem::path TemporaryFolder(const char* name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(ResourceGenerator, WritesBothResources) {
  const std::filesystem::path dir = TemporaryFolder("gm-resource-generator-");
  const std::filesystem::path pipl = dir / "pipl.bin", terminology = dir / "terminology.bin";
  // The quotes keep paths with spaces together in the shell. The PiPL path comes first and the
  // terminology second; swapped, both comparisons would fail.
  const std::string command = std::string("'") + GM_RESOURCE_GENERATOR + "' '" + pipl.string() +
                              "' '" + terminology.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadAll(pipl), BuildPipl());
  EXPECT_EQ(ReadAll(terminology), BuildTerminology());
  std::filesystem::remove_all(dir);
}

// One path instead of two has to give a non-zero exit status. The program's error output is
// discarded to keep it out of the test log.
TEST(ResourceGenerator, RefusesAWrongCommandLine) {
  const std::string command = std::string("'") + GM_RESOURCE_GENERATOR + "' only-one 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

// Every picture is in its file, and the resource script names each file once under
// its id and kind.
TEST(ArtGenerator, WritesEveryPictureAndTheScriptThatNamesIt) {
  const std::filesystem::path dir = TemporaryFolder("gm-art-generator-");
  const std::filesystem::path sheet = dir / "sheet.png";
  const std::string command =
      std::string("'") + GM_ART_GENERATOR + "' '" + dir.string() + "' '" + sheet.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Read as bytes and turned into a string so that whole lines can be searched for.
  const std::vector<uint8_t> script = ReadAll(dir / "grainmend-art.rc");
  const std::string text(script.begin(), script.end());
  for (const CCursorArt& cursor : BuildCursors()) {
    const std::string name = "cursor-" + std::to_string(cursor.id) + ".cur";
    EXPECT_EQ(ReadAll(dir / name), EncodeCursorFile(cursor)) << name;
    // The newlines on both sides demand that the entry fills a line of its own, so one behind a
    // comment mark would not count.
    EXPECT_NE(text.find("\n" + std::to_string(cursor.id) + " CURSOR \"" + name + "\"\n"),
              std::string::npos) << name;
  }
  for (const CBitmapArt& bitmap : BuildBitmaps()) {
    const std::string name = "bitmap-" + std::to_string(bitmap.id) + ".bmp";
    EXPECT_EQ(ReadAll(dir / name), EncodeBitmapFile(bitmap.image)) << name;
    EXPECT_NE(text.find("\n" + std::to_string(bitmap.id) + " BITMAP \"" + name + "\"\n"),
              std::string::npos) << name;
  }
  // Only the 8-byte PNG signature of the sheet is checked, and that something follows it; its
  // pixels are not compared.
  const std::vector<uint8_t> png = ReadAll(sheet);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::filesystem::remove_all(dir);
}

}  // namespace
