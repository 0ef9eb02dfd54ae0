/*
 * Evaluates an enable condition straight from its text in one pass, building no tree: a
 * recursive-descent parser whose methods consume tokens and leave their value in an int64_t.
 * Advance keeps one token of lookahead in mToken, so a parsing method starts on the first token of
 * its construct and, on success, returns on the token after it. A failure sets mError and comes
 * back as false through the callers to Run, which adds the position. The last two functions use
 * the same mode numbers without the parser.
 */
#include "tools/host/EnableCondition.h"

#include <cctype>
#include <vector>

namespace gm::filterhost {

namespace {

struct CName {
  const char* name;
  int32_t value;
};

// Read in both directions: Lookup turns a name into its value, ImageModeName a value into its
// name. Each search takes the first match, so names and values must both stay unique.
constexpr CName kModeNames[] = {
    {"BitmapMode", 0},      {"GrayScaleMode", 1},      {"IndexedMode", 2},
    {"RGBMode", 3},         {"CMYKMode", 4},           {"HSLMode", 5},
    {"HSBMode", 6},         {"MultichannelMode", 7},   {"DuotoneMode", 8},
    {"LabMode", 9},         {"Gray16Mode", 10},        {"RGB48Mode", 11},
    {"Lab48Mode", 12},      {"CMYK64Mode", 13},        {"DeepMultichannelMode", 14},
    {"Duotone16Mode", 15},
};

// kCompare stands for all six comparisons; the token's text tells them apart. kEnd is also what a
// fresh CToken holds.
enum class EToken { kEnd, kName, kNumber, kLeft, kRight, kComma, kOr, kAnd, kNot, kCompare };

struct CToken {
  EToken kind = EToken::kEnd;
  std::string text;
  int64_t number = 0;
};

// Good for one Run, since nothing sets mAt back. It keeps a view of the text and a reference to
// the facts, so both must outlive it.
class CEvaluator {
 public:
  CEvaluator(std::string_view text, const CEnableFacts& facts) : mText(text), mFacts(facts) {}

  // Leaves `enabled` untouched on failure. Any nonzero value enables, so a bare `PSHOP_ImageMode`
  // is true for every mode but 0.
  bool Run(bool& enabled, std::string& error) {
    if (!Advance()) return Fail(error);
    int64_t v = 0;
    if (!Or(v)) return Fail(error);
    // Or stops at the first token it cannot use and still succeeds, so `1 2` is caught only here.
    if (mToken.kind != EToken::kEnd) {
      mError = "unexpected \"" + mToken.text + "\"";
      return Fail(error);
    }
    enabled = v != 0;
    return true;
  }

 private:
  // Gives the 1-based start of the token read last, which for an oversized number is its first
  // digit.
  bool Fail(std::string& error) const {
    error = mError + " at character " + std::to_string(mTokenStart + 1);
    return false;
  }

  // Reaching the end of the text is a success that leaves kEnd; whether the condition may end
  // there is for the parsing methods to decide.
  bool Advance() {
    while (mAt < mText.size() && std::isspace(static_cast<unsigned char>(mText[mAt]))) ++mAt;
    mTokenStart = mAt;
    mToken = CToken{};
    if (mAt >= mText.size()) return true;
    const char c = mText[mAt];
    const char next = mAt + 1 < mText.size() ? mText[mAt + 1] : '\0';
    auto two = [&](EToken kind) {
      mToken.kind = kind;
      mToken.text = std::string(mText.substr(mAt, 2));
      mAt += 2;
      return true;
    };
    // Pairs are tried before single characters, or `<=` would be read as `<` and a stray `=`. A
    // lone `|`, `&` or `=` matches nothing below and ends as an unexpected character.
    if (c == '|' && next == '|') return two(EToken::kOr);
    if (c == '&' && next == '&') return two(EToken::kAnd);
    if ((c == '=' || c == '!' || c == '<' || c == '>') && next == '=') return two(EToken::kCompare);
    if (c == '<' || c == '>' || c == '!' || c == '(' || c == ')' || c == ',') {
      mToken.kind = c == '<' || c == '>' ? EToken::kCompare
                    : c == '!'           ? EToken::kNot
                    : c == '('           ? EToken::kLeft
                    : c == ')'           ? EToken::kRight
                                         : EToken::kComma;
      mToken.text = std::string(1, c);
      ++mAt;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t end = mAt;
      int64_t v = 0;
      while (end < mText.size() && std::isdigit(static_cast<unsigned char>(mText[end]))) {
        v = v * 10 + (mText[end] - '0');
        // Checked after each digit, so v cannot overflow its 64 bits however long the number:
        // 2147483647 passes, 2147483648 is refused.
        if (v > INT32_MAX) {
          mError = "a number too large";
          return false;
        }
        ++end;
      }
      mToken.kind = EToken::kNumber;
      mToken.number = v;
      mToken.text = std::string(mText.substr(mAt, end - mAt));
      mAt = end;
      return true;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = mAt;
      while (end < mText.size() &&
             (std::isalnum(static_cast<unsigned char>(mText[end])) || mText[end] == '_'))
        ++end;
      mToken.kind = EToken::kName;
      mToken.text = std::string(mText.substr(mAt, end - mAt));
      mAt = end;
      return true;
    }
    mError = std::string("unexpected character '") + c + "'";
    return false;
  }

  bool Expect(EToken kind, const char* what) {
    if (mToken.kind != kind) {
      mError = std::string("expected ") + what;
      return false;
    }
    return Advance();
  }

  // The right side is parsed even when the left is already true, so an unknown name there is still
  // an error. Only an actual `||` turns the value into 0 or 1: `3` stays 3, `3 || 0` gives 1.
  bool Or(int64_t& v) {
    if (!And(v)) return false;
    while (mToken.kind == EToken::kOr) {
      int64_t rhs = 0;
      if (!Advance() || !And(rhs)) return false;
      v = (v != 0 || rhs != 0) ? 1 : 0;
    }
    return true;
  }

  bool And(int64_t& v) {
    if (!Unary(v)) return false;
    while (mToken.kind == EToken::kAnd) {
      int64_t rhs = 0;
      if (!Advance() || !Unary(rhs)) return false;
      v = (v != 0 && rhs != 0) ? 1 : 0;
    }
    return true;
  }

  // Every `!` and every parenthesis recurses through here, so the limit bounds the stack a hostile
  // or broken text can use. A name inside 63 parentheses is accepted, one inside 64 refused.
  bool Unary(int64_t& v) {
    if (++mDepth > 64) {
      mError = "nested too deep";
      return false;
    }
    const bool ok = UnaryBody(v);
    --mDepth;
    return ok;
  }

  // `!` takes in a whole comparison: with image mode 3, `!PSHOP_ImageMode == 3` is !(3 == 3), so
  // 0. A parenthesised value cannot be compared: `(1) == 1` stops at the `==`, which Run then
  // refuses.
  bool UnaryBody(int64_t& v) {
    if (mToken.kind == EToken::kNot) {
      if (!Advance() || !Unary(v)) return false;
      v = v == 0 ? 1 : 0;
      return true;
    }
    if (mToken.kind == EToken::kLeft) {
      if (!Advance() || !Or(v)) return false;
      return Expect(EToken::kRight, "\")\"");
    }
    // The tokenizer gives `in` as an ordinary name, so it must be caught before Operand looks it
    // up.
    if (mToken.kind == EToken::kName && mToken.text == "in") return In(v);
    if (!Operand(v)) return false;
    if (mToken.kind != EToken::kCompare) return true;
    // Copied because the next Advance overwrites mToken.
    const std::string op = mToken.text;
    int64_t rhs = 0;
    if (!Advance() || !Operand(rhs)) return false;
    v = op == "==" ? v == rhs
        : op == "!=" ? v != rhs
        : op == "<"  ? v < rhs
        : op == "<=" ? v <= rhs
        : op == ">"  ? v > rhs
                     : v >= rhs;
    return true;
  }

  bool In(int64_t& v) {
    if (!Advance() || !Expect(EToken::kLeft, "\"(\" after in")) return false;
    int64_t subject = 0;
    if (!Operand(subject)) return false;
    bool found = false;
    int32_t candidates = 0;
    while (mToken.kind == EToken::kComma) {
      int64_t candidate = 0;
      if (!Advance() || !Operand(candidate)) return false;
      // The list is read to its end after a match, so a bad name later in it still fails the
      // condition.
      found = found || candidate == subject;
      ++candidates;
    }
    if (candidates == 0) {
      mError = "in (...) lists no value to compare with";
      return false;
    }
    v = found ? 1 : 0;
    return Expect(EToken::kRight, "\")\" closing in (...)");
  }

  bool Operand(int64_t& v) {
    if (mToken.kind == EToken::kNumber) {
      v = mToken.number;
      return Advance();
    }
    if (mToken.kind != EToken::kName) {
      mError = mToken.kind == EToken::kEnd ? "the condition ends too early"
                                           : "expected a name or a number, not \"" + mToken.text + "\"";
      return false;
    }
    if (!Lookup(mToken.text, v)) {
      mError = "unknown name \"" + mToken.text + "\"";
      return false;
    }
    return Advance();
  }

  // Names match case-sensitively. The two flags become 0 or 1, so they can be compared with `true`
  // and `false`.
  bool Lookup(const std::string& name, int64_t& v) const {
    if (name == "PSHOP_ImageMode") v = mFacts.imageMode;
    else if (name == "PSHOP_ImageDepth") v = mFacts.depth;
    else if (name == "PSHOP_NumTargetChannels") v = mFacts.targetChannels;
    else if (name == "PSHOP_HasSelection") v = mFacts.hasSelection;
    else if (name == "PSHOP_HasTransparency") v = mFacts.hasTransparency;
    else if (name == "true") v = 1;
    else if (name == "false") v = 0;
    else {
      for (const CName& mode : kModeNames) {
        if (name == mode.name) {
          v = mode.value;
          return true;
        }
      }
      return false;
    }
    return true;
  }

  std::string_view mText;
  const CEnableFacts& mFacts;
  size_t mAt = 0;
  size_t mTokenStart = 0;
  CToken mToken;
  std::string mError;
  int32_t mDepth = 0;
};

}  // namespace

bool EvaluateEnableCondition(std::string_view condition, const CEnableFacts& facts, bool& enabled,
                             std::string& error) {
  return CEvaluator(condition, facts).Run(enabled, error);
}

// Mode 11 tests byte 11 / 8 = 1 with the mask 0x80 >> 3 = 0x10. Bytes past the second are ignored,
// and fewer than two allow no mode.
bool ModeBytesAllow(const uint8_t* modes, size_t size, int32_t imageMode) {
  if (imageMode < 0 || imageMode > 15 || size < 2 || modes == nullptr) return false;
  return (modes[imageMode / 8] & (0x80 >> (imageMode % 8))) != 0;
}

std::string ImageModeName(int32_t imageMode) {
  for (const CName& mode : kModeNames)
    if (mode.value == imageMode) return mode.name;
  return "mode " + std::to_string(imageMode);
}

}  // namespace gm::filterhost
