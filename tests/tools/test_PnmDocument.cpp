// Pixmaps straight into documents and back give the bytes and planes of the plain path
// through the file raster (ParsePnm and BuildDocument, DocumentToRaster and EncodePnm).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/host/HostImage.h"
#include "tools/host/Pnm.h"
#include "tools/host/PnmDocument.h"
#include "tools/ToolsTestImages.h"

using namespace gm::filterhost;

namespace {

// Each field has its own EXPECT, so one run reports every mismatch. The planes in channels and
// alpha compare by value, element by element.
void ExpectSameDocument(const CHostImage& a, const CHostImage& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.model, b.model);
  EXPECT_EQ(a.channels, b.channels);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.targets, b.targets);
}

// The chooser ignores the raster it is handed and gives a fixed answer. It captures by value
// because it is called after this function has returned. A target of -1 matches the requests given
// to PlainDocument.
CDocumentChooser Asking(EColorModel model, int32_t depth, int32_t target = -1) {
  return [=](const CRaster&) { return CDocumentRequest{model, depth, target}; };
}

// The plain path's document of the same bytes.
CHostImage PlainDocument(const std::vector<uint8_t>& bytes, const CDocumentRequest& request) {
  // These checks are EXPECT because ASSERT returns without a value and so compiles only in void
  // functions. After a failure the half-built document is still returned and the comparison fails
  // too.
  CRaster raster;
  CHostImage out;
  std::string error;
  EXPECT_TRUE(ParsePnm(bytes.data(), bytes.size(), raster, error)) << error;
  EXPECT_TRUE(BuildDocument(raster, request, out, error)) << error;
  return out;
}

// One combination of file layout and document depth. The colour model is not stored, since the
// test derives it from channels.
struct CLayoutCase {
  int32_t channels;  // grey, grey+alpha, RGB, RGBA
  int32_t bits;
  int32_t depth;     // of the document
};

TEST(PnmDocument, ReadsAndWritesTheBytesOfThePlainPath) {
  // The first eight cases keep the file's depth in the document. The last two change it, 8-bit to
  // 16 and 16-bit to 8, so conversion while reading is covered both ways.
  const CLayoutCase cases[] = {{1, 8, 8},  {2, 8, 8},  {3, 8, 8},   {4, 8, 8},  {1, 16, 16},
                               {2, 16, 16}, {3, 16, 16}, {4, 16, 16}, {3, 8, 16}, {4, 16, 8}};
  for (const CLayoutCase& c : cases)
    for (bool pam : {false, true}) {
      SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + "-bit file, " +
                   std::to_string(c.depth) + "-bit document" + (pam ? ", PAM" : ""));
      // The seed depends on channels and bits only, so each file layout gets its own pixels: 3
      // channels of 8 bits give 3 * 17 + 8 = 59. The two cases {3, 8, 8} and {3, 8, 16} therefore
      // read the same raster into different depths.
      const CRaster raster =
          gm::filterhost::testing::MakeRandomRaster(7, 5, c.channels, c.bits, uint32_t(c.channels * 17 + c.bits));
      const std::vector<uint8_t> bytes = EncodePnm(raster, pam);
      const EColorModel model = c.channels <= 2 ? EColorModel::kGray : EColorModel::kRGB;
      CHostImage direct;
      CRaster layout;
      // Starts at a failure value, so the kNone expected below proves that the reader sets it on
      // success.
      EReadFailure failure = EReadFailure::kFile;
      std::string error;
      ASSERT_TRUE(ReadPnmDocument(bytes.data(), bytes.size(), Asking(model, c.depth), direct, layout, failure, error))
          << error;
      EXPECT_EQ(failure, EReadFailure::kNone);
      EXPECT_EQ(layout.channels, c.channels);
      // The layout describes the file but carries no pixels, which shows that the samples did not
      // pass through a raster here.
      EXPECT_TRUE(layout.samples.empty());
      ExpectSameDocument(direct, PlainDocument(bytes, {model, c.depth, -1}));
      ASSERT_TRUE(EncodesPnmDocument(direct, false));
      // Both depths are written from every document, so an 8-bit document is also written as
      // 16-bit and the reverse.
      for (int32_t bits : {8, 16})
        EXPECT_EQ(EncodePnmDocument(direct, bits, pam), EncodePnm(DocumentToRaster(direct, bits), pam));
      // The original bytes are expected back only when no depth conversion took place. Going from
      // 16 to 8 bits loses detail, so the mixed cases rest on the comparison above.
      if (c.bits == c.depth) {
        EXPECT_EQ(EncodePnmDocument(direct, c.bits, pam), bytes);
      }
    }
}

TEST(PnmDocument, OtherFilesTakeThePlainPath) {
  CRaster grey = gm::filterhost::testing::MakeRandomRaster(4, 3, 1, 8, 5);
  CRaster inks = gm::filterhost::testing::MakeRandomRaster(4, 3, 4, 16, 6);
  // Set before the table below encodes this raster, since both ink cases take their bytes from it.
  inks.inks = true;
  // A maxval above 255 means two bytes a sample, high byte first: 0x0100 is 256 and 0x03FF is
  // 1023, above 1000. The array holds a zero byte, so its length comes from sizeof, less one for
  // the terminator, and not from a string function.
  const char odd[] = "P5 2 1 1000\n\x01\x00\x03\xff";  // the second sample above the maxval
  const struct {
    std::vector<uint8_t> bytes;
    CDocumentRequest request;
  } cases[] = {
      {EncodePnm(grey, false), {EColorModel::kRGB, 8, -1}},     // a grey file as an RGB document
      {EncodePnm(inks, false), {EColorModel::kRGB, 16, -1}},    // inks as RGB
      {EncodePnm(inks, false), {EColorModel::kCMYK, 16, 2}},    // one ink
      {std::vector<uint8_t>(odd, odd + sizeof(odd) - 1), {EColorModel::kGray, 16, -1}},
  };
  for (const auto& c : cases) {
    CHostImage direct;
    CRaster layout;
    EReadFailure failure = EReadFailure::kFile;
    std::string error;
    // The read has to succeed for these files as well; only the result is compared, not how it was
    // reached.
    ASSERT_TRUE(ReadPnmDocument(c.bytes.data(), c.bytes.size(), [&](const CRaster&) { return c.request; }, direct,
                                layout, failure, error))
        << error;
    ExpectSameDocument(direct, PlainDocument(c.bytes, c.request));
  }
}

TEST(PnmDocument, ValuesAboveTheHostRangeAreWrittenAsThePlainPathWritesThem) {
  CHostImage image = gm::filterhost::testing::MakeDocument(3, 2, 16, EColorModel::kRGB, true);
  // One value in a colour plane and one in the alpha plane, where index 5 is the last of the 3 * 2
  // pixels, so both kinds of plane are covered.
  image.channels[1][0] = 40000;
  image.alpha[5] = 65535;
  for (int32_t bits : {8, 16})
    EXPECT_EQ(EncodePnmDocument(image, bits, false), EncodePnm(DocumentToRaster(image, bits), false));
  // The predicate also answers no: for this RGB document once the second argument is true, and for
  // a Lab document even when it is false.
  EXPECT_FALSE(EncodesPnmDocument(image, true));
  EXPECT_FALSE(EncodesPnmDocument(gm::filterhost::testing::MakeDocument(3, 2, 8, EColorModel::kLab), false));
}

TEST(PnmDocument, TellsWhetherTheFileOrTheDocumentFailed) {
  // The header promises 4 * 4 * 3 = 48 bytes and only two follow.
  const std::string cut = "P6 4 4 255\n\x01\x02";
  const std::vector<uint8_t> rgb = EncodePnm(gm::filterhost::testing::MakeRandomRaster(2, 2, 3, 8, 1), false);
  CHostImage out;
  CRaster layout;
  // Starts at kNone, so the kFile expected below must come from the reader.
  EReadFailure failure = EReadFailure::kNone;
  std::string error;
  EXPECT_FALSE(ReadPnmDocument(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(),
                               Asking(EColorModel::kRGB, 8), out, layout, failure, error));
  EXPECT_EQ(failure, EReadFailure::kFile);
  EXPECT_EQ(error, "the pixel data is cut off");
  // The file is whole this time, but an RGB document has channels 0 to 2 and the request targets
  // 3. The call reuses failure and error, so it must replace what the first one left there.
  EXPECT_FALSE(ReadPnmDocument(rgb.data(), rgb.size(), Asking(EColorModel::kRGB, 8, 3), out, layout, failure, error));
  EXPECT_EQ(failure, EReadFailure::kDocument);
  EXPECT_EQ(error, "the document has 3 channels; channel 3 does not exist");
}

}  // namespace
