// The scripts of filterhost's --ui-script: every kind of step with its defaults,
// quoting and comments, key specifications, and bad lines refused with their numbers.
#include <gtest/gtest.h>

#include "tools/host/UiScript.h"

using namespace gm::filterhost;

namespace {

// Parses a script that must be valid. A refusal is recorded with the parser's message but does not
// stop the test, so callers that index the result check its size first.
std::vector<CUiStep> ParseOk(const std::string& text) {
  std::vector<CUiStep> steps;
  std::string error;
  EXPECT_TRUE(ParseUiScript(text, steps, error)) << error;
  return steps;
}

// For scripts of a single step. When nothing was parsed it returns a default step instead of
// reading steps[0], so the test fails through the size check and goes on.
CUiStep One(const std::string& line) {
  const std::vector<CUiStep> steps = ParseOk(line);
  EXPECT_EQ(steps.size(), 1u) << line;
  return steps.empty() ? CUiStep{} : steps[0];
}

TEST(UiScript, EveryStepKindWithItsArguments) {
  // The script has 22 lines and 20 steps, since the comment and the blank line make none but still
  // count in the numbering. It also mixes in leading blanks, a trailing comment, a CRLF line end
  // and a # inside quotes.
  const std::vector<CUiStep> steps = ParseOk(
      "# a comment line\n"
      "wait-window \"\xE9\xA9\xB1\xE5\x8A\xA8 test\" 2500\n"  // "驱动 test"
      "\n"
      "  wait 300   # trailing comment\n"
      "wait-idle 800\r\n"
      "move 10 -4\n"
      "down 1 2 right\n"
      "up 3 4\n"
      "click 5 6 middle\n"
      "double-click 7 8\n"
      "right-click 9 10\n"
      "drag 1 2 30 40 5\n"
      "click-text \"\xE5\xA5\xBD\"\n"  // "好"
      "key ctrl+z\n"
      "keydown shift\n"
      "keyup shift\n"
      "type \"say \\\"hi\\\" \\\\ # not a comment\"\n"
      "wheel 50 60 -240 ctrl+shift\n"
      "screenshot Z:\\tmp\\shot.png\n"
      "dump \"C:\\with blank\\dump.txt\"\n"
      "close\n"
      "type \"C:\\dir\\\\\"\n");
  // An ASSERT, because the checks below index up to steps[19] and the loop reads as many entries
  // of the expected table as there are steps.
  ASSERT_EQ(steps.size(), 20u);
  const struct {
    EUiStep kind;
    int32_t line;
  } expected[] = {{EUiStep::kWaitWindow, 2}, {EUiStep::kWait, 4},      {EUiStep::kWaitIdle, 5},
                  {EUiStep::kMove, 6},       {EUiStep::kDown, 7},      {EUiStep::kUp, 8},
                  {EUiStep::kClick, 9},      {EUiStep::kDoubleClick, 10}, {EUiStep::kClick, 11},
                  {EUiStep::kDrag, 12},      {EUiStep::kClickText, 13}, {EUiStep::kKey, 14},
                  {EUiStep::kKeyDown, 15},   {EUiStep::kKeyUp, 16},    {EUiStep::kType, 17},
                  {EUiStep::kWheel, 18},     {EUiStep::kScreenshot, 19}, {EUiStep::kDump, 20},
                  {EUiStep::kClose, 21},     {EUiStep::kType, 22}};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(steps[i].line, expected[i].line) << i;
  }
  EXPECT_EQ(steps[0].text, "\xE9\xA9\xB1\xE5\x8A\xA8 test");
  EXPECT_EQ(steps[0].ms, 2500);
  EXPECT_EQ(steps[1].ms, 300);
  // This line ended in CRLF, so the value also shows that the carriage return does not spoil the
  // last argument.
  EXPECT_EQ(steps[2].ms, 800);
  EXPECT_EQ(steps[3].x1, 10);
  // Coordinates may be negative, which lets a step point left of or above the client area.
  EXPECT_EQ(steps[3].y1, -4);
  EXPECT_EQ(steps[4].button, EMouseButton::kRight);
  // The up step named no button, so left is the default.
  EXPECT_EQ(steps[5].button, EMouseButton::kLeft);
  EXPECT_EQ(steps[6].button, EMouseButton::kMiddle);
  EXPECT_EQ(steps[8].button, EMouseButton::kRight);  // right-click
  EXPECT_EQ(steps[8].x1, 9);
  EXPECT_EQ(steps[9].x2, 30);
  EXPECT_EQ(steps[9].y2, 40);
  // The field count changes meaning with the kind: the number of moves for a drag, the signed
  // delta for the wheel (-240 below), and 0 or 1 for a screenshot.
  EXPECT_EQ(steps[9].count, 5);
  EXPECT_EQ(steps[10].text, "\xE5\xA5\xBD");
  EXPECT_TRUE(steps[11].keys.ctrl);
  // The script says z in lower case; the key is stored as the capital, which is the virtual-key
  // code of a letter.
  EXPECT_EQ(steps[11].keys.key, 'Z');
  // Shift with nothing after it is the key itself, not a modifier of another one.
  EXPECT_EQ(steps[12].keys.key, 0x10);
  // Within quotes a backslash before a quote gives the quote and a doubled backslash gives one.
  // The # stays in the text because comments are not looked for inside quotes.
  EXPECT_EQ(steps[14].text, "say \"hi\" \\ # not a comment");
  EXPECT_EQ(steps[15].count, -240);
  EXPECT_TRUE(steps[15].keys.ctrl && steps[15].keys.shift && !steps[15].keys.alt);
  EXPECT_EQ(steps[16].text, "Z:\\tmp\\shot.png");
  // The backslashes before w and d stay as they are, so Windows paths need no doubling in the
  // middle of a quoted text.
  EXPECT_EQ(steps[17].text, "C:\\with blank\\dump.txt");
  // Before the closing quote the backslash has to be doubled. A single one would turn that quote
  // into part of the text and leave the text open.
  EXPECT_EQ(steps[19].text, "C:\\dir\\");  // a lone backslash is itself, a doubled one one
}

TEST(UiScript, DefaultsOfTheOptionalArguments) {
  // Expected values come from the parser's own constants, so a changed default does not break
  // these checks.
  EXPECT_EQ(One("wait-window \"A\"").ms, kDefaultWindowWaitMs);
  EXPECT_EQ(One("wait-idle").ms, kDefaultIdleWaitMs);
  const CUiStep drag = One("drag 0 0 10 10");
  EXPECT_EQ(drag.count, kDefaultDragMoves);
  EXPECT_EQ(drag.button, EMouseButton::kLeft);
  // The button stands where the number of moves could stand, so the count can be left out without
  // giving up the button.
  EXPECT_EQ(One("drag 0 0 10 10 right").button, EMouseButton::kRight);
  const CUiStep wheel = One("wheel 1 2 120");
  EXPECT_FALSE(wheel.keys.ctrl || wheel.keys.alt || wheel.keys.shift);
  EXPECT_TRUE(One("WHEEL 1 2 120 Alt").keys.alt);  // words in any case
  // A screenshot of the window alone, or of the screen with the popups over it.
  EXPECT_EQ(One("screenshot a.png").count, 0);
  const CUiStep screen = One("screenshot-screen \"b c.png\"");
  EXPECT_EQ(screen.kind, EUiStep::kScreenshot);
  // Both screenshot commands give the same kind; count is 0 for the window and 1 for the screen.
  EXPECT_EQ(screen.count, 1);
  EXPECT_EQ(screen.text, "b c.png");
  // The menu steps wait for a menu to open.
  const CUiStep menu = One("dump-menu menu.txt");
  EXPECT_EQ(menu.kind, EUiStep::kDumpMenu);
  EXPECT_EQ(menu.text, "menu.txt");
  EXPECT_EQ(menu.ms, kDefaultMenuWaitMs);
  EXPECT_EQ(One("dump-menu \"a b.txt\" 900").ms, 900);
  const CUiStep choose = One("choose-menu \"5 \xE9\xA2\x84\xE8\xA7\x88\"");  // "5 预览"
  EXPECT_EQ(choose.kind, EUiStep::kChooseMenu);
  EXPECT_EQ(choose.text, "5 \xE9\xA2\x84\xE8\xA7\x88");
  EXPECT_EQ(choose.ms, kDefaultMenuWaitMs);
  EXPECT_EQ(One("choose-menu \"Undo\" 250").ms, 250);
  // The mark is the three bytes EF BB BF. If they were kept, the first word would not be wait. The
  // escape \xBF ends where it should only because w is no hexadecimal digit.
  EXPECT_TRUE(ParseOk("\xEF\xBB\xBFwait 1\n").size() == 1);  // a byte-order mark first
  // A script without steps is valid, not an error: ParseOk also checks that the parser returned
  // true.
  EXPECT_TRUE(ParseOk("").empty());
  EXPECT_TRUE(ParseOk("# only comments\n\n   \n").empty());
}

TEST(UiScript, KeySpecifications) {
  // The last name is the key and those before it are modifiers, so ctrl+alt is the key alt (0x12)
  // with ctrl set. The plus of num+ belongs to the name, even in ctrl+num+. Function keys count up
  // from 0x70: f4 is 0x70 + 3 = 0x73 and F24 is 0x70 + 23 = 0x87. Keypad digits count from 0x60,
  // so num7 is 0x67.
  const struct {
    const char* spec;
    bool ctrl, alt, shift;
    uint8_t key;
    // Expected for the down arrow, delete, page down and the keypad's slash, which Windows marks
    // as extended keys, but not for the other keypad keys listed.
    bool extended;
  } cases[] = {
      {"ctrl+z", true, false, false, 'Z', false},    {"alt", false, false, false, 0x12, false},
      {"shift+down", false, false, true, 0x28, true}, {"enter", false, false, false, 0x0D, false},
      {"escape", false, false, false, 0x1B, false},  {"f4", false, false, false, 0x73, false},
      {"F24", false, false, false, 0x87, false},     {"ctrl+alt+0", true, true, false, '0', false},
      {"num+", false, false, false, 0x6B, false},    {"ctrl+num+", true, false, false, 0x6B, false},
      {"num-", false, false, false, 0x6D, false},    {"num7", false, false, false, 0x67, false},
      {"num/", false, false, false, 0x6F, true},     {"ctrl+alt", true, false, false, 0x12, false},
      {"Ctrl+Shift+Z", true, false, true, 'Z', false}, {"delete", false, false, false, 0x2E, true},
      {"pgdn", false, false, false, 0x22, true},     {"-", false, false, false, 0xBD, false},
      {"ctrl+=", true, false, false, 0xBB, false},   {"space", false, false, false, 0x20, false},
      {"tab", false, false, false, 0x09, false},     {"backspace", false, false, false, 0x08, false},
  };
  for (const auto& c : cases) {
    CKeySpec k;
    ASSERT_TRUE(ParseKeySpec(c.spec, k)) << c.spec;
    EXPECT_EQ(k.ctrl, c.ctrl) << c.spec;
    EXPECT_EQ(k.alt, c.alt) << c.spec;
    EXPECT_EQ(k.shift, c.shift) << c.spec;
    EXPECT_EQ(k.key, c.key) << c.spec;
    EXPECT_EQ(k.extended, c.extended) << c.spec;
  }
  // Refused are a missing key after a modifier, function numbers just outside 1 to 24 or with a
  // leading zero, num without a single digit or sign, unknown names and modifiers, and a non-ASCII
  // letter. A lone + is refused too, although - and = are keys.
  for (const char* bad : {"", "ctrl+", "alt+", "f0", "f25", "f01", "num", "num10", "ctrl+zz", "hyper+a", "+", "\xC3\xA9"}) {
    CKeySpec k;
    EXPECT_FALSE(ParseKeySpec(bad, k)) << bad;
  }
}

TEST(UiScript, BadLinesAreRefusedWithTheirNumbers) {
  // Numbers that are missing, negative, fractional or too large share one message per argument.
  // Quotes matter both ways: titles, labels and texts to type need them, while step names and keys
  // must not have them. In the choose-menu case with 1 and 2, the 1 is taken as milliseconds and
  // only the 2 is reported as too much.
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"wait 1\nfly 1 2\n", "line 2: unknown step fly"},
      {"\"wait\" 1\n", "line 1: unknown step"},
      {"wait-window Grainmend\n", "line 1: wait-window needs a window title in double quotes"},
      {"wait-window \"A\" soon\n", "line 1: wait-window needs milliseconds"},
      {"wait\n", "line 1: wait needs milliseconds"},
      {"wait -5\n", "line 1: wait needs milliseconds"},
      {"wait 600001\n", "line 1: wait needs milliseconds"},
      {"\n\nclick 1\n", "line 3: click needs client coordinates"},
      {"click 1 2.5\n", "line 1: click needs client coordinates"},
      {"click 1 40000\n", "line 1: click needs client coordinates"},
      {"click 1 2 3\n", "line 1: click takes the button left, right or middle, not 3"},
      {"right-click 1 2 left\n", "line 1: right-click takes no more"},
      {"drag 1 2 3\n", "line 1: drag needs client coordinates"},
      {"drag 1 2 3 4 0\n", "line 1: drag takes 1 to 1000 moves"},
      {"click-text OK\n", "line 1: click-text needs a text in double quotes"},
      {"key\n", "line 1: key needs a key"},
      {"key ctrl+\n", "line 1: key needs a key such as ctrl+z, alt, shift+down, enter, f4 or num+, not ctrl+"},
      {"key \"a\"\n", "line 1: key needs a key"},
      {"type\n", "line 1: type needs a text in double quotes"},
      {"type \"open\n", "line 1: a text lacks its closing quote"},
      {"type \"a\"b\n", "line 1: a closing quote must end its word"},
      {"wheel 1 2 0\n", "line 1: wheel needs a DELTA"},
      {"wheel 1 2 120 meta\n", "line 1: wheel takes the modifiers ctrl, alt, shift"},
      {"screenshot\n", "line 1: screenshot needs a file name"},
      {"screenshot-screen\n", "line 1: screenshot-screen needs a file name"},
      {"dump \"\"\n", "line 1: dump needs a file name"},
      {"dump-menu\n", "line 1: dump-menu needs a file name"},
      {"dump-menu m.txt soon\n", "line 1: dump-menu needs milliseconds"},
      {"choose-menu Undo\n", "line 1: choose-menu needs an item's label in double quotes"},
      {"choose-menu \"Undo\" 1 2\n", "line 1: choose-menu takes no more than it was given: 2"},
      {"close now\n", "line 1: close takes no more than it was given: now"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by the previous script cannot satisfy the check.
    std::vector<CUiStep> steps;
    std::string error;
    // One bad line refuses the whole script, even after a good one as in the first case.
    EXPECT_FALSE(ParseUiScript(c.script, steps, error)) << c.script;
    // rfind with position 0 matches only at the start, so says is a prefix and the message may go
    // on after it. The script and the actual message are printed on a mismatch.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.script << " -> " << error;
  }
}

}  // namespace
