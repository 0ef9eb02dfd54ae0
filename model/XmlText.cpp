/*
 * Builds tagged text by appending to the caller's string and finds it again by searching for the
 * same bytes. Writer and reader both get their tags from AppendTag, so a change there alters what
 * is written and what is found together. A read runs from XmlReadElement through
 * XmlFindOutsideCData, once per tag, to XmlStripCData, which undoes the splitting done by
 * AppendCData. Nothing is kept between calls.
 */
#include "model/XmlText.h"

#include <limits>
#include <utility>

namespace {

constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";
// What a "]]>" of the text becomes: the first section ends after "]]" and the next
// one begins with ">".
constexpr std::string_view kCDataSplitClose = "]]]]><![CDATA[>";

void AppendTag(std::string& out, std::string_view prefix, std::string_view name, bool closing) {
  out += closing ? "</" : "<";
  XmlQualifiedName(out, prefix, name);
  out += '>';
}

std::string MakeTag(std::string_view prefix, std::string_view name, bool closing) {
  std::string tag;
  AppendTag(tag, prefix, name, closing);
  return tag;
}

// The text "a]]>b" leaves here as two sections holding "a]]" and ">b", which XmlStripCData joins
// to the original. An empty text still gives one empty section.
void AppendCData(std::string& out, std::string_view text) {
  out += kCDataOpen;
  size_t start = 0;
  for (size_t close = text.find(kCDataClose); close != std::string_view::npos;
       close = text.find(kCDataClose, start)) {
    out.append(text.substr(start, close - start));
    out += kCDataSplitClose;
    start = close + kCDataClose.size();
  }
  out.append(text.substr(start));
  out += kCDataClose;
}

// Appends the attribute that binds a prefix (none: the default namespace).
void AppendNamespace(std::string& out, std::string_view prefix, std::string_view ns) {
  out += " xmlns";
  if (!prefix.empty()) {
    out += ':';
    out.append(prefix);
  }
  out += "=\"";
  out.append(ns);
  out += '"';
}

// Tab to carriage return are the codes 9 to 13, so both bytes of a line end count as blank.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void XmlQualifiedName(std::string& out, std::string_view prefix, std::string_view name) {
  if (!prefix.empty()) {
    out.append(prefix);
    out += ':';
  }
  out.append(name);
}

void XmlOpenRdf(std::string& out) {
  out += '<';
  XmlQualifiedName(out, kXmlRdfPrefix, kXmlRootName);
  AppendNamespace(out, kXmlRdfPrefix, kXmlRdfNamespace);
  out += '>';
  out += kXmlLineEnd;
}

// The tag carries attributes, so XmlReadElement, which looks for a bare opening tag, does not find
// this element.
void XmlOpenDocument(std::string& out, std::string_view prefix, std::string_view ns) {
  out += '<';
  XmlQualifiedName(out, kXmlRdfPrefix, kXmlDocumentName);
  out += ' ';
  XmlQualifiedName(out, kXmlRdfPrefix, "about");
  out += "=\"\"";
  AppendNamespace(out, prefix, ns);
  out += '>';
  out += kXmlLineEnd;
}

// Plain text is not escaped: tag bytes in it would be found by a later search. Text that may hold
// such bytes needs asCData.
void XmlWriteElement(std::string& out, std::string_view prefix, std::string_view name,
                     std::string_view text, bool asCData) {
  AppendTag(out, prefix, name, false);
  if (asCData) {
    AppendCData(out, text);
  } else {
    out.append(text);
  }
  AppendTag(out, prefix, name, true);
  out += kXmlLineEnd;
}

void XmlOpenTag(std::string& out, std::string_view prefix, std::string_view name) {
  AppendTag(out, prefix, name, false);
}

void XmlCloseTag(std::string& out, std::string_view prefix, std::string_view name) {
  AppendTag(out, prefix, name, true);
}

void XmlCloseDocument(std::string& out) { XmlCloseTag(out, kXmlRdfPrefix, kXmlDocumentName); }

// Keeps a candidate match and steps over the sections that open before it until none can cover it.
// The start position must lie outside a section, because an opening marker ahead of it is not
// seen.
size_t XmlFindOutsideCData(std::string_view source, std::string_view pattern, size_t from) {
  size_t match = source.find(pattern, from);
  while (match != std::string_view::npos) {
    // Only a section that opens before the match can hide it.
    const size_t open = source.substr(0, match + kCDataOpen.size() - 1).find(kCDataOpen, from);
    if (open == std::string_view::npos || match < open) return match;
    const size_t close = source.find(kCDataClose, open + kCDataOpen.size());
    // Without a close no later section can end either: the rest is plain text.
    if (close == std::string_view::npos) return match;
    from = close + kCDataClose.size();
    // A section that ends before the match leaves it standing, and the loop checks for another one
    // in between. Only a match inside the section is searched for again, behind it.
    if (match < from) match = source.find(pattern, from);
  }
  return match;
}

bool XmlReadElement(std::string& out, std::string_view source, std::string_view prefix,
                    std::string_view name) {
  const std::string openTag = MakeTag(prefix, name, false);
  const std::string closeTag = MakeTag(prefix, name, true);
  const size_t open = XmlFindOutsideCData(source, openTag);
  if (open == std::string_view::npos) return false;
  const size_t close = XmlFindOutsideCData(source, closeTag);
  // Both searches start at the beginning, so the first closing tag decides even if a later one
  // would fit. A closing tag right after the opening one is an empty element and counts as found.
  if (close == std::string_view::npos || close < open + openTag.size()) return false;
  const size_t start = open + openTag.size();
  XmlStripCData(out, source.substr(start, close - start));
  return true;
}

void XmlStripCData(std::string& out, std::string_view text) {
  std::string joined;
  // The flag tells an empty section from no section at all: the first must give an empty text, the
  // second the text as it stands.
  bool anySection = false;
  size_t from = 0;
  while (true) {
    const size_t open = text.find(kCDataOpen, from);
    if (open == std::string_view::npos) break;
    const size_t start = open + kCDataOpen.size();
    const size_t close = text.find(kCDataClose, start);
    // An opening marker that is never closed ends the scan. Sections joined so far still count,
    // and text outside them is dropped.
    if (close == std::string_view::npos) break;
    joined.append(text.substr(start, close - start));
    anySection = true;
    from = close + kCDataClose.size();
  }
  if (anySection) {
    out = std::move(joined);
  } else {
    out.assign(text);
  }
}

int32_t XmlParseInteger(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // The magnitude stops growing once it is past the 32-bit range (whose negative
  // end reaches one further).
  constexpr int64_t kLimit = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
  int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    // Digits past the limit are still consumed but no longer added, so the value stays below about
    // ten times the limit and cannot overflow 64 bits. "99999999999" stops growing at 9999999999
    // and returns 2147483647.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
  }
  if (negative) {
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::min()
                               : static_cast<int32_t>(-magnitude);
  }
  return magnitude > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(magnitude);
}
