/*
 * Turns the argument list into a CHostOptions in one left-to-right pass and holds the usage text
 * that goes with it. Small helpers convert one value each and answer only true or false;
 * ParseHostOptions words the message, naming the option and the text it refused. Rules that
 * involve more than one option wait until the pass is over, so they see the final values whatever
 * order the options came in. One table of suite names serves both directions, from text to suite
 * and back.
 */
#include "tools/host/HostOptions.h"

#include <cerrno>
#include <cstdlib>

#include "tools/host/Descriptor.h"

namespace gm::filterhost {

namespace {

// Accepts a decimal integer only when the whole text is consumed: "12x" fails because strtoll
// stops at the x. An empty text is refused first, since strtoll would read it as 0 with nothing
// left over. On failure v keeps its old value. Callers pass bounds that fit the type they later
// cast to, which is what makes those casts lossless.
bool ParseInt(const std::string& text, int64_t low, int64_t high, int64_t& v) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || n < low || n > high) return false;
  v = n;
  return true;
}

struct CSuiteName {
  const char* name;
  ESuite suite;
};
// Read by --withhold and by SuiteOptionName. A suite without a row can't be withheld and is named
// "?". The --withhold error and the usage text spell the names out again, so a new row means
// changing those too.
constexpr CSuiteName kSuiteNames[] = {
    {"basic", ESuite::kBasic},           {"plugins", ESuite::kPlugins},
    {"access", ESuite::kAccess},         {"colorspace", ESuite::kColorSpace},
    {"descriptor", ESuite::kDescriptor},
};

// The mode also settles which channel is targeted, so it reads and writes targetChannel, which
// --channel sets as well. An unknown name returns false and the whole command line is then
// refused.
bool ParseMode(const std::string& text, CHostOptions& out) {
  out.modeGiven = true;
  if (text == "gray" || text == "grey") out.model = EColorModel::kGray;
  else if (text == "rgb") out.model = EColorModel::kRGB;
  else if (text == "lab") out.model = EColorModel::kLab;
  else if (text == "cmyk1") {
    out.model = EColorModel::kCMYK;
    // A negative value means no channel has been chosen yet, and index 3 (black) is the default.
    // With "--channel 1 --mode cmyk1" the 1 survives here; in the opposite order the 3 is set
    // first and --channel then replaces it.
    if (out.targetChannel < 0) out.targetChannel = 3;
  } else if (text == "cmyk") {
    out.model = EColorModel::kCMYK;
    // All four inks are targeted, so a channel chosen earlier on the command line is dropped.
    out.targetChannel = -1;
  } else {
    return false;
  }
  return true;
}

// Splits at the first '=', so the key can't contain one. "KEY=" fails because ParseInt refuses an
// empty text. The key may already be stored in out when the value turns out bad, so out is usable
// only after true.
bool ParseSetting(const std::string& text, CSetting& out) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  int64_t v = 0;
  if (!ParseCode(text.substr(0, eq), out.key) || !ParseInt(text.substr(eq + 1), INT32_MIN, INT32_MAX, v))
    return false;
  out.value = int32_t(v);
  return true;
}

// Reads N or N:CODE: "3:-50" makes the third call answer -50, and "3" alone keeps the default
// -128. "3:" is refused, as its code is empty. Both numbers are parsed before out is touched.
bool ParseFault(const std::string& text, CHostOptions& out) {
  const size_t colon = text.find(':');
  int64_t call = 0, code = -128;
  // Without a colon, find returns npos and substr(0, npos) is the whole text, so one line serves
  // both forms.
  if (!ParseInt(text.substr(0, colon), 1, INT32_MAX, call)) return false;
  if (colon != std::string::npos && !ParseInt(text.substr(colon + 1), INT16_MIN, INT16_MAX, code))
    return false;
  out.failAdvanceCall = int32_t(call);
  out.failAdvanceCode = int16_t(code);
  return true;
}

}  // namespace

const char* SuiteOptionName(ESuite suite) {
  for (const CSuiteName& s : kSuiteNames)
    if (s.suite == suite) return s.name;
  return "?";
}

// Stops at the first fault, leaving out partly filled, so the options count only when this returns
// true. A plain value given twice keeps the last one, while --set and --withhold accumulate.
bool ParseHostOptions(const std::vector<std::string>& args, CHostOptions& out, std::string& error) {
  // Starts from the defaults, so settings and withheld suites of an earlier parse don't carry over
  // into a reused struct.
  out = CHostOptions{};
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with a dash, and moves i past it
    // so the loop doesn't see it again. The reference a was bound before the step and still names
    // the option. --shown-names calls this twice and so uses up two arguments.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--about") out.about = true;
    else if (a == "--dialog") out.dialog = true;
    else if (a == "--keys") out.keys = true;
    else if (a == "--verbose") out.verbose = true;
    else if (a == "--progress") out.progress = true;
    else if (a == "--planes-from-zero-only") out.planesFromZeroOnly = true;
    else if (a == "--module") { if (!value(out.module)) return false; }
    else if (a == "--mask") { if (!value(out.mask)) return false; }
    else if (a == "--record") { if (!value(out.record)) return false; }
    else if (a == "--play") { if (!value(out.play)) return false; }
    else if (a == "--report") { if (!value(out.report)) return false; }
    else if (a == "--ui-script") { if (!value(out.uiScript)) return false; }
    else if (a == "--shown-names") { if (!value(out.shownInput) || !value(out.shownOutput)) return false; }
    else if (a == "--depth") {
      if (!value(v)) return false;
      if (v != "8" && v != "16") { error = "--depth takes 8 or 16, not " + v; return false; }
      out.depth = v == "8" ? 8 : 16;
    } else if (a == "--mode") {
      if (!value(v)) return false;
      if (!ParseMode(v, out)) { error = "--mode takes gray, rgb, lab, cmyk1 or cmyk, not " + v; return false; }
    } else if (a == "--channel") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, 0, 3, n)) { error = "--channel takes 0 to 3 (C, M, Y, K), not " + v; return false; }
      // Only the range is checked here. Whether the mode has such a channel is decided after the
      // loop, because --mode may still follow.
      out.targetChannel = int32_t(n);
    } else if (a == "--play-info") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, 0, 2, n)) { error = "--play-info takes 0, 1 or 2, not " + v; return false; }
      out.playInfo = int32_t(n);
    } else if (a == "--set") {
      CSetting setting;
      if (!value(v)) return false;
      if (!ParseSetting(v, setting)) {
        error = "--set takes KEY=VALUE with a four-character key and an integer, not " + v;
        return false;
      }
      // Settings stay in command-line order, and a key given twice is kept twice.
      out.settings.push_back(setting);
    } else if (a == "--withhold") {
      if (!value(v)) return false;
      bool known = false;
      for (const CSuiteName& s : kSuiteNames) {
        if (v == s.name) {
          out.withheld.insert(s.suite);
          known = true;
        }
      }
      if (!known) { error = "--withhold takes basic, plugins, access, colorspace or descriptor, not " + v; return false; }
    } else if (a == "--fail-advance") {
      if (!value(v)) return false;
      if (!ParseFault(v, out)) { error = "--fail-advance takes N or N:CODE (N from 1, CODE a 16-bit integer), not " + v; return false; }
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      // A lone "-" is too short to count as an option and lands here as a file name, as does an
      // empty argument.
      positional.push_back(a);
    }
  }
  // Help is answered before the checks below, so --help needs neither a module nor images. A bad
  // option anywhere on the line still fails, since the loop has already run to its end.
  if (out.help) return true;
  if (out.targetChannel >= 0 && out.model != EColorModel::kCMYK) {
    error = "--channel applies to --mode cmyk1 only";
    return false;
  }
  if (!out.uiScript.empty() && !out.dialog) {
    error = "--ui-script needs --dialog (its steps act on the module's windows)";
    return false;
  }
  if (out.module.empty()) {
    error = "no module given (--module FILE)";
    return false;
  }
  // Two names are an image run, also together with --about or --keys. No names are accepted only
  // with one of those two, and input and output then stay empty; a single name is always refused.
  if (positional.size() == 2) {
    out.input = positional[0];
    out.output = positional[1];
  } else if (!(positional.empty() && (out.about || out.keys))) {
    error = positional.size() > 2 ? "too many file names" : "give an input and an output image";
    return false;
  }
  return true;
}

// The defaults quoted in this text (channel 3, code -128, the playInfo values) are written by hand
// and have to follow the parser and CHostOptions when those change.
std::string HostUsage() {
  return
      "usage: filterhost --module FILE [options] IN OUT\n"
      "       filterhost --module FILE --about | --keys\n"
      "\n"
      "Loads a filter module as an image editor does and runs it on the image IN,\n"
      "writing the result to OUT. Images: PNG, TIFF (8 and 16 bits), JPEG, BMP,\n"
      "PGM/PPM/PAM. Alpha becomes the layer's transparency. It prints one line\n"
      "when the run succeeded; errors go to standard error.\n"
      "\n"
      "  --set KEY=VALUE      put an integer under a key of the module's terminology\n"
      "                       into the descriptor passed (repeatable); a value outside\n"
      "                       the key's range is said\n"
      "  --keys               list the keys of the module's terminology, with their\n"
      "                       names and ranges\n"
      "  --verbose            print the whole report instead of one line\n"
      "  --report FILE        also write the whole report to FILE\n"
      "  --progress           draw the module's progress on standard error\n"
      "  --about              call the about selector (before the filter, when IN OUT\n"
      "                       are given)\n"
      "  --dialog             give the module a host window and let it show its\n"
      "                       dialog (playInfo 1); without it the run is silent\n"
      "                       (playInfo 2)\n"
      "  --ui-script FILE     with --dialog: run the steps in FILE against the module's\n"
      "                       windows, as a user would; for tests\n"
      "  --depth 8|16         the document's depth (default: the input's)\n"
      "  --mode gray|rgb|lab|cmyk1|cmyk\n"
      "                       the document's colour mode; cmyk1 targets one channel\n"
      "                       (--channel 0..3, default 3: black), cmyk all four\n"
      "  --mask FILE          a grey image of the same size: the selection\n"
      "  --record FILE        write the descriptor the module returns to FILE\n"
      "  --play FILE          pass the descriptor in FILE to the module\n"
      "  --play-info 0|1|2    the playInfo passed with the descriptor\n"
      "  --withhold SUITE     refuse a suite: basic, plugins, access, colorspace,\n"
      "                       descriptor (repeatable)\n"
      "  --fail-advance N[:CODE]\n"
      "                       the Nth advanceState answers CODE (default -128)\n"
      "  --planes-from-zero-only\n"
      "                       answer a request for planes that does not start at\n"
      "                       plane 0 with plane 0 onwards, reading and writing, as\n"
      "                       some hosts do\n"
      "  --shown-names IN OUT the names messages give the input and the output\n"
      "                       (for a caller that passes stand-ins of the user's files)\n"
      "  --help               this text\n"
      "\n"
      "Exit status: 0 when every call's result word was 0; 1 when the module returned\n"
      "an error; 2 for a bad command line, an unreadable file, a module that cannot\n"
      "run on this image, or a --ui-script step that failed or timed out (the\n"
      "module's windows are then closed as cancelled); 3 when the module succeeded but misbehaved (suites still\n"
      "held, handles leaked, bad requests); 4 when the module crashed; 5 when the\n"
      "host ran out of memory (no output is written).\n";
}

}  // namespace gm::filterhost
