// Hashes of whole renders: three generated images at 8 and 16 bits under every
// settings row. They guard against unintended changes and hold the native and the
// Windows build to the same bytes; a deliberate change of the engine's results changes
// them in the same commit.
//
// With GM_ENGINE_RENDER_DUMP set to a folder, every input and output is also written
// there as a PPM file, to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ImageFilterDriver.h"
#include "engine/RenderMeasures.h"
#include "engine/RenderSettingsRows.h"
#include "engine/TestNoiseProfile.h"

namespace {

void Dump(const CTestImage& image, const std::string& name) {
  const char* folder = std::getenv("GM_ENGINE_RENDER_DUMP");
  if (!folder || !*folder) return;
  EXPECT_TRUE(WritePpm(image, std::string(folder) + "/" + name + ".ppm")) << name;
}

std::string FileName(const char* image, int32_t bits, const std::string& row) {
  std::string name = std::string(image) + "-" + std::to_string(bits) + "-" + row;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

struct CGolden {
  const char* image;
  int32_t bits;
  const char* row;
  uint64_t hash;
};

const CGolden kGoldens[] = {
#include "engine/RenderGoldens.inc"
};

CTestImage MakeNamed(const std::string& name, int32_t bits) {
  if (name == "gallery") return MakeGalleryImage(bits);
  if (name == "texture") return MakeTextureImage(bits);
  return MakeTilingImage(bits);
}

TEST(RenderGoldens, EveryRowRendersTheRecordedBytes) {
  for (const char* image : {"gallery", "texture", "tiling"}) {
    for (int32_t bits : {8, 16}) {
      const CTestImage input = MakeNamed(image, bits);
      Dump(input, FileName(image, bits, "input"));
      for (const CSettingsRow& row : SettingsRows()) {
        // The large image is rendered only with the defaults: it is there for its tiles.
        if (std::string(image) == "tiling" && std::string(row.name) != "default") continue;
        const CTestImage output =
            RenderImage(input, row.parameters, TestNoiseProfile(), {600, 92, false, 4});
        Dump(output, FileName(image, bits, row.name));
        const uint64_t hash = ImageHash(output);
        std::printf("  {\"%s\", %d, \"%s\", 0x%016llxull},\n", image, bits, row.name,
                    static_cast<unsigned long long>(hash));
        bool found = false;
        for (const CGolden& g : kGoldens) {
          if (image == std::string(g.image) && bits == g.bits && std::string(row.name) == g.row) {
            found = true;
            EXPECT_EQ(hash, g.hash) << image << " " << bits << " " << row.name;
          }
        }
        EXPECT_TRUE(found) << "no recorded hash for " << image << " " << bits << " " << row.name;
      }
    }
  }
}

// The unlabelled edge-smoothing value 4 acts as "low".
TEST(RenderGoldens, EdgeSmoothingFourRendersAsLow) {
  const CTestImage input = MakeGalleryImage(8);
  EXPECT_EQ(ImageHash(RenderImage(input, ParametersWith({{'stvA', 4}}), TestNoiseProfile())),
            ImageHash(RenderImage(input, ParametersWith({{'stvA', 3}}), TestNoiseProfile())));
}

}  // namespace
