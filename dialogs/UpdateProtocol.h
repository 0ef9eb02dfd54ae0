// What the update check asks the update server and how it reads the answer: the
// request path, the server's address, the reading of a reply into version and build
// numbers and a status, the start-up schedule and the texts of each status.
//
// The reply comes over plain, unauthenticated HTTP, so it only ever selects a status
// and two numbers: nothing in it is run, downloaded or opened. A reply counts only
// with HTTP status 200 and a body that starts with a digit; numbers saturate and the
// body is capped.
// [any thread: pure functions]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The states the agent sets.
enum EUpdateStatus : int32_t {
  kUpdateNotChecked = 0,
  kUpdateConnectionError = 1,
  kUpdateChecking = 3,
  kUpdateNone = 4,
  kUpdateAvailable = 5,
};

// The result words of a check, in their order.
struct CUpdateResult {
  int32_t status = kUpdateNotChecked;
  int32_t major = -1;
  int32_t minor = -1;
  int32_t patch = 0;
  int32_t version = 0;
  int32_t build = 0;
  int32_t progress = 0;
};

// The running filter: version 5.0, build 5007.
inline constexpr int32_t kRunningMajor = 5;
inline constexpr int32_t kRunningMinor = 0;
inline constexpr int32_t kRunningBuild = 5007;

// Limits of one request: the body that is read at most, and the time-outs of the
// connection, the send and each read.
inline constexpr size_t kUpdateReplyCap = 64 * 1024;
inline constexpr uint32_t kUpdateTimeoutMs = 10000;
// The digits of a number that count.
inline constexpr int32_t kUpdateMaxDigits = 32;

// Where the update server is: one host and port.
struct CUpdateServer {
  std::string host;
  uint16_t port = 80;
};

// No public update server exists: the default host's top-level domain never
// resolves, so a check fails quietly unless GRAINMEND_UPDATE_SERVER names one.
inline constexpr const char* kDefaultUpdateHost = "updates.grainmend.invalid";
inline constexpr const char* kUpdateServerVariable = "GRAINMEND_UPDATE_SERVER";

// The server from the variable's text ("host:port" or "host"); the default for a null
// or empty text, and for one whose host is not made of letters, digits, dots and
// hyphens or whose port is not 1 to 65535.
CUpdateServer ParseUpdateServer(const char* text);
// The server that the environment names, or the default.
CUpdateServer GetUpdateServer();

// The request path: the GBK bytes of "检查更新" percent-encoded, a slash, and the
// query of this filter's build, edition and platform.
std::string BuildUpdatePath();
// The download page: a fixed page of the update server's own site.
std::string BuildDownloadPageUrl(const CUpdateServer& server);

// Reads a reply into a result whose status is 1, 4 or 5 (progress 0). Anything but
// HTTP status 200 with a body that starts with a digit is a connection error.
CUpdateResult ParseUpdateReply(int32_t httpStatus, std::string_view body);

// Whether the start-up check runs: 'prU1' (automatic), 'prU2' (0 every start, 1
// weekly, 2 monthly), 'prU3' (the hour of the last announced update), now in hours.
bool ShouldCheckOnStartup(int32_t automatic, int32_t schedule, int32_t lastHour, int32_t nowHour);
// The current time in whole hours since 1970 (the installed clock).
int32_t GetCurrentHour();

// The dialog's first line for a status ("" for a state nothing sets).
const char* UpdateStatusText(int32_t status);
// "最新版本：5.0 (build 5007)".
std::string RunningVersionText();
// "新版本：" and the new version for status 5, else empty.
std::string NewVersionText(const CUpdateResult& result);
