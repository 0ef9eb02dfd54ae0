// filterhost's command line: what each option sets, and the refusals a user sees.
#include <gtest/gtest.h>

#include "host/HostInterface.h"
#include "tools/host/HostOptions.h"

using namespace gm::host;
using namespace gm::filterhost;

namespace {

bool Parse(std::vector<std::string> args, CHostOptions& out, std::string& error) {
  return ParseHostOptions(args, out, error);
}

TEST(HostOptions, EveryOptionSetsItsField) {
  CHostOptions o;
  std::string error;
  // One command line carries nearly every option, and some need another: --channel needs cmyk1 and
  // --ui-script needs --dialog. The two bare words are input and output, in that order.
  ASSERT_TRUE(Parse({"--module", "m.8bf", "in.png", "out.tif", "--dialog", "--about", "--depth", "16", "--mode",
                     "cmyk1", "--channel", "1", "--mask", "sel.png", "--record", "r.txt", "--play", "p.txt",
                     "--play-info", "0", "--set", "stvK=150", "--set", "'st4B'=-3", "--withhold", "colorspace",
                     "--withhold", "basic", "--fail-advance", "3:-25", "--report", "rep.txt", "--verbose",
                     "--progress", "--ui-script", "steps.txt"},
                    o, error))
      << error;
  EXPECT_EQ(o.module, "m.8bf");
  EXPECT_EQ(o.input, "in.png");
  EXPECT_EQ(o.output, "out.tif");
  EXPECT_TRUE(o.dialog);
  EXPECT_TRUE(o.about);
  EXPECT_EQ(o.depth, 16);
  EXPECT_EQ(o.model, EColorModel::kCMYK);
  EXPECT_EQ(o.targetChannel, 1);
  EXPECT_EQ(o.mask, "sel.png");
  EXPECT_EQ(o.record, "r.txt");
  EXPECT_EQ(o.play, "p.txt");
  // --dialog alone would make this 1; the explicit --play-info 0 wins.
  EXPECT_EQ(o.PlayInfo(), 0);
  // Repeated --set options are kept in order, with the quotes round a key optional; repeated
  // --withhold options gather in a set.
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0].key, FourCC("stvK"));
  EXPECT_EQ(o.settings[0].value, 150);
  EXPECT_EQ(o.settings[1].key, FourCC("st4B"));
  EXPECT_EQ(o.settings[1].value, -3);
  EXPECT_EQ(o.withheld, (std::set<ESuite>{ESuite::kColorSpace, ESuite::kBasic}));
  // The call to fail and the code it answers, split at the colon.
  EXPECT_EQ(o.failAdvanceCall, 3);
  EXPECT_EQ(o.failAdvanceCode, -25);
  EXPECT_EQ(o.report, "rep.txt");
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.progress);
  EXPECT_EQ(o.uiScript, "steps.txt");
  EXPECT_FALSE(o.keys);
}

TEST(HostOptions, DefaultsFollowTheDialogSwitch) {
  // One object serves every parse here, so each call has to start from the defaults: input is
  // empty after --about only if the earlier a.png was cleared.
  CHostOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--module", "m", "a.png", "b.png"}, o, error)) << error;
  EXPECT_EQ(o.PlayInfo(), 2);
  EXPECT_EQ(o.depth, 0);
  EXPECT_FALSE(o.modeGiven);
  ASSERT_TRUE(Parse({"--module", "m", "a.png", "b.png", "--dialog", "--mode", "cmyk1", "--fail-advance", "2"}, o, error));
  EXPECT_EQ(o.PlayInfo(), 1);
  EXPECT_EQ(o.targetChannel, 3);  // black
  EXPECT_EQ(o.failAdvanceCode, -128);
  // --about and --keys need a module but no images, and --help needs neither.
  ASSERT_TRUE(Parse({"--module", "m", "--about"}, o, error)) << error;
  EXPECT_TRUE(o.input.empty());
  ASSERT_TRUE(Parse({"--module", "m", "--keys"}, o, error)) << error;
  EXPECT_TRUE(o.keys);
  EXPECT_FALSE(o.verbose);
  EXPECT_FALSE(o.progress);
  ASSERT_TRUE(Parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
}

TEST(HostOptions, RefusalsSayWhat) {
  // says is the part of the message that must name the culprit. Some numbers are refused for their
  // size: 99999999999 does not fit 32 bits and 40000 does not fit a 16-bit result code. Call 0
  // does not exist, as calls count from 1.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"a.png", "b.png"}, "no module"},
      {{"--module", "m", "a.png"}, "input and an output"},
      {{"--module", "m", "a", "b", "c"}, "too many"},
      {{"--module", "m", "a", "b", "--depth", "12"}, "--depth"},
      {{"--module", "m", "a", "b", "--mode", "hsl"}, "--mode"},
      {{"--module", "m", "a", "b", "--set", "stv=1"}, "--set"},
      {{"--module", "m", "a", "b", "--set", "stvK=1.5"}, "--set"},
      {{"--module", "m", "a", "b", "--set", "stvK=99999999999"}, "--set"},
      {{"--module", "m", "a", "b", "--withhold", "everything"}, "--withhold"},
      {{"--module", "m", "a", "b", "--fail-advance", "0"}, "--fail-advance"},
      {{"--module", "m", "a", "b", "--fail-advance", "2:40000"}, "--fail-advance"},
      {{"--module", "m", "a", "b", "--channel", "1"}, "cmyk1"},
      {{"--module", "m", "a", "b", "--play-info", "3"}, "--play-info"},
      {{"--module", "m", "a", "b", "--bogus"}, "unknown option"},
      {{"--module"}, "needs a value"},
      {{"--module", "m", "a", "b", "--ui-script", "s.txt"}, "needs --dialog"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that no value accepted earlier can hide a refusal.
    CHostOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // An option that parses but is absent from the usage text would stay unknown to a user.
  EXPECT_NE(HostUsage().find("--withhold"), std::string::npos);
  EXPECT_NE(HostUsage().find("--ui-script FILE"), std::string::npos);
}

TEST(HostOptions, PlanesFromZeroOnlyIsOffUnlessAsked) {
  CHostOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--module", "m", "a.png", "b.png"}, o, error)) << error;
  EXPECT_FALSE(o.planesFromZeroOnly);
  // The switch stands right before the file names here, so it must not swallow a.png as its value.
  ASSERT_TRUE(Parse({"--module", "m", "--planes-from-zero-only", "a.png", "b.png"}, o, error)) << error;
  EXPECT_TRUE(o.planesFromZeroOnly);
  EXPECT_NE(HostUsage().find("--planes-from-zero-only"), std::string::npos);
}

}  // namespace
