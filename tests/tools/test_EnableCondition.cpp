// The PiPL's enable condition as the host evaluates it: the module's own condition
// over every image mode and target-channel count, the language's edges, and refusals.
#include <gtest/gtest.h>

#include "tools/host/EnableCondition.h"

using namespace gm::filterhost;

namespace {

// Because && binds tighter than ||, the one-channel limit applies only to the CMYK and
// multichannel modes. The modes in the list are accepted whatever the target count.
constexpr const char* kModuleCondition =
    "in (PSHOP_ImageMode, RGBMode, LabMode, GrayScaleMode, RGB48Mode, Gray16Mode, Lab48Mode) || "
    "(PSHOP_ImageMode == CMYKMode || PSHOP_ImageMode == MultichannelMode) && (PSHOP_NumTargetChannels == 1)";

struct CModeCase {
  int32_t mode;
  int32_t targets;
  bool enabled;
};

// Covers modes 0 to 15. Modes 4 and 7 appear with one target and with more, which flips the
// answer; mode 3 appears with 3 and 1, which does not.
const CModeCase kModeCases[] = {
    {0, 1, false},  {1, 1, true},   {2, 1, false},  {3, 3, true},   {3, 1, true},  {4, 4, false},
    {4, 1, true},   {4, 2, false},  {5, 3, false},  {6, 3, false},  {7, 1, true},  {7, 3, false},
    {8, 1, false},  {9, 3, true},   {9, 1, true},   {10, 1, true},  {11, 3, true}, {12, 3, true},
    {13, 1, false}, {13, 4, false}, {14, 1, false}, {15, 1, false},
};

TEST(EnableCondition, TheModulesConditionOverModesAndTargetChannels) {
  for (const CModeCase& c : kModeCases) {
    CEnableFacts facts;
    facts.imageMode = c.mode;
    facts.targetChannels = c.targets;
    // Starting from the opposite of the expected answer makes the check fail if the evaluator
    // returns success without writing its output.
    bool enabled = !c.enabled;
    std::string error;
    ASSERT_TRUE(EvaluateEnableCondition(kModuleCondition, facts, enabled, error)) << error;
    EXPECT_EQ(enabled, c.enabled) << ImageModeName(c.mode) << " with " << c.targets << " targets";
  }
}

TEST(EnableCondition, OperatorsAndPrecedence) {
  // All cases run on default facts, so the expected values also pin those defaults: mode 3, depth
  // 8, one to three target channels, no selection and no transparency. In the first case, grouping
  // from the left would give (true || false) && false, which is false, not true.
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"true || false && false", true},  // && binds tighter
      {"(true || false) && false", false},
      {"!false", true},
      {"!(PSHOP_ImageDepth == 8)", false},
      {"PSHOP_ImageDepth >= 16", false},
      {"PSHOP_ImageDepth < 16 && PSHOP_ImageDepth <= 8 && PSHOP_ImageDepth > 1", true},
      {"PSHOP_ImageMode != 3", false},
      {"in (PSHOP_NumTargetChannels, 1, 2, 3)", true},
      {"in (4, 1, 2, 3)", false},
      {"PSHOP_HasSelection || PSHOP_HasTransparency", false},
      {"  RGB48Mode==11  ", true},
  };
  for (const auto& c : cases) {
    bool enabled = !c.expected;
    std::string error;
    ASSERT_TRUE(EvaluateEnableCondition(c.text, CEnableFacts{}, enabled, error)) << c.text << ": " << error;
    EXPECT_EQ(enabled, c.expected) << c.text;
  }
}

// A malformed condition has to be told apart from one that evaluates to false, so the call itself
// fails and the message gives the character position.
TEST(EnableCondition, BrokenConditionsAreErrorsNotFalse) {
  const char* const cases[] = {
      "",
      "in (PSHOP_ImageMode)",
      "PSHOP_ImageMode == ",
      "PSHOP_ImageMode == FancyMode",
      "(true",
      "true)",
      "true &",
      "PSHOP_ImageMode = 3",
      "99999999999",
      "true # comment",
  };
  for (const char* text : cases) {
    bool enabled = true;
    std::string error;
    EXPECT_FALSE(EvaluateEnableCondition(text, CEnableFacts{}, enabled, error)) << text;
    EXPECT_NE(error.find("at character"), std::string::npos) << text << ": " << error;
  }
  // The 200 parentheses are balanced and the expression is well formed, so only the nesting depth
  // can be the reason for the refusal.
  std::string deep(200, '(');
  deep += "true" + std::string(200, ')');
  bool enabled = false;
  std::string error;
  EXPECT_FALSE(EvaluateEnableCondition(deep, CEnableFacts{}, enabled, error));
}

TEST(EnableCondition, ModeBytesReadBitFifteenMinusMode) {
  // Mode 0 is the top bit of the first byte. 0x5D is 01011101, which allows modes 1, 3, 4, 5 and
  // 7; 0x40 in the second byte allows mode 9.
  const uint8_t modes[] = {0x5D, 0x40, 0x00, 0x00};  // grey, RGB, CMYK, HSL, multichannel, Lab
  const bool expected[16] = {false, true, false, true, true, true, false, true,
                             false, true, false, false, false, false, false, false};
  for (int32_t mode = 0; mode < 16; ++mode) EXPECT_EQ(ModeBytesAllow(modes, 4, mode), expected[mode]) << mode;
  // With a length of one byte, mode 1 is refused even though its bit is set in 0x5D.
  EXPECT_FALSE(ModeBytesAllow(modes, 1, 1));
  EXPECT_EQ(ImageModeName(11), "RGB48Mode");
}

}  // namespace
