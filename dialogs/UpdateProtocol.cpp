/*
 * Builds the request for an update check and reduces the reply to a status and a few numbers.
 * GetUpdateServer picks the host and port, BuildUpdatePath gives the path, and ParseUpdateReply
 * scans the body for up to two numbers, the version and then the build. StatusOf compares the
 * version with the running one, and the text functions turn the result into the dialog's lines.
 * ShouldCheckOnStartup works on whole hours, the unit GetCurrentHour returns.
 */
#include "dialogs/UpdateProtocol.h"

#include <cstdlib>
#include <limits>

#include "model/Clock.h"
#include "toolkit/SimpleString.h"

namespace {

// Seven days of 24 hours; the monthly figure below is 30 such days.
constexpr int32_t kHoursWeekly = 168;
constexpr int32_t kHoursMonthly = 720;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '.' || c == '-';
}

// One run of digits as the scan sees it.
struct CDigitRun {
  int32_t count = 0;
  int32_t value = 0;
  // The leading digits on their own, which TakeVersion reads as major, minor and patch.
  int32_t first[3] = {0, 0, 0};

  // Digits past kUpdateMaxDigits are ignored. The limit is tested before multiplying, so the value
  // never overflows: 214748364 followed by 8 exceeds (2147483647 - 8) / 10 = 214748363 and becomes
  // 2147483647, where it stays.
  void Add(char c) {
    if (count >= kUpdateMaxDigits) return;
    const int32_t digit = c - '0';
    if (count < 3) first[count] = digit;
    ++count;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
};

CUpdateResult ConnectionError() {
  CUpdateResult result;
  result.status = kUpdateConnectionError;
  return result;
}

// One number serves twice: 5107 gives version 5.1, patch 0, and also the whole value 5107 for
// comparison. A single digit sets no major or minor, which StatusOf then reports as a connection
// error.
void TakeVersion(const CDigitRun& run, CUpdateResult& result) {
  if (run.count >= 2) {
    result.major = run.first[0];
    result.minor = run.first[1];
    if (run.count >= 3) result.patch = run.first[2];
  }
  result.version = run.value;
}

// With build 5007 running, 5006 and 5007 give no update, while 5008 and 5107 give one. The
// missing-version test must come first, or a lone digit would pass for an old version.
int32_t StatusOf(const CUpdateResult& r) {
  if (r.major < 0 || r.minor < 0) return kUpdateConnectionError;
  if (r.version < kRunningBuild) return kUpdateNone;
  const bool same = r.major == kRunningMajor && r.minor == kRunningMinor && r.patch == 0;
  if (same && r.version == kRunningBuild) return kUpdateNone;
  return kUpdateAvailable;
}

}  // namespace

// A bad part rejects the whole text: a good host with a bad port gives the default host as well,
// not that host on port 80.
CUpdateServer ParseUpdateServer(const char* text) {
  CUpdateServer fallback{kDefaultUpdateHost, 80};
  if (text == nullptr || *text == '\0') return fallback;
  const std::string_view all(text);
  const size_t colon = all.find(':');
  const std::string_view host = all.substr(0, colon);
  if (host.empty() || host.size() > 253) return fallback;
  for (char c : host) {
    if (!IsHostChar(c)) return fallback;
  }
  CUpdateServer server{std::string(host), 80};
  if (colon == std::string_view::npos) return server;
  const std::string_view port = all.substr(colon + 1);
  // Five digits give at most 99999, so the sum below cannot overflow before the range test. A
  // second colon lands in the port and fails the digit test.
  if (port.empty() || port.size() > 5) return fallback;
  int32_t value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return fallback;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return fallback;
  server.port = static_cast<uint16_t>(value);
  return server;
}

CUpdateServer GetUpdateServer() { return ParseUpdateServer(std::getenv(kUpdateServerVariable)); }

std::string BuildUpdatePath() {
  // The eight GBK bytes of "检查更新", escaped so that the request line stays ASCII.
  static constexpr char kFolder[] = "检查更新";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string path = "/";
  for (const char* p = kFolder; *p != '\0'; ++p) {
    // Where char is signed, a byte above 127 is negative and would index before kHex; unsigned,
    // 0xB2 becomes %B2.
    const auto byte = static_cast<unsigned char>(*p);
    path += '%';
    path += kHex[byte >> 4];
    path += kHex[byte & 15];
  }
  CSimpleString query;
  query.Append("/?v=");
  query.AppendInt(kRunningBuild);
  query.Append("&e=4&p=W");
  return path + query.GetText();
}

std::string BuildDownloadPageUrl(const CUpdateServer& server) {
  std::string url = "http://" + server.host;
  if (server.port != 80) url += ":" + std::to_string(server.port);
  return url + "/download/";
}

// For the body "5107 5120" the space ends the first number, giving version 5.1, and the end of the
// body ends the second, giving build 5120. Later numbers are not read.
CUpdateResult ParseUpdateReply(int32_t httpStatus, std::string_view body) {
  if (httpStatus != 200 || body.empty() || !IsDigit(body.front())) return ConnectionError();
  CUpdateResult result;
  result.major = -1;
  result.minor = -1;
  int32_t numbers = 0;
  CDigitRun run;
  // One position past the end is scanned too: the end ends a number.
  for (size_t i = 0; i <= body.size() && numbers < 2; ++i) {
    if (i < body.size() && IsDigit(body[i])) {
      run.Add(body[i]);
      continue;
    }
    // Several separators in a row end no number, so they are not counted.
    if (run.count == 0) continue;
    if (numbers == 0) {
      TakeVersion(run, result);
    } else {
      result.build = run.value;
    }
    ++numbers;
    run = CDigitRun{};
  }
  result.status = StatusOf(result);
  return result;
}

bool ShouldCheckOnStartup(int32_t automatic, int32_t schedule, int32_t lastHour, int32_t nowHour) {
  if (automatic == 0) return false;
  // Widened to 64 bits so that the subtraction cannot overflow. With a last hour of 1000, a weekly
  // check is due from hour 1168; a clock set back gives a negative span and no weekly or monthly
  // check.
  const int64_t since = static_cast<int64_t>(nowHour) - lastHour;
  switch (schedule) {
    case 0: return true;
    case 1: return since >= kHoursWeekly;
    case 2: return since >= kHoursMonthly;
    default: return false;
  }
}

// Divides before narrowing, since the milliseconds themselves would not fit 32 bits.
int32_t GetCurrentHour() { return static_cast<int32_t>(GetCurrentTimeMs() / 3600000u); }

const char* UpdateStatusText(int32_t status) {
  switch (status) {
    case kUpdateNotChecked: return "更新信息还没有被检查";
    case kUpdateConnectionError: return "试图连接到服务器时发生错误！";
    case kUpdateChecking: return "检查更新...";
    case kUpdateNone: return "没有可用的更新Grainmend插件";
    case kUpdateAvailable: return "更新Grainmend插件";
    default: return "";
  }
}

std::string RunningVersionText() {
  CSimpleString text;
  text.Append("最新版本：");
  text.AppendInt(kRunningMajor);
  text.Append(".");
  text.AppendInt(kRunningMinor);
  text.Append(" (build ");
  text.AppendInt(kRunningBuild);
  text.Append(")");
  return text.GetText();
}

// Patch and build appear only above zero: version 5107 with build 5120 reads 5.1 (build 5120).
std::string NewVersionText(const CUpdateResult& result) {
  if (result.status != kUpdateAvailable) return "";
  CSimpleString text;
  text.Append("新版本：");
  text.AppendInt(result.major);
  text.Append(".");
  text.AppendInt(result.minor);
  if (result.patch > 0) {
    text.Append(".");
    text.AppendInt(result.patch);
  }
  if (result.build > 0) {
    text.Append(" (build ");
    text.AppendInt(result.build);
    text.Append(")");
  }
  return text.GetText();
}
