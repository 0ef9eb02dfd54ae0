// The selector table, the suite bookkeeping and the result codes of PluginMain's body.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "host/FakeBasicSuite.h"
#include "host/HostError.h"
#include "host/HostSuites.h"
#include "host/Platform.h"
#include "host/PluginEntry.h"
#include "host/PluginGlobals.h"

using namespace gm::host;

namespace {

// Put into the result before each call. Success leaves the result alone, so finding this value
// afterwards means no error was reported; the error codes are negative and can't be mistaken for
// it.
constexpr int16_t kUntouched = 777;

// Traces tell the test whether the call's application object existed at the time.
class AsciiPlatform : public CPlatform {
 public:
  std::u16string AnsiToUtf16(std::string_view text) const override {
    // Widens byte by byte, which is right for ASCII only; the paths in these tests keep to that.
    return std::u16string(text.begin(), text.end());
  }
  int32_t GetProcessorCount() const override { return 1; }
  void WriteDebugTrace(const char*) const override {
    ++traces;
    // Tests expect this above zero after a call and gApplication null, which together show that
    // the object was created and then deleted.
    if (gApplication != nullptr) ++tracesWithApplication;
  }
  void ShowExclamationBox(const char*, const char*) const override {}
  void ShowStopBox(const char*, const char*) const override {}

  mutable int traces = 0;
  mutable int tracesWithApplication = 0;
};

// The host's pixels: every plane of every requested rectangle is one value; the n-th
// call (from 1) can answer a code instead.
struct PixelHost {
  int calls = 0;
  // Zero means no failure, because calls is already 1 when it is first compared.
  int failAt = 0;
  OSErr failure = 0;
  std::vector<uint8_t> plane;
  std::vector<uint8_t> written;
};
PixelHost gPixels;
// The advance procedure takes no arguments, so it finds the record through this pointer, which
// DescribeImage sets.
FilterRecord* gPixelRecord = nullptr;

OSErr AdvanceState() {
  ++gPixels.calls;
  // A failing call leaves the record's data pointers and the buffers as they were.
  if (gPixels.calls == gPixels.failAt) return gPixels.failure;
  // Rows hold the requested planes interleaved.
  const Rect16 rect = gPixelRecord->inRect;
  // For the 3 x 2 image with planes 0 to 2 requested this is 3 * (2 - 0 + 1) = 9 bytes a row, and
  // the buffer below takes 9 * 2 + 1 = 19.
  const int32_t rowBytes =
      (rect.right - rect.left) * (gPixelRecord->inHiPlane - gPixelRecord->inLoPlane + 1);
  // The extra byte keeps the vector from being empty, so an empty rectangle still gets a usable
  // data pointer.
  gPixels.plane.assign(static_cast<size_t>(rowBytes) * (rect.bottom - rect.top) + 1, 0x40);
  gPixelRecord->inData = gPixels.plane.data();
  gPixelRecord->inRowBytes = rowBytes;
  const Rect16 out = gPixelRecord->outRect;
  const int32_t outRowBytes =
      (out.right - out.left) * (gPixelRecord->outHiPlane - gPixelRecord->outLoPlane + 1);
  // Zeroed on every successful call, so a 0x40 found here later was written by the filter after
  // its latest advance.
  gPixels.written.assign(static_cast<size_t>(outRowBytes) * (out.bottom - out.top) + 1, 0);
  gPixelRecord->outData = gPixels.written.data();
  gPixelRecord->outRowBytes = outRowBytes;
  return 0;
}

// What the fake property procedure saw, and what it does when called.
struct PropertyLog {
  int calls = 0;
  OSType signature = 0, key = 0;
  // Starts at -1 because the expected index is 0; a call that never came would otherwise look
  // right.
  int32_t index = -1;
  intptr_t value = 0;
  enum { kAnswer, kRaiseAfterAcquire, kRaiseAllocation } action = kAnswer;
};
PropertyLog gProperty;

OSErr SetProperty(OSType signature, OSType key, int32_t index, intptr_t value, Handle) {
  ++gProperty.calls;
  gProperty.signature = signature;
  gProperty.key = key;
  gProperty.index = index;
  gProperty.value = value;
  if (gProperty.action == PropertyLog::kRaiseAfterAcquire) {
    // Takes two suites before throwing, so the test can tell whether they are released when an
    // exception cuts the call short.
    gActionDescriptorSuite.Get();
    gColorSpaceSuite.Get();
    throw CHostError(CHostError::EKind::kHostCode, -25);
  }
  if (gProperty.action == PropertyLog::kRaiseAllocation) throw std::bad_alloc();
  return 0;
}

class PluginEntryTest : public ::testing::Test {
 protected:
  // Looping tests call this again for each case, so it rebuilds the record and the logs. The
  // counts in mHost and mPlatform are not reset and run on through the whole test.
  void SetUp() override {
    SetPlatform(&mPlatform);
    gProperty = PropertyLog{};
    // A pattern other than zero makes cleared fields visible. It also means that fields the entry
    // code reads must be set below, or it would work with garbage such as a wild pointer.
    std::memset(&mRecord, 0xA5, sizeof(mRecord));
    mRecord.sSPBasic = mHost.Suite();
    mRecord.plugInRef = reinterpret_cast<void*>(0x77);
    mRecord.propertyProcs = &mPropertyProcs;
    mRecord.descriptorParameters = nullptr;
    mPropertyProcs = PropertyProcs{1, 2, nullptr, SetProperty};
    // An empty area for tests that don't care about pixels; those that do call DescribeImage again
    // with a size.
    DescribeImage(0, 0);
    // Played without its window unless a test asks for it.
    mDescriptor = PIDescriptorParameters{0, kPlayDialogNone, 0, nullptr, nullptr, nullptr};
    mRecord.descriptorParameters = &mDescriptor;
  }
  // An RGB image of 8 bits per channel with nothing but its colour planes.
  void DescribeImage(int16_t width, int16_t height) {
    // Also clears failAt and failure, so a test must set them after this call.
    gPixels = PixelHost{};
    gPixelRecord = &mRecord;
    // The rectangle holds top, left, bottom, right, so height comes before width.
    mRecord.filterRect = Rect16{0, 0, height, width};
    mRecord.imageMode = kModeRGBColor;
    mRecord.depth = 8;
    mRecord.planes = 3;
    mRecord.inLayerPlanes = mRecord.outLayerPlanes = 0;
    mRecord.haveMask = 0;
    mRecord.inTransparencyMask = mRecord.outTransparencyMask = 0;
    mRecord.advanceState = AdvanceState;
    mRecord.progressProc = nullptr;
  }
  void TearDown() override {
    // Checked after every test, from both sides: the module's own holders must be empty and the
    // host's acquisitions matched by releases.
    EXPECT_FALSE(AnyHostSuiteHeld());
    EXPECT_EQ(mHost.Calls().held(), 0);
    SetPlatform(nullptr);
  }

  int16_t Call(int16_t selector, void* record) {
    int16_t result = kUntouched;
    // The data argument is null throughout, so the selectors are tested without any data kept
    // between calls.
    DispatchSelector(selector, record, nullptr, &result);
    return result;
  }

  AsciiPlatform mPlatform;
  FakeBasicSuite mHost;
  FilterRecord mRecord;
  PropertyProcs mPropertyProcs;
  PIDescriptorParameters mDescriptor;
};

// For each selector that does not start a run: which bytes of the record change.
struct SelectorCase {
  int16_t selector;
  const char* what;
  // Makes in a copy of the record the changes the selector should make, for a comparison of the
  // whole record.
  void (*expect)(FilterRecord& record);
};

TEST_F(PluginEntryTest, SmallSelectorsChangeOnlyTheirFields) {
  const SelectorCase cases[] = {
      {kSelectorParameters, "parameters", [](FilterRecord&) {}},
      {kSelectorPrepare, "prepare",
       [](FilterRecord& r) {
         r.bufferSpace = 0;
         r.maxSpace = 0;
       }},
      {kSelectorContinue, "continue",
       [](FilterRecord& r) {
         r.inRect = r.outRect = r.maskRect = Rect16{0, 0, 0, 0};
       }},
      {kSelectorFinish, "finish", [](FilterRecord&) {}},
      {42, "unknown", [](FilterRecord&) {}},
      {-1, "negative", [](FilterRecord&) {}},
  };
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    FilterRecord expected = mRecord;
    c.expect(expected);
    // Selectors outside the table, 42 and -1, count as success too.
    EXPECT_EQ(Call(c.selector, &mRecord), kUntouched);
    // Comparing all bytes also catches a write to a field that no case names.
    EXPECT_EQ(std::memcmp(&mRecord, &expected, sizeof(mRecord)), 0);
    EXPECT_EQ(gProperty.calls, 0);
    EXPECT_EQ(mHost.Calls().held(), 0);
  }
}

TEST_F(PluginEntryTest, StartSuspendsTheWatchCursorAndSucceeds) {
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kUntouched);
  // Exactly one call with the value 1, so the property is not set back within the start call.
  EXPECT_EQ(gProperty.calls, 1);
  EXPECT_EQ(gProperty.signature, FourCC("8BIM"));
  EXPECT_EQ(gProperty.key, FourCC("wtch"));
  EXPECT_EQ(gProperty.index, 0);
  EXPECT_EQ(gProperty.value, 1);
  // The call ran with its application object and deleted it.
  EXPECT_GT(mPlatform.tracesWithApplication, 0);
  EXPECT_EQ(gApplication, nullptr);
}

// A silent start call reads the filter area into its source copy and again for the
// noise analysis (the three colour planes of the one tile of a small image in one
// request), reads it again for the render and writes it back; what the host answers on
// the way ends the call. A flat image comes back as it was.
TEST_F(PluginEntryTest, StartReadsTheFilterAreaAndEndsWithTheHostsAnswer) {
  // In the failing rows calls equals failAt, because the filter must ask for nothing more after a
  // refusal. The host's codes come back unchanged; only the whole run gets to the fourth call.
  struct Case {
    const char* what;
    int failAt;
    OSErr failure;
    int16_t result;
    int calls;
  } cases[] = {
      {"whole run", 0, 0, kUntouched, 4},
      {"cancelled while analysing", 2, kUserCanceledErr, kUserCanceledErr, 2},
      {"host error while analysing", 1, -25, -25, 1},
      {"host error while rendering", 3, -25, -25, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    DescribeImage(3, 2);
    // Has to follow DescribeImage, which resets gPixels.
    gPixels.failAt = c.failAt;
    gPixels.failure = c.failure;
    EXPECT_EQ(Call(kSelectorStart, &mRecord), c.result);
    EXPECT_EQ(gPixels.calls, c.calls);
    EXPECT_EQ(gApplication, nullptr);
    if (c.failAt == 0) {
      EXPECT_EQ(gPixels.written.front(), 0x40) << "the flat plane written back last";
    }
  }
}

TEST_F(PluginEntryTest, AStartRecordTheFilterCannotWorkOnIsRefused) {
  mRecord.depth = 32;
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kFilterBadParameters);
  // The depth is rejected before the first pixel request.
  EXPECT_EQ(gPixels.calls, 0);
  EXPECT_EQ(gApplication, nullptr);
}

// Without the filter window a call that is to show it changes nothing and ends as
// cancelled.
TEST_F(PluginEntryTest, AStartWithItsWindowButNoWindowEndsAsCancelled) {
  // Replaces the silent mode that SetUp chose.
  mDescriptor.playInfo = kPlayDialogRequired;
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kUserCanceledErr);
  EXPECT_EQ(gApplication, nullptr);
}

TEST_F(PluginEntryTest, StartWithoutPropertyProcsGoesOn) {
  // The property procedures are optional: without them the watch cursor is left alone and the run
  // still succeeds.
  mRecord.propertyProcs = nullptr;
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kUntouched);
}

TEST_F(PluginEntryTest, AboutReadsOnlyTheAboutRecord) {
  // Exactly the size of the about record: reading a filter-record field through it
  // would run past the allocation (caught by the address sanitizer build).
  auto about = std::make_unique<AboutRecord>();
  std::memset(about.get(), 0, sizeof(AboutRecord));
  about->sSPBasic = mHost.Suite();
  about->plugInRef = reinterpret_cast<void*>(0x99);
  EXPECT_EQ(Call(kSelectorAbout, about.get()), kUntouched);
  // The plug-in path is looked up for this selector too, through the about record's own basic
  // suite pointer.
  EXPECT_EQ(mHost.Calls().acquired[kSPPluginsSuiteName], 1);
  EXPECT_GT(mPlatform.tracesWithApplication, 0);
  EXPECT_EQ(gApplication, nullptr);
  EXPECT_EQ(gFilterRecord, nullptr);
}

TEST_F(PluginEntryTest, EveryCallRefreshesThePluginPath) {
  mHost.SetPluginPath("C:\\Filters\\grainmend.8bf");
  Call(kSelectorParameters, &mRecord);
  EXPECT_EQ(gPluginFilePath, "C:\\Filters\\grainmend.8bf");
  // The wide form comes from the platform's AnsiToUtf16, here AsciiPlatform's.
  EXPECT_EQ(gPluginFilePathWide, u"C:\\Filters\\grainmend.8bf");

  // A host that cannot tell the path: it stays empty and the call goes on.
  mHost.FailPathLookup(true);
  EXPECT_EQ(Call(kSelectorPrepare, &mRecord), kUntouched);
  EXPECT_EQ(mRecord.maxSpace, 0);
  // The call before had filled both strings, so this shows that an old path is dropped and not
  // kept after a failed lookup.
  EXPECT_TRUE(gPluginFilePath.empty());
  EXPECT_TRUE(gPluginFilePathWide.empty());
}

TEST_F(PluginEntryTest, APathFillingTheWholeBufferIsCutAtItsEnd) {
  // Longer than the field by 20, so the fake fills all of it and writes no terminator. Reading
  // must be bounded by the field's size, which gives exactly kPlatformPathBytes characters.
  mHost.SetPluginPath(std::string(kPlatformPathBytes + 20, 'p'));
  Call(kSelectorFinish, &mRecord);
  EXPECT_EQ(gPluginFilePath.size(), kPlatformPathBytes);
}

TEST_F(PluginEntryTest, RefusedPathSuiteStillAnswersTheSelector) {
  mHost.Refuse(kSPPluginsSuiteName, -30900);
  EXPECT_EQ(Call(kSelectorContinue, &mRecord), kUntouched);
  // The field held the fill pattern before, so zero proves that the selector did its work without
  // the path.
  EXPECT_EQ(mRecord.inRect.right, 0);
  EXPECT_TRUE(gPluginFilePath.empty());
}

TEST_F(PluginEntryTest, WithoutABasicSuiteTheSmallSelectorsStillWork) {
  // Without it no suite can be acquired. The path lookup must put up with that, and a start on the
  // empty image must still succeed.
  mRecord.sSPBasic = nullptr;
  EXPECT_EQ(Call(kSelectorPrepare, &mRecord), kUntouched);
  EXPECT_EQ(mRecord.bufferSpace, 0);
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kUntouched);
}

TEST_F(PluginEntryTest, ARaisedErrorIsMappedAndEverySuiteReleased) {
  gProperty.action = PropertyLog::kRaiseAfterAcquire;
  // The code fits a negative 16-bit result and passes unchanged.
  EXPECT_EQ(Call(kSelectorStart, &mRecord), -25);
  EXPECT_EQ(mHost.Calls().acquired[kActionDescriptorSuiteName], 1);
  EXPECT_EQ(mHost.Calls().released[kActionDescriptorSuiteName], 1);
  EXPECT_EQ(mHost.Calls().released[kColorSpaceSuiteName], 1);
  // This one was taken for the path lookup and not by the property procedure, yet it has to be
  // returned as well.
  EXPECT_EQ(mHost.Calls().released[kSPPluginsSuiteName], 1);
}

TEST_F(PluginEntryTest, AFailedAllocationGivesMemFull) {
  gProperty.action = PropertyLog::kRaiseAllocation;
  // std::bad_alloc is not a CHostError and carries no code, so it needs its own mapping.
  EXPECT_EQ(Call(kSelectorStart, &mRecord), kMemFullErr);
}

TEST_F(PluginEntryTest, NullRecordIsHarmless) {
  // A null record is no error for any of these selectors: the result stays as it was.
  EXPECT_EQ(Call(kSelectorPrepare, nullptr), kUntouched);
  EXPECT_EQ(Call(kSelectorContinue, nullptr), kUntouched);
  EXPECT_EQ(Call(kSelectorStart, nullptr), kUntouched);
  EXPECT_EQ(Call(kSelectorAbout, nullptr), kUntouched);
}

// The rows fix the order of the rules. The missing basic suite code gives bad parameters whatever
// the flag says; then an unavailable suite gives host insufficient whatever its code. Otherwise a
// code from -32768 to -1 passes as it is, and a positive or too low one becomes bad parameters:
// -32768 stays, while -32769 no longer fits 16 bits.
TEST(ResultCodes, MapToNegativeSixteenBitCodes) {
  struct Case {
    int32_t code;
    bool suiteUnavailable;
    int16_t result;
  } cases[] = {
      {kMissingBasicSuiteCode, true, kFilterBadParameters},
      {kMissingBasicSuiteCode, false, kFilterBadParameters},
      {-30900, true, kErrPlugInHostInsufficient},
      {FourCC("!Sui"), true, kErrPlugInHostInsufficient},
      {-1, true, kErrPlugInHostInsufficient},
      {-128, false, -128},
      {-108, false, -108},
      {-32768, false, -32768},
      {-32769, false, kFilterBadParameters},
      {29293, false, kFilterBadParameters},  // 'Parm' cut to 16 bits would read as this
      {0x12345678, false, kFilterBadParameters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MapErrorToResult(c.code, c.suiteUnavailable), c.result);
  }
}

class HostSuitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the globals directly, without DispatchSelector, so the holders are tested on their own
    // and nothing releases them but the test and TearDown.
    gBasicSuite = mHost.Suite();
    gResourceInstance = kModule;
  }
  void TearDown() override {
    ReleaseHostSuites();
    // Released by name as well, so the count below is zero whether or not ReleaseHostSuites covers
    // these two.
    gColorSpaceSuite.Release();
    gSPPluginsSuite.Release();
    EXPECT_EQ(mHost.Calls().held(), 0);
    // Comes last, as the releases above need it; left set, it would point into a destroyed mHost.
    gBasicSuite = nullptr;
  }
  static inline void* const kModule = reinterpret_cast<void*>(0x400000);
  FakeBasicSuite mHost;
};

TEST_F(HostSuitesTest, TwoUsesInOneCallAcquireOnce) {
  const void* first = gActionDescriptorSuite.Get();
  // The second Get returns the pointer the holder kept, without asking the host again.
  EXPECT_EQ(gActionDescriptorSuite.Get(), first);
  EXPECT_EQ(mHost.Calls().acquired[kActionDescriptorSuiteName], 1);
  ReleaseHostSuites();
  EXPECT_FALSE(gActionDescriptorSuite.IsAcquired());
  EXPECT_EQ(mHost.Calls().released[kActionDescriptorSuiteName], 1);
}

TEST_F(HostSuitesTest, AFailedAcquisitionRaisesTheHostCodeAndIsRetried) {
  mHost.Refuse(kSPAccessSuiteName, -4711);
  try {
    gSPAccessSuite.Get();
    FAIL() << "no error raised";
  } catch (const CHostError& error) {
    EXPECT_EQ(error.GetCode(), -4711);
    EXPECT_EQ(error.GetKind(), CHostError::EKind::kSuiteUnavailable);
  }
  // The failure is remembered as a code but the holder stays empty, so the next Get asks the host
  // again and a success sets the code back to 0.
  EXPECT_EQ(gSPAccessSuite.lastError, -4711);
  EXPECT_FALSE(gSPAccessSuite.IsAcquired());
  mHost.Accept(kSPAccessSuiteName);
  EXPECT_NE(gSPAccessSuite.Get(), nullptr);
  EXPECT_EQ(gSPAccessSuite.lastError, 0);
}

TEST_F(HostSuitesTest, WithoutABasicSuiteTheCodeIsParm) {
  gBasicSuite = nullptr;
  try {
    gColorSpaceSuite.Get();
    FAIL() << "no error raised";
  } catch (const CHostError& error) {
    // There is no host to ask, so the code is the module's own.
    EXPECT_EQ(error.GetCode(), kMissingBasicSuiteCode);
  }
}

TEST_F(HostSuitesTest, ReleaseWithoutABasicSuiteStillClearsTheHolder) {
  gActionDescriptorSuite.Get();
  gBasicSuite = nullptr;
  // With no basic suite the release can't reach the fake, which still counts one suite as held.
  // The count is therefore corrected by hand below, or TearDown would fail.
  ReleaseHostSuites();
  EXPECT_FALSE(gActionDescriptorSuite.IsAcquired());
  gBasicSuite = mHost.Suite();
  mHost.Calls().released[kActionDescriptorSuiteName] = 1;  // the host took it back at its end
}

// The second handle wins over the first, and the first is used only when the second is null.
// Without a reference, or when a step fails or gives no handle, the module's own instance stays.
TEST_F(HostSuitesTest, ResourceInstanceCases) {
  void* const a = reinterpret_cast<void*>(0x1000);
  void* const b = reinterpret_cast<void*>(0x2000);
  struct Case {
    const char* what;
    void* ref;
    bool refuseSuite, accessFails, infoFails;
    void* first;
    void* second;
    void* expected;
  } cases[] = {
      {"no reference", nullptr, false, false, false, a, b, kModule},
      {"no access suite", (void*)1, true, false, false, a, b, kModule},
      {"access fails", (void*)1, false, true, false, a, b, kModule},
      {"info fails", (void*)1, false, false, true, a, b, kModule},
      {"second handle", (void*)1, false, false, false, a, b, b},
      {"first handle", (void*)1, false, false, false, a, nullptr, a},
      {"no handles", (void*)1, false, false, false, nullptr, nullptr, kModule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier row may have left another handle here, as "second handle" leaves b, and the
    // fallback rows would then see the wrong instance.
    gResourceInstance = kModule;
    // Empties the access suite's holder; a pointer kept from an earlier row would never meet the
    // refusal set below.
    ReleaseHostSuites();
    if (c.refuseSuite) {
      mHost.Refuse(kSPAccessSuiteName, -1);
    } else {
      mHost.Accept(kSPAccessSuiteName);
    }
    mHost.SetAccess(c.accessFails, c.infoFails, c.first, c.second);
    EXPECT_EQ(GetPluginResourceInstance(c.ref), c.expected);
    // The answer is also stored in the global, not just returned.
    EXPECT_EQ(gResourceInstance, c.expected);
  }
}

}  // namespace
