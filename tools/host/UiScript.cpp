/*
 * Turns the text of a UI script into a list of steps, one for each line that holds words.
 * ParseUiScript cuts the text into lines, Tokenize splits a line into words and quoted texts, and
 * CStepParser matches the first word and reads the others from left to right into a step. The
 * first bad line ends the parse, and its number is put before the reason. Key names go through
 * ParseKeySpec, which callers can also use by itself.
 */
#include "tools/host/UiScript.h"

#include <cerrno>
#include <cstdlib>

namespace gm::filterhost {

namespace {

// A piece of a line. `quoted` keeps "left" in quotes apart from the bare word: verbs, numbers,
// buttons and keys have to be bare, texts have to be quoted, and file names may be either.
struct CToken {
  std::string text;
  bool quoted = false;
  std::string raw;  // a quoted text as written, for paths, whose backslashes are their own
};

// Splits a line into words and quoted texts; false, with the reason, for a broken quote.
// Inside quotes \" and \\ stand for " and \; any other backslash is itself.
bool Tokenize(const std::string& line, std::vector<CToken>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // A carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Starts a comment just where a new word could begin; in a#b the # belongs to the word.
      break;
    } else if (c == '"') {
      CToken token{"", true, ""};
      for (++i;; ++i) {
        if (i >= line.size()) return error = "a text lacks its closing quote", false;
        if (line[i] == '"') break;
        token.raw += line[i];
        // `raw` gets both characters of the pair, `text` the second alone: a\\b in quotes gives
        // raw a\\b and text a\b, while C:\temp is the same in both. Stepping over the pair here
        // also keeps \" from ending the text.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          token.raw += line[++i];
        }
        token.text += line[i];
      }
      ++i;
      // Refuses "a"b, which would otherwise split into two words unnoticed. A comment may follow
      // the quote directly.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        return error = "a closing quote must end its word", false;
      out.push_back(std::move(token));
    } else {
      CToken token;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token.text += line[i++];
      // Lets Path read `raw` without asking whether the word was quoted.
      token.raw = token.text;
      out.push_back(std::move(token));
    }
  }
  return true;
}

// Changes ASCII letters alone, so the result does not depend on the locale and UTF-8 bytes pass
// through.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The range has to lie within int32_t, as the result is narrowed to it. v is untouched on failure.
// Empty text is refused up front, since strtoll would give 0 for it with nothing left over.
bool ParseNumber(const CToken& token, int64_t low, int64_t high, int32_t& v) {
  if (token.quoted || token.text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(token.text.c_str(), &end, 10);
  // The end test refuses trailing characters, as in 12px; errno catches numbers too large for long
  // long.
  if (*end != '\0' || errno != 0 || n < low || n > high) return false;
  v = int32_t(n);
  return true;
}

struct CNamedKey {
  const char* name;
  uint8_t key;
  bool extended;
};

// Names are in lower case because ParseKeyName compares them with lowered text. Several names may
// share a code, such as esc and escape. The `extended` flag belongs to the entry: num/ has it,
// num* does not.
constexpr CNamedKey kNamedKeys[] = {
    {"backspace", 0x08, false}, {"tab", 0x09, false},      {"enter", 0x0D, false},   {"return", 0x0D, false},
    {"shift", 0x10, false},     {"ctrl", 0x11, false},     {"control", 0x11, false}, {"alt", 0x12, false},
    {"pause", 0x13, false},     {"capslock", 0x14, false}, {"escape", 0x1B, false},  {"esc", 0x1B, false},
    {"space", 0x20, false},     {"pageup", 0x21, true},    {"pgup", 0x21, true},     {"pagedown", 0x22, true},
    {"pgdn", 0x22, true},       {"end", 0x23, true},       {"home", 0x24, true},     {"left", 0x25, true},
    {"up", 0x26, true},         {"right", 0x27, true},     {"down", 0x28, true},     {"insert", 0x2D, true},
    {"ins", 0x2D, true},        {"delete", 0x2E, true},    {"del", 0x2E, true},      {"apps", 0x5D, true},
    {"num*", 0x6A, false},      {"num+", 0x6B, false},     {"num-", 0x6D, false},    {"num.", 0x6E, false},
    {"num/", 0x6F, true},       {";", 0xBA, false},        {"=", 0xBB, false},       {",", 0xBC, false},
    {"-", 0xBD, false},         {".", 0xBE, false},        {"/", 0xBF, false},       {"`", 0xC0, false},
    {"[", 0xDB, false},         {"\\", 0xDC, false},       {"]", 0xDD, false},       {"'", 0xDE, false},
};

// Expects a name in lower case without modifiers. `out` changes when a name matches and is left
// alone otherwise.
bool ParseKeyName(const std::string& name, CKeySpec& out) {
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
    // Letters use the code of their capital and digits their own character code: z gives 0x5A, 7
    // gives 0x37.
    out.key = uint8_t(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
    return true;
  }
  if (name.size() == 4 && name.compare(0, 3, "num") == 0 && name[3] >= '0' && name[3] <= '9') {
    // num5 gives 0x60 + 5 = 0x65.
    out.key = uint8_t(0x60 + (name[3] - '0'));
    return true;
  }
  if (name.size() >= 2 && name[0] == 'f') {
    const CToken digits{name.substr(1), false, ""};
    int32_t n = 0;
    // f4 gives 0x70 + 4 - 1 = 0x73. A leading zero, as in f04, is refused, and f25 is out of
    // range; both then find no match in the table.
    if (digits.text[0] != '0' && ParseNumber(digits, 1, 24, n)) {
      out.key = uint8_t(0x70 + n - 1);
      return true;
    }
  }
  for (const CNamedKey& k : kNamedKeys) {
    if (name == k.name) {
      out.key = k.key;
      out.extended = k.extended;
      return true;
    }
  }
  return false;
}

// Takes a leading "ctrl+", "alt+" or "shift+" off the text when a key name follows it.
bool TakeModifier(std::string& text, CKeySpec& out) {
  struct CPrefix {
    const char* prefix;
    bool CKeySpec::*flag;
  };
  static const CPrefix kPrefixes[] = {{"ctrl+", &CKeySpec::ctrl},
                                      {"control+", &CKeySpec::ctrl},
                                      {"alt+", &CKeySpec::alt},
                                      {"shift+", &CKeySpec::shift}};
  for (const CPrefix& p : kPrefixes) {
    const std::string prefix = p.prefix;
    // The text has to be longer than the prefix, so something is left to be the key. A bare "ctrl"
    // has no plus and stays a key of its own, and the plus of "num+" is not taken for a separator.
    if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
      out.*p.flag = true;
      text.erase(0, prefix.size());
      return true;
    }
  }
  return false;
}

// `known` carries the verdict; the left button returned for an unknown name is just a filler.
EMouseButton ButtonNamed(const std::string& name, bool& known) {
  known = true;
  if (name == "left") return EMouseButton::kLeft;
  if (name == "right") return EMouseButton::kRight;
  if (name == "middle") return EMouseButton::kMiddle;
  known = false;
  return EMouseButton::kLeft;
}

// "ctrl", "alt", "shift" or several joined with "+".
bool ParseModifiers(const std::string& text, CKeySpec& out) {
  const std::string words = Lower(text);
  size_t start = 0;
  for (;;) {
    const size_t plus = words.find('+', start);
    // For "ctrl+shift" the plus is at 4, so the words are "ctrl" and, from 5 on, "shift". An empty
    // word, as in "ctrl+", matches no modifier and fails.
    const std::string word = words.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (word == "ctrl" || word == "control") out.ctrl = true;
    else if (word == "alt") out.alt = true;
    else if (word == "shift") out.shift = true;
    else return false;
    if (plus == std::string::npos) return true;
    start = plus + 1;
  }
}

// One line's words into a step; false, with the reason, when they do not make one.
class CStepParser {
 public:
  // Both arguments are kept by reference and have to outlive the parser. The tokens must not be
  // empty, since the first is read as the verb without a check.
  CStepParser(const std::vector<CToken>& tokens, CUiStep& step) : mTokens(tokens), mStep(step) {}

  bool Parse(std::string& error) {
    // A quoted first word becomes an empty verb, which matches no step and reaches the error at
    // the end. In the chains below each reader takes its own words and stops the line on failure;
    // Done comes last to refuse leftovers and set the kind.
    const std::string verb = mTokens[0].quoted ? std::string() : Lower(mTokens[0].text);
    if (verb == "wait-window") return Text("a window title", error) && OptionalMs(kDefaultWindowWaitMs, error) && Done(error, EUiStep::kWaitWindow);
    if (verb == "wait") return Ms(error) && Done(error, EUiStep::kWait);
    if (verb == "wait-idle") return OptionalMs(kDefaultIdleWaitMs, error) && Done(error, EUiStep::kWaitIdle);
    if (verb == "move") return Point(mStep.x1, mStep.y1, error) && Done(error, EUiStep::kMove);
    if (verb == "down") return PointAndButton(error) && Done(error, EUiStep::kDown);
    if (verb == "up") return PointAndButton(error) && Done(error, EUiStep::kUp);
    if (verb == "click") return PointAndButton(error) && Done(error, EUiStep::kClick);
    if (verb == "double-click") return PointAndButton(error) && Done(error, EUiStep::kDoubleClick);
    if (verb == "right-click") {
      // Becomes an ordinary click with the button fixed, so a button named after the point is
      // refused as an extra word.
      mStep.button = EMouseButton::kRight;
      return Point(mStep.x1, mStep.y1, error) && Done(error, EUiStep::kClick);
    }
    if (verb == "drag") return Drag(error) && Done(error, EUiStep::kDrag);
    if (verb == "click-text") return Text("a text", error) && Done(error, EUiStep::kClickText);
    if (verb == "key") return Key(error) && Done(error, EUiStep::kKey);
    if (verb == "keydown") return Key(error) && Done(error, EUiStep::kKeyDown);
    if (verb == "keyup") return Key(error) && Done(error, EUiStep::kKeyUp);
    if (verb == "type") return Text("a text", error) && Done(error, EUiStep::kType);
    if (verb == "wheel") return Wheel(error) && Done(error, EUiStep::kWheel);
    if (verb == "screenshot") return Path(error) && Done(error, EUiStep::kScreenshot);
    if (verb == "screenshot-screen") {
      // A count of 1 is what sets this step apart from a plain screenshot, as both have the same
      // kind.
      mStep.count = 1;
      return Path(error) && Done(error, EUiStep::kScreenshot);
    }
    if (verb == "dump") return Path(error) && Done(error, EUiStep::kDump);
    if (verb == "dump-menu") return Path(error) && OptionalMs(kDefaultMenuWaitMs, error) && Done(error, EUiStep::kDumpMenu);
    if (verb == "choose-menu")
      return Text("an item's label", error) && OptionalMs(kDefaultMenuWaitMs, error) && Done(error, EUiStep::kChooseMenu);
    if (verb == "close") return Done(error, EUiStep::kClose);
    error = "unknown step " + (mTokens[0].quoted ? "\"" + mTokens[0].text + "\"" : mTokens[0].text);
    return false;
  }

 private:
  // Null means the line has no more words. The pointers stay valid because the token list is not
  // changed while parsing.
  const CToken* Next() { return mAt < mTokens.size() ? &mTokens[mAt++] : nullptr; }
  bool More() const { return mAt < mTokens.size(); }
  const std::string& Verb() const { return mTokens[0].text; }

  // The kind is set once nothing is left over, so a refused line never gets one here.
  bool Done(std::string& error, EUiStep kind) {
    if (More()) return error = Verb() + " takes no more than it was given: " + mTokens[mAt].text, false;
    mStep.kind = kind;
    return true;
  }
  // Quotes are required even for a single word; an empty quoted text is accepted.
  bool Text(const char* what, std::string& error) {
    const CToken* t = Next();
    if (t == nullptr || !t->quoted) return error = Verb() + " needs " + what + " in double quotes", false;
    mStep.text = t->text;
    return true;
  }
  bool Path(std::string& error) {
    const CToken* t = Next();
    if (t == nullptr || t->raw.empty()) return error = Verb() + " needs a file name", false;
    // Takes the text as written, so doubled backslashes in a quoted path stay doubled.
    mStep.text = t->raw;
    return true;
  }
  bool Ms(std::string& error) {
    const CToken* t = Next();
    if (t == nullptr || !ParseNumber(*t, 0, kLongestWaitMs, mStep.ms))
      return error = Verb() + " needs milliseconds from 0 to " + std::to_string(kLongestWaitMs), false;
    return true;
  }
  bool OptionalMs(int32_t fallback, std::string& error) {
    // The fallback applies when the line ends here. A word that is present has to be a valid time,
    // or the step fails.
    mStep.ms = fallback;
    return !More() || Ms(error);
  }
  // Coordinates are limited to the signed 16-bit range; negative ones are allowed.
  bool Point(int32_t& x, int32_t& y, std::string& error) {
    const CToken* tx = Next();
    const CToken* ty = Next();
    if (tx == nullptr || ty == nullptr || !ParseNumber(*tx, -32768, 32767, x) || !ParseNumber(*ty, -32768, 32767, y))
      return error = Verb() + " needs client coordinates X Y (integers)", false;
    return true;
  }
  bool OptionalButton(std::string& error) {
    // Without a word the step keeps the button it already has.
    if (!More()) return true;
    bool known = false;
    mStep.button = ButtonNamed(mTokens[mAt].quoted ? std::string() : Lower(mTokens[mAt].text), known);
    if (!known) return error = Verb() + " takes the button left, right or middle, not " + mTokens[mAt].text, false;
    ++mAt;
    return true;
  }
  bool PointAndButton(std::string& error) { return Point(mStep.x1, mStep.y1, error) && OptionalButton(error); }
  bool Drag(std::string& error) {
    if (!Point(mStep.x1, mStep.y1, error) || !Point(mStep.x2, mStep.y2, error)) return false;
    mStep.count = kDefaultDragMoves;
    // The number of moves and the button are both optional, so the first character decides: in
    // "drag 1 2 3 4 right" the default count stays and right is the button, in "drag 1 2 3 4 20
    // right" 20 is the count. A word like -5 is tried as a button and refused.
    if (More() && !mTokens[mAt].quoted && !mTokens[mAt].text.empty() && mTokens[mAt].text[0] >= '0' &&
        mTokens[mAt].text[0] <= '9') {
      if (!ParseNumber(mTokens[mAt++], 1, 1000, mStep.count)) return error = "drag takes 1 to 1000 moves", false;
    }
    return OptionalButton(error);
  }
  bool Key(std::string& error) {
    const CToken* t = Next();
    if (t == nullptr || t->quoted || !ParseKeySpec(t->text, mStep.keys))
      return error = Verb() + " needs a key such as ctrl+z, alt, shift+down, enter, f4 or num+" +
                     (t != nullptr ? ", not " + t->text : std::string()), false;
    return true;
  }
  bool Wheel(std::string& error) {
    if (!Point(mStep.x1, mStep.y1, error)) return false;
    const CToken* t = Next();
    // The signed delta is kept in `count`: 240 is two notches away from the user, -120 one notch
    // towards them. Zero is refused.
    if (t == nullptr || !ParseNumber(*t, -32768, 32767, mStep.count) || mStep.count == 0)
      return error = "wheel needs a DELTA (a non-zero 16-bit integer, 120 a notch away from the user)", false;
    // The modifiers are optional and set flags in `keys`; no key name is accepted here.
    const CToken* m = Next();
    if (m != nullptr && (m->quoted || !ParseModifiers(m->text, mStep.keys)))
      return error = "wheel takes the modifiers ctrl, alt, shift (joined with +), not " + m->text, false;
    return true;
  }

  const std::vector<CToken>& mTokens;
  CUiStep& mStep;
  // The next word to read; word 0 is the verb.
  size_t mAt = 1;
};

}  // namespace

bool ParseKeySpec(const std::string& text, CKeySpec& out) {
  CKeySpec spec;
  std::string rest = Lower(text);
  // Modifiers are taken off one by one in any order. "Ctrl+Shift+Z" leaves "shift+z", then "z",
  // which gives key 0x5A with both flags set; "ctrl+num+" leaves "num+".
  while (TakeModifier(rest, spec)) {
  }
  if (!ParseKeyName(rest, spec)) return false;
  // Written on success alone, so a bad text leaves the caller's value as it was.
  out = spec;
  return true;
}

bool ParseUiScript(const std::string& text, std::vector<CUiStep>& out, std::string& error) {
  // Old steps are dropped first. After a failure `out` holds the steps of the lines before the bad
  // one.
  out.clear();
  size_t start = 0;
  int32_t line = 0;
  // A byte-order mark some editors put first is not part of the first step.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  // With <=, a text that ends in a newline gets one more, empty line, which yields no step. A last
  // line without a newline ends at text.size(), and `start` then passes it and stops the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    ++line;
    std::vector<CToken> tokens;
    std::string why;
    if (!Tokenize(text.substr(start, end - start), tokens, why)) {
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    if (!tokens.empty()) {
      CUiStep step;
      step.line = line;
      // The parser fills `step` through its reference, so the step is moved into the list
      // afterwards.
      if (!CStepParser(tokens, step).Parse(why)) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
      }
      out.push_back(std::move(step));
    }
    start = end + 1;
  }
  return true;
}

}  // namespace gm::filterhost
