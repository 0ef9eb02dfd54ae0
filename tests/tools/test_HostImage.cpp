// Files to documents and back: the sample mappings between file and host ranges, every
// colour model, alpha and masks, and the portable pixmap reader and writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/host/HostImage.h"
#include "tools/host/Pnm.h"
#include "tools/ToolsTestImages.h"

using namespace gm::filterhost;

namespace {

// The 16-bit host range has 32769 values against the file's 65536, so only a trip that starts from
// a host value can be free of loss.
TEST(SampleMappings, EveryHostValueSurvivesTheFile) {
  for (uint32_t h = 0; h <= 32768; ++h) {
    ASSERT_EQ(File16ToHost16(Host16ToFile16(h)), h);
  }
  for (uint32_t v = 0; v <= 255; ++v) {
    ASSERT_EQ(Host16ToFile8(File8ToHost16(v)), v);
    ASSERT_EQ(File16ToHost8(Host8ToFile16(v)), v);
  }
  // Full scale has to meet full scale exactly, or white would come back slightly dark. The last
  // line is the rounding case: 1 * 32768 / 65535 is just above 0.5.
  EXPECT_EQ(File16ToHost16(65535), 32768);
  EXPECT_EQ(Host16ToFile16(32768), 65535);
  EXPECT_EQ(File8ToHost16(255), 32768);
  EXPECT_EQ(File16ToHost16(1), 1);  // rounded, not truncated
}

CRaster RandomRaster(int32_t width, int32_t height, int32_t channels, int32_t bits, uint32_t seed) {
  return gm::filterhost::testing::MakeRandomRaster(width, height, channels, bits, seed);
}

// One trip from file to document and back. bits is the depth of the file and depth that of the
// document; exact tells whether the samples must return unchanged or merely close.
struct CDocumentCase {
  EColorModel model;
  int32_t channels;  // of the file: grey or RGB, with or without alpha
  int32_t bits;
  int32_t depth;
  int32_t expectedMode;
  bool exact;
};

TEST(HostDocument, FilesBecomeDocumentsAndComeBack) {
  // CMYK rows start from RGB files and are still exact. Exact 16-bit rows rely on samples that the
  // 0 to 32768 range can express, since two file values can share one host value.
  const CDocumentCase cases[] = {
      {EColorModel::kGray, 1, 8, 8, 1, true},    {EColorModel::kGray, 2, 16, 16, 10, true},
      {EColorModel::kRGB, 3, 8, 8, 3, true},     {EColorModel::kRGB, 4, 16, 16, 11, true},
      {EColorModel::kRGB, 3, 8, 16, 11, true},   {EColorModel::kRGB, 3, 16, 16, 11, true},
      {EColorModel::kCMYK, 3, 8, 8, 4, true},    {EColorModel::kCMYK, 4, 16, 16, 13, true},
      {EColorModel::kLab, 3, 8, 8, 9, false},    {EColorModel::kLab, 3, 16, 16, 12, false},
  };
  for (const CDocumentCase& c : cases) {
    SCOPED_TRACE(std::string(ColorModelName(c.model)) + " " + std::to_string(c.bits) + "->" + std::to_string(c.depth));
    const CRaster raster = RandomRaster(7, 5, c.channels, c.bits, 11);
    CHostImage document;
    std::string error;
    ASSERT_TRUE(BuildDocument(raster, {c.model, c.depth, -1}, document, error)) << error;
    EXPECT_EQ(document.ImageMode(), c.expectedMode);
    EXPECT_EQ(document.alpha.empty(), !raster.HasAlpha());
    for (const auto& plane : document.channels)
      for (uint16_t v : plane) ASSERT_LE(v, document.MaxValue());
    const CRaster back = DocumentToRaster(document, c.bits);
    ASSERT_EQ(back.channels, c.channels);
    int worst = 0;
    for (size_t i = 0; i < raster.samples.size(); ++i)
      worst = std::max(worst, std::abs(int(raster.samples[i]) - int(back.samples[i])));
    // worst covers alpha as well as colour. A tolerance of 24 steps at 8 bits becomes 24 * 257 =
    // 6168 at 16 bits, as 65535 / 255 = 257.
    if (c.exact) {
      EXPECT_EQ(worst, 0);
    } else {
      // 8-bit Lab cannot hold every sRGB colour; it keeps them close.
      EXPECT_LE(worst, c.bits == 8 ? 24 : 24 * 257);
    }
  }
}

TEST(HostDocument, OneTargetChannelAndItsLimits) {
  const CRaster raster = RandomRaster(3, 2, 3, 8, 5);
  CHostImage document;
  std::string error;
  ASSERT_TRUE(BuildDocument(raster, {EColorModel::kCMYK, 0, 3}, document, error)) << error;
  // Channel numbers count from 0: 3 is the last of the four CMYK channels, and the same number is
  // refused for RGB, which ends at 2.
  EXPECT_EQ(document.targets, std::vector<int32_t>{3});
  EXPECT_FALSE(BuildDocument(raster, {EColorModel::kRGB, 0, 3}, document, error));
  CRaster huge;
  // One past the limit, and with no samples behind it: the refusal must come from the dimensions
  // alone.
  huge.width = kMaxImageSide + 1;
  huge.height = 1;
  huge.channels = 1;
  EXPECT_FALSE(BuildDocument(huge, {}, document, error));
  EXPECT_NE(error.find("a side"), std::string::npos);
}

TEST(HostDocument, MaskComesFromGreyOrLuminanceAndMustFit) {
  CRaster mask = RandomRaster(3, 2, 1, 16, 9);
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(BuildMask(mask, 3, 2, out, error)) << error;
  EXPECT_EQ(out[0], File16ToHost8(mask.samples[0]));
  CRaster colour = RandomRaster(3, 2, 3, 8, 9);
  // Pure red shows that the weights are those of luminance: 0.299 * 255 = 76.2, stored as 76. A
  // plain average would give 85.
  colour.samples[0] = 255, colour.samples[1] = 0, colour.samples[2] = 0;
  ASSERT_TRUE(BuildMask(colour, 3, 2, out, error));
  EXPECT_EQ(out[0], 76);
  // 2 x 3 has the same six samples as 3 x 2, so the check has to compare the sides and not just
  // the count.
  EXPECT_FALSE(BuildMask(mask, 2, 3, out, error));
}

TEST(Pnm, RoundTripsEveryLayoutAndDepth) {
  // P5 and P6 headers have no place for alpha, so with two or four channels the encoder has to
  // pick another header even when pam is false.
  for (int32_t channels = 1; channels <= 4; ++channels)
    for (int32_t bits : {8, 16})
      for (bool pam : {false, true}) {
        const CRaster raster = RandomRaster(5, 3, channels, bits, uint32_t(channels * 31 + bits));
        const std::vector<uint8_t> bytes = EncodePnm(raster, pam);
        CRaster back;
        std::string error;
        ASSERT_TRUE(ParsePnm(bytes.data(), bytes.size(), back, error)) << error;
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.bits, bits);
        EXPECT_EQ(back.samples, raster.samples);
      }
}

TEST(Pnm, CmykInksRoundTripAtBothDepths) {
  for (int32_t bits : {8, 16}) {
    CRaster raster = RandomRaster(4, 3, 4, bits, uint32_t(bits));
    raster.inks = true;
    // PAM is not asked for, yet its tuple type is what says that the four channels are inks;
    // without it the fourth would read back as alpha.
    const std::vector<uint8_t> bytes = EncodePnm(raster, false);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("TUPLTYPE CMYK\n"), std::string::npos);
    CRaster back;
    std::string error;
    ASSERT_TRUE(ParsePnm(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_TRUE(back.inks);
    EXPECT_FALSE(back.HasAlpha());
    EXPECT_EQ(back.samples, raster.samples);
  }
}

TEST(HostDocument, InksBecomeACmykDocumentOrAreConverted) {
  for (int32_t bits : {8, 16}) {
    SCOPED_TRACE(bits);
    CRaster raster = RandomRaster(6, 5, 4, bits, uint32_t(bits + 3));
    raster.inks = true;
    CHostImage document;
    std::string error;
    ASSERT_TRUE(BuildDocument(raster, {EColorModel::kCMYK, 0, -1}, document, error)) << error;
    EXPECT_TRUE(document.alpha.empty());
    const CRaster back = DocumentToRaster(document, bits, true);
    EXPECT_TRUE(back.inks);
    EXPECT_EQ(back.samples, raster.samples);
    // As RGB: what the inks leave of white, the same as the document's own conversion.
    ASSERT_TRUE(BuildDocument(raster, {EColorModel::kRGB, 0, -1}, document, error)) << error;
    const CRaster rgb = DocumentToRaster(document, bits);
    const uint32_t full = raster.MaxValue();
    // 30 is 6 x 5 pixels. A channel is what its ink and black leave of full: at 8 bits, ink 10 and
    // black 40 give 255 - 50 = 205, and a sum above 255 gives 0. At 16 bits one host step is about
    // two file steps, hence the tolerance of 2.
    for (size_t p = 0; p < 30; ++p) {
      const uint16_t* k = raster.samples.data() + 4 * p;
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(int(rgb.samples[3 * p + size_t(c)]), int(full - std::min<uint32_t>(full, uint32_t(k[c]) + k[3])),
                    bits == 16 ? 2 : 0);
    }
  }
}

TEST(Pnm, ReadsCommentsAndScalesOddMaxvals) {
  const std::string text = "P5\n# a comment\n2 1\n# another\n15\n";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // Samples scale from maxval 15 to 255: 15 becomes 255 and 5 becomes 5 * 255 / 15 = 85.
  bytes.push_back(15);
  bytes.push_back(5);
  CRaster r;
  std::string error;
  ASSERT_TRUE(ParsePnm(bytes.data(), bytes.size(), r, error)) << error;
  EXPECT_EQ(r.samples, (std::vector<uint16_t>{255, 85}));
  // A maxval above 255 means two bytes a sample, high byte first: 0x03FF is 1023, the maxval
  // itself, and so full scale at 16 bits.
  const std::string wide = "P5 1 1 1023\n";
  std::vector<uint8_t> wideBytes(wide.begin(), wide.end());
  wideBytes.push_back(0x03);
  wideBytes.push_back(0xFF);
  ASSERT_TRUE(ParsePnm(wideBytes.data(), wideBytes.size(), r, error)) << error;
  EXPECT_EQ(r.bits, 16);
  EXPECT_EQ(r.samples[0], 65535);
}

TEST(Pnm, BrokenFilesAreRefused) {
  // Each text ends at its first zero byte when it becomes a string, so a case that needs a zero
  // byte cannot be written this way.
  const char* const cases[] = {
      "P2 1 1 255\n0",          // ASCII pixmaps are not read
      "P5 1 1 255\n",           // no pixels
      "P5 0 1 255\n",           // empty
      "P5 1 1 0\n\x01",         // maxval 0
      "P5 1 1 70000\n\x01\x01", // maxval beyond 16 bits
      "P5 1 1",                 // header cut off
      "P6 99999999999 1 255\n",
      "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n\x01\x02\x03",  // 3 inks
      "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE LAB\nENDHDR\n\x01\x02\x03",
      "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n",
  };
  for (const char* text : cases) {
    const std::string s(text);
    CRaster r;
    std::string error;
    EXPECT_FALSE(ParsePnm(reinterpret_cast<const uint8_t*>(s.data()), s.size(), r, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageFormat, ByExtension) {
  // Letter case does not matter, and only the last path component counts: the .png of dir.png
  // belongs to a folder.
  EXPECT_EQ(ImageFormatForPath("a/b.PNG"), EImageFormat::kPng);
  EXPECT_EQ(ImageFormatForPath("x.tiff"), EImageFormat::kTiff);
  EXPECT_EQ(ImageFormatForPath("x.jpeg"), EImageFormat::kJpeg);
  EXPECT_EQ(ImageFormatForPath("x.pam"), EImageFormat::kPam);
  EXPECT_EQ(ImageFormatForPath("x.ppm"), EImageFormat::kPnm);
  EXPECT_EQ(ImageFormatForPath("dir.png/file"), EImageFormat::kUnknown);
  EXPECT_FALSE(FormatKeeps16Bits(EImageFormat::kJpeg));
  EXPECT_FALSE(FormatKeepsAlpha(EImageFormat::kBmp));
}

}  // namespace
