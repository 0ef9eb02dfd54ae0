// The update agent and its dialog over the headless backend: the start-up schedule, a
// check on its thread, the timer that announces an update, stopping a stalled check,
// and what the dialog shows and stores.
#include <thread>

#include "dialogs/AutoUpdateAgent.h"
#include "dialogs/DialogFixtures.h"
#include "host/PluginGlobals.h"
#include "model/MemoryFileSystem.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/SimpleControls.h"

namespace {

// Each agent talks to a scripted transport whose state, net, the test shares: the reply is set
// there before a check and the request count read after it. A test that needs a clean script
// replaces net before it calls MakeAgent.
class UpdateAgentTest : public CDialogTest {
 protected:
  // With false the agent gets a null transport instead of a scripted one, which is how a test runs
  // it with nothing to connect through.
  std::unique_ptr<CAutoUpdateAgent> MakeAgent(bool withTransport = true) {
    std::unique_ptr<CUpdateTransport> transport;
    if (withTransport) transport = std::make_unique<CScriptedTransport>(net);
    return std::make_unique<CAutoUpdateAgent>(owner.get(), std::move(transport));
  }
  // Waits (bounded) until the agent's check thread has stored its result.
  static void WaitUntilIdle(CAutoUpdateAgent& agent) {
    // Up to 500 sleeps of 10 ms, so about five seconds before a check that never ends is reported.
    for (int i = 0; i < 500 && agent.IsBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // An ASSERT in a helper returns from the helper only; the calling test carries on after the
    // failure.
    ASSERT_FALSE(agent.IsBusy());
  }
  // The texts of the update dialog's labels, in order.
  static std::vector<std::string> LabelTexts(CGenericControl& root) {
    std::vector<std::string> texts;
    CollectLabels(root, texts);
    return texts;
  }
  // Visits a control before its children and siblings in child order, so a label has the same
  // index on each run and tests can address the texts as [0], [1] and [2].
  static void CollectLabels(CGenericControl& control, std::vector<std::string>& texts) {
    for (int32_t i = 0; i < control.GetChildCount(); ++i) {
      CGenericControl* child = control.GetChild(i);
      if (dynamic_cast<CFilterLabel*>(child) != nullptr) texts.emplace_back(child->GetText());
      CollectLabels(*child, texts);
    }
  }
  // Depth-first search for the first download button; null when the dialog has none, so callers
  // assert the result before using it.
  static CDownloadPushButton* DownloadButton(CGenericControl& control) {
    for (int32_t i = 0; i < control.GetChildCount(); ++i) {
      if (auto* button = dynamic_cast<CDownloadPushButton*>(control.GetChild(i))) return button;
      if (auto* found = DownloadButton(*control.GetChild(i))) return found;
    }
    return nullptr;
  }

  std::shared_ptr<CScriptedTransport::CState> net = std::make_shared<CScriptedTransport::CState>();
};

TEST_F(UpdateAgentTest, TheStartUpCheckFollowsTheSchedule) {
  struct CRow {
    int32_t automatic, schedule, hoursSinceStamp;
    bool checks;
  } rows[] = {{0, 0, 0, false}, {1, 0, 0, true}, {1, 1, 100, false}, {1, 1, 168, true},
              {1, 2, 719, false}, {1, 2, 720, true}};
  for (const CRow& r : rows) {
    SetPreference(CAutoUpdateAgent::kPrefAutomatic, r.automatic);
    SetPreference(CAutoUpdateAgent::kPrefSchedule, r.schedule);
    // 490000 stands for the present hour, the same one a found update is stamped with further
    // down. The row {1, 1, 168} stores 489832: exactly 7 * 24 hours have passed and the weekly
    // check runs, while 100 hours are too few. Schedule 2 has its limit at 30 * 24 = 720.
    SetPreference(CAutoUpdateAgent::kPrefLastHour, 490000 - r.hoursSinceStamp);
    // A new state per row starts the request count at 0; a shared one would add up over the rows.
    net = std::make_shared<CScriptedTransport::CState>();
    auto agent = MakeAgent();
    agent->CheckOnStartup();
    // Has to come before Stop, which ends a check still under way with kUpdateConnectionError and
    // would hide the status the row expects.
    WaitUntilIdle(*agent);
    agent->Stop();
    EXPECT_EQ(net->requests, r.checks ? 1 : 0) << r.automatic << r.schedule << " " << r.hoursSinceStamp;
    EXPECT_EQ(agent->GetResult().status, r.checks ? kUpdateNone : kUpdateNotChecked);
  }
}

TEST_F(UpdateAgentTest, ACheckAsksTheFixedPathAndStoresWhatTheReplySays) {
  // The 503 row has a body that would announce an update with status 200, so it shows that the
  // HTTP status is looked at first. In the last row no reply arrives at all, and the result is the
  // same error.
  struct CRow {
    CUpdateReply reply;
    bool answers;
    int32_t status;
  } rows[] = {{{200, "5007"}, true, kUpdateNone},
              {{200, "5008 5010"}, true, kUpdateAvailable},
              {{200, "garbage"}, true, kUpdateConnectionError},
              {{503, "5008"}, true, kUpdateConnectionError},
              {{200, ""}, false, kUpdateConnectionError}};
  for (const CRow& r : rows) {
    net = std::make_shared<CScriptedTransport::CState>();
    // The script is complete before StartCheck, because the check's own thread works with it from
    // then on.
    net->reply = r.reply;
    net->answers = r.answers;
    auto agent = MakeAgent();
    agent->StartCheck();
    WaitUntilIdle(*agent);
    EXPECT_EQ(agent->GetResult().status, r.status) << r.reply.body;
    // Holds for the failing rows too: the path does not depend on how the request ends.
    EXPECT_EQ(net->lastPath, "/%BC%EC%B2%E9%B8%FC%D0%C2/?v=5007&e=4&p=W");
  }
}

TEST_F(UpdateAgentTest, WithoutAConnectionACheckStaysChecking) {
  net->connected = false;
  auto agent = MakeAgent();
  agent->StartCheck();
  // The status changes to checking although no thread was started and no request sent, so there is
  // nothing to wait for and no later result replaces it.
  EXPECT_EQ(agent->GetResult().status, kUpdateChecking);
  EXPECT_FALSE(agent->IsBusy());
  EXPECT_EQ(net->requests, 0);
  auto none = MakeAgent(false);
  none->StartCheck();
  EXPECT_EQ(none->GetResult().status, kUpdateChecking);
}

TEST_F(UpdateAgentTest, StoppingEndsAStalledCheckAndNoCheckStartsAfterwards) {
  // Keeps the request unanswered, so the check is surely still running when Stop is called.
  net->hold = true;
  auto agent = MakeAgent();
  agent->StartCheck();
  {
    std::unique_lock<std::mutex> guard(net->lock);
    // Waits until the request has reached the transport; stopping earlier could end the check
    // before it asked, and the count of 1 below would not hold. The predicate also covers a
    // request that came before the wait began.
    ASSERT_TRUE(net->changed.wait_for(guard, std::chrono::seconds(5), [&] { return net->requests == 1; }));
  }
  EXPECT_TRUE(agent->IsBusy());
  // Returns only once the check is over: the agent is idle on the very next line and the result is
  // already stored.
  agent->Stop();
  EXPECT_FALSE(agent->IsBusy());
  EXPECT_EQ(agent->GetResult().status, kUpdateConnectionError);
  // A stopped agent refuses a new check, so the request count stays at 1.
  agent->StartCheck();
  EXPECT_FALSE(agent->IsBusy());
  EXPECT_EQ(net->requests, 1);
}

TEST_F(UpdateAgentTest, TheAgentIsCurrentWhileItLivesAndItsTimerStopsWithIt) {
  auto agent = MakeAgent();
  EXPECT_EQ(CAutoUpdateAgent::GetCurrent(), agent.get());
  ASSERT_EQ(timers.GetLive().size(), 1u);
  // The id is taken while the timer lives, since its entry is gone once the agent is destroyed.
  const uint32_t id = timers.GetLive().begin()->first;
  EXPECT_EQ(timers.GetLive().begin()->second, 500u);
  agent.reset();
  EXPECT_EQ(CAutoUpdateAgent::GetCurrent(), nullptr);
  EXPECT_TRUE(timers.GetLive().empty());
  CFakeTimerBackend::Fire(id);  // a tick still queued finds nothing
}

TEST_F(UpdateAgentTest, AnUpdateFoundOpensTheDialogByItselfAndIsStamped) {
  net->reply = {200, "5008 5010"};
  auto agent = MakeAgent();
  std::vector<std::string> shown;
  bool dialogOpen = false;
  RunOwner({[&] {
              agent->StartCheck();
              WaitUntilIdle(*agent);
              agent->OnTimerTick();  // opens the dialog, whose loop runs the next steps
            },
            [&] {
              // Runs inside the dialog's own loop, while OnTimerTick of the step before has not
              // yet returned; the Close at the end lets it return.
              dialogOpen = agent->IsDialogOpen();
              shown = LabelTexts(agent->GetDialog());
              CDownloadPushButton* button = DownloadButton(agent->GetDialog());
              ASSERT_NE(button, nullptr);
              EXPECT_TRUE(button->IsShown());
              EXPECT_STREQ(button->GetText(), "下载");
              button->OnClick(CPoint{1, 1});
              agent->GetDialog().Close(CGenericDialog::kResultCancel);
            }});
  EXPECT_TRUE(dialogOpen);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "更新Grainmend插件");
  EXPECT_EQ(shown[1], "最新版本：5.0 (build 5007)");
  // The version digits come from the first number, 5008, and the build from the second, 5010.
  EXPECT_EQ(shown[2], "新版本：5.0 (build 5010)");
  EXPECT_EQ(Preference(CAutoUpdateAgent::kPrefLastHour), 490000);
  // The dialog was cancelled, which by itself saves nothing, so this one save belongs to the
  // stamp.
  EXPECT_EQ(application.saves, 1);
  ASSERT_EQ(backend.shellOpened.size(), 1u);
  EXPECT_EQ(backend.shellOpened[0], "http://updates.grainmend.invalid/download/");
  // Seen once: the next tick opens nothing.
  agent->OnTimerTick();
  EXPECT_FALSE(agent->IsDialogOpen());
}

TEST_F(UpdateAgentTest, AnAnnouncementWaitsWhileAnotherOfOurDialogsRuns) {
  net->reply = {200, "5008 5010"};
  auto agent = MakeAgent();
  COwnerDialog other(&application);
  // The flags start at the opposite of what is expected, so a step that never runs fails the test.
  bool openedOverOther = true;
  bool openedOverMessageBox = true;
  bool openedAfter = false;
  RunOwner({[&] {
              agent->StartCheck();
              WaitUntilIdle(*agent);
              // The steps are queued first because DoModal does not return until one of them
              // closes the dialog.
              Script({[&] {
                        agent->OnTimerTick();
                        openedOverOther = agent->IsDialogOpen();
                        other.Close(CGenericDialog::kResultOK);
                      }});
              other.DoModal(owner.get(), "other", false);
              // A message box over the owner disables it: still pending.
              backend.EnableNativeWindow(owner->GetRootWindow(), false);
              // The refused ticks must not use up the announcement: it counts as seen only once
              // its dialog has opened.
              agent->OnTimerTick();
              openedOverMessageBox = agent->IsDialogOpen();
              backend.EnableNativeWindow(owner->GetRootWindow(), true);
              // Back in the owner's loop: the pending announcement opens now.
              Script({[&] {
                openedAfter = agent->IsDialogOpen();
                agent->GetDialog().Close(CGenericDialog::kResultCancel);
              }});
              agent->OnTimerTick();
            }});
  EXPECT_FALSE(openedOverOther);
  EXPECT_FALSE(openedOverMessageBox);
  EXPECT_TRUE(openedAfter);
}

TEST_F(UpdateAgentTest, TheDialogOffersACheckUntilOneRunsAndOkStoresOnlyTheAutomaticFlag) {
  SetPreference(CAutoUpdateAgent::kPrefAutomatic, 1);
  SetPreference(CAutoUpdateAgent::kPrefSchedule, 2);
  auto agent = MakeAgent();
  std::vector<std::string> before;
  std::vector<std::string> after;
  bool offered = false;
  const char* offerText = "";
  RunOwner({[&] {
    Script({[&] {
      before = LabelTexts(agent->GetDialog());
      CDownloadPushButton* button = DownloadButton(agent->GetDialog());
      ASSERT_NE(button, nullptr);
      offered = button->IsShown();
      offerText = button->GetText();
      button->OnClick(CPoint{1, 1});  // "现在检查"
      WaitUntilIdle(*agent);
      // The finished check alone changes nothing on screen; the tick brings its result into the
      // labels and hides the button.
      agent->OnTimerTick();  // the dialog is open: it is refreshed, not opened again
      after = LabelTexts(agent->GetDialog());
      EXPECT_FALSE(button->IsShown());
      // Unchecking "自动检查更新", then OK.
      agent->GetDialog().OnParameterChanged(nullptr, false, false);
    }});
    Script({[&] {
      for (CGenericControl* control : agent->GetDialog().GetControls()) {
        // The automatic flag was stored as 1, so one click on the box makes OK store 0.
        if (auto* box = dynamic_cast<CFilterCheckbox*>(control)) box->OnClick(CPoint{1, 1});
      }
      agent->GetDialog().Close(CGenericDialog::kResultOK);
    }});
    agent->ShowUpdateDialog();
  }});
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], "更新信息还没有被检查");
  EXPECT_EQ(before[2], "");
  EXPECT_TRUE(offered);
  EXPECT_STREQ(offerText, "现在检查");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], "没有可用的更新Grainmend插件");
  EXPECT_EQ(Preference(CAutoUpdateAgent::kPrefAutomatic), 0);
  // Still the 2 set at the start: OK leaves the schedule alone.
  EXPECT_EQ(Preference(CAutoUpdateAgent::kPrefSchedule), 2);
  EXPECT_EQ(application.saves, 1);
}

// Both runs use one agent and therefore one dialog object. If the second run added its controls to
// those of the first, it would show 6 labels instead of 3.
TEST_F(UpdateAgentTest, TheDialogBuildsAfreshOnEveryRun) {
  auto agent = MakeAgent();
  size_t first = 0;
  size_t second = 0;
  RunOwner({[&] {
    Script({[&] {
      first = LabelTexts(agent->GetDialog()).size();
      agent->GetDialog().Close(CGenericDialog::kResultCancel);
    }});
    agent->ShowUpdateDialog();
    Script({[&] {
      second = LabelTexts(agent->GetDialog()).size();
      agent->GetDialog().Close(CGenericDialog::kResultCancel);
    }});
    agent->ShowUpdateDialog();
  }});
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(second, 3u);
  EXPECT_EQ(application.saves, 0);  // Cancel stores nothing
}

}  // namespace

namespace {

// A file system that records the wide-path deletions.
class CRecordingFiles : public CMemoryFileSystem {
 public:
  // Reports success without touching the base class, so the caller sees a deletion that worked and
  // the test sees the exact path.
  bool RemoveFileWide(const std::u16string& path) override {
    removed.push_back(path);
    return true;
  }
  std::vector<std::u16string> removed;
};

TEST_F(UpdateAgentTest, TheLeftOverModuleIsDeletedOnlyBesideAnAbsoluteModulePath) {
  const std::u16string saved = gPluginFilePathWide;
  // With automatic checks off CheckOnStartup sends no request but still clears away the old
  // module, so the deletion does not hang on this preference.
  SetPreference(CAutoUpdateAgent::kPrefAutomatic, 0);
  // Only a path with a drive and a backslash or a server share names a fixed place.
  // "C:grainmend.8bf" is relative to the current folder of drive C and counts as not absolute,
  // like a bare name.
  const std::pair<std::u16string, bool> rows[] = {
      {u"C:\\Filters\\grainmend.8bf", true}, {u"\\\\server\\filters\\grainmend.8bf", true},
      {u"", false}, {u"grainmend.8bf", false}, {u"C:grainmend.8bf", false}};
  for (const auto& [path, deleted] : rows) {
    CRecordingFiles files;
    CFileSystem* previous = SetFileSystem(&files);
    gPluginFilePathWide = path;
    MakeAgent()->CheckOnStartup();
    // Put back before the assertions: a failing ASSERT leaves the test, and the global pointer
    // would still point at the local files object.
    SetFileSystem(previous);
    ASSERT_EQ(files.removed.size(), deleted ? 1u : 0u);
    if (deleted) {
      EXPECT_TRUE(files.removed[0] == path + u".old");
    }
  }
  gPluginFilePathWide = saved;
}

}  // namespace
