// The emulated host's advanceState against rectangles, paddings, rates and row bytes
// worked out by hand, and its write-back, masks, transparency and 16-bit range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/host/PixelServer.h"
#include "tools/ToolsTestImages.h"

using namespace gm::host;
using namespace gm::filterhost;
using gm::filterhost::testing::HandValue;
using gm::filterhost::testing::MakeDocument;

namespace {

// The record is packed to 4 bytes as the host interface lays it out, so its pointer
// fields are compared in place, never bound to a reference.
FilterRecord BlankRequest() {
  // All zero makes each rectangle empty, which asks for nothing. Rates are 16.16 fixed point, so
  // 0x10000 is 1.0; they cannot stay 0, which is refused once a rectangle is asked for.
  FilterRecord r;
  std::memset(&r, 0, sizeof(r));
  r.inputRate = r.maskRate = 0x10000;
  r.inputPadding = r.maskPadding = 255;
  return r;
}

// The samples of inData, row by row, without the row padding.
std::vector<int32_t> ReadIn(const FilterRecord& r, int32_t width, int32_t height, int32_t perPixel, bool wide) {
  // Steps by inRowBytes, not by width, as rows carry padding. wide reads two bytes a sample
  // through memcpy, which needs no aligned address.
  std::vector<int32_t> out;
  const auto* base = static_cast<const uint8_t*>(r.inData);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t i = 0; i < width * perPixel; ++i) {
      if (wide) {
        uint16_t v;
        std::memcpy(&v, base + y * r.inRowBytes + 2 * i, 2);
        out.push_back(v);
      } else {
        out.push_back(base[y * r.inRowBytes + i]);
      }
    }
  }
  return out;
}

// One input request and the samples it must deliver. With a rate other than 1, rect is in scaled
// coordinates: pixel x, y is read from the document at floor(x * rate), floor(y * rate), and
// anything outside the image is padded. Rate 2 with {1, 1, 2, 3} reads row 2, columns 2 and 4,
// giving 22 and then the padding 9.
struct CInputCase {
  const char* name;
  // Bottom and right are exclusive: {-1, -1, 1, 1} is two by two, and only its last pixel lies in
  // the image.
  Rect16 rect;  // top, left, bottom, right
  Fixed rate;
  int16_t padding;
  std::vector<int32_t> expected;  // grey values, row by row
};

// The 4 x 3 grey image holds 10 * y + x:
//    0  1  2  3
//   10 11 12 13
//   20 21 22 23
const CInputCase kInputCases[] = {
    {"whole image", {0, 0, 3, 4}, 0x10000, 255, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}},
    {"inner rectangle", {1, 1, 3, 3}, 0x10000, 255, {11, 12, 21, 22}},
    {"padded with 255", {-1, -1, 1, 1}, 0x10000, 255, {255, 255, 255, 0}},
    {"padded with 7", {2, 3, 4, 5}, 0x10000, 7, {23, 7, 7, 7}},
    {"edge replicated", {-1, 2, 1, 5}, 0x10000, kPadEdgeReplicate, {2, 3, 3, 2, 3, 3}},
    {"not padded: zeros", {2, 3, 3, 5}, 0x10000, kPadNone, {23, 0}},
    {"rate 2: every second pixel", {0, 0, 2, 2}, 0x20000, 255, {0, 2, 20, 22}},
    {"rate 1.5: floor of x times 1.5", {0, 0, 2, 3}, 0x18000, 255, {0, 1, 3, 10, 11, 13}},
    {"rate 2 beyond the image", {1, 1, 2, 3}, 0x20000, 9, {22, 9}},
    {"rate 0.5: pixels repeated", {0, 0, 2, 4}, 0x8000, 255, {0, 0, 1, 1, 0, 0, 1, 1}},
};

class PixelServerInput : public ::testing::TestWithParam<CInputCase> {};

TEST_P(PixelServerInput, DeliversHandComputedSamples) {
  const CInputCase& c = GetParam();
  CHostReport report;
  CHostImage grey = MakeDocument(4, 3, 8, EColorModel::kGray);
  CPixelServer server(grey, report);
  // Makes the rows longer than their rounded width, so a reader that works out its own stride
  // instead of using inRowBytes fails. Width 3 rounds up to 4 and becomes 10.
  server.SetExtraRowBytes(6);
  FilterRecord r = BlankRequest();
  r.inRect = c.rect;
  r.inputRate = c.rate;
  r.inputPadding = c.padding;
  ASSERT_EQ(server.Advance(r), 0) << report.Text();
  const int32_t width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
  ASSERT_TRUE(r.inData != nullptr);
  EXPECT_EQ(r.inRowBytes, ((width + 3) & ~3) + 6);
  EXPECT_EQ(r.inColumnBytes, 1);
  EXPECT_EQ(ReadIn(r, width, height, 1, false), c.expected);
  EXPECT_TRUE(r.outData == nullptr);
  EXPECT_TRUE(r.maskData == nullptr);
  EXPECT_FALSE(report.HasProblems()) << report.Text();
}

INSTANTIATE_TEST_SUITE_P(Table, PixelServerInput, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // other character becomes an underscore: "rate 2 beyond the image"
                           // turns into rate_2_beyond_the_image. Two case names that differ only
                           // in such characters would clash.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                           return name;
                         });

TEST(PixelServer, InterleavesThePlanesAskedFor) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 2, 8, EColorModel::kRGB), report);
  FilterRecord r = BlankRequest();
  r.inRect = {0, 0, 1, 2};
  r.inLoPlane = 0;
  r.inHiPlane = 2;
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(r.inColumnBytes, 3);
  // Two pixels of three planes take 6 bytes, rounded up to 8.
  EXPECT_EQ(r.inRowBytes, 8);
  EXPECT_EQ(ReadIn(r, 2, 1, 3, false), (std::vector<int32_t>{0, 100, 200, 1, 101, 201}));
  r.inLoPlane = r.inHiPlane = 2;
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(ReadIn(r, 2, 1, 1, false), (std::vector<int32_t>{200, 201}));
}

// As a host that honours only requests from plane 0: a filter that asks one plane a
// call reads the first channel three times and writes all three back to it.
TEST(PixelServer, FromZeroOnlyAnswersAnyOtherPlaneRequestWithPlaneZero) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 2, 8, EColorModel::kRGB), report);
  server.SetPlanesFromZeroOnly(true);
  FilterRecord r = BlankRequest();
  r.inRect = {0, 0, 1, 2};
  for (int16_t plane = 0; plane < 3; ++plane) {
    SCOPED_TRACE("plane " + std::to_string(plane));
    r.inLoPlane = r.inHiPlane = plane;
    ASSERT_EQ(server.Advance(r), 0);
    EXPECT_EQ(ReadIn(r, 2, 1, 1, false), (std::vector<int32_t>{0, 1}));
  }
  // The range keeps its width and slides down: 1..2 is served as 0..1, so planes 0 and 1 come
  // interleaved.
  r.inLoPlane = 1;
  r.inHiPlane = 2;
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(ReadIn(r, 2, 1, 2, false), (std::vector<int32_t>{0, 100, 1, 101}));
  // All three from plane 0: honoured.
  r.inLoPlane = 0;
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(ReadIn(r, 2, 1, 3, false), (std::vector<int32_t>{0, 100, 200, 1, 101, 201}));

  r.inRect = {0, 0, 0, 0};
  r.outRect = {0, 0, 1, 2};
  r.outLoPlane = r.outHiPlane = 2;
  ASSERT_EQ(server.Advance(r), 0);
  auto* out = static_cast<uint8_t*>(r.outData);
  EXPECT_EQ(out[0], 0);  // handed out holding plane 0
  out[0] = 77;
  out[1] = 78;
  server.Flush(r);
  EXPECT_EQ(server.Result().channels[0][0], 77);
  EXPECT_EQ(server.Result().channels[0][1], 78);
  EXPECT_EQ(server.Result().channels[2][0], 200);
  EXPECT_EQ(server.Result().channels[2][1], 201);
  // The substitution is noted in the report without counting as a problem.
  EXPECT_FALSE(report.HasProblems()) << report.Text();
  EXPECT_NE(report.Text().find("planes in 2..2 asked: served as planes 0..0"), std::string::npos)
      << report.Text();
  EXPECT_NE(report.Text().find("planes out 2..2 asked: served as planes 0..0"), std::string::npos);
}

TEST(PixelServer, SixteenBitSamplesUseTheHostRangeAndPadTo32768) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 2, 16, EColorModel::kGray), report);
  FilterRecord r = BlankRequest();
  // Column 1 is the last of the image and column 2 lies beyond it. The padding stays 255 in the
  // record and is scaled to full range, 32768, for 16-bit samples.
  r.inRect = {1, 1, 2, 3};
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(r.inColumnBytes, 2);
  EXPECT_EQ(ReadIn(r, 2, 1, 1, true), (std::vector<int32_t>{HandValue(0, 1, 1, 16), 32768}));
}

TEST(PixelServer, TransparencyIsThePlaneAfterTheColours) {
  CHostReport report;
  CHostImage rgba = MakeDocument(2, 1, 8, EColorModel::kRGB, true);
  CPixelServer server(rgba, report);
  FilterRecord r = BlankRequest();
  server.SetupRecord(r);
  EXPECT_EQ(r.planes, 4);
  EXPECT_EQ(r.inLayerPlanes, 3);
  EXPECT_EQ(r.inTransparencyMask, 1);
  EXPECT_EQ(r.outTransparencyMask, 1);
  r.inRect = {0, 0, 1, 2};
  r.inLoPlane = r.inHiPlane = 3;
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(ReadIn(r, 2, 1, 1, false), (std::vector<int32_t>{255, 254}));
}

TEST(PixelServer, OneTargetedChannelIsTheOnlyPlane) {
  CHostReport report;
  CHostImage cmyk = MakeDocument(2, 1, 8, EColorModel::kCMYK, true);
  // Targeting one channel hides the document's alpha as well as the other inks: the record shows a
  // single non-layer plane, numbered 0 whichever channel it is. Channel 2 is thus read as plane 0,
  // and plane 1 is refused.
  cmyk.targets = {2};
  CPixelServer server(cmyk, report);
  FilterRecord r = BlankRequest();
  server.SetupRecord(r);
  EXPECT_EQ(r.planes, 1);
  EXPECT_EQ(r.inLayerPlanes, 0);
  EXPECT_EQ(r.inNonLayerPlanes, 1);
  EXPECT_EQ(r.inTransparencyMask, 0);
  EXPECT_EQ(r.imageMode, kModeCMYKColor);
  r.inRect = {0, 0, 1, 2};
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_EQ(ReadIn(r, 2, 1, 1, false), (std::vector<int32_t>{200, 201}));
  r.inLoPlane = r.inHiPlane = 1;
  EXPECT_EQ(server.Advance(r), kHostBadRequest);
}

TEST(PixelServer, MaskFollowsItsOwnRateAndPaddingAndSetsTheFilterRect) {
  CHostReport report;
  CHostImage grey = MakeDocument(4, 3, 8, EColorModel::kGray);
  grey.mask.assign(12, 0);
  // The two selected pixels are at row 1, column 1 and row 2, column 2. filterRect is the box
  // round the non-zero mask values, with bottom and right exclusive, hence 1, 1, 3, 3.
  grey.mask[1 * 4 + 1] = 200;
  grey.mask[2 * 4 + 2] = 255;
  CPixelServer server(grey, report);
  FilterRecord r = BlankRequest();
  server.SetupRecord(r);
  EXPECT_EQ(r.haveMask, 1);
  EXPECT_EQ(r.filterRect.top, 1);
  EXPECT_EQ(r.filterRect.left, 1);
  EXPECT_EQ(r.filterRect.bottom, 3);
  EXPECT_EQ(r.filterRect.right, 3);
  // Reaches one column beyond filterRect but stays in the image, so the third value of each row is
  // the mask's own 0 and not the padding 17.
  r.maskRect = {1, 1, 3, 4};
  r.maskPadding = 17;
  ASSERT_EQ(server.Advance(r), 0);
  ASSERT_TRUE(r.maskData != nullptr);
  const auto* m = static_cast<const uint8_t*>(r.maskData);
  EXPECT_EQ(r.maskRowBytes, 4);
  EXPECT_EQ(std::vector<int>(m, m + 3), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(std::vector<int>(m + 4, m + 7), (std::vector<int>{0, 255, 0}));
  r.maskRect = {0, 0, 2, 2};
  r.maskRate = 0x20000;  // document pixels (0,0) (0,2) (2,0) (2,2)
  ASSERT_EQ(server.Advance(r), 0);
  m = static_cast<const uint8_t*>(r.maskData);
  // Rows of two bytes are rounded up to 4, so the second row starts at m[4].
  EXPECT_EQ((std::vector<int>{m[0], m[1], m[4], m[5]}), (std::vector<int>{0, 0, 0, 255}));
}

TEST(PixelServer, NoMaskMeansNoMaskData) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 2, 8, EColorModel::kGray), report);
  FilterRecord r = BlankRequest();
  // Asking for a mask the document lacks is no error: the call succeeds and maskData stays null.
  r.maskRect = {0, 0, 2, 2};
  ASSERT_EQ(server.Advance(r), 0);
  EXPECT_TRUE(r.maskData == nullptr);
}

TEST(PixelServer, OutputIsCommittedForTheRectangleItWasHandedOutFor) {
  CHostReport report;
  CPixelServer server(MakeDocument(4, 3, 8, EColorModel::kGray), report);
  FilterRecord r = BlankRequest();
  r.outRect = {1, 1, 2, 3};
  ASSERT_EQ(server.Advance(r), 0);
  ASSERT_TRUE(r.outData != nullptr);
  auto* out = static_cast<uint8_t*>(r.outData);
  EXPECT_EQ(out[0], 11);  // handed out holding what the document has
  out[0] = 99;
  out[1] = 98;
  r.outRect = {0, 0, 1, 1};  // a change after writing changes nothing
  r.inRect = {1, 1, 2, 3};
  // This call commits the first buffer to the rectangle remembered from when it was handed out,
  // then hands out a new one for (0, 0).
  ASSERT_EQ(server.Advance(r), 0);
  // Reads come from the document as it was.
  EXPECT_EQ(ReadIn(r, 2, 1, 1, false), (std::vector<int32_t>{11, 12}));
  // The last buffer has no further Advance to commit it, so Flush does, and the pointer is
  // withdrawn.
  server.Flush(r);
  EXPECT_TRUE(r.outData == nullptr);
  const CHostImage& result = server.Result();
  EXPECT_EQ(result.channels[0][1 * 4 + 1], 99);
  EXPECT_EQ(result.channels[0][1 * 4 + 2], 98);
  EXPECT_EQ(result.channels[0][0], 0);  // the output handed out at (0,0) was left as it was
  // Samples that differ are counted, not samples written back: the untouched one at (0, 0) adds
  // nothing.
  EXPECT_EQ(server.ChangedSamples(), 2u);
}

TEST(PixelServer, SixteenBitOutputAbove32768IsLimitedAndReported) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 1, 16, EColorModel::kGray), report);
  FilterRecord r = BlankRequest();
  r.outRect = {0, 0, 1, 2};
  ASSERT_EQ(server.Advance(r), 0);
  auto* out = static_cast<uint16_t*>(r.outData);
  // 32768 is the top of the range and passes; 40000 is cut to it and raises the problem.
  out[0] = 32768;
  out[1] = 40000;
  server.Flush(r);
  EXPECT_EQ(server.Result().channels[0][0], 32768);
  EXPECT_EQ(server.Result().channels[0][1], 32768);
  ASSERT_TRUE(report.HasProblems());
  EXPECT_NE(report.Problems()[0].find("above 32768"), std::string::npos);
}

TEST(PixelServer, WritingPastTheBufferIsReported) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 1, 8, EColorModel::kGray), report);
  FilterRecord r = BlankRequest();
  r.outRect = {0, 0, 1, 2};
  ASSERT_EQ(server.Advance(r), 0);
  static_cast<uint8_t*>(r.outData)[r.outRowBytes] = 1;  // one byte past the last row
  server.Flush(r);
  ASSERT_TRUE(report.HasProblems());
  EXPECT_NE(report.Problems()[0].find("past the end of outData"), std::string::npos);
}

// One way to spoil a request. set is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct CBadCase {
  const char* name;
  void (*set)(FilterRecord&);
};

// The document is 4 x 3 grey, with plane 0 alone: inHiPlane 1 is beyond it, and a right edge of 5
// is past its width of 4. Padding 300 does not fit 8 bits, and kPadError refuses a rectangle that
// leaves the image.
const CBadCase kBadCases[] = {
    {"inverted inRect", [](FilterRecord& r) { r.inRect = {2, 0, 1, 1}; }},
    {"plane beyond the document", [](FilterRecord& r) { r.inRect = {0, 0, 1, 1}, r.inHiPlane = 1; }},
    {"low plane above high", [](FilterRecord& r) { r.inRect = {0, 0, 1, 1}, r.inLoPlane = 1; }},
    {"rate 0", [](FilterRecord& r) { r.inRect = {0, 0, 1, 1}, r.inputRate = 0; }},
    {"padding -3 outside", [](FilterRecord& r) { r.inRect = {-1, 0, 1, 1}, r.inputPadding = kPadError; }},
    {"padding 300", [](FilterRecord& r) { r.inRect = {0, 0, 1, 1}, r.inputPadding = 300; }},
    {"output outside the filter rect", [](FilterRecord& r) { r.outRect = {0, 0, 1, 5}; }},
    {"mask rate negative", [](FilterRecord& r) { r.maskRect = {0, 0, 1, 1}, r.maskRate = -1; }},
};

TEST(PixelServer, BadRequestsAnswerAnErrorAndSayWhy) {
  for (const CBadCase& c : kBadCases) {
    SCOPED_TRACE(c.name);
    CHostReport report;
    CPixelServer server(MakeDocument(4, 3, 8, EColorModel::kGray), report);
    // SetupRecord is not called, so filterRect in the record is all zero; the limit on outRect
    // comes from what the server itself knows of the document.
    FilterRecord r = BlankRequest();
    c.set(r);
    EXPECT_EQ(server.Advance(r), kHostBadRequest);
    EXPECT_TRUE(r.inData == nullptr);
    EXPECT_TRUE(r.outData == nullptr);
    EXPECT_TRUE(report.HasProblems());
  }
}

TEST(PixelServer, InjectedFaultAnswersOnTheNthCallOnly) {
  CHostReport report;
  CPixelServer server(MakeDocument(2, 2, 8, EColorModel::kGray), report);
  // Calls count from 1, so only the second one fails. The pointer given by the first is taken
  // back, the third works as before, and the failed call is counted too.
  server.SetFault(2, -128);
  FilterRecord r = BlankRequest();
  r.inRect = {0, 0, 1, 1};
  EXPECT_EQ(server.Advance(r), 0);
  EXPECT_EQ(server.Advance(r), -128);
  EXPECT_TRUE(r.inData == nullptr);
  EXPECT_EQ(server.Advance(r), 0);
  EXPECT_EQ(server.AdvanceCalls(), 3);
}

}  // namespace
