/*
 * Writes a descriptor as indented text and reads that text back. Formatting recurses through the
 * objects, and the parser does the same line by line: it splits a line into words, takes the first
 * two as key and type, and lets the type decide how many words must follow. Both sides have to
 * agree on this layout. The first failure ends the parse with its line number, and the caller's
 * descriptor changes only on success.
 */
#include "tools/host/DescriptorFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace gm::filterhost {

namespace {

constexpr const char* kHeader = "GMDESC 1";

std::string FormatNumber(double v) {
  char text[40];
  // Seventeen significant digits are enough for a double to be read back to the same value.
  std::snprintf(text, sizeof(text), "%.17g", v);
  return text;
}

void FormatItems(std::ostringstream& out, const std::vector<CDescriptorItem>& items,
                 int32_t depth) {
  const std::string indent(size_t(depth) * 2, ' ');
  static const char kHex[] = "0123456789ABCDEF";
  for (const CDescriptorItem& item : items) {
    // The type is written without its quotes, long rather than 'long', which ParseCode accepts as
    // well. The key keeps them because it may contain spaces.
    out << indent << CodeText(item.key) << ' ' << CodeText(item.type).substr(1, 4);
    switch (item.type) {
      case kTypeInteger: out << ' ' << item.integer; break;
      case kTypeFloat: out << ' ' << FormatNumber(item.number); break;
      case kTypeUnitFloat: out << ' ' << CodeText(item.code) << ' ' << FormatNumber(item.number); break;
      case kTypeBoolean: out << ' ' << (item.integer != 0 ? 1 : 0); break;
      case kTypeEnumerated: out << ' ' << CodeText(item.code) << ' ' << CodeText(item.value); break;
      // Empty data leaves only a space after the type. Words drops it, and ParseValue accepts the
      // two remaining words as empty data.
      case kTypeRawData:
        out << ' ';
        for (uint8_t b : item.data) out << kHex[b >> 4] << kHex[b & 15];
        break;
      case kTypeObject:
        out << ' ' << CodeText(item.code) << " {\n";
        FormatItems(out, item.children, depth + 1);
        // The closing brace stands on a line of its own, since the parser recognises it only as a
        // whole line. The newline after the switch ends it.
        out << indent << '}';
        break;
      default: break;
    }
    out << '\n';
  }
}

// Splits a line into words; a quoted code ('a b ') is one word with its spaces.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // A quoted code is recognised by a second quote exactly five places on. Anything else that
    // starts with a quote is cut at the next blank like an ordinary word.
    if (line[i] == '\'' && i + 5 < line.size() && line[i + 5] == '\'') {
      words.push_back(line.substr(i, 6));
      i += 6;
      continue;
    }
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

bool ParseInteger(const std::string& text, int32_t& v) {
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // The whole word must be used up, which refuses 12x, and the value must fit 32 bits, which
  // refuses 2147483648.
  if (text.empty() || *end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX) return false;
  v = int32_t(n);
  return true;
}

bool ParseNumber(const std::string& text, double& v) {
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// Two digits make a byte, the high one first: 3C is 3 * 16 + 12 = 60. An odd number of digits is
// refused, and on a bad digit out keeps the bytes read so far.
bool ParseHex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = text[i + k];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      v = v * 16 + d;
    }
    out.push_back(uint8_t(v));
  }
  return true;
}

// A recursive parser for one text. All levels share the stream and the line counter, so a nested
// list starts on the line after its opening brace and the outer list resumes after the closing
// one.
class CTextParser {
 public:
  explicit CTextParser(const std::string& text) : mIn(text) {}

  bool Parse(CDescriptor& out, std::string& error) {
    std::string line;
    if (!NextLine(line) || line != kHeader) return Fail("the first line must be \"" + std::string(kHeader) + "\"", error);
    bool closed = false;
    if (!ParseItems(out.Items(), 0, closed, error)) return false;
    // The outer list may end only with the text. Stopping at a brace here would silently ignore
    // the lines after it.
    if (closed) return Fail("a \"}\" closes no object", error);
    return true;
  }

 private:
  // Delivers the next line that has content, without its leading blanks. Blanks at the end stay,
  // so the header and a closing brace must match to the end of the line. Comments may stand before
  // the header, since they are skipped here too.
  bool NextLine(std::string& line) {
    while (std::getline(mIn, line)) {
      // Skipped lines count as well, so messages give the line number an editor shows.
      ++mLine;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      line = line.substr(first);
      return true;
    }
    return false;
  }

  bool Fail(const std::string& why, std::string& error) const {
    error = "line " + std::to_string(mLine) + ": " + why;
    return false;
  }

  // Ends at a brace or at the end of the text and reports which through closed. Both return true,
  // because only the caller knows which one is right at its level.
  bool ParseItems(std::vector<CDescriptorItem>& items, int32_t depth, bool& closed,
                  std::string& error) {
    closed = false;
    std::string line;
    while (NextLine(line)) {
      if (line == "}") {
        closed = true;
        return true;
      }
      const std::vector<std::string> w = Words(line);
      CDescriptorItem item;
      if (w.size() < 2 || !ParseCode(w[0], item.key) || !ParseCode(w[1], item.type))
        return Fail("expected a key and a type", error);
      if (!ParseValue(w, item, depth, error)) return false;
      // Items are appended in the order of the file, without looking for an equal key as Put does.
      items.push_back(std::move(item));
    }
    return true;
  }

  bool ParseValue(const std::vector<std::string>& w, CDescriptorItem& item, int32_t depth,
                  std::string& error) {
    const size_t n = w.size();
    bool ok = false;
    switch (item.type) {
      case kTypeInteger: ok = n == 3 && ParseInteger(w[2], item.integer); break;
      case kTypeFloat: ok = n == 3 && ParseNumber(w[2], item.number); break;
      case kTypeUnitFloat: ok = n == 4 && ParseCode(w[2], item.code) && ParseNumber(w[3], item.number); break;
      case kTypeBoolean: ok = n == 3 && (w[2] == "0" || w[2] == "1"); item.integer = n == 3 && w[2] == "1"; break;
      case kTypeEnumerated: ok = n == 4 && ParseCode(w[2], item.code) && ParseCode(w[3], item.value); break;
      case kTypeRawData: ok = n == 2 || (n == 3 && ParseHex(w[2], item.data)); break;
      case kTypeObject: {
        // Leaving the switch with ok still false leads to the common message about a bad value.
        if (n != 4 || !ParseCode(w[2], item.code) || w[3] != "{") break;
        // Checked before descending, and with the same limit as the byte form: the sixteenth
        // nested object is accepted and the seventeenth refused.
        if (depth + 1 > kMaxDescriptorDepth) return Fail("objects nested too deep", error);
        bool closed = false;
        if (!ParseItems(item.children, depth + 1, closed, error)) return false;
        if (!closed) return Fail("an object is not closed by \"}\"", error);
        ok = true;
        break;
      }
      default: return Fail("unknown type " + w[1], error);
    }
    if (!ok) return Fail("a bad value for type " + w[1], error);
    return true;
  }

  std::istringstream mIn;
  int32_t mLine = 0;
};

}  // namespace

std::string FormatDescriptorText(const CDescriptor& descriptor) {
  std::ostringstream out;
  out << kHeader << '\n';
  FormatItems(out, descriptor.Items(), 0);
  return out.str();
}

bool ParseDescriptorText(const std::string& text, CDescriptor& out, std::string& error) {
  CDescriptor parsed;
  if (!CTextParser(text).Parse(parsed, error)) return false;
  out = std::move(parsed);
  return true;
}

}  // namespace gm::filterhost
