// The emulated host's records, suites and bookkeeping, driven by small scripted
// modules that do one thing each, right or wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tools/host/FilterHost.h"
#include "tools/host/HandleTable.h"
#include "tools/ToolsTestImages.h"

using namespace gm::host;
using namespace gm::filterhost;
using gm::filterhost::testing::MakeDocument;

namespace {

// The script of the module under test: what it does for each selector.
std::function<void(int16_t, void*, int16_t*)> gScript;

// The module binding takes a plain function as its entry, which cannot capture a test's variables.
// This one forwards each call to gScript, where a test can install a capturing lambda. The data
// word is not passed on.
void ScriptedMain(int16_t selector, void* record, intptr_t*, int16_t* result) { gScript(selector, record, result); }

// Valid for every selector but about, whose record has another type. The cast is unchecked, so
// scripts test the selector first.
FilterRecord& Record(void* record) { return *static_cast<FilterRecord*>(record); }

// The about call passes an AboutRecord and the other calls a FilterRecord, so the selector decides
// which type to read the basic suite from.
const SPBasicSuite* Basic(int16_t selector, void* record) {
  return selector == kSelectorAbout ? static_cast<AboutRecord*>(record)->sSPBasic : Record(record).sSPBasic;
}

// Asks the basic suite for a table by name and version and returns it as TSuite, or null when the
// host refuses. The cast is unchecked: TSuite has to fit the name and version asked for. A
// successful call counts as held until the script releases the same name and version.
template <typename TSuite>
const TSuite* Acquire(const SPBasicSuite* basic, const char* name, int32_t version, SPErr* error = nullptr) {
  const void* suite = nullptr;
  const SPErr err = basic->AcquireSuite(name, version, &suite);
  if (error != nullptr) *error = err;
  return static_cast<const TSuite*>(suite);
}

// Gives each test a module binding that leads to ScriptedMain and an empty report. A test creates
// its CFilterHost as a local, so the binding and the report, being members, outlive the host that
// uses them.
class FilterHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mModule.entry = ScriptedMain;
    // This path and the instance value below are made up. The suite test expects both back, one
    // through the plug-ins suite and one through the access suite.
    mModule.path = "C:\\filters\\test.8bf";
    mModule.instance = reinterpret_cast<void*>(0x400000);
    // Calling an empty std::function throws, so a script that does nothing stands in until a test
    // installs its own.
    gScript = [](int16_t, void*, int16_t*) {};
  }
  // Scripts capture locals of the test body by reference. Those are gone by now, so the script is
  // dropped with them.
  void TearDown() override { gScript = nullptr; }

  CModuleBinding mModule;
  CHostReport mReport;
};

TEST_F(FilterHostTest, CallsTheSelectorsInOrderAndKeepsTheDataWord) {
  std::vector<int16_t> seen;
  gScript = [&](int16_t selector, void* record, int16_t*) {
    seen.push_back(selector);
    if (selector == kSelectorPrepare) {
      EXPECT_EQ(Record(record).maxSpace, kHostMaxSpace);
      // The host offers its own limit and the module may lower it. The changed value must turn up
      // in the report as "maxSpace 1000".
      Record(record).maxSpace = 1000;
    }
  };
  CFilterHost host(mModule, nullptr, mReport);
  ASSERT_TRUE(host.RunAbout());
  ASSERT_TRUE(host.RunFilter(MakeDocument(4, 4, 8, EColorModel::kRGB)));
  host.Close();
  // The script asks for no rectangles, so finish follows start directly with no continue call
  // between them.
  EXPECT_EQ(seen, (std::vector<int16_t>{kSelectorAbout, kSelectorParameters, kSelectorPrepare, kSelectorStart,
                                        kSelectorFinish}));
  EXPECT_FALSE(mReport.HasProblems()) << mReport.Text();
  EXPECT_NE(mReport.Text().find("maxSpace 1000"), std::string::npos);
}

TEST_F(FilterHostTest, StopsAtTheFirstFailedCall) {
  std::vector<int16_t> seen;
  gScript = [&](int16_t selector, void*, int16_t* result) {
    seen.push_back(selector);
    // A nonzero result ends the run at once: finish is not called, RunFilter returns false, and
    // the report keeps the code as its first error.
    if (selector == kSelectorStart) *result = -30900;
  };
  CFilterHost host(mModule, nullptr, mReport);
  EXPECT_FALSE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray)));
  EXPECT_EQ(seen.back(), kSelectorStart);
  EXPECT_EQ(mReport.FirstError(), -30900);
}

// The script borrows four suites during start, checks what the tables return, gives three back and
// keeps the descriptor suite. The report must then show releases, refusals and the one suite still
// held, counted separately for each name and version.
TEST_F(FilterHostTest, LendsEachSuiteAndCountsItsRelease) {
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    const SPBasicSuite* basic = Basic(selector, record);
    auto* plugins = Acquire<SPPluginsSuite4>(basic, kSPPluginsSuiteName, kSPPluginsSuiteVersion);
    SPPlatformFileSpecification spec;
    ASSERT_EQ(plugins->GetPluginFileSpecification(static_cast<SPPluginRef>(Record(record).plugInRef), &spec), 0);
    EXPECT_STREQ(spec.path, "C:\\filters\\test.8bf");
    auto* access = Acquire<SPAccessSuite3>(basic, kSPAccessSuiteName, kSPAccessSuiteVersion);
    SPAccessRef ref = nullptr;
    ASSERT_EQ(access->GetPluginAccess(static_cast<SPPluginRef>(Record(record).plugInRef), &ref), 0);
    SPPlatformAccessInfo info{};
    ASSERT_EQ(access->GetAccessInfo(ref, &info), 0);
    EXPECT_EQ(info.resourceAccess, reinterpret_cast<void*>(0x400000));
    auto* colours = Acquire<PSColorSpaceSuite1>(basic, kColorSpaceSuiteName, kColorSpaceSuiteVersion);
    // The conversion works in place and the three components start at index 1. White becomes a
    // lightness of 255 with the next component at its neutral value of 128, the middle of the
    // 8-bit range.
    Color8 white[1] = {{0, 255, 255, 255}};
    ASSERT_EQ(colours->Convert8(kColorSpaceRGB, kColorSpaceLab, white, 1), 0);
    EXPECT_EQ(white[0][1], 255);
    EXPECT_EQ(white[0][2], 128);
    // In 16 bits the full value is 32768, so a neutral grey has 16384 in its second Lab component.
    Color16 grey[1] = {{0, 16384, 16384, 16384}};
    ASSERT_EQ(colours->Convert16(kColorSpaceRGB, kColorSpaceLab, grey, 1), 0);
    EXPECT_EQ(grey[0][2], 16384);
    // A target space the host does not convert to must return an error.
    EXPECT_NE(colours->Convert8(kColorSpaceRGB, 7, white, 1), 0);
    auto* descriptors = Acquire<PSActionDescriptorProcs2>(basic, kActionDescriptorSuiteName, 2);
    EXPECT_NE(descriptors, nullptr);
    EXPECT_EQ(Acquire<void>(basic, kSPPluginsSuiteName, 3), nullptr);  // another version
    // Each release has to repeat the version used to acquire the suite, since that is part of what
    // the host counts by.
    for (const char* name : {kSPPluginsSuiteName, kSPAccessSuiteName, kColorSpaceSuiteName})
      basic->ReleaseSuite(name, name == kSPPluginsSuiteName ? 4 : name == kSPAccessSuiteName ? 3 : 1);
    // The descriptor suite is kept: the host notices.
  };
  CFilterHost host(mModule, nullptr, mReport);
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kRGB));
  host.Close();
  const auto& suites = mReport.Suites();
  EXPECT_EQ(suites.at("\"SP Plug-ins Suite\" 4").released, 1);
  EXPECT_EQ(suites.at("\"SP Plug-ins Suite\" 3").refused, 1);
  // The descriptor suite is registered under an identifier string in place of a readable name, so
  // that string is its key in the report.
  EXPECT_EQ(suites.at("\"df135115-c769-11d0-8079-00c04fd7ec47\" 2").Held(), 1);
  ASSERT_TRUE(mReport.HasProblems());
  // Held suites are looked at after the selector call returns, so the message can name start as
  // the call that kept one.
  EXPECT_NE(mReport.Text().find("after the start call the module still holds \"df135115"), std::string::npos)
      << mReport.Text();
  EXPECT_NE(mReport.Text().find("STILL HELD"), std::string::npos);
}

// Withholds one suite at a time and has the module ask for all four: the withheld one must fail
// with kSPSuiteNotFound while the others are still lent. A second part withholds the basic suite
// itself, which shows as a null pointer in the record.
TEST_F(FilterHostTest, WithheldSuitesAreRefusedAndTheBasicSuiteCanBeMissing) {
  for (ESuite suite : {ESuite::kPlugins, ESuite::kAccess, ESuite::kColorSpace, ESuite::kDescriptor}) {
    // Each pass has its own report, so counts from one withheld suite do not mix with the next.
    CHostReport report;
    SPErr refused = 0;
    gScript = [&](int16_t selector, void* record, int16_t*) {
      if (selector != kSelectorStart) return;
      const SPBasicSuite* basic = Basic(selector, record);
      const struct {
        ESuite suite;
        const char* name;
        int32_t version;
      } all[] = {{ESuite::kPlugins, kSPPluginsSuiteName, 4}, {ESuite::kAccess, kSPAccessSuiteName, 3},
                 {ESuite::kColorSpace, kColorSpaceSuiteName, 1}, {ESuite::kDescriptor, kActionDescriptorSuiteName, 2}};
      for (const auto& s : all) {
        SPErr err = 0;
        const void* table = Acquire<void>(basic, s.name, s.version, &err);
        if (s.suite == suite) {
          EXPECT_EQ(table, nullptr);
          refused = err;
        } else {
          // Only suites that were lent are given back; releasing the refused one would be counted
          // as misuse.
          basic->ReleaseSuite(s.name, s.version);
        }
      }
    };
    CFilterHost host(mModule, nullptr, report);
    host.Withhold(suite);
    // Withholding a suite is not a failure for the host. The run succeeds as long as the module
    // returns no error.
    EXPECT_TRUE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kRGB)));
    EXPECT_EQ(refused, kSPSuiteNotFound) << SuiteOptionName(suite);
  }
  bool sawBasic = true;
  // Once a call sees a null basic suite the flag stays false, whatever later calls see. It starts
  // true, so a script that was not called would fail the test.
  gScript = [&](int16_t selector, void* record, int16_t*) { sawBasic = sawBasic && Basic(selector, record) != nullptr; };
  CHostReport report;
  CFilterHost host(mModule, nullptr, report);
  host.Withhold(ESuite::kBasic);
  host.RunAbout();
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kRGB));
  EXPECT_FALSE(sawBasic);
}

// A module that inverts the image tile by tile through advanceState, one plane at a time.
void InvertingStart(FilterRecord& r, int32_t tile) {
  // Photoshop's 16-bit samples run from 0 to 32768, not to 65535, so inverting has to subtract
  // from 32768.
  const int32_t depthMax = r.depth == 16 ? 32768 : 255;
  for (int16_t top = r.filterRect.top; top < r.filterRect.bottom; top = int16_t(top + tile)) {
    for (int16_t left = r.filterRect.left; left < r.filterRect.right; left = int16_t(left + tile)) {
      // Tiles at the right and bottom edges are clipped to the filter rectangle. With a width of 7
      // and a tile of 3, the columns start at 0, 3 and 6, and the last is one pixel wide.
      const Rect16 cell{top, left, std::min<int16_t>(int16_t(top + tile), r.filterRect.bottom),
                        std::min<int16_t>(int16_t(left + tile), r.filterRect.right)};
      for (int16_t p = 0; p < r.planes; ++p) {
        r.inRect = cell;
        r.outRect = cell;
        // Setting the low and high plane to the same number asks for a single plane, so
        // neighbouring samples in a row are neighbouring pixels.
        r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = p;
        // The rectangles and planes must be set before this call, and inData, outData and the row
        // sizes read only after it, since the call is what provides them for this tile.
        ASSERT_EQ(r.advanceState(), 0);
        for (int32_t y = 0; y < cell.bottom - cell.top; ++y)
          for (int32_t x = 0; x < cell.right - cell.left; ++x) {
            if (r.depth == 16) {
              // Rows are stepped in bytes before the cast to 16-bit samples, because the row size
              // is a byte count and may include padding.
              const auto* in = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(r.inData) + y * r.inRowBytes);
              auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(r.outData) + y * r.outRowBytes);
              out[x] = uint16_t(depthMax - in[x]);
            } else {
              const auto* in = static_cast<uint8_t*>(r.inData) + y * r.inRowBytes;
              auto* out = static_cast<uint8_t*>(r.outData) + y * r.outRowBytes;
              out[x] = uint8_t(depthMax - in[x]);
            }
          }
      }
    }
  }
  // Empty rectangles tell the host that nothing more is wanted, so it goes on to finish without a
  // continue call. The last tile has no advanceState call after it, and its pixels must still
  // reach the result.
  r.inRect = r.outRect = r.maskRect = Rect16{0, 0, 0, 0};
}

// Runs the inverting module in both depths and compares every sample, alpha included, with the
// inverted source. A tile that was skipped, written to the wrong plane or lost at the end would
// show as a mismatch.
TEST_F(FilterHostTest, PixelsWrittenThroughAdvanceStateReachTheResult) {
  for (int32_t depth : {8, 16}) {
    gScript = [](int16_t selector, void* record, int16_t*) {
      if (selector == kSelectorStart) InvertingStart(Record(record), 3);
    };
    CHostReport report;
    CFilterHost host(mModule, nullptr, report);
    // Padding makes each row longer than its pixels, so a module that stepped by width in place of
    // the row size would read and write the wrong samples.
    host.SetExtraRowBytes(5);
    const CHostImage source = MakeDocument(7, 5, depth, EColorModel::kRGB, true);
    ASSERT_TRUE(host.RunFilter(source)) << report.Text();
    const CHostImage& result = host.Pixels()->Result();
    for (size_t c = 0; c < 3; ++c)
      for (size_t i = 0; i < source.PixelCount(); ++i)
        ASSERT_EQ(result.channels[c][i], source.MaxValue() - source.channels[c][i]);
    for (size_t i = 0; i < source.PixelCount(); ++i) ASSERT_EQ(result.alpha[i], source.MaxValue() - source.alpha[i]);
    // A 7 by 5 image in tiles of 3 has three columns and two rows, and each tile is fetched once
    // for each of four planes, the three colours and alpha: 24 calls.
    EXPECT_EQ(host.Pixels()->AdvanceCalls(), 3 * 2 * 4);
    EXPECT_FALSE(report.HasProblems()) << report.Text();
  }
}

// The older way to get pixels: the module sets rectangles in start and returns, and the host fills
// the buffers and calls continue for as long as rectangles are left set.
TEST_F(FilterHostTest, RectanglesLeftSetAfterStartAreServedThroughContinue) {
  int32_t continues = 0;
  gScript = [&](int16_t selector, void* record, int16_t*) {
    FilterRecord& r = Record(record);
    if (selector == kSelectorStart) {
      // The rectangle is given as top, left, bottom, right, so this asks for one row of two
      // pixels.
      r.inRect = r.outRect = Rect16{0, 0, 1, 2};
      r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 0;
    } else if (selector == kSelectorContinue) {
      ++continues;
      ASSERT_TRUE(r.inData != nullptr);
      static_cast<uint8_t*>(r.outData)[0] = 77;
      // Emptying the rectangles ends the exchange. Left as they were, they would ask the host for
      // another round.
      r.inRect = r.outRect = Rect16{0, 0, 0, 0};
    }
  };
  CFilterHost host(mModule, nullptr, mReport);
  ASSERT_TRUE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray)));
  EXPECT_EQ(continues, 1);
  // The value written during continue must be in the result, so the output buffer is collected
  // after that call as well.
  EXPECT_EQ(host.Pixels()->Result().channels[0][0], 77);
}

TEST_F(FilterHostTest, AdvanceStateFaultReachesTheModule) {
  OSErr seen = 0;
  gScript = [&](int16_t selector, void* record, int16_t* result) {
    if (selector != kSelectorStart) return;
    FilterRecord& r = Record(record);
    r.inRect = Rect16{0, 0, 1, 1};
    // The fault is set for the second call, so this first one only moves the count on.
    r.advanceState();
    seen = r.advanceState();
    *result = seen;
  };
  CFilterHost host(mModule, nullptr, mReport);
  // The second advanceState call returns -128. The script hands that on as its own result, which
  // makes RunFilter fail, and no sample may have changed.
  host.SetAdvanceFault(2, -128);
  EXPECT_FALSE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray)));
  EXPECT_EQ(seen, -128);
  EXPECT_EQ(host.Pixels()->ChangedSamples(), 0u);
}

// Runs handles through allocation, locking, resizing and disposal, with one deliberate double
// disposal. The report must count the handles correctly in spite of it.
TEST_F(FilterHostTest, HandlesAreTrackedAndMisuseIsReported) {
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    HandleProcs* procs = Record(record).handleProcs;
    Handle a = procs->newProc(16);
    Handle b = procs->newProc(4);
    Handle kept = procs->newProc(1);
    EXPECT_EQ(procs->getSizeProc(a), 16);
    Ptr p = procs->lockProc(a, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, *reinterpret_cast<char**>(a));  // a handle dereferences to its bytes
    // Resizing may move the bytes, which would leave the pointer from lockProc dangling, so a
    // locked handle refuses. The same call succeeds once it is unlocked.
    EXPECT_NE(procs->setSizeProc(a, 32), 0);     // not while locked
    procs->unlockProc(a);
    EXPECT_EQ(procs->setSizeProc(a, 32), 0);
    procs->disposeProc(a);
    // The second disposal is reported but not counted, otherwise the report would show more
    // handles disposed than were made.
    procs->disposeProc(a);  // twice
    procs->disposeProc(b);
    // A handle left in parameters passes to the host, which disposes of it by the time it is
    // closed. That brings the count to three made and three disposed, with no leak reported.
    Record(record).parameters = kept;  // the host keeps this one
  };
  CFilterHost host(mModule, nullptr, mReport);
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray));
  host.Close();
  const std::string text = mReport.Text();
  EXPECT_NE(text.find("disposeProc of a handle that is not live"), std::string::npos) << text;
  EXPECT_NE(text.find("handles: made 3, disposed 3, live 0"), std::string::npos) << text;
}

// The module builds a descriptor through the suite, turns it into a handle and leaves that in the
// record. The host must read it back as the recorded descriptor and find no descriptor, suite or
// handle left over.
TEST_F(FilterHostTest, DescriptorsWrittenThroughTheSuiteAreRecorded) {
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    FilterRecord& r = Record(record);
    auto* suite = Acquire<PSActionDescriptorProcs2>(r.sSPBasic, kActionDescriptorSuiteName, 2);
    PIActionDescriptor d = nullptr;
    ASSERT_EQ(suite->Make(&d), 0);
    suite->PutInteger(d, FourCC("pdOu"), 1);
    char text[] = "<preset/>";
    // The length of 9 covers the characters of the text without its terminator, and the host has
    // to report and record exactly that many bytes.
    suite->PutData(d, FourCC("pdRw"), 9, text);
    int32_t length = 0;
    EXPECT_EQ(suite->GetDataLength(d, FourCC("pdRw"), &length), 0);
    EXPECT_EQ(length, 9);
    DescriptorTypeID type = 0;
    EXPECT_EQ(suite->GetType(d, FourCC("pdOu"), &type), 0);
    EXPECT_EQ(type, FourCC("long"));
    int32_t value = 0;
    // The two failures have different codes: 'pdRw' exists but holds raw data, while 'none' is not
    // there at all.
    EXPECT_EQ(suite->GetInteger(d, FourCC("pdRw"), &value), kErrWrongType);
    EXPECT_EQ(suite->GetInteger(d, FourCC("none"), &value), kErrMissingParameter);
    ASSERT_EQ(suite->AsHandle(d, &r.descriptorParameters->descriptor), 0);
    r.descriptorParameters->recordInfo = 0;
    // The handle does not depend on the descriptor it was made from: freeing the descriptor here
    // must leave the recorded bytes readable after the run.
    suite->Free(d);
    r.sSPBasic->ReleaseSuite(kActionDescriptorSuiteName, 2);
  };
  CFilterHost host(mModule, nullptr, mReport);
  ASSERT_TRUE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray)));
  host.Close();
  // Later lines read through the optional, so the test stops here if nothing was recorded.
  ASSERT_TRUE(host.Recorded().has_value());
  EXPECT_EQ(host.Recorded()->Find(FourCC("pdOu"))->integer, 1);
  EXPECT_EQ(host.Recorded()->Find(FourCC("pdRw"))->data.size(), 9u);
  EXPECT_FALSE(mReport.HasProblems()) << mReport.Text();
}

// Reads one played descriptor in both ways open to a module, first through the suite and then
// through the read procedures. Both start from the same handle in the record, so the suite's
// reading must leave it intact for the second pass.
TEST_F(FilterHostTest, APlayedDescriptorReadsThroughBothWays) {
  CDescriptor played;
  played.PutInteger(FourCC("stvK"), 150);
  CDescriptorItem choice;
  choice.key = FourCC("stvA");
  choice.type = kTypeEnumerated;
  choice.code = FourCC("tpPd");
  choice.value = FourCC("pdLw");
  played.Put(choice);
  std::vector<std::pair<DescriptorKeyID, int32_t>> read;
  // Starts at a value the host is not told to pass, so the later check shows that the script ran
  // and saw the 1 from SetPlayInfo.
  int16_t playInfo = -1;
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    FilterRecord& r = Record(record);
    PIDescriptorParameters* params = r.descriptorParameters;
    playInfo = params->playInfo;
    auto* suite = Acquire<PSActionDescriptorProcs2>(r.sSPBasic, kActionDescriptorSuiteName, 2);
    PIActionDescriptor d = nullptr;
    ASSERT_EQ(suite->HandleToDescriptor(params->descriptor, &d), 0);
    Boolean has = 0;
    suite->HasKey(d, FourCC("stvA"), &has);
    EXPECT_EQ(has, 1);
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    EXPECT_EQ(suite->GetEnumerated(d, FourCC("stvA"), &type, &value), 0);
    EXPECT_EQ(value, FourCC("pdLw"));
    suite->Free(d);
    // A null handle gives an error and also clears the output, so the pointer to the descriptor
    // freed just above does not survive.
    EXPECT_NE(suite->HandleToDescriptor(nullptr, &d), 0);
    EXPECT_EQ(d, nullptr);
    r.sSPBasic->ReleaseSuite(kActionDescriptorSuiteName, 2);
    // The list of wanted keys ends with a zero, which is how its length is known.
    DescriptorKeyID keys[] = {FourCC("stvK"), FourCC("stvA"), 0};
    PIReadDescriptor token = params->readDescriptorProcs->openReadDescriptorProc(params->descriptor, keys);
    ASSERT_NE(token, nullptr);
    DescriptorKeyID key = 0;
    DescriptorTypeID keyType = 0;
    int32_t flags = 0;
    // Each getKeyProc call moves to the next item and returns false at the end. The value
    // procedures then read the item it stopped at.
    while (params->readDescriptorProcs->getKeyProc(token, &key, &keyType, &flags)) {
      int32_t v = 0;
      if (keyType == FourCC("long")) {
        // The played value is 150 and the range is 0 to 100, so the procedure stores 100 and still
        // returns success.
        EXPECT_EQ(params->readDescriptorProcs->getPinnedIntegerProc(token, 0, 100, &v), 0);
      } else {
        double unit = 0;
        // Asking for the wrong type must not use up the item: the enumerated read that follows
        // still has to find 'pdLw', which turns v into 1.
        EXPECT_EQ(params->readDescriptorProcs->getFloatProc(token, &unit), kErrWrongType);
        DescriptorEnumID e = 0;
        params->readDescriptorProcs->getEnumeratedProc(token, &e);
        v = int32_t(e == FourCC("pdLw"));
      }
      read.emplace_back(key, v);
    }
    EXPECT_EQ(params->readDescriptorProcs->closeReadDescriptorProc(token), 0);
    r.handleProcs->disposeProc(params->descriptor);
    // The module disposes of the handle it was given and clears the field. With no handle left
    // there, nothing counts as recorded.
    params->descriptor = nullptr;
  };
  CFilterHost host(mModule, nullptr, mReport);
  host.SetDescriptor(played);
  host.SetPlayInfo(1);
  ASSERT_TRUE(host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray)));
  host.Close();
  EXPECT_EQ(playInfo, 1);
  EXPECT_EQ(read, (std::vector<std::pair<DescriptorKeyID, int32_t>>{{FourCC("stvK"), 100}, {FourCC("stvA"), 1}}));
  EXPECT_FALSE(host.Recorded().has_value());
  EXPECT_FALSE(mReport.HasProblems()) << mReport.Text();
}

// Records through the write procedures: open a token, put values, then close it to get the handle.
// The order of the puts is the order of the items, so the second item is the unit float with 0.5.
TEST_F(FilterHostTest, WriteProceduresMakeTheRecordedHandle) {
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    PIDescriptorParameters* params = Record(record).descriptorParameters;
    WriteDescriptorProcs* w = params->writeDescriptorProcs;
    PIWriteDescriptor token = w->openWriteDescriptorProc();
    const double half = 0.5;
    w->putIntegerProc(token, FourCC("aaaa"), 5);
    w->putUnitFloatProc(token, FourCC("bbbb"), FourCC("#Prc"), &half);
    w->putBooleanProc(token, FourCC("cccc"), 1);
    // The host has no storage for text items, so the put fails and is reported. The descriptor
    // under construction stays usable and ends with three items, not four.
    EXPECT_NE(w->putTextProc(token, FourCC("dddd"), nullptr), 0);
    ASSERT_EQ(w->closeWriteDescriptorProc(token, &params->descriptor), 0);
  };
  CFilterHost host(mModule, nullptr, mReport);
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray));
  host.Close();
  ASSERT_TRUE(host.Recorded().has_value());
  ASSERT_EQ(host.Recorded()->Items().size(), 3u);
  EXPECT_EQ(host.Recorded()->Items()[1].number, 0.5);
  EXPECT_NE(mReport.Text().find("does not keep"), std::string::npos);  // the text put
}

// One script makes a series of mistakes, and each must become a line in the report while the run
// carries on. The list of expected phrases below has one entry for each mistake, so a new one
// needs a phrase of its own.
TEST_F(FilterHostTest, MisbehaviourIsReportedNotCrashedOn) {
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    FilterRecord& r = Record(record);
    auto* plugins = Acquire<SPPluginsSuite4>(r.sSPBasic, kSPPluginsSuiteName, 4);
    // Even the unused slots of the table hold callable functions. Calling one names its index and
    // suite in the report, where a null slot would crash the test.
    plugins->unused0[3]();  // an entry the host does not provide
    r.sSPBasic->ReleaseSuite(kSPPluginsSuiteName, 4);
    r.sSPBasic->ReleaseSuite(kSPPluginsSuiteName, 4);  // once too often
    // Progress may neither go back nor pass its total: 3 after 5 breaks the first rule, and 11 of
    // 10 the second.
    r.progressProc(5, 10);
    r.progressProc(3, 10);
    r.progressProc(11, 10);
    // The map's base address stays null because the structure is zeroed, so displayPixels has to
    // refuse before it reads a pixel.
    PSPixelMap map{};
    map.version = 1;
    VRect rect{0, 0, 1, 1};
    EXPECT_NE(r.displayPixels(&map, &rect, 0, 0, reinterpret_cast<void*>(1)), 0);  // no pixels
    // Points at the filter record, which is not a descriptor. The host has to check the pointer
    // against its live descriptors before using it as one.
    PIActionDescriptor bogus = reinterpret_cast<PIActionDescriptor>(&r);
    auto* suite = Acquire<PSActionDescriptorProcs2>(r.sSPBasic, kActionDescriptorSuiteName, 2);
    EXPECT_NE(suite->Free(bogus), 0);
    r.sSPBasic->ReleaseSuite(kActionDescriptorSuiteName, 2);
    PIActionDescriptor leaked = nullptr;
    suite->Make(&leaked);
    r.handleProcs->newProc(8);  // never disposed
  };
  CFilterHost host(mModule, nullptr, mReport);
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray));
  host.Close();
  const std::string text = mReport.Text();
  for (const char* expected : {"entry 3 of the SP Plug-ins Suite", "which the module does not hold",
                               "progressProc went back from 5 to 3", "progressProc(11, 10)",
                               "displayPixels: the pixel map has no pixels", "Free on a descriptor that is not live",
                               "1 action descriptors were never freed", "1 handles were never disposed"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// Stands in for the drawing side of the host: it draws nothing, keeps the arguments of the latest
// call for the test to compare, and reports success.
class CRecordingPlatform : public CHostPlatform {
 public:
  bool DrawBits(void* context, int32_t x, int32_t y, const CDisplayBits& bits) override {
    mContext = context;
    mX = x;
    mY = y;
    mBits = bits;
    return true;
  }
  void* mContext = nullptr;
  int32_t mX = 0, mY = 0;
  CDisplayBits mBits;
};

TEST_F(FilterHostTest, DisplayPixelsDrawsTheSourceRectangleAtTheDestination) {
  CRecordingPlatform platform;
  // A 2 x 3 RGB tile of 16-bit samples, read through their high bytes as a module does.
  std::vector<uint16_t> planes(2 * 3 * 3);
  // Sample i holds i times 10 in its high byte and zero in its low byte, so a displayed value
  // shows which sample it came from. The largest is 170, which still fits a byte.
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = uint16_t((i * 10) << 8);
  gScript = [&](int16_t selector, void* record, int16_t*) {
    if (selector != kSelectorStart) return;
    PSPixelMap map{};
    map.version = 1;
    map.bounds = VRect{0, 0, 2, 3};
    map.imageMode = kModeRGBColor;
    // Steps are in bytes: 2 from one sample to the next, 6 for a row of three samples, and 12 for
    // a plane of two rows.
    map.colBytes = 2;
    map.rowBytes = 6;
    map.planeBytes = 12;
    // On a little-endian machine the high byte of a 16-bit sample comes second, so starting one
    // byte in and stepping by 2 reads high bytes only.
    map.baseAddr = reinterpret_cast<uint8_t*>(planes.data()) + 1;
    // Selects row 1, columns 1 and 2. Column 1 is sample 4 of the red plane, giving 40, and each
    // further plane adds 6 samples, giving 100 and 160. Column 2 gives 50, 110 and 170.
    VRect source{1, 1, 2, 3};
    // The destination is passed as row, then column, while DrawBits takes x before y. So 40 and 30
    // must arrive as y 40 and x 30, and the context pointer must arrive unchanged.
    EXPECT_EQ(Record(record).displayPixels(&map, &source, 40, 30, reinterpret_cast<void*>(0x1234)), 0);
  };
  CFilterHost host(mModule, &platform, mReport);
  host.RunFilter(MakeDocument(2, 2, 8, EColorModel::kGray));
  EXPECT_EQ(platform.mContext, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(platform.mX, 30);
  EXPECT_EQ(platform.mY, 40);
  ASSERT_EQ(platform.mBits.width, 2);
  ASSERT_EQ(platform.mBits.height, 1);
  // Pixel (row 1, column 1): red 40, green 100, blue 160; stored blue, green, red.
  EXPECT_EQ((std::vector<int>(platform.mBits.bgr.begin(), platform.mBits.bgr.begin() + 6)),
            (std::vector<int>{160, 100, 40, 170, 110, 50}));
}

}  // namespace
