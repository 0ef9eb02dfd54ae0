// CAutoUpdateAgent: construction, the start-up check, the thread, the timer, the
// dialog and stopping.
#include "dialogs/AutoUpdateAgent.h"

#include "app/Application.h"
#include "engine/WorkerBackend.h"
#include "host/Platform.h"
#include "host/PluginGlobals.h"
#include "model/FileSystem.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/NativeBackend.h"

namespace {

CAutoUpdateAgent* gUpdateAgent = nullptr;  // the one agent of the running window

// A path the left-over copy may be deleted at: absolute, never the host's current
// folder.
bool IsAbsoluteModulePath(const std::u16string& path) {
  // Takes "C:\x" or "C:/x" but refuses "C:x", which Windows resolves against the drive's current
  // folder. The size tests come first, so a short or empty path is never indexed past its end.
  if (path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/')) return true;
  return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\';
}

}  // namespace

void CUpdateAgentTimer::OnTimer() {
  if (CAutoUpdateAgent* agent = CAutoUpdateAgent::GetCurrent()) agent->OnTimerTick();
}

CAutoUpdateAgent::CAutoUpdateAgent(CGenericDialog* owner)
    : CAutoUpdateAgent(owner, MakeUpdateTransport(GetUpdateServer())) {}

CAutoUpdateAgent::CAutoUpdateAgent(CGenericDialog* owner, std::unique_ptr<CUpdateTransport> transport)
    : fTransport(std::move(transport)),
      fOwner(owner),
      fDialog(owner != nullptr ? owner->GetApplication() : nullptr) {
  fResult.status = kUpdateNotChecked;
  // A newer agent takes the slot over from an older one. That is why the destructor clears the
  // slot only while it still holds this agent.
  gUpdateAgent = this;
  // Started last, since the tick finds the agent through the slot filled just above.
  fTimer.Start(CUpdateAgentTimer::kPeriodMs);
}

CAutoUpdateAgent::~CAutoUpdateAgent() {
  // The check thread works on this object's fields, so it has to be joined before any of them is
  // destroyed.
  Stop();
  // The tick finds no agent from here on, whatever is still queued.
  if (gUpdateAgent == this) gUpdateAgent = nullptr;
  fTimer.Stop();
}

CAutoUpdateAgent* CAutoUpdateAgent::GetCurrent() { return gUpdateAgent; }

CApplication* CAutoUpdateAgent::GetApplication() const {
  return fOwner != nullptr ? fOwner->GetApplication() : nullptr;
}

// ---- Start-up ----------------------------------------------------------------------------

void CAutoUpdateAgent::DeleteLeftOverModule() {
  if (!IsAbsoluteModulePath(gPluginFilePathWide)) return;
  CFileSystem* files = GetFileSystem();
  if (files == nullptr) return;
  // The suffix goes after the whole file name: "C:\p\f.dll" gives "C:\p\f.dll.old". The outcome is
  // ignored, so a file that is missing or can't be removed doesn't hold up the start.
  files->RemoveFileWide(gPluginFilePathWide + u".old");
}

void CAutoUpdateAgent::CheckOnStartup() {
  DeleteLeftOverModule();
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  const CPreferences& preferences = application->GetPreferences();
  const int32_t automatic = preferences.GetValueOf(kPrefAutomatic, 0);
  const int32_t schedule = preferences.GetValueOf(kPrefSchedule, 0);
  const int32_t lastHour = preferences.GetValueOf(kPrefLastHour, 0);
  if (ShouldCheckOnStartup(automatic, schedule, lastHour, GetCurrentHour())) StartCheck();
}

// ---- The check ---------------------------------------------------------------------------

void CAutoUpdateAgent::StartCheck() {
  {
    // The checking state is written before the thread starts; written later, it could cover up the
    // result of a quick answer. The block also gives the result lock back before StartThread,
    // which must take the thread lock first.
    CEventLockGuard guard(fResultLock);
    fResult.status = kUpdateChecking;
    if (fDialogOpen) CopyResultIntoDialog();
  }
  if (fDialogOpen) fDialog.UpdateTexts();
  StartThread();
}

bool CAutoUpdateAgent::StartThread() {
  if (!fResultLock.IsValid() || !fThreadLock.IsValid() || fTransport == nullptr ||
      !fTransport->IsConnected()) {
    return false;
  }
  CEventLockGuard threadGuard(fThreadLock);
  CEventLockGuard resultGuard(fResultLock);
  if (fBusy || fStopping) return false;
  // A finished thread stays here until the next start or Stop joins it. With fBusy false it has
  // already left StoreResult and needs the result lock no more, so joining it while holding that
  // lock can't deadlock.
  if (fThread) {
    fThread->Join();
    fThread.reset();
  }
  fThread = GetWorkerBackend().StartThread(&CAutoUpdateAgent::CheckThreadProc, this);
  // The result lock is still held, so even a thread that finishes at once can't clear fBusy in
  // StoreResult before it is set here.
  if (fThread) fBusy = true;
  return fThread != nullptr;
}

void CAutoUpdateAgent::CheckThreadProc(void* argument) noexcept {
  // An exception leaving a noexcept function would end the process. Here it becomes a connection
  // error instead, and storing that also clears fBusy, so a later check can start.
  try {
    static_cast<CAutoUpdateAgent*>(argument)->RunCheck();
  } catch (...) {
    CAutoUpdateAgent* agent = static_cast<CAutoUpdateAgent*>(argument);
    CUpdateResult failed;
    failed.status = kUpdateConnectionError;
    agent->StoreResult(failed);
  }
}

// [check thread]
void CAutoUpdateAgent::RunCheck() {
  CUpdateReply reply;
  // The request runs with no lock held, so the host thread can go on reading the result and Stop
  // can abort the request while it waits.
  const bool answered = fTransport->Get(BuildUpdatePath(), reply);
  CUpdateResult result;
  if (answered) {
    result = ParseUpdateReply(reply.httpStatus, reply.body);
  } else {
    result.status = kUpdateConnectionError;
  }
  StoreResult(result);
}

// [check thread]
void CAutoUpdateAgent::StoreResult(const CUpdateResult& result) {
  CEventLockGuard guard(fResultLock);
  // The progress word survives the overwrite: with 40 stored and a new result carrying 0, it stays
  // 40. Busy is cleared under the same lock, so whoever sees the agent idle also sees the new
  // result.
  const int32_t progress = fResult.progress;
  fResult = result;
  fResult.progress = progress;
  fBusy = false;
}

CUpdateResult CAutoUpdateAgent::GetResult() {
  CEventLockGuard guard(fResultLock);
  return fResult;
}

bool CAutoUpdateAgent::IsBusy() {
  CEventLockGuard guard(fResultLock);
  return fBusy;
}

void CAutoUpdateAgent::Stop() {
  {
    // StartThread tests the stop flag under this same lock, so no thread starts once it is set,
    // and nothing in the class resets it. The lock must be released before the join below, because
    // the ending thread needs it in StoreResult.
    CEventLockGuard guard(fResultLock);
    fStopping = true;
    if (fTransport) fTransport->Abort();
  }
  CEventLockGuard guard(fThreadLock);
  if (fThread) {
    fThread->Join();
    fThread.reset();
  }
}

// ---- The timer and the dialog ------------------------------------------------------------

void CAutoUpdateAgent::OnTimerTick() {
  bool changed = false;
  bool asked = false;
  {
    CEventLockGuard guard(fResultLock);
    // Only a change of status counts, not one of progress. The request to open the dialog is kept
    // in a field, so when the dialog may not open yet, later ticks try again.
    if (fResult.status != fLastStatus) {
      fLastStatus = fResult.status;
      fLastProgress = fResult.progress;
      changed = true;
      if (fResult.status == kUpdateAvailable) fDialogAsked = true;
    }
  }
  // An announcement waits while another of our dialogs runs over the owner: the update
  // dialog would give the owner back its input while that one still runs.
  if (fDialogAsked && !fDialogOpen && MayOpenDialogNow()) {
    // Cleared before the dialog opens, because ShowUpdateDialog then returns only after the modal
    // run has ended.
    fDialogAsked = false;
    asked = true;
  }
  if ((changed && fDialogOpen) || asked) ShowUpdateDialog();
}

bool CAutoUpdateAgent::MayOpenDialogNow() const {
  if (fOwner == nullptr || !CGenericDialog::IsLiveDialog(fOwner)) return false;
  NativeWindow window = fOwner->GetRootWindow();
  // A message box or the folder picker over the owner disables it.
  if (window == nullptr || !GetNativeBackend().IsNativeWindowEnabled(window)) return false;
  for (const CGenericDialog* dialog : CGenericDialog::LiveDialogs()) {
    if (dialog == fOwner || dialog->IsModeless()) continue;
    // A dialog without a root window doesn't count as running.
    if (dialog->GetRootWindow() != nullptr) return false;
  }
  return fOwner->GetOpenPopup() == nullptr;
}

// The caller holds the result lock, as this reads fResult without taking it.
void CAutoUpdateAgent::CopyResultIntoDialog() { fDialog.SetResult(fResult); }

void CAutoUpdateAgent::SetLastUpdateHour(int32_t hour) {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  if (CValue* last = FindValueById(application->GetPreferences(), kPrefLastHour)) {
    last->SetCurrentValue(hour);
  }
}

void CAutoUpdateAgent::ShowUpdateDialog() {
  bool announce = false;
  {
    CEventLockGuard guard(fResultLock);
    // Marks the present status as seen, so the next tick doesn't take it for a change.
    fLastStatus = fResult.status;
    fLastProgress = fResult.progress;
    announce = fResult.status == kUpdateAvailable;
  }
  if (announce) {
    // The hour is noted only when an update is being shown; other outcomes leave it alone here.
    // Saving happens between the two locked blocks, so the check thread never waits for it.
    SetLastUpdateHour(GetCurrentHour());
    if (CApplication* application = GetApplication()) application->SavePreferences();
  }
  {
    CEventLockGuard guard(fResultLock);
    CopyResultIntoDialog();
  }
  // A tick during the modal run lands here: it refreshes the texts and leaves instead of starting
  // a second run of the same dialog.
  if (fDialogOpen) {
    fDialog.UpdateTexts();
    return;
  }
  // Set before DoModal, because ticks and StartCheck look at it while the dialog is running.
  fDialogOpen = true;
  fDialog.SetAgent(this);
  fDialog.DoModal(fOwner, kUpdateTitle, false);
  fDialogOpen = false;
}
