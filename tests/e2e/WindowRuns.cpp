/*
 * Drives the filter window with scripts and turns what a run leaves into data a test can check.
 * RunWindow writes the script to a work file and hands it to RunHost. The two dump readers parse
 * text line by line into structures whose Find refuses an ambiguous match, and both take quoted
 * texts through ReadQuoted, which undoes the escaping that QuoteForScript applies. Psnr and
 * FindPicture compare images sample by sample.
 */
#include "WindowRuns.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/host/win32/Win32Files.h"

namespace gm::filterhost::e2e {

namespace {

// A text in double quotes with \" and \\ inside; the stream stands after it.
bool ReadQuoted(std::istream& in, std::string& out) {
  in >> std::ws;
  if (in.get() != '"') return false;
  out.clear();
  // The character stays an int so that the end of the text differs from a byte 0xFF.
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (c == '"') return true;
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // text.
    if (c == '\\') c = in.get();
    out.push_back(static_cast<char>(c));
  }
  return false;
}

// A dump's whole text.
bool ReadText(const std::string& path, std::istringstream& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(Utf8ToWide(path), bytes, error)) return false;
  text.str(std::string(bytes.begin(), bytes.end()));
  return true;
}

}  // namespace

// Backslashes are escaped along with quotes; otherwise a text ending in one would swallow the
// closing quote.
std::string QuoteForScript(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::vector<std::string> ClickInWindow(const std::string& buttonText) {
  return {"wait-window \"Grainmend\"", "wait-idle", "click-text " + QuoteForScript(buttonText)};
}

const CDumpChild* CWindowDump::Find(const std::string& text) const {
  const CDumpChild* found = nullptr;
  for (const CDumpChild& child : children) {
    if (!child.visible || child.text != text) continue;
    // A second match gives null at once, so a test cannot pick the wrong one of two equal texts.
    if (found != nullptr) return nullptr;
    found = &child;
  }
  return found;
}

bool ReadWindowDump(const std::string& path, CWindowDump& out) {
  std::istringstream text;
  if (!ReadText(path, text)) return false;
  std::string line;
  // Clears what an earlier read left. When a later line fails, the result keeps the lines parsed
  // so far.
  out = CWindowDump{};
  while (std::getline(text, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "window") {
      std::string client;
      int32_t width = 0, height = 0;
      if (!ReadQuoted(in, out.title)) return false;
      in >> out.window.left >> out.window.top >> width >> height >> client >> out.clientWidth >> out.clientHeight;
      // The window line gives a size where child lines give edges: left 100 and width 420 make
      // right 520.
      out.window.right = out.window.left + width;
      out.window.bottom = out.window.top + height;
    } else if (kind == "child") {
      CDumpChild child;
      std::string shown, enabled;
      in >> child.className;
      if (!ReadQuoted(in, child.text)) return false;
      in >> child.rect.left >> child.rect.top >> child.rect.right >> child.rect.bottom >> shown >> enabled;
      child.visible = shown == "visible";
      child.enabled = enabled == "enabled";
      out.children.push_back(child);
    }
    // Catches missing or non-numeric fields, and an empty line too, because reading its kind
    // already fails. Lines of another kind are passed over.
    if (in.fail()) return false;
  }
  // A dump without a window line, or with an empty title, counts as unread.
  return !out.title.empty();
}

const CMenuDumpItem* CMenuDump::Find(const std::string& label) const {
  const CMenuDumpItem* found = nullptr;
  for (const CMenuDumpItem& item : items) {
    // Separators have no label and are skipped, so that a search for an empty label does not
    // return one.
    if (item.kind == CMenuDumpItem::EKind::kSeparator || item.label != label) continue;
    if (found != nullptr) return nullptr;
    found = &item;
  }
  return found;
}

std::vector<std::string> CMenuDump::Lines() const {
  std::vector<std::string> lines;
  for (const CMenuDumpItem& item : items) {
    const std::string indent(size_t(item.depth) * 2, ' ');
    switch (item.kind) {
      case CMenuDumpItem::EKind::kSeparator: lines.push_back(indent + "-"); break;
      case CMenuDumpItem::EKind::kPopup: lines.push_back(indent + "> " + item.label); break;
      case CMenuDumpItem::EKind::kItem:
        // Label Open with shortcut Ctrl+O and id 5 gives "Open", a tab, then "Ctrl+O 5"; without a
        // shortcut it is "Open 5".
        lines.push_back(indent + item.label + (item.shortcut.empty() ? "" : "\t" + item.shortcut) + " " +
                        std::to_string(item.id));
        break;
    }
  }
  return lines;
}

bool ReadMenuDump(const std::string& path, CMenuDump& out) {
  std::istringstream text;
  if (!ReadText(path, text)) return false;
  std::string line;
  out = CMenuDump{};
  while (std::getline(text, line)) {
    CMenuDumpItem item;
    const size_t words = line.find_first_not_of(' ');
    if (words == std::string::npos) continue;
    // Two leading blanks make one level, so four blanks give depth 2.
    item.depth = int32_t(words / 2);
    std::istringstream in(line.substr(words));
    std::string kind, enabled, mark;
    in >> kind;
    if (kind == "separator") {
      item.kind = CMenuDumpItem::EKind::kSeparator;
    } else if (kind == "popup") {
      item.kind = CMenuDumpItem::EKind::kPopup;
      if (!ReadQuoted(in, item.label)) return false;
      in >> enabled >> mark;
      item.checked = mark == "open";
    } else if (kind == "item") {
      in >> item.id;
      if (!ReadQuoted(in, item.label) || !ReadQuoted(in, item.shortcut)) return false;
      in >> enabled >> mark;
      item.checked = mark == "checked";
    } else {
      return false;
    }
    // A separator line carries no state word, so its item stays disabled.
    item.enabled = enabled == "enabled";
    if (in.fail()) return false;
    out.items.push_back(item);
  }
  return true;
}

// The name also names the script file, so a second run with the same name overwrites the first
// one's script.
CHostRun RunWindow(const std::string& name, const std::vector<std::string>& script,
                   const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  const std::string path = WorkFile(name + "-script.txt");
  std::string error;
  WriteFileBytes(Utf8ToWide(path), text.data(), text.size(), error);
  std::vector<std::string> all = {"--dialog", "--ui-script", path};
  all.insert(all.end(), args.begin(), args.end());
  return RunHost(GM_FILTER_MODULE, all);
}

double Psnr(const CRaster& a, const CRaster& b) {
  // Rasters of different size or without samples give 0, which fails a test for a minimum.
  if (a.samples.size() != b.samples.size() || a.samples.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    const double d = double(a.samples[i]) - double(b.samples[i]);
    sum += d * d;
  }
  const double mse = sum / double(a.samples.size());
  // Equal images would divide by zero and get 99 instead. A difference of 1 in every sample gives
  // a mean square of 1, about 48.1 dB.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

CPoint FindPicture(const CRaster& shot, const CRaster& picture) {
  auto same = [&](int32_t sx, int32_t sy, int32_t x, int32_t y) {
    // Only the first three channels are compared, so the two images may differ in channel count,
    // but each needs at least three.
    for (int32_t c = 0; c < 3; ++c) {
      if (shot.samples[(size_t(sy) * shot.width + sx) * shot.channels + c] !=
          picture.samples[(size_t(y) * picture.width + x) * picture.channels + c]) {
        return false;
      }
    }
    return true;
  };
  // The bounds keep the picture wholly inside the shot: height 100 in 480 rows is tried down to
  // row 380, and a larger picture is never tried. Rows are scanned from the top and each from the
  // left, so the first match wins.
  for (int32_t sy = 0; sy + picture.height <= shot.height; ++sy) {
    for (int32_t sx = 0; sx + picture.width <= shot.width; ++sx) {
      bool all = true;
      for (int32_t y = 0; y < picture.height && all; ++y) {
        for (int32_t x = 0; x < picture.width && all; ++x) all = same(sx + x, sy + y, x, y);
      }
      if (all) return CPoint{sx, sy};
    }
  }
  return CPoint{-1, -1};
}

}  // namespace gm::filterhost::e2e
