/*
 * Handles paths and names as GBK bytes, where the second byte of a character can have the value of
 * a backslash or an ASCII letter. The functions that look for separators, fold case or cut text
 * therefore walk from the start, stepping two bytes over a lead byte that has a follower and one
 * byte otherwise. Comparison builds on folding, and path comparison normalises both sides first.
 * The folder picker is a process-wide pointer that has to be installed before BrowseForFolder can
 * succeed.
 */
#include "model/Utilities.h"

#include <algorithm>

namespace {

CFolderPicker* gFolderPicker = nullptr;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The start of the last character of a non-empty text.
size_t LastCharacterStart(std::string_view text) {
  size_t last = 0;
  for (size_t pos = 0; pos < text.size();) {
    last = pos;
    pos += IsGbkLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
  }
  return last;
}

std::string_view WithoutTrailingSeparator(std::string_view text) {
  if (EndsWithPathSeparator(text)) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsGbkLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

bool IsCharacterBoundary(std::string_view text, size_t position) {
  // The end of the text counts as a boundary, anything beyond it does not. For the bytes 61 95 5C
  // the boundaries are 0, 1 and 3; position 2 lies inside a character.
  if (position >= text.size()) return position == text.size();
  size_t pos = 0;
  while (pos < position) pos += IsGbkLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
  return pos == position;
}

bool EndsWithPathSeparator(std::string_view text) {
  if (text.empty()) return false;
  const size_t last = LastCharacterStart(text);
  // The last character must be a single byte: text ending in the bytes 95 5C ends in a two-byte
  // character, not in a backslash.
  return last == text.size() - 1 && IsSeparator(text[last]);
}

size_t FindLastPathSeparator(std::string_view text) {
  size_t found = std::string_view::npos;
  for (size_t pos = 0; pos < text.size();) {
    if (IsGbkLeadByte(text[pos]) && pos + 1 < text.size()) {
      pos += 2;
      continue;
    }
    if (IsSeparator(text[pos])) found = pos;
    ++pos;
  }
  return found;
}

std::string_view GetFileNamePart(std::string_view text) {
  const size_t separator = FindLastPathSeparator(text);
  // Text that ends in a separator gives an empty name, and text without one is returned whole. The
  // result is a view into the argument and lives no longer than it.
  return separator == std::string_view::npos ? text : text.substr(separator + 1);
}

void AppendPathC(std::string& path, std::string_view component) {
  // An empty path gets no separator, so the component does not turn into a path from the root.
  if (!path.empty() && !EndsWithPathSeparator(path)) path += '\\';
  path.append(component);
}

std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (size_t pos = 0; pos < folded.size(); ++pos) {
    if (IsGbkLeadByte(folded[pos])) {
      // Skips the second byte, which may lie in the range A to Z; changing it would turn the
      // character into another one.
      ++pos;
    } else if (folded[pos] >= 'A' && folded[pos] <= 'Z') {
      folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
    }
  }
  return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Folding never changes the length, so texts of different size can be rejected without folding.
  return a.size() == b.size() && FoldAsciiCase(a) == FoldAsciiCase(b);
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::string foldedA = FoldAsciiCase(a);
  // Lower case matters for the order: an underscore (5F) sorts before a folded letter (61 to 7A),
  // but would sort after an upper-case one.
  const std::string foldedB = FoldAsciiCase(b);
  // Byte order of unsigned bytes, as the listing sorts.
  const size_t common = std::min(foldedA.size(), foldedB.size());
  for (size_t pos = 0; pos < common; ++pos) {
    const auto byteA = static_cast<unsigned char>(foldedA[pos]);
    const auto byteB = static_cast<unsigned char>(foldedB[pos]);
    if (byteA != byteB) return byteA < byteB ? -1 : 1;
  }
  if (foldedA.size() == foldedB.size()) return 0;
  return foldedA.size() < foldedB.size() ? -1 : 1;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  const size_t start = text.size() - suffix.size();
  // Without this a suffix could match from the second byte of a character onwards.
  if (!IsCharacterBoundary(text, start)) return false;
  return FoldAsciiCase(text).compare(start, suffix.size(), FoldAsciiCase(suffix)) == 0;
}

std::string_view CutAtCharacterBoundary(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + (IsGbkLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1);
    // Stops before a character that would not fit whole: for the bytes 61 95 5C 62 and a limit of
    // 2, the next end would be 3, so only the first byte is kept.
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

bool IsSameFolder(std::string_view a, std::string_view b) {
  // Drops at most one trailing separator and keeps slash and backslash distinct, unlike
  // IsSamePath.
  return EqualsIgnoringCase(WithoutTrailingSeparator(a), WithoutTrailingSeparator(b));
}

std::string NormalisePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsGbkLeadByte(path[i]) && i + 1 < path.size()) {
      out += path[i];
      out += path[++i];
      continue;
    }
    const bool separator = path[i] == '\\' || path[i] == '/';
    // The test on the index keeps a second leading separator, which begins a network path.
    // Elsewhere runs shrink to one, so C:/a//b becomes C:\a\b. The boundary test keeps a character
    // ending in the byte 5C from passing for a separator.
    const bool repeated = separator && i > 1 && !out.empty() && out.back() == '\\' &&
                          IsCharacterBoundary(out, out.size() - 1);
    if (!repeated) out += separator ? '\\' : path[i];
  }
  while (out.size() > 1 && EndsWithPathSeparator(out)) out.pop_back();
  return out;
}

bool IsSamePath(std::string_view a, std::string_view b) {
  return EqualsIgnoringCase(NormalisePath(a), NormalisePath(b));
}

CFolderPicker* GetFolderPicker() { return gFolderPicker; }

// The picker is neither copied nor deleted here, so it must outlive its installation; the returned
// previous one allows the caller to put it back.
CFolderPicker* SetFolderPicker(CFolderPicker* picker) {
  CFolderPicker* previous = gFolderPicker;
  gFolderPicker = picker;
  return previous;
}

std::string FinishChosenFolder(std::string_view folder) {
  std::string finished(folder);
  if (!EndsWithPathSeparator(finished)) finished += '\\';
  return finished;
}

bool BrowseForFolder(std::string& path, void* ownerWindow, const char* title) {
  CFolderPicker* picker = GetFolderPicker();
  if (picker == nullptr) return false;
  std::string chosen = path;
  std::string caption;
  if (title != nullptr) {
    caption = title;
    caption += ':';
  }
  // The picker works on a copy, so a cancelled or failed choice leaves the caller's path as it
  // was.
  if (!picker->Pick(chosen, ownerWindow, caption)) return false;
  path = FinishChosenFolder(chosen);
  return true;
}
