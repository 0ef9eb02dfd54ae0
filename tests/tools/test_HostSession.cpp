// One filterhost run from the command line to the exit status, with the operating
// system's part in memory: the module's own PiPL and terminology, checked and refused
// when broken, the enable check, outputs, and what each exit status means.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include <functional>
#include <map>
#include <set>

#include "resources/PluginResources.h"
#include "tools/host/DescriptorFile.h"
#include "tools/host/HostSession.h"
#include "tools/MemoryHostEnvironment.h"
#include "tools/ToolsTestImages.h"

using namespace gm::host;
using namespace gm::filterhost;
using gm::filterhost::testing::CMemoryEnvironment;

namespace {

// Entry is a plain function and cannot carry state, so a test hangs the module's behaviour for the
// start call here. SetUp and TearDown clear it, or one test's hook would run in the next.
std::function<void(int16_t, FilterRecord*, int16_t*)> gStart;

// Plays the module: every selector but start, and start without a hook, returns with result
// untouched, which gives a run that succeeds and changes no pixel.
void Entry(int16_t selector, void* record, intptr_t*, int16_t* result) {
  if (selector == kSelectorStart && gStart) gStart(selector, static_cast<FilterRecord*>(record), result);
}

// Runs whole sessions against an environment in memory. mEnv lives as long as the test, so images
// and texts one Run writes are there for the next, while the report is renewed for each Run.
class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gStart = nullptr;
    CRaster raster;
    raster.width = 6;
    raster.height = 4;
    raster.channels = 3;
    raster.samples.resize(raster.SampleCount());
    // Sample i is 3 * i, at most 71 * 3 = 213 for the 72 samples, so no two are alike and a
    // misplaced one shows.
    for (size_t i = 0; i < raster.samples.size(); ++i) raster.samples[i] = uint16_t(i * 3 % 256);
    mEnv.mImages["in.png"] = raster;
  }
  void TearDown() override { gStart = nullptr; }

  // Adds --module and goes through the real parser, so a test's command line must be valid: the
  // refusals tested here are the session's, not the parser's. Returns the exit status and keeps
  // the details for Says.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--module", "m.8bf"});
    CHostOptions options;
    std::string error;
    EXPECT_TRUE(ParseHostOptions(args, options, error)) << error;
    mReport = CHostReport{};
    const int status = RunHostSession(options, mEnv, mReport, mOutcome);
    mSummary = mOutcome.details;
    return status;
  }
  bool Says(const std::string& text) const { return mSummary.find(text) != std::string::npos; }
  // What standard error shows.
  bool Tells(const std::string& text) const { return gm::filterhost::testing::Tells(mOutcome, text); }

  CMemoryEnvironment mEnv{Entry};
  CHostReport mReport;
  CRunOutcome mOutcome;
  std::string mSummary;
};

TEST_F(HostSessionTest, RunsTheModuleAndWritesTheResult) {
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitSuccess) << mSummary;
  EXPECT_TRUE(Says("PiPL: filter \"Grainmend5.07\"")) << mSummary;
  EXPECT_TRUE(Says("terminology: event 'gmR1' 'gmR1' \"Grainmend\", 40 parameters, 10 enumerations")) << mSummary;
  EXPECT_TRUE(Says("image: in.png, 6 x 4, RGBMode (RGB, 8-bit), 3 target channels")) << mSummary;
  EXPECT_TRUE(Says("result: 0 (no error)")) << mSummary;
  ASSERT_EQ(mEnv.mImages.count("out.png"), 1u);
  EXPECT_EQ(mEnv.mImages["out.png"].samples, mEnv.mImages["in.png"].samples);
}

TEST_F(HostSessionTest, BrokenOrForeignResourcesAreRefused) {
  const std::vector<uint8_t> pipl = mEnv.mPipl;
  std::vector<uint8_t> notAFilter = pipl;
  notAFilter[26] = 'X';  // the 'kind' property's data: '8BFM' stored byte-reversed
  const struct {
    std::vector<uint8_t> pipl;
    bool terminology;
    const char* says;
  } cases[] = {
      {{}, true, "has no PiPL resource"},
      {std::vector<uint8_t>(pipl.begin(), pipl.begin() + 40), true, "the module's PiPL is broken:"},
      {notAFilter, true, "does not declare a filter"},
      {pipl, false, "names terminology 16001, which the module does not have"},
  };
  const std::vector<uint8_t> terminology = mEnv.mTerminology;
  // Each case breaks one thing and leaves the rest whole, so the message can only come from that
  // check. No selector may have reached the module by then.
  for (const auto& c : cases) {
    mEnv.mPipl = c.pipl;
    mEnv.mTerminology = c.terminology ? terminology : std::vector<uint8_t>{};
    EXPECT_EQ(Run({"in.png", "out.png"}), kExitCannotRun) << c.says;
    EXPECT_TRUE(Says(c.says)) << mSummary;
    EXPECT_TRUE(mReport.Selectors().empty());
  }
  mEnv.mPipl = pipl;
  mEnv.mTerminology = std::vector<uint8_t>(terminology.begin(), terminology.begin() + 30);
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitCannotRun);
  EXPECT_TRUE(Says("the module's terminology is broken")) << mSummary;
}

TEST_F(HostSessionTest, TheEnableConditionDecidesAndTheModeBytesAreNoted) {
  // The condition looks at the number of target channels: four CMYK channels are refused while
  // cmyk1, with one, is accepted.
  EXPECT_EQ(Run({"--mode", "cmyk", "in.png", "out.png"}), kExitCannotRun);
  EXPECT_TRUE(Says("not enabled for CMYKMode with 4 target channels")) << mSummary;
  EXPECT_EQ(Run({"--mode", "cmyk1", "in.png", "out.png"}), kExitSuccess) << mSummary;
  EXPECT_EQ(Run({"--depth", "16", "in.png", "out.png"}), kExitSuccess) << mSummary;
  // The condition outranks the mode bytes: RGB48Mode is missing from them, which the details note,
  // and the filter still runs.
  EXPECT_TRUE(Says("yes, by the enable condition (its 'mode' bytes do not list RGB48Mode)")) << mSummary;
}

TEST_F(HostSessionTest, AFailedCallWritesNothingAndSaysWhy) {
  // An error from start must end the run before the output is written, so out.png must be missing
  // altogether.
  gStart = [](int16_t, FilterRecord*, int16_t* result) { *result = -30900; };
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitModuleError);
  EXPECT_TRUE(Says("result: -30900 (the host lacks a suite the filter needs): the start call failed")) << mSummary;
  EXPECT_TRUE(Says("output: not written")) << mSummary;
  EXPECT_EQ(mEnv.mImages.count("out.png"), 0u);
}

TEST_F(HostSessionTest, RunningOutOfMemoryEndsWithAMessageAndNoOutput) {
  struct CCase {
    const char* where;  // the file whose reading or writing fails, or "" for the module
    int exit;
    const char* says;
  };
  // Running out in the host itself has its own exit status. The module reporting -108 is an
  // ordinary module error, and the message names the call that failed.
  const CCase cases[] = {
      {"in.png", kExitOutOfMemory, "filterhost: out of memory"},
      {"out.png", kExitOutOfMemory, "filterhost: out of memory"},
      {"", kExitModuleError, "result: -108 (out of memory): the start call failed"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.where);
    // mEnv outlives each pass, so an output left by an earlier one would spoil the count below.
    mEnv.mImages.erase("out.png");
    mEnv.mOutOfMemoryIn = c.where;
    gStart = nullptr;
    if (c.where[0] == 0) gStart = [](int16_t, FilterRecord*, int16_t* result) { *result = -108; };
    EXPECT_EQ(Run({"in.png", "out.png"}), c.exit) << mSummary;
    EXPECT_TRUE(Says(c.says)) << mSummary;
    EXPECT_EQ(mEnv.mImages.count("out.png"), 0u);
    EXPECT_EQ(mEnv.mImages.count("in.png"), 1u);
  }
}

TEST_F(HostSessionTest, ACmykFileComesBackAsInks) {
  CRaster inks;
  inks.width = 3;
  inks.height = 2;
  inks.channels = 4;
  inks.inks = true;
  // Full black replacement (one of C, M, Y is 0) survives RGB; the last two pixels do not.
  inks.samples = {0, 10, 20, 30, 255, 0, 0, 0, 100, 0, 50, 0, 0, 0, 0, 255, 1, 2, 3, 4, 9, 8, 7, 6};
  mEnv.mImages["in.pam"] = inks;
  // Filtered as RGB: the inks are rebuilt, and the run says so.
  EXPECT_EQ(Run({"in.pam", "out.pam"}), kExitSuccess) << mSummary;
  EXPECT_TRUE(Says("RGBMode (RGB, 8-bit)")) << mSummary;
  EXPECT_TRUE(Says("inks rebuilt from the RGB result")) << mSummary;
  ASSERT_TRUE(mEnv.mImages["out.pam"].inks);
  // The first four pixels return as they were. The others go through RGB: 1 2 3 4 leaves 250 249
  // 248, so black becomes 255 - 250 = 5 and the inks 0 1 2; 9 8 7 6 leaves 240 241 242, so black
  // becomes 13 and the inks 2 1 0.
  std::vector<uint16_t> rebuilt(inks.samples.begin(), inks.samples.begin() + 16);
  rebuilt.insert(rebuilt.end(), {0, 1, 2, 5, 2, 1, 0, 13});
  EXPECT_EQ(mEnv.mImages["out.pam"].samples, rebuilt);
  // One ink filtered: the document is CMYK and every ink comes back as it was.
  EXPECT_EQ(Run({"--mode", "cmyk1", "--channel", "1", "in.pam", "out.pam"}), kExitSuccess) << mSummary;
  EXPECT_TRUE(Says("CMYKMode (CMYK, 8-bit), 1 target channel")) << mSummary;
  EXPECT_FALSE(Says("inks rebuilt")) << mSummary;
  // With a CMYK document no ink passes through RGB, so even the last two pixels are unchanged.
  EXPECT_EQ(mEnv.mImages["out.pam"].samples, inks.samples);
}

TEST_F(HostSessionTest, MisbehaviourGivesItsOwnExitStatus) {
  // The leaked handle does not stop the output: the filter reported no error, so the file is
  // written, and the exit status and a warning tell of the leak.
  gStart = [](int16_t, FilterRecord* r, int16_t*) { r->handleProcs->newProc(4); };
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitMisbehaved);
  EXPECT_TRUE(Says("warning: the module broke the host's rules: 1 handles were never disposed")) << mSummary;
  EXPECT_EQ(mEnv.mImages.count("out.png"), 1u);
}

TEST_F(HostSessionTest, RecordsAndPlaysDescriptorFiles) {
  // Writes one key holding the playInfo it was given, which lets the recorded file show what the
  // host passed.
  gStart = [](int16_t, FilterRecord* r, int16_t*) {
    PIDescriptorParameters* p = r->descriptorParameters;
    WriteDescriptorProcs* w = p->writeDescriptorProcs;
    PIWriteDescriptor token = w->openWriteDescriptorProc();
    w->putIntegerProc(token, FourCC("stvK"), p->playInfo);
    // closeWriteDescriptorProc stores its result over this field, so the old handle has to be
    // disposed first, or the run would end as misbehaved for a leak.
    if (p->descriptor != nullptr) r->handleProcs->disposeProc(p->descriptor);
    w->closeWriteDescriptorProc(token, &p->descriptor);
  };
  // --dialog makes playInfo 1, the value in the file. The next run plays that file without
  // --dialog: one recorded key and two from --set make 3, and playInfo is 2.
  ASSERT_EQ(Run({"--dialog", "--record", "rec.txt", "in.png", "out.png"}), kExitSuccess) << mSummary;
  EXPECT_EQ(mEnv.mTexts["rec.txt"], "GMDESC 1\n'stvK' long 1\n");
  ASSERT_EQ(Run({"--play", "rec.txt", "--set", "stvL=3", "--set", "stvB=1", "in.png", "out.png"}), kExitSuccess)
      << mSummary;
  EXPECT_TRUE(Says("descriptor passed: 3 keys, playInfo 2")) << mSummary;
  EXPECT_EQ(Run({"--play", "missing.txt", "in.png", "out.png"}), kExitCannotRun);
}

TEST_F(HostSessionTest, SetKeysAreCheckedAgainstTheTerminologyAndRangesAreSaid) {
  // Keys in another letter case, or not the module's, are refused before the module runs.
  for (const char* key : {"stvk=0", "zzzz=5"}) {
    EXPECT_EQ(Run({"--set", key, "in.png", "out.png"}), kExitCannotRun) << key;
    EXPECT_TRUE(Tells("the filter has no such settings key; its keys are stvS stvB stvC stvK stvL")) << key;
    EXPECT_TRUE(Tells("st4S st4T stvH stvU stvA npYG npYH (--keys lists them")) << key;
    EXPECT_TRUE(mReport.Selectors().empty());
  }
  // The limits themselves are in range and pass silently. Beyond them the run still succeeds, and
  // the message names the value the filter will use.
  const struct {
    const char* set;
    const char* tells;  // null: nothing
  } cases[] = {
      {"stvK=1000", "--set stvK=1000 is outside its range 0 to 100; the filter uses 100"},
      {"stvB=-21", "--set stvB=-21 is outside its range -20 to 20; the filter uses -20"},
      {"stvB=-20", nullptr},
      {"stvK=100", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"--set", c.set, "in.png", "out.png"}), kExitSuccess) << mSummary;
    EXPECT_EQ(c.tells != nullptr, !mOutcome.messages.empty()) << c.set;
    if (c.tells != nullptr) {
      EXPECT_TRUE(Tells(c.tells)) << c.set;
    }
  }
}

TEST_F(HostSessionTest, KeysListsEveryKeyWithItsNameAndRange) {
  EXPECT_EQ(Run({"--keys"}), kExitSuccess);
  EXPECT_TRUE(mReport.Selectors().empty());
  for (const char* line : {"  stvK  luminance Noise Reduction, 0 to 100 (default 100)\n",
                           "  stvB  luminance Noise Level, -20 to 20 (default 0)\n",
                           "  stvA  edge Smoothening, 0 to 4 (default 0), one of: pdAu Auto, pdHi High, pdNm Normal, pdLw Low\n"})
    EXPECT_NE(mOutcome.line.find(line), std::string::npos) << line << mOutcome.line;
  // One line a key, so the 40 lines match the 40 parameters reported for the terminology.
  size_t lines = 0;
  for (char c : mOutcome.line) lines += c == '\n';
  EXPECT_EQ(lines, 40u);
}

TEST_F(HostSessionTest, AUserSeesOneLineOrPlainErrorsNamingTheFilesAsGiven) {
  // The environment knows the file by its drive path, while the line for the user must show it
  // with slashes and no drive letter.
  mEnv.mImages["Z:\\photos\\in put.png"] = mEnv.mImages["in.png"];
  EXPECT_EQ(Run({"Z:\\photos\\in put.png", "out.png"}), kExitSuccess);
  // rfind with position 0 tests for a prefix; the time that follows can differ from run to run.
  EXPECT_EQ(mOutcome.line.rfind("/photos/in put.png -> out.png: 6 x 4 RGB 8-bit, filtered in ", 0), 0u) << mOutcome.line;
  EXPECT_EQ(std::count(mOutcome.line.begin(), mOutcome.line.end(), '\n'), 1);
  EXPECT_TRUE(mOutcome.messages.empty());
  EXPECT_NE(mReport.Text().find("times:\n  selector calls: "), std::string::npos);
  EXPECT_NE(mReport.Text().find("host procedures: "), std::string::npos);
  EXPECT_NE(mReport.Text().find("  image read: "), std::string::npos);

  EXPECT_EQ(Run({"Z:\\photos\\missing.png", "out.png"}), kExitCannotRun);
  EXPECT_TRUE(Tells("cannot read /photos/missing.png: no such file"));
  EXPECT_TRUE(mOutcome.line.empty());

  // Cancelling shares the exit status of a module error, so it is the message that tells the two
  // apart.
  gStart = [](int16_t, FilterRecord*, int16_t* result) { *result = kUserCanceledErr; };
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitModuleError);
  EXPECT_TRUE(Tells("the filter was cancelled; out.png was not written"));
  gStart = [](int16_t, FilterRecord*, int16_t* result) { *result = kMemFullErr; };
  EXPECT_EQ(Run({"in.png", "out.png"}), kExitModuleError);
  EXPECT_TRUE(Tells("the filter failed in its start call: -108 (out of memory); out.png was not written"));
}

TEST_F(HostSessionTest, AnUnwritableOutputIsFoundBeforeTheFilterRuns) {
  // The output is tried before any selector call, so a user does not wait for a filter whose
  // result cannot be stored.
  mEnv.mUnwritable.insert("Z:\\ro\\out.png");
  EXPECT_EQ(Run({"in.png", "Z:\\ro\\out.png"}), kExitCannotRun);
  EXPECT_TRUE(Tells("cannot write /ro/out.png: permission denied"));
  EXPECT_TRUE(mReport.Selectors().empty());
  EXPECT_EQ(mEnv.mImages.count("Z:\\ro\\out.png"), 0u);
}

}  // namespace
