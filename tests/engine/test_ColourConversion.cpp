// RGB samples to luminance and chrominance and back, and the tile layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/ColourSpace.h"
#include "engine/EngineFixtures.h"
#include "engine/TestRandom.h"

namespace {

// Checks the colour conversion first by itself and then through the processor. Known triples pin
// RgbToYcc at each depth; round trips through YccToRgbUnclamped and StoreOutput must be exact at 8
// bits and within a bound at 16. The last test packs the same random colours in different sample
// layouts, calls ConvertInput without running the rest of the pipeline, and expects level 0 to
// hold what RgbToYcc gives for each pixel.
TEST(ColourConversion, SpotValues) {
  // The outer parentheses keep the commas inside CYcc{...} from splitting the macro's arguments.
  // White does not come out with zero chrominance: 3 is the expected value.
  EXPECT_EQ((RgbToYcc<CDepth8>(255, 255, 255)), (CYcc{21906, 3, 3}));
  EXPECT_EQ((RgbToYcc<CDepth8>(0, 0, 0)), (CYcc{0, 0, 0}));
  EXPECT_EQ((RgbToYcc<CDepth8>(255, 0, 0)), (CYcc{6554, 11196, -3774}));
  // 16-bit samples are twice the host's value: 32768 is the host's mid-grey.
  EXPECT_EQ((RgbToYcc<CDepth16>(32768, 32768, 32768)), (CYcc{21992, 4, 4}));
  EXPECT_EQ((RgbToYcc<CDepth16>(65535, 65535, 65535)), (CYcc{43982, 7, 7}));
  // Measured 16-bit tiles land on the 8-bit scale.
  EXPECT_EQ((RgbToYcc<CDepth16Measure>(65535, 65535, 65535)), (CYcc{21906, 3, 3}));
  // 256 and 511 are the two ends of the range whose high byte is 1, so both must measure like an
  // 8-bit 1.
  EXPECT_EQ((RgbToYcc<CDepth16Measure>(256, 511, 0)), (RgbToYcc<CDepth8>(1, 1, 0)));
}

CRgb RoundTrip8(int32_t r, int32_t g, int32_t b) {
  // Goes through StoreOutput as well, so the comparison is with the sample that would be stored
  // and not with the unclamped value.
  const CRgb out = YccToRgbUnclamped<CDepth8>(RgbToYcc<CDepth8>(r, g, b));
  return {StoreOutput<CDepth8>(out.r), StoreOutput<CDepth8>(out.g), StoreOutput<CDepth8>(out.b)};
}

TEST(ColourConversion, EightBitRoundTripIsExactForEveryColour) {
  // Counts the mismatches among all 16,777,216 colours and asserts once, so a broken conversion
  // gives one failure with a number instead of millions of messages.
  int64_t wrong = 0;
  for (int32_t r = 0; r < 256; ++r) {
    for (int32_t g = 0; g < 256; ++g) {
      for (int32_t b = 0; b < 256; ++b) {
        if (RoundTrip8(r, g, b) != CRgb{r, g, b}) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ColourConversion, SixteenBitRoundTripStaysWithinItsBound) {
  // Tile samples (0..65535); the output is stored doubled, so it is always even.
  constexpr int32_t kMaxError = 72;      // 36 host units
  // The mean is limited apart from the worst case, so a small error spread over many colours is
  // caught too.
  constexpr double kMaxMeanError = 20;  // about 9 host units
  int32_t worst = 0;
  double total = 0;
  int64_t count = 0;
  auto check = [&](int32_t r, int32_t g, int32_t b) {
    const CRgb out = YccToRgbUnclamped<CDepth16>(RgbToYcc<CDepth16>(r, g, b));
    for (auto [in, o] : {std::pair{r, out.r}, std::pair{g, out.g}, std::pair{b, out.b}}) {
      // As the output is even, an odd input is always off by at least 1.
      const int32_t error = std::abs(StoreOutput<CDepth16>(o) - in);
      worst = std::max(worst, error);
      total += error;
      ++count;
    }
  };
  // Steps of 514, 526 and 538 give 128 x 125 x 122 colours, and the unequal steps keep the
  // channels from moving together.
  for (int32_t r = 0; r <= 65535; r += 2 * 257) {
    for (int32_t g = 0; g <= 65535; g += 2 * 263) {
      for (int32_t b = 0; b <= 65535; b += 2 * 269) check(r, g, b);
    }
  }
  // The grid stops short of the top (red ends at 127 x 514 = 65278), so the full-scale corners are
  // added by hand.
  check(65535, 65535, 65535);
  check(0, 65535, 0);
  EXPECT_LE(worst, kMaxError);
  EXPECT_LE(total / static_cast<double>(count), kMaxMeanError);
}

// A tile of distinct colours in every layout converts to the same planes.
struct LayoutCase {
  ESampleLayout layout;
  // One channel means gray. Together with bits, which counts bits per sample, it selects the
  // EBitsPerPixel below.
  int channels;
  int bits;
};

TEST(ColourConversion, EveryLayoutFillsLevelZero) {
  constexpr int32_t w = 5, h = 3, n = w * h;
  CTestRandom random(7);
  std::vector<int32_t> red(n), green(n), blue(n);
  for (int i = 0; i < n; ++i) {
    // Drawn at 16 bits once for all cases; an 8-bit case keeps the high byte, so 4660 becomes 18.
    red[i] = random.Below(65536);
    green[i] = random.Below(65536);
    blue[i] = random.Below(65536);
  }
  const LayoutCase cases[] = {
      {ESampleLayout::kPlanar, 3, 8},          {ESampleLayout::kInterleavedRgb, 3, 8},
      {ESampleLayout::kInterleavedBgr, 3, 8},  {ESampleLayout::kPlanar, 1, 8},
      {ESampleLayout::kPlanar, 3, 16},         {ESampleLayout::kInterleavedBgr, 3, 16},
      {ESampleLayout::kPlanar, 1, 16},
  };
  for (const LayoutCase& c : cases) {
    std::vector<uint16_t> wide(3 * n);
    std::vector<uint8_t> narrow(3 * n);
    // The index counts samples and not bytes, so the packing below is the same for both depths.
    auto put = [&](int index, int32_t value) {
      if (c.bits == 16) wide[index] = static_cast<uint16_t>(value);
      else narrow[index] = static_cast<uint8_t>(value >> 8);
    };
    for (int i = 0; i < n; ++i) {
      if (c.channels == 1) {
        // A gray tile takes its samples from red alone and uses only the first n entries of the
        // buffer.
        put(i, red[i]);
      } else if (c.layout == ESampleLayout::kPlanar) {
        put(i, red[i]), put(n + i, green[i]), put(2 * n + i, blue[i]);
      } else if (c.layout == ESampleLayout::kInterleavedRgb) {
        put(3 * i, red[i]), put(3 * i + 1, green[i]), put(3 * i + 2, blue[i]);
      } else {
        put(3 * i, blue[i]), put(3 * i + 1, green[i]), put(3 * i + 2, red[i]);
      }
    }
    std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(w, h, false);
    CTileHeader header;
    header.outer = {0, 0, w, h};
    header.layout = c.layout;
    header.colourBuffer = c.bits == 16 ? static_cast<void*>(wide.data()) : narrow.data();
    const EBitsPerPixel bits = c.channels == 1
                                   ? (c.bits == 16 ? EBitsPerPixel::kGray16 : EBitsPerPixel::kGray8)
                                   : (c.bits == 16 ? EBitsPerPixel::kRgb48 : EBitsPerPixel::kRgb24);
    // No kernels are supplied, as only the input conversion is called.
    CGenericFilterProcessor processor(header, FlatProfile(), *memory, bits, false, CEngineKernels{});
    processor.ConvertInput(header);
    const CLevelBuffers& level = memory->Level(0);
    for (int i = 0; i < n; ++i) {
      const int32_t r = c.bits == 16 ? red[i] : red[i] >> 8;
      // Gray is expected to convert like an RGB pixel with three equal channels.
      const int32_t g = c.channels == 1 ? r : (c.bits == 16 ? green[i] : green[i] >> 8);
      const int32_t b = c.channels == 1 ? r : (c.bits == 16 ? blue[i] : blue[i] >> 8);
      const CYcc expected = c.bits == 16 ? RgbToYcc<CDepth16>(r, g, b) : RgbToYcc<CDepth8>(r, g, b);
      const CYcc source{level.sourceY[i], level.sourceCr[i], level.sourceCb[i]};
      const CYcc working{level.workingY[i], level.workingCr[i], level.workingCb[i]};
      EXPECT_EQ(source, expected) << "layout " << static_cast<int>(c.layout) << " channels "
                                  << c.channels << " bits " << c.bits << " pixel " << i;
      // The conversion has to fill the working planes with the same values as the source planes.
      EXPECT_EQ(working, expected) << "pixel " << i;
    }
  }
}

}  // namespace
