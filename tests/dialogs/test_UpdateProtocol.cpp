// The update check's protocol: the reply parser, the schedule, the request path, the
// server setting and the dialog's texts.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/UpdateProtocol.h"

namespace {

// The columns httpStatus and body are the input, the rest the expected result. For a reply with an
// HTTP status other than 200 just the status column is compared.
struct CReplyCase {
  const char* name;
  int32_t httpStatus;
  std::string body;
  int32_t status;
  // The first three are the leading digits of the first number as written, not of its value:
  // "05007" gives 0, 5, 0 but version 5007. With fewer than two digits major and minor are -1. A
  // missing second number leaves build at 0.
  int32_t major, minor, patch, version, build;
};

TEST(UpdateProtocol, RepliesAreReadIntoAStatusAndTwoNumbers) {
  // The binary row passes its length, 10, because a plain literal would end at the zero byte and
  // lose the " 77" behind it. The row of twenty nines expects the largest int32_t instead of a
  // wrapped value.
  const CReplyCase cases[] = {
      {"the running build", 200, "5007", kUpdateNone, 5, 0, 0, 5007, 0},
      {"newer, with a build", 200, "5008 5010", kUpdateAvailable, 5, 0, 0, 5008, 5010},
      {"older", 200, "4999", kUpdateNone, 4, 9, 9, 4999, 0},
      {"same number, other digits", 200, "05007", kUpdateAvailable, 0, 5, 0, 5007, 0},
      {"a single digit", 200, "7", kUpdateConnectionError, -1, -1, 0, 7, 0},
      {"empty", 200, "", kUpdateConnectionError, -1, -1, 0, 0, 0},
      {"text first", 200, "abc 5007", kUpdateConnectionError, -1, -1, 0, 0, 0},
      {"a blank first", 200, " 5008", kUpdateConnectionError, -1, -1, 0, 0, 0},
      {"an error page", 404, "5008 5010", kUpdateConnectionError, -1, -1, 0, 0, 0},
      {"a server error", 500, "9999", kUpdateConnectionError, -1, -1, 0, 0, 0},
      {"a huge number saturates", 200, "99999999999999999999", kUpdateAvailable, 9, 9, 9, 2147483647, 0},
      {"text between the numbers", 200, "5007 abc 12", kUpdateNone, 5, 0, 0, 5007, 12},
      {"only two numbers count", 200, "5008\r\n5010\r\n9999", kUpdateAvailable, 5, 0, 0, 5008, 5010},
      {"two digits", 200, "51", kUpdateNone, 5, 1, 0, 51, 0},
      {"with a patch digit", 200, "5105 6000", kUpdateAvailable, 5, 1, 0, 5105, 6000},
      {"binary after the number", 200, std::string("5008\0\xff\x80 77", 10), kUpdateAvailable, 5, 0, 0, 5008, 77},
      {"a newer build of the same version", 200, "5107", kUpdateAvailable, 5, 1, 0, 5107, 0},
  };
  for (const CReplyCase& c : cases) {
    const CUpdateResult r = ParseUpdateReply(c.httpStatus, c.body);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status == kUpdateConnectionError && c.httpStatus != 200) continue;
    EXPECT_EQ(r.major, c.major) << c.name;
    EXPECT_EQ(r.minor, c.minor) << c.name;
    EXPECT_EQ(r.patch, c.patch) << c.name;
    EXPECT_EQ(r.version, c.version) << c.name;
    EXPECT_EQ(r.build, c.build) << c.name;
  }
}

TEST(UpdateProtocol, OnlyTheFirst32DigitsOfANumberCount) {
  // 40 digits: the 33rd to 40th neither start a second number nor change the first.
  const CUpdateResult r = ParseUpdateReply(200, std::string(40, '9') + " 12");
  // Even 32 nines are far above the int32_t range, so the value stops at its maximum. Were the
  // eight digits left over read as a second number, build would be 99999999 and not 12.
  EXPECT_EQ(r.version, 2147483647);
  EXPECT_EQ(r.build, 12);
}

TEST(UpdateProtocol, ALongReplyIsScannedOnlyUpToItsSecondNumber) {
  std::string body = "5008 5010 ";
  // Makes the body ten characters longer than the cap; both numbers stand at its start, so the
  // length alone must not turn the reply into an error.
  body.append(kUpdateReplyCap, 'x');
  const CUpdateResult r = ParseUpdateReply(200, body);
  EXPECT_EQ(r.status, kUpdateAvailable);
  EXPECT_EQ(r.build, 5010);
}

TEST(UpdateProtocol, TheScheduleFollowsThePreferences) {
  struct CRow {
    // Both last and now are in hours. Weekly means at least 168 of them and monthly at least 720,
    // so 167 and 719 are one short. The schedules 3 and -1 are unknown and never check, even with
    // a stamp of 0, where a monthly check is long due.
    int32_t automatic, schedule, last, now;
    bool check;
  } rows[] = {
      {0, 0, 0, 500000, false}, {1, 0, 500000, 500000, true},  {1, 1, 500000 - 100, 500000, false},
      {1, 1, 500000 - 167, 500000, false}, {1, 1, 500000 - 168, 500000, true},
      {1, 2, 500000 - 719, 500000, false}, {1, 2, 500000 - 720, 500000, true},
      {1, 3, 0, 500000, false}, {1, -1, 0, 500000, false}, {1, 2, 0, 500000, true},
      // A stamp from the future (a clock put back) does not check weekly.
      {1, 1, 600000, 500000, false},
  };
  for (const CRow& r : rows) {
    EXPECT_EQ(ShouldCheckOnStartup(r.automatic, r.schedule, r.last, r.now), r.check)
        << r.automatic << " " << r.schedule << " " << r.now - r.last;
  }
}

TEST(UpdateProtocol, TheRequestPathIsFixedAndPlainAscii) {
  // The agent's test expects the same literal, so a change to the path has to be made in both
  // places.
  EXPECT_EQ(BuildUpdatePath(), "/%BC%EC%B2%E9%B8%FC%D0%C2/?v=5007&e=4&p=W");
}

TEST(UpdateProtocol, TheServerComesFromOneSettingOrIsTheDefault) {
  // A setting is taken whole or not at all: "host:0" falls back to the default host as well, not
  // to "host" with port 80. A host without a colon is fine and gets port 80, but a colon must be
  // followed by a number from 1 to 65535.
  struct CRow {
    const char* text;
    const char* host;
    uint16_t port;
  } rows[] = {
      {nullptr, kDefaultUpdateHost, 80},
      {"", kDefaultUpdateHost, 80},
      {"127.0.0.1:8123", "127.0.0.1", 8123},
      {"updates.example.org", "updates.example.org", 80},
      {"host:0", kDefaultUpdateHost, 80},
      {"host:65536", kDefaultUpdateHost, 80},
      {"host:12ab", kDefaultUpdateHost, 80},
      {"host:", kDefaultUpdateHost, 80},
      {":80", kDefaultUpdateHost, 80},
      {"evil/path:80", kDefaultUpdateHost, 80},
      {"a b:80", kDefaultUpdateHost, 80},
  };
  for (const CRow& r : rows) {
    const CUpdateServer server = ParseUpdateServer(r.text);
    // The null row needs its own text here, since streaming a null char pointer is not allowed.
    EXPECT_EQ(server.host, r.host) << (r.text ? r.text : "null");
    EXPECT_EQ(server.port, r.port) << (r.text ? r.text : "null");
  }
  EXPECT_EQ(std::string(kDefaultUpdateHost), "updates.grainmend.invalid");
}

TEST(UpdateProtocol, TheDownloadPageIsOnTheServersOwnSite) {
  // Port 80 is the default of http and is left out of the address; any other port, such as 8123
  // below, is written.
  EXPECT_EQ(BuildDownloadPageUrl(ParseUpdateServer(nullptr)), "http://updates.grainmend.invalid/download/");
  EXPECT_EQ(BuildDownloadPageUrl(ParseUpdateServer("127.0.0.1:8123")), "http://127.0.0.1:8123/download/");
}

TEST(UpdateProtocol, TheDialogTextsOfEachState) {
  EXPECT_STREQ(UpdateStatusText(kUpdateNotChecked), "更新信息还没有被检查");
  EXPECT_STREQ(UpdateStatusText(kUpdateConnectionError), "试图连接到服务器时发生错误！");
  EXPECT_STREQ(UpdateStatusText(kUpdateChecking), "检查更新...");
  EXPECT_STREQ(UpdateStatusText(kUpdateNone), "没有可用的更新Grainmend插件");
  EXPECT_STREQ(UpdateStatusText(kUpdateAvailable), "更新Grainmend插件");
  // A number that stands for no state gives an empty text, not a null pointer.
  EXPECT_STREQ(UpdateStatusText(2), "");
  EXPECT_EQ(RunningVersionText(), "最新版本：5.0 (build 5007)");

  EXPECT_EQ(NewVersionText(ParseUpdateReply(200, "5008 5010")), "新版本：5.0 (build 5010)");
  // No second number, so no build is shown; the patch digit 2 is, whereas the 0 of 5008 above is
  // dropped.
  EXPECT_EQ(NewVersionText(ParseUpdateReply(200, "5127")), "新版本：5.1.2");
  // Without a newer version the text is empty, which leaves the dialog's third label blank.
  EXPECT_EQ(NewVersionText(ParseUpdateReply(200, "5007")), "");
  EXPECT_EQ(NewVersionText(ParseUpdateReply(500, "5008")), "");
}

}  // namespace
