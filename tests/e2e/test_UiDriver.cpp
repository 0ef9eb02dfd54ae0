// filterhost --dialog --ui-script against uidriver.8bf, a small toolkit dialog: a
// script that dumps, captures, types and presses keys into the focused slider, turns
// the wheel with and without Shift, ticks the box, resizes the window by its grip
// and clicks OK ends the call with what the window showed; Escape cancels; a window that never comes times out with status 2 and ends
// the call. Each case is one run of the host (one Wine process).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "tools/host/HostImage.h"
#include "tools/host/win32/ComPtr.h"
#include "tools/host/win32/WicCodec.h"
#include "tools/host/win32/Win32Files.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

constexpr unsigned long kExitSuccess = 0, kExitModuleError = 1, kExitCannotRun = 2;

// The module's texts in UTF-8, as scripts and dumps hold them.
const std::string kTitle = "\xE9\xA9\xB1\xE5\x8A\xA8\xE6\xB5\x8B\xE8\xAF\x95";  // "驱动测试"
const std::string kOK = "\xE5\xA5\xBD";                                         // "好"
const std::string kCancel = "\xE5\x8F\x96\xE6\xB6\x88";                         // "取消"
const std::string kAmount = "\xE6\x95\xB0\xE9\x87\x8F";                         // "数量"
const std::string kInvert = "\xE5\x8F\x8D\xE7\x9B\xB8";                         // "反相"

// A text quoted for a script; a path is taken as written.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
std::string QuotedPath(const std::string& path) { return "\"" + path + "\""; }

struct CDialogRun {
  std::string in, out;
  CHostRun run;
};

CDialogRun RunScript(const std::string& name, const std::string& script) {
  CDialogRun r;
  r.in = WorkFile(name + "-in.pnm");
  r.out = WorkFile(name + "-out.pnm");
  EXPECT_TRUE(WriteRaster(r.in, MakeRaster(16, 12, 3, 8, 7)));
  const std::string path = WorkFile(name + ".txt");
  std::string error;
  EXPECT_TRUE(WriteFileBytes(Utf8ToWide(path), script.data(), script.size(), error)) << error;
  r.run = RunHost(GM_UIDRIVER_MODULE, {"--dialog", "--ui-script", path, r.in, r.out});
  return r;
}

// One line of a dump: "child CLASS "TEXT" L T R B visible|hidden enabled|disabled".
struct CChild {
  std::string className, text, visible, enabled;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct CDump {
  std::string title;
  int32_t width = 0, height = 0, clientWidth = 0, clientHeight = 0;
  std::vector<CChild> children;
  const CChild* Find(const std::string& text) const {
    for (const CChild& c : children)
      if (c.text == text) return &c;
    return nullptr;
  }
};

std::string Unquote(std::istringstream& line) {
  std::string text;
  line >> std::ws;
  if (line.get() != '"') return "?";
  for (int c = line.get(); c != '"' && c != EOF; c = line.get()) text += char(c == '\\' ? line.get() : c);
  return text;
}

bool ReadDump(const std::string& path, CDump& dump) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(Utf8ToWide(path), bytes, error)) return false;
  std::istringstream all(std::string(bytes.begin(), bytes.end()));
  std::string text, word;
  int32_t x = 0, y = 0;
  if (!std::getline(all, text)) return false;
  std::istringstream head(text);
  head >> word;
  dump.title = Unquote(head);
  head >> x >> y >> dump.width >> dump.height >> word >> dump.clientWidth >> dump.clientHeight;
  if (!head || word != "client") return false;
  while (std::getline(all, text)) {
    std::istringstream line(text);
    CChild c;
    line >> word >> c.className;
    c.text = Unquote(line);
    line >> c.left >> c.top >> c.right >> c.bottom >> c.visible >> c.enabled;
    if (!line || word != "child") return false;
    dump.children.push_back(c);
  }
  return true;
}

void ExpectNoOutput(const CDialogRun& r) { EXPECT_FALSE(FileExists(r.out)) << r.run.output; }

TEST(UiDriver, KeysClicksAndTheGripDriveTheDialogAndOkEndsTheCall) {
  const std::string dump1 = WorkFile("first.txt"), dump2 = WorkFile("resized.txt");
  const std::string shot = WorkFile("first.png");
  const CDialogRun r = RunScript("ok",
      "# the window as it opens\n"
      "wait-window " + Quoted(kTitle) + "\n"
      "wait-idle\n"
      "dump " + QuotedPath(dump1) + "\n"
      "screenshot " + QuotedPath(shot) + "\n"
      "click 30 36          # the slider's label: the row takes the focus, the value stays\n"
      "key end\n"
      "key shift+home       # the number selected\n"
      "type \"62\"\n"
      "key up\n"
      "key shift+up         # ten steps\n"
      "wheel 200 36 -120 shift\n"
      "wheel 200 36 120\n"
      "click-text " + Quoted(kInvert) + "\n"
      "drag 412 192 512 242  # the size grip, 100 x 50 further out\n"
      "wait-idle\n"
      "dump " + QuotedPath(dump2) + "\n"
      "click-text " + Quoted(kOK) + "\n");
  ASSERT_EQ(r.run.exit, kExitSuccess) << r.run.output;
  // 62 typed, one step up, ten up with Shift, ten down and one up by the wheel: 64,
  // inverted.
  CRaster result;
  ASSERT_TRUE(ReadRaster(r.out, result)) << r.run.output;
  ASSERT_FALSE(result.samples.empty());
  EXPECT_TRUE(std::all_of(result.samples.begin(), result.samples.end(), [](uint16_t s) { return s == 255 - 64; }))
      << result.samples[0];

  CDump first, resized;
  ASSERT_TRUE(ReadDump(dump1, first));
  EXPECT_EQ(first.title, kTitle);
  EXPECT_EQ(first.clientWidth, 420);
  EXPECT_EQ(first.clientHeight, 200);
  const CChild* ok = first.Find(kOK);
  const CChild* cancel = first.Find(kCancel);
  const CChild* amount = first.Find(kAmount);
  ASSERT_TRUE(ok != nullptr && cancel != nullptr && amount != nullptr);
  // The button bar: the right end 20 pixels in, OK left of Cancel 5 apart, in the
  // bottom strip; the slider row where the script clicked its label.
  EXPECT_EQ(cancel->right, 400);
  EXPECT_EQ(ok->right + 5, cancel->left);
  EXPECT_EQ(ok->top, cancel->top);
  EXPECT_GT(ok->top, 200 - 43);
  EXPECT_LE(ok->bottom, 200);
  EXPECT_EQ(ok->className, "Button");
  EXPECT_EQ(ok->visible + " " + ok->enabled, "visible enabled");
  EXPECT_TRUE(amount->left <= 30 && 30 < amount->right && amount->top <= 36 && 36 < amount->bottom)
      << amount->left << " " << amount->top << " " << amount->right << " " << amount->bottom;

  ASSERT_TRUE(ReadDump(dump2, resized));
  EXPECT_EQ(resized.clientWidth, 520);
  EXPECT_EQ(resized.clientHeight, 250);
  EXPECT_EQ(resized.width, first.width + 100);
  ASSERT_NE(resized.Find(kCancel), nullptr);
  EXPECT_EQ(resized.Find(kCancel)->right, 500);  // the bar follows the new size

  CComScope com;  // the image codecs
  CRaster picture;
  std::string error;
  ASSERT_TRUE(ReadImageFile(Utf8ToWide(shot), picture, error)) << error;
  EXPECT_EQ(picture.width, first.width);
  EXPECT_EQ(picture.height, first.height);
}

TEST(UiDriver, EscapeCancelsTheCall) {
  const CDialogRun r = RunScript("escape", "wait-window " + Quoted(kTitle) + "\nwait-idle\nkey escape\n");
  EXPECT_EQ(r.run.exit, kExitModuleError) << r.run.output;
  EXPECT_TRUE(r.run.Says("the filter was cancelled")) << r.run.output;
  EXPECT_FALSE(r.run.Says("ui-script:")) << r.run.output;
  ExpectNoOutput(r);
}

TEST(UiDriver, AWindowThatNeverComesTimesOutAndEndsTheCall) {
  const CDialogRun r = RunScript("missing",
      "wait-window " + Quoted(kTitle) + "\n"
      "wait-window \"\xE6\xB2\xA1\xE6\x9C\x89\xE8\xBF\x99\xE4\xB8\xAA\xE7\xAA\x97\xE5\x8F\xA3\" 1500\n"  // "没有这个窗口"
      "click-text " + Quoted(kOK) + "\n");
  EXPECT_EQ(r.run.exit, kExitCannotRun) << r.run.output;
  EXPECT_TRUE(r.run.Says("ui-script: line 2: no visible window titled")) << r.run.output;
  // The dialog was closed as cancelled, so the call ended, and nothing was written.
  EXPECT_TRUE(r.run.Says("the filter was cancelled")) << r.run.output;
  ExpectNoOutput(r);
}

}  // namespace
