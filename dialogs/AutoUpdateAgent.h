// CAutoUpdateAgent: the update check of a running filter window or main about box.
//
// A check runs on a thread of its own: it asks the update server (CUpdateTransport)
// and writes the result words under the result lock. A 500 ms timer on the host's
// thread watches those words and keeps the update dialog current; a check that finds
// an update opens the dialog by itself, as soon as no other dialog of ours runs over
// the owner. Nothing the server answers is run, downloaded or opened.
//
// Locks: the thread lock guards the thread, the result lock the result words, busy
// and the stop flag; StartThread takes the thread lock before the result lock, and no
// other path holds both.
// [host thread, except CheckThreadProc]
#pragma once

#include <cstdint>
#include <memory>

#include "app/UpdateAgentControl.h"
#include "dialogs/EventLock.h"
#include "dialogs/UpdateDialog.h"
#include "dialogs/UpdateProtocol.h"
#include "dialogs/UpdateTransport.h"
#include "model/Timer.h"

class CApplication;
class CAutoUpdateAgent;
class CGenericDialog;
class CWorkerThread;

// The agent's 500 ms tick.
class CUpdateAgentTimer : public CTimer {
 public:
  static constexpr uint32_t kPeriodMs = 500;
  void OnTimer() override;
};

class CAutoUpdateAgent : public CUpdateAgentControl {
 public:
  static constexpr const char* kUpdateTitle = "更新";
  static constexpr int32_t kPrefAutomatic = 'prU1';
  static constexpr int32_t kPrefSchedule = 'prU2';
  static constexpr int32_t kPrefLastHour = 'prU3';

  // The owner is the dialog the update dialog opens over; not owned, it outlives the
  // agent. The client comes from the installed maker for the configured server.
  explicit CAutoUpdateAgent(CGenericDialog* owner);
  // The same with a client of the caller's (tests); null for none.
  CAutoUpdateAgent(CGenericDialog* owner, std::unique_ptr<CUpdateTransport> transport);
  ~CAutoUpdateAgent() override;
  CAutoUpdateAgent(const CAutoUpdateAgent&) = delete;
  CAutoUpdateAgent& operator=(const CAutoUpdateAgent&) = delete;

  // ---- CUpdateAgentControl
  // Removes the left-over copy of the module, then starts a check when the schedule
  // of the preferences says so.
  void CheckOnStartup() override;
  // Ends a running check (its request fails) and waits for its thread.
  void Stop() override;
  // Shows the update dialog with the current state, or refreshes it when it is open.
  void ShowUpdateDialog() override;

  void StartCheck();
  CGenericDialog* GetOwner() const { return fOwner; }
  CApplication* GetApplication() const;
  CUpdateDialog& GetDialog() { return fDialog; }
  bool IsDialogOpen() const { return fDialogOpen; }
  // A copy of the result words, taken under the result lock.
  CUpdateResult GetResult();
  bool IsBusy();
  // The timer's work: notes a change of the status and opens or refreshes the dialog.
  void OnTimerTick();
  // The agent of the running window, or null.
  static CAutoUpdateAgent* GetCurrent();

 private:
  bool StartThread();
  static void CheckThreadProc(void* argument) noexcept;
  void RunCheck();
  void StoreResult(const CUpdateResult& result);
  void SetLastUpdateHour(int32_t hour);
  // Whether the dialog may open by itself now: the owner runs, takes input, has no open
  // popup, and no other dialog of ours runs modally.
  bool MayOpenDialogNow() const;
  void CopyResultIntoDialog();
  void DeleteLeftOverModule();

  bool fBusy = false;
  bool fStopping = false;
  CEventLock fResultLock;
  CEventLock fThreadLock;
  std::unique_ptr<CUpdateTransport> fTransport;
  std::unique_ptr<CWorkerThread> fThread;
  CGenericDialog* fOwner;  // not owned
  CUpdateDialog fDialog;
  bool fDialogOpen = false;
  CUpdateResult fResult;
  CUpdateAgentTimer fTimer;
  int32_t fLastStatus = kUpdateNotChecked;
  int32_t fLastProgress = 0;
  bool fDialogAsked = false;
};
