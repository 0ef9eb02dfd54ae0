// Whole images through the engine: what must hold exactly, whatever the image.
#include <gtest/gtest.h>

#include <string>

#include "engine/ImageFilterDriver.h"
#include "engine/ParameterFixture.h"
#include "engine/RenderMeasures.h"
#include "engine/TestNoiseProfile.h"

namespace {

// A 16-bit tile with nothing to filter still goes through the colour conversion both
// ways, which loses up to 36 host values (72 tile units).
constexpr int32_t kWideRoundTripBound = 72;

// Settings that work the engine hard: every group away from its default.
CParameterList StrongParameters() {
  return ParametersWith({{'stvB', 15},
                         {'stvC', 10},
                         {'st4S', 12},
                         {'st4T', 8},
                         {'stvH', 20},
                         {'stvU', 15},
                         {'stvA', 1},
                         {'stvD', 10},
                         {'stvG', -10},
                         {'stvQ', 20},
                         {'st4F', -20},
                         {'st41', 0},
                         {'st49', 40}});
}

TEST(RenderInvariants, AFlatImageOfAnyColourIsUnchanged) {
  struct Colour {
    int32_t r, g, b;
  };
  const Colour colours[] = {{0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {255, 0, 0},
                            {224, 172, 140}, {3, 250, 90},    {250, 252, 255}};
  for (const CParameterList& parameters : {DefaultParameters(), StrongParameters()}) {
    for (const Colour& c : colours) {
      const std::string what =
          std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
      const CTestImage narrow = MakeFlatImage(150, 130, 8, c.r, c.g, c.b);
      EXPECT_EQ(MaxDifference(RenderImage(narrow, parameters, TestNoiseProfile()), narrow), 0)
          << what;
      // At 16 bits a flat image comes back as its colour round trip: the same value
      // everywhere, within the round trip's bound.
      const CTestImage wide = MakeFlatImage(150, 130, 16, c.r, c.g, c.b);
      const CTestImage out = RenderImage(wide, parameters, TestNoiseProfile());
      EXPECT_LE(MaxDifference(out, wide), kWideRoundTripBound) << what;
      CTestImage expected = out;
      for (int ch = 0; ch < 3; ++ch) {
        for (std::size_t i = 0; i < out.Pixels(); ++i)
          expected.samples[ch * out.Pixels() + i] = out.samples[ch * out.Pixels()];
      }
      EXPECT_EQ(MaxDifference(out, expected), 0) << what << " (16-bit, not flat)";
    }
  }
}

// A detailed, noisy image with settings that would change it a lot, and one thing
// that takes the change away again.
struct CIdentityCase {
  const char* what;
  CParameterList parameters;
  uint8_t mask;          // 255: no mask
  uint8_t transparency;  // 255: opaque
};

std::vector<CIdentityCase> IdentityCases() {
  return {
      {"no luminance or colour reduction", ParametersWith({{'stvK', 0}, {'stvL', 0}}), 255, 255},
      {"no tone reductions", ParametersWith({{'st4B', 0}, {'st4C', 0}, {'st4E', 0}, {'stvH', 20}}),
       255, 255},
      {"nothing selected", StrongParameters(), 0, 255},
      {"fully transparent", StrongParameters(), 255, 0},
  };
}

CTestImage WithPlanes(CTestImage image, uint8_t mask, uint8_t transparency) {
  if (mask != 255) image.mask.assign(image.Pixels(), mask);
  if (transparency != 255) image.transparency.assign(image.Pixels(), transparency);
  return image;
}

TEST(RenderInvariants, TakingTheEffectAwayGivesTheInputBack) {
  const CTestImage narrow = MakeGalleryImage(8);
  const CTestImage wide = MakeGalleryImage(16);
  // Nothing filtered at 16 bits: the colour round trip alone.
  const CTestImage wideRoundTrip = RenderImage(
      wide, ParametersWith({{'st4B', 0}, {'st4C', 0}, {'st4E', 0}}), TestNoiseProfile());
  ASSERT_LE(MaxDifference(wideRoundTrip, wide), kWideRoundTripBound);
  for (const CIdentityCase& c : IdentityCases()) {
    const CTestImage in8 = WithPlanes(narrow, c.mask, c.transparency);
    EXPECT_EQ(MaxDifference(RenderImage(in8, c.parameters, TestNoiseProfile()), in8), 0) << c.what;
    const CTestImage in16 = WithPlanes(wide, c.mask, c.transparency);
    EXPECT_EQ(MaxDifference(RenderImage(in16, c.parameters, TestNoiseProfile()), wideRoundTrip), 0)
        << c.what << " (16-bit)";
  }
  // And the settings do change the image when nothing takes the effect away.
  EXPECT_GT(MaxDifference(RenderImage(narrow, StrongParameters(), TestNoiseProfile()), narrow), 20);
}

TEST(RenderInvariants, TheWorkerCountDoesNotChangeABit) {
  // Twelve tiles of 200 with a margin of 46, so that eight workers all have tiles.
  for (int32_t bits : {8, 16}) {
    const CTestImage image = MakeTextureImage(bits);
    const CParameterList parameters = StrongParameters();
    const CTestImage one = RenderImage(image, parameters, TestNoiseProfile(), {200, 46, false, 1});
    for (int32_t workers : {2, 8}) {
      const CTestImage many =
          RenderImage(image, parameters, TestNoiseProfile(), {200, 46, false, workers});
      EXPECT_EQ(ImageHash(many), ImageHash(one)) << bits << " bits, " << workers << " workers";
    }
  }
}

TEST(RenderInvariants, AReusedWorkBlockGivesWhatAFreshOneGives) {
  // Tiles of different sizes, with transparency, one after another through one block,
  // against a new block for every tile.
  CTestImage image = MakeTextureImage(8);
  image.transparency.assign(image.Pixels(), 255);
  for (std::size_t i = 0; i < image.Pixels(); i += 37)
    image.transparency[i] = static_cast<uint8_t>(i % 251);
  const CParameterList parameters = StrongParameters();
  const CRenderOptions reused{200, 46, false, 1, false};
  const CRenderOptions fresh{200, 46, false, 1, true};
  EXPECT_EQ(ImageHash(RenderImage(image, parameters, TestNoiseProfile(), reused)),
            ImageHash(RenderImage(image, parameters, TestNoiseProfile(), fresh)));
}

}  // namespace
