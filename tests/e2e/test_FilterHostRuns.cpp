// filterhost.exe run as a user runs it: the real module through the whole selector
// sequence, every suite withheld in turn, broken and unfit modules refused, and a
// stand-in filter that reads and writes every pixel through advanceState.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "WindowRuns.h"
#include "tools/host/HostImage.h"
#include "tools/host/win32/Win32Files.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

// Status 1 means the module's own call returned an error, 2 that the host refused the arguments, a
// file or the module, and 4 that the module crashed. The tests rely on these to tell a refusal by
// the host from a failure inside the module.
constexpr unsigned long kExitSuccess = 0, kExitModuleError = 1, kExitCannotRun = 2, kExitCrashed = 4;

// The input fixture and where the output goes, for one case.
struct CFiles {
  // `raster` holds the samples written to `in` and is the reference the output is compared with. A
  // test that changes it must write `in` again, or the host reads the old samples.
  std::string in, out;
  CRaster raster;
};

CFiles Fixture(const std::string& name, int32_t channels, int32_t bits, int32_t width = 23, int32_t height = 17) {
  CFiles f;
  // The last argument comes from the name's length, not its letters: "full" with 3 channels of 8
  // bits gives 4 * 131 + 21 + 8 = 553.
  f.raster = MakeRaster(width, height, channels, bits, uint32_t(name.size() * 131 + channels * 7 + bits));
  // An even channel count means that the last channel is transparency. PNM has no place for it, so
  // those images are written as PAM.
  const bool alpha = channels == 2 || channels == 4;
  f.in = WorkFile(name + (alpha ? "-in.pam" : "-in.pnm"));
  f.out = WorkFile(name + (alpha ? "-out.pam" : "-out.pnm"));
  EXPECT_TRUE(WriteRaster(f.in, f.raster));
  return f;
}

// A descriptor file with the stand-in's own keys, which the terminology it carries does
// not name (so --set refuses them).
std::string PlayFile(const std::string& name, const std::string& item) {
  // For the item "'tile' long 16" the file holds the header line "GMDESC 1" and that one item,
  // each ended by a line feed. The host refuses a descriptor file that does not start with the
  // header.
  const std::string path = WorkFile(name), text = "GMDESC 1\n" + item + "\n";
  std::string error;
  EXPECT_TRUE(WriteFileBytes(Utf8ToWide(path), text.data(), text.size(), error)) << error;
  return path;
}

// Only the absence of two phrases in the host's report is checked, which an empty report would
// pass too, so the callers also check the exit status.
void ExpectBalanced(const CHostRun& run) {
  EXPECT_FALSE(run.Says("STILL HELD")) << run.output;
  EXPECT_FALSE(run.Says("LEAKED")) << run.output;
}

// The output has the input's size and format (what the filter made of the samples is
// the engine's tests' business).
void ExpectSameShape(const CFiles& f) {
  CRaster back;
  // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
  ASSERT_TRUE(ReadRaster(f.out, back)) << f.out;
  EXPECT_EQ(back.channels, f.raster.channels);
  EXPECT_EQ(back.bits, f.raster.bits);
  EXPECT_EQ(back.samples.size(), f.raster.samples.size());
}

void ExpectUnchangedOutput(const CFiles& f) {
  CRaster back;
  ASSERT_TRUE(ReadRaster(f.out, back)) << f.out;
  EXPECT_EQ(back.channels, f.raster.channels);
  EXPECT_EQ(back.bits, f.raster.bits);
  EXPECT_TRUE(back.samples == f.raster.samples);
}

// As the 32-bit editors that load such modules, the host may use the address space above
// 2 GiB: without it a 50-megapixel 16-bit image runs out of memory.
TEST(FilterHostRun, TheHostIsLargeAddressAware) {
  std::vector<uint8_t> exe;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(Utf8ToWide(GM_FILTERHOST_EXE), exe, error)) << error;
  // The DOS header is 0x40 bytes long and its last four bytes, from 0x3C, hold the offset of the
  // PE header. The size is asserted first so that the reads below stay inside the file.
  ASSERT_GT(exe.size(), 0x40u);
  // The offset is stored low byte first: the bytes 80 01 00 00 give 0x180.
  const size_t pe = size_t(exe[0x3C]) | size_t(exe[0x3D]) << 8 | size_t(exe[0x3E]) << 16 | size_t(exe[0x3F]) << 24;
  // Four signature bytes and the 20-byte file header end at pe + 24, so this bound covers both the
  // signature and the flags read below.
  ASSERT_LT(pe + 24, exe.size());
  // The explicit length 4 keeps the two zero bytes in the expected string; without it the string
  // would end after "PE".
  ASSERT_EQ(std::string(exe.begin() + long(pe), exe.begin() + long(pe) + 4), std::string("PE\0\0", 4));
  // The characteristics are the last two bytes of the file header: 4 signature bytes plus 18 make
  // offset 22.
  const uint16_t characteristics = uint16_t(exe[pe + 22] | exe[pe + 23] << 8);
  EXPECT_NE(characteristics & 0x0020, 0) << "IMAGE_FILE_LARGE_ADDRESS_AWARE is not set";
}

TEST(FilterHostRun, FullSelectorSequenceReleasesEverySuite) {
  const CFiles f = Fixture("full", 3, 8);
  // `--about` adds the about call to the sequence. No `--play-info` is given, so the run also pins
  // the default, the playInfo 2 expected below.
  const CHostRun run = RunHost(GM_FILTER_MODULE, {"--about", f.in, f.out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  for (const char* line : {"about: result 0", "parameters: result 0", "prepare: result 0", "start: result 0",
                           "finish: result 0", "problems: none", "enabled: yes, by the enable condition",
                           "terminology: event 'gmR1' 'gmR1'", "start with playInfo 2, no descriptor",
                           "handles: made 0, disposed 0, live 0"}) {
    EXPECT_TRUE(run.Says(line)) << line << "\n" << run.output;
  }
  ExpectBalanced(run);
  ExpectSameShape(f);
}

TEST(FilterHostRun, DialogRunGivesTheModuleTheHostWindow) {
  const CFiles f = Fixture("dialog", 1, 8);
  // The filter window opens over the host's window; its Cancel button ends the call
  // as cancelled, with no pixel changed.
  const CHostRun run = RunWindow("dialog", ClickInWindow(Utf8(u8"取消")), {f.in, f.out});
  // Cancelling is an error result of the start call, not a refusal by the host, hence status 1
  // together with -128.
  ASSERT_EQ(run.exit, kExitModuleError) << run.output;
  EXPECT_TRUE(run.Says("start with playInfo 1, no descriptor, the host window open")) << run.output;
  EXPECT_TRUE(run.Says("start: result -128")) << run.output;
  EXPECT_FALSE(FileExists(f.out));
}

struct CWithheldCase {
  const char* suite;
  // Passed to `--mode`. The input is a three-channel 8-bit image for "rgb" and "lab" alike; only
  // the mode the host announces differs.
  const char* mode;
  // The result the call must give; 0 when it goes on.
  int failure;
};

// What the module must answer without each suite: the SP suites and the descriptor
// suite are not needed to filter; Lab pixels need the colour-space suite, and a call
// without a basic suite has no suite at all.
const CWithheldCase kWithheldCases[] = {
    {"plugins", "rgb", 0},       {"plugins", "lab", 0},        {"access", "rgb", 0},
    {"descriptor", "rgb", 0},    {"descriptor", "lab", 0},     {"colorspace", "rgb", 0},
    {"colorspace", "lab", -30900}, {"basic", "rgb", 0},        {"basic", "lab", -30100},
};

TEST(FilterHostRun, EachWithheldSuiteEndsWithTheSpecifiedCodeAndTouchesNoPixel) {
  // Nine rows by two modules make 18 runs, each traced by suite, mode and module so that a failure
  // names its combination.
  for (const CWithheldCase& c : kWithheldCases) {
    for (const char* module : {GM_FILTER_MODULE, GM_STANDIN_MODULE}) {
      // One side is made a std::string so that the texts are compared; two plain char pointers
      // would compare addresses.
      const bool standIn = std::string(module) == GM_STANDIN_MODULE;
      SCOPED_TRACE(std::string(c.suite) + " " + c.mode + (standIn ? " (stand-in)" : " (module)"));
      const CFiles f = Fixture(std::string("withhold-") + c.suite + "-" + c.mode + (standIn ? "-s" : "-m"), 3, 8);
      const CHostRun run = RunHost(module, {"--about", "--withhold", c.suite, "--mode", c.mode, f.in, f.out});
      ASSERT_NE(run.exit, kExitCrashed) << run.output;
      ExpectBalanced(run);
      // The about call must succeed even in the rows whose start fails, as with "colorspace" in
      // "lab".
      EXPECT_TRUE(run.Says("about: result 0")) << run.output;
      if (c.failure != 0) {
        EXPECT_EQ(run.exit, kExitModuleError) << run.output;
        EXPECT_TRUE(run.Says("start: result " + std::to_string(c.failure))) << run.output;
        // A failed start must leave both the host's pixels and the disk untouched: no pixel
        // counted as changed and no output file.
        EXPECT_TRUE(run.Says("pixels: 0 of")) << run.output;
        EXPECT_FALSE(FileExists(f.out));
      } else {
        EXPECT_EQ(run.exit, kExitSuccess) << run.output;
        EXPECT_TRUE(run.Says("start: result 0")) << run.output;
      }
    }
  }
}

TEST(FilterHostRun, BrokenOrMissingPiplIsRefusedWithAClearMessage) {
  const CFiles f = Fixture("pipl", 3, 8);
  // Three refusals at different stages: a damaged PiPL, a readable executable without one, and a
  // file that cannot be read. The missing "parameters: result" shows that the broken module was
  // not even called for its parameters.
  CHostRun run = RunHost(GM_BROKEN_MODULE, {f.in, f.out});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("the module's PiPL is broken:")) << run.output;
  EXPECT_FALSE(run.Says("parameters: result"));
  // The host's own program serves as the module here: a valid executable that carries no PiPL.
  run = RunHost(GM_FILTERHOST_EXE, {f.in, f.out});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("has no PiPL resource")) << run.output;
  run = RunHost(WorkFile("no-such.8bf"), {f.in, f.out});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("cannot read the module")) << run.output;
}

TEST(FilterHostRun, ModesTheEnableConditionExcludesAreRefused) {
  const CFiles f = Fixture("modes", 3, 8);
  // "cmyk" is refused as a mode, "cmyk1" only because of the depth: with 8 bits it is accepted, as
  // the pixel tests below show.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--mode", "cmyk"},
                                               std::vector<std::string>{"--mode", "cmyk1", "--depth", "16"}}) {
    std::vector<std::string> all = args;
    all.push_back(f.in);
    all.push_back(f.out);
    const CHostRun run = RunHost(GM_FILTER_MODULE, all);
    EXPECT_EQ(run.exit, kExitCannotRun) << run.output;
    EXPECT_TRUE(run.Says("is not enabled for")) << run.output;
  }
}

struct CIdentityCase {
  const char* mode;
  int32_t channels;
  int32_t bits;
  // Whether the run gets a selection through `--mask`.
  bool mask;
};

TEST(FilterHostRun, PixelsReadAndWrittenBackThroughAdvanceStateComeOutUnchanged) {
  // The 41 by 29 images are not whole multiples of the 'tile' value 16 (41 = 2 * 16 + 9, 29 = 16 +
  // 13), so the sizes do not divide evenly.
  const CIdentityCase cases[] = {
      {"gray", 1, 8, false}, {"gray", 2, 16, true}, {"rgb", 3, 8, true},    {"rgb", 4, 16, false},
      {"rgb", 4, 8, true},   {"lab", 3, 8, false},  {"lab", 3, 16, true},   {"cmyk1", 3, 8, false},
  };
  const std::string maskFile = WorkFile("identity-mask.pnm");
  const std::string tileFile = PlayFile("tile.txt", "'tile' long 16");
  CRaster mask = MakeRaster(41, 29, 1, 8, 3);
  // With one channel and a width of 41, i % 41 is the column: columns 0 to 4 become unselected and
  // the rest keep their values. Sample 45 is column 4 and is cleared, sample 46 is column 5 and
  // stays.
  for (size_t i = 0; i < mask.samples.size(); ++i) mask.samples[i] = (i % 41) < 5 ? 0 : mask.samples[i];
  ASSERT_TRUE(WriteRaster(maskFile, mask));
  for (const CIdentityCase& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.channels) + "x" + std::to_string(c.bits) +
                 (c.mask ? " masked" : ""));
    const CFiles f = Fixture(std::string("identity-") + c.mode + std::to_string(c.channels) + "-" +
                                 std::to_string(c.bits) + (c.mask ? "m" : ""),
                             c.channels, c.bits, 41, 29);
    std::vector<std::string> args = {"--mode", c.mode, "--play", tileFile, f.in, f.out};
    // Options go in front because the input and output paths must stay last.
    if (c.mask) args.insert(args.begin(), {"--mask", maskFile});
    const CHostRun run = RunHost(GM_STANDIN_MODULE, args);
    ASSERT_EQ(run.exit, kExitSuccess) << run.output;
    ExpectBalanced(run);
    EXPECT_TRUE(run.Says("pixels: 0 of")) << run.output;
    // Guards against an empty success, since a filter that never asked for pixels would leave them
    // unchanged too. The leading comma and space keep "10 advanceState calls" from matching.
    EXPECT_FALSE(run.Says(", 0 advanceState calls")) << run.output;
    // In "lab" the output file is not compared with the input; there the host's count of changed
    // pixels above is the check.
    if (std::string(c.mode) != "lab") ExpectUnchangedOutput(f);
  }
}

// A host that honours only plane requests from plane 0, answering any other with plane
// 0, gets from the real filter exactly the pixels a host that honours every plane gets,
// in every mode and depth, with and without transparency and a selection.
TEST(FilterHostRun, AHostThatTakesPlanesFromZeroOnlyGetsTheSamePixels) {
  // Fourteen cases, each run under both kinds of host. "cmyk1" appears with 8 bits only, as the
  // enable condition excludes it at 16.
  const CIdentityCase cases[] = {
      {"gray", 1, 8, false},  {"gray", 2, 8, true},  {"gray", 1, 16, true}, {"gray", 2, 16, false},
      {"rgb", 3, 8, true},    {"rgb", 4, 8, false},  {"rgb", 3, 16, false}, {"rgb", 4, 16, true},
      {"lab", 3, 8, true},    {"lab", 4, 8, false},  {"lab", 3, 16, false}, {"lab", 4, 16, true},
      {"cmyk1", 3, 8, false}, {"cmyk1", 4, 8, true},
  };
  const std::string maskFile = WorkFile("from-zero-mask.pnm");
  CRaster mask = MakeRaster(41, 29, 1, 8, 5);
  for (size_t i = 0; i < mask.samples.size(); ++i) mask.samples[i] = (i % 41) < 7 ? 0 : mask.samples[i];
  ASSERT_TRUE(WriteRaster(maskFile, mask));
  for (const CIdentityCase& c : cases) {
    const std::string name = std::string("from-zero-") + c.mode + std::to_string(c.channels) + "-" +
                             std::to_string(c.bits) + (c.mask ? "m" : "");
    SCOPED_TRACE(name);
    CFiles f = Fixture(name, c.channels, c.bits, 41, 29);
    if (c.channels % 2 == 0) {
      // Mostly opaque, so that the filter's changes show through the transparency.
      const uint16_t opaque = c.bits == 16 ? 65535 : 255;
      // Starts at the first pixel's last channel and steps a pixel at a time, so i / channels is
      // the pixel's index. With four 8-bit channels, sample 3 (pixel 0) becomes 127, samples 7 to
      // 19 (pixels 1 to 4) 255, and sample 23 (pixel 5) 127 again.
      for (size_t i = size_t(c.channels) - 1; i < f.raster.samples.size(); i += size_t(c.channels))
        f.raster.samples[i] = (i / size_t(c.channels)) % 5 == 0 ? uint16_t(opaque / 2) : opaque;
      // Fixture has already written the earlier samples, so the file must be replaced before the
      // host reads it.
      ASSERT_TRUE(WriteRaster(f.in, f.raster));
    }
    std::vector<std::string> args = {"--mode", c.mode, f.in};
    if (c.mask) args.insert(args.begin(), {"--mask", maskFile});
    CRaster outputs[2];
    // The flag is also the index into `outputs`: 0 for the host that honours every plane, 1 for
    // the one that starts at plane 0.
    for (bool fromZeroOnly : {false, true}) {
      std::vector<std::string> all = args;
      if (fromZeroOnly) all.insert(all.begin(), "--planes-from-zero-only");
      // Each kind of host writes its own file, and the extension again follows the transparency
      // channel.
      const std::string out =
          WorkFile(name + (fromZeroOnly ? "-zero" : "-all") + (c.channels % 2 == 0 ? ".pam" : ".pnm"));
      all.push_back(out);
      const CHostRun run = RunHost(GM_FILTER_MODULE, all);
      ASSERT_EQ(run.exit, kExitSuccess) << run.output;
      ExpectBalanced(run);
      EXPECT_FALSE(run.Says("pixels: 0 of")) << run.output;  // the filter changed the image
      // The filter never asked for planes that do not start at plane 0.
      EXPECT_FALSE(run.Says("served as planes")) << run.output;
      ASSERT_TRUE(ReadRaster(out, outputs[fromZeroOnly])) << out;
    }
    EXPECT_EQ(outputs[1].channels, outputs[0].channels);
    EXPECT_EQ(outputs[1].bits, outputs[0].bits);
    // Equality counts only because each run was shown above to have changed the image; two
    // untouched copies would be equal as well.
    EXPECT_TRUE(outputs[1].samples == outputs[0].samples);
  }
  // A filter that asks one plane a call is answered from plane 0 for the others.
  const CFiles f = Fixture("from-zero-standin", 3, 8);
  // The counterpart of the check in the loop: it proves that the host does report a request it
  // serves from plane 0, so the report's absence for the real filter means something.
  const CHostRun run = RunHost(GM_STANDIN_MODULE, {"--planes-from-zero-only", f.in, f.out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(run.Says("planes in 1..1 asked: served as planes 0..0")) << run.output;
  EXPECT_TRUE(run.Says("planes out 2..2 asked: served as planes 0..0")) << run.output;
}

TEST(FilterHostRun, AFailingAdvanceStateEndsTheCallWithItsCode) {
  // A fault without a colon ends the call with -128; in "5:-25" the code follows the colon.
  for (const auto& [fault, code] : {std::pair<const char*, const char*>{"2", "-128"}, {"5:-25", "-25"}}) {
    const CFiles f = Fixture(std::string("fault-") + code, 3, 8, 40, 40);
    const CHostRun run = RunHost(GM_STANDIN_MODULE, {"--fail-advance", fault, f.in, f.out});
    EXPECT_EQ(run.exit, kExitModuleError) << run.output;
    EXPECT_TRUE(run.Says(std::string("start: result ") + code)) << run.output;
    EXPECT_TRUE(run.Says("output: not written")) << run.output;
    // After a failed start the finish call must not be made.
    EXPECT_FALSE(run.Says("finish: result")) << run.output;
    EXPECT_FALSE(FileExists(f.out));
    ExpectBalanced(run);
  }
}

TEST(FilterHostRun, RecordsWhatTheModuleReturnsAndPlaysItBack) {
  const CFiles f = Fixture("record", 3, 8);
  const std::string played = WorkFile("played.txt"), recorded = WorkFile("recorded.txt");
  const std::string text = "GMDESC 1\n'tile' long 8\n";
  std::string error;
  ASSERT_TRUE(WriteFileBytes(Utf8ToWide(played), text.data(), text.size(), error)) << error;
  CHostRun run = RunHost(GM_STANDIN_MODULE, {"--play", played, "--set", "stvK=5", "--play-info", "0", "--record",
                                             recorded, f.in, f.out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(run.Says("descriptor passed: 2 keys, playInfo 0")) << run.output;
  EXPECT_TRUE(run.Says("recorded: 3 keys")) << run.output;
  // The same file is played and recorded to, so the three recorded keys go back in and three must
  // come out again: a recording survives being replayed.
  run = RunHost(GM_STANDIN_MODULE, {"--play", recorded, "--play-info", "1", "--record", recorded, f.in, f.out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(run.Says("descriptor passed: 3 keys, playInfo 1")) << run.output;
  EXPECT_TRUE(run.Says("recorded: 3 keys")) << run.output;
  // A silent run records nothing.
  run = RunHost(GM_STANDIN_MODULE, {"--play", recorded, "--record", WorkFile("silent.txt"), f.in, f.out});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  EXPECT_TRUE(run.Says("recorded: nothing")) << run.output;
  EXPECT_FALSE(FileExists(WorkFile("silent.txt")));
  // An image stands in for the descriptor file, so its first line is not the required header.
  run = RunHost(GM_STANDIN_MODULE, {"--play", f.in, f.in, f.out});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("the first line must be")) << run.output;
}

TEST(FilterHostRun, AModuleThatCrashesIsReportedNotFatal) {
  const CFiles f = Fixture("crash", 3, 8);
  const CHostRun run = RunHost(GM_STANDIN_MODULE, {"--play", PlayFile("crash.txt", "'cRsh' long 1"), "--play-info", "0", f.in, f.out});
  EXPECT_EQ(run.exit, kExitCrashed) << run.output;
  // The host catches the exception, an access violation, and ends with its own status. The text
  // stops before the closing bracket because only this beginning is fixed here.
  EXPECT_TRUE(run.Says("the module crashed (exception 0xC0000005")) << run.output;
  // The parameters call had already succeeded, which places the crash later in the sequence.
  EXPECT_TRUE(run.Says("parameters: result 0")) << run.output;
  EXPECT_FALSE(FileExists(f.out));
}

TEST(FilterHostRun, BadCommandLinesAndFilesSayWhy) {
  // The complaint concerns the depth, so the two image names need not exist.
  CHostRun run = RunHost(GM_FILTER_MODULE, {"--depth", "7", "a.png", "b.png"});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("--depth takes 8 or 16")) << run.output;
  run = RunHost(GM_FILTER_MODULE, {WorkFile("missing.png"), WorkFile("out.png")});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("cannot read")) << run.output;
  const CFiles f = Fixture("badmask", 3, 8);
  const std::string empty = WorkFile("empty-mask.pnm");
  // The mask has the fixture's default size of 23 by 17, so that its content, all zero and thus
  // nothing selected, is the reason for the refusal.
  CRaster zero = MakeRaster(23, 17, 1, 8, 1);
  for (uint16_t& v : zero.samples) v = 0;
  ASSERT_TRUE(WriteRaster(empty, zero));
  run = RunHost(GM_FILTER_MODULE, {"--mask", empty, f.in, f.out});
  EXPECT_EQ(run.exit, kExitCannotRun);
  EXPECT_TRUE(run.Says("selects nothing")) << run.output;
}

}  // namespace
