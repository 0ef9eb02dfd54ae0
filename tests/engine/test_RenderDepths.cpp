// The same picture at 8 and at 16 bits: the final render works on the host's full depth
// while the preview the user judged was rendered from an 8-bit copy, so the two must
// agree closely under every settings row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/ImageFilterDriver.h"
#include "engine/RenderMeasures.h"
#include "engine/RenderSettingsRows.h"
#include "engine/TestNoiseProfile.h"

namespace {

// Recorded: 53 to 60 dB over the rows, 46.8 dB with sharpening and contrast at their
// maximum (a gain of almost 10 on edges, so small differences grow). Colour-range
// protections whose gains did not follow the depth would fall to 46 to 48 dB.
constexpr double kMinimumPsnr = 50.0;
constexpr double kMinimumPsnrSharpened = 45.0;

TEST(RenderDepths, EightAndSixteenBitRendersAgree) {
  for (const CTestImage& narrow : {MakeGalleryImage(8), MakeTextureImage(8)}) {
    const CTestImage wide = WidenTo16(narrow);
    for (const CSettingsRow& row : SettingsRows()) {
      const CTestImage out8 = RenderImage(narrow, row.parameters, TestNoiseProfile());
      const CTestImage out16 = RenderImage(wide, row.parameters, TestNoiseProfile());
      const double psnr = Psnr255(out8, out16);
      std::printf("%dx%d %-24s %.2f dB (filtering %.2f dB)\n", narrow.width, narrow.height,
                  row.name, psnr, Psnr255(out8, narrow));
      const bool sharpened = std::string(row.name) == "sharpening and contrast";
      EXPECT_GE(psnr, sharpened ? kMinimumPsnrSharpened : kMinimumPsnr)
          << narrow.width << " " << row.name;
    }
  }
}

}  // namespace
