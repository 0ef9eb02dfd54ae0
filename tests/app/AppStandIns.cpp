/*
 * Stands in for the surroundings of one plug-in call so that a test can steer it and then read
 * what happened. CCall builds the application from a script and hands it the product. Their
 * factory methods in turn make the provider, filters, dialogs and update agent, which answer as
 * the script says. They all append to the one event log by reference, and it must outlive them:
 * CCall declares the log first and the application last, so the "deleted" lines still find it.
 */
#include "app/AppStandIns.h"

#include "app/FilterParameterSchema.h"
#include "app/PreferenceSchema.h"
#include "image/Image.h"

namespace app_test {

namespace {

// A tile that loads through its image's factory, as a provider's own tile class does.
class CStandInTile : public CImageTile {
 public:
  // Fails for a tile without an image or an image without a factory. Through a CStandInProvider
  // factory the load is counted and gets the scripted answer.
  bool LoadPixels() override {
    CImage* image = GetImage();
    return image != nullptr && image->GetTileFactory() != nullptr &&
           image->GetTileFactory()->GetTilePixels(*this);
  }
};

// An id that is not in the list is passed over silently, so the value then stays at its default.
void SetCurrent(CValueList& values, int32_t id, int32_t value) {
  if (CValue* found = FindValueById(values, id)) found->SetCurrentValue(value);
}

}  // namespace

// ---- CStandInProvider ----------------------------------------------------------------

CStandInProvider::CStandInProvider(CEventLog& log, CImageHostRunState& runState, int32_t width,
                                   int32_t height)
    : mLog(log), mRunState(runState), mWidth(width), mHeight(height) {}

CStandInProvider::~CStandInProvider() { mLog.push_back("provider deleted"); }

// Load numbers are compared after mLoads has been raised to at least 1, so the initial 0 matches
// no load. The count is not restarted here: after two loads, n = 3 means the very next one.
void CStandInProvider::FailLoad(int32_t n, EHostAnswer answer) {
  mFailLoad = n;
  mLoadAnswer = answer;
}

void CStandInProvider::FailWrite(int32_t n, EHostAnswer answer) {
  mFailWrite = n;
  mWriteAnswer = answer;
}

std::unique_ptr<CImageTileArray> CStandInProvider::NewTiles(int32_t count) {
  return std::make_unique<TImageTileArray<CStandInTile>>(count);
}

void CStandInProvider::DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept {
  tiles.reset();
}

void CStandInProvider::ReleaseAllTiles() { ++mReleaseAll; }

// Records the reason in the run state before returning false, so whoever sees the failure can tell
// a cancel from a host error.
bool CStandInProvider::Answer(EHostAnswer answer) {
  if (answer == EHostAnswer::kCancel) mRunState.SetCancelled();
  if (answer == EHostAnswer::kError) mRunState.KeepHostError(kHostError);
  return answer == EHostAnswer::kDone;
}

// A call made after the run has ended is refused before it is counted, so GetLoads gives only the
// loads that got an answer. With n = 2, the first load succeeds and the second returns
// mLoadAnswer.
bool CStandInProvider::GetTilePixels(CImageTile&) {
  if (mRunState.HasEnded()) return false;
  ++mLoads;
  return Answer(mLoads == mFailLoad ? mLoadAnswer : EHostAnswer::kDone);
}

bool CStandInProvider::WriteTile(CImageTile&) {
  if (mRunState.HasEnded()) return false;
  ++mWrites;
  return Answer(mWrites == mFailWrite ? mWriteAnswer : EHostAnswer::kDone);
}

// ---- CStandInFilter ------------------------------------------------------------------

CStandInFilter::CStandInFilter(CEventLog& log, const char* name, const CNoiseProfile* profile,
                               CFilterRecord& record, EFilterFault fault, int32_t faultyTile)
    : mLog(log),
      mName(name),
      mProfile(profile),
      mRecord(record),
      mFault(fault),
      mFaultyTile(faultyTile) {}

CStandInFilter::~CStandInFilter() {
  // The filter's own shutdown is not one of the application's steps.
  mShuttingDown = true;
  // Done here, while this class's overrides and members still exist for a worker that is inside
  // FilterEntry.
  Shutdown();
  // A filter's tiles read its profile up to the end.
  if (mProfile != nullptr) {
    // The volatile store keeps the compiler from dropping the read.
    volatile int32_t levels = mProfile->levelCount;
    static_cast<void>(levels);
  }
  mLog.push_back(mName + " deleted");
}

void CStandInFilter::SetParameters(const CValueDataList& parameters) {
  mRecord.parameters.push_back(parameters);
  CImageFilter::SetParameters(parameters);
}

// The tile must belong to an image. The image's settings are copied at this moment, so later
// changes to it don't alter the record, and a tile is recorded even if the base class refuses it.
bool CStandInFilter::Enqueue(CImageTile* target, bool handResult,
                             const CValueDataList* parameters) {
  const CImage* image = target->GetImage();
  mRecord.queued.push_back(CQueuedTile{target->GetIndex(), handResult, parameters != nullptr,
                                       image->GetTileSize(), image->GetTileMargin(),
                                       image->GetReducedDepth()});
  return CImageFilter::Enqueue(target, handResult, parameters);
}

// Notes the limit before the base class starts any work, so it is the one this run begins with.
CFilterRunResult CStandInFilter::Run(bool wait, const CImage* image) {
  mRecord.limitsAtRun.push_back(GetMaxRunning());
  return CImageFilter::Run(wait, image);
}

void CStandInFilter::Clear() {
  if (!mShuttingDown) mLog.push_back(mName + " cleared");
  CImageFilter::Clear();
}

// A fault strikes only at its own stage. With kWorker and tile 1, tile 1 passes PrepareEntry and
// fails in FilterEntry, while tile 0 passes both.
bool CStandInFilter::IsFaulty(const CImageTile& target, EFilterFault where) const {
  return mFault == where && (mFaultyTile < 0 || target.GetIndex() == mFaultyTile);
}

bool CStandInFilter::PrepareEntry(CImageFilterEntry& entry) {
  if (IsFaulty(*entry.GetTarget(), EFilterFault::kPrepare)) return false;
  return CImageFilter::PrepareEntry(entry);
}

// Runs on worker threads, so it touches only the atomic counter and leaves the unlocked event log
// alone. A failed tile is not counted.
bool CStandInFilter::FilterEntry(CImageTile& target, const CValueDataList&, bool) {
  if (IsFaulty(target, EFilterFault::kWorker)) return false;
  ++mRecord.filtered;
  return true;
}

// ---- CStandInDialog ------------------------------------------------------------------

CStandInDialog::CStandInDialog(CEventLog& log, CApplication* application, bool endsWithOK,
                               CRun& run)
    : CGenericDialog(application), mLog(log), mEndsWithOK(endsWithOK), mRun(run) {}

CStandInDialog::~CStandInDialog() { mLog.push_back("dialog deleted"); }

// Returns at once without showing anything. The main dialog is compared during the call, and the
// results go to the caller's CRun, which can be read after the dialog is deleted.
bool CStandInDialog::DoModal(CGenericControl* owner, const char* title, bool resizable) {
  mRun.ran = true;
  mRun.owner = owner;
  mRun.title = title;
  mRun.resizable = resizable;
  mRun.startMaximized = GetStartMaximized();
  mRun.wasMainDialog = GetApplication()->GetMainDialog() == this;
  mLog.push_back(mEndsWithOK ? "dialog OK" : "dialog cancelled");
  return mEndsWithOK;
}

// ---- CStandInUpdateAgent -------------------------------------------------------------

CStandInUpdateAgent::CStandInUpdateAgent(CEventLog& log, CApplication& application,
                                         CGenericDialog& owner)
    : mLog(log), mApplication(application) {
  mLog.push_back(&owner == application.GetMainDialog() ? "agent made for the main dialog"
                                                        : "agent made for another dialog");
}

// The application must have stored the agent before it calls this, or the log names a stranger.
void CStandInUpdateAgent::CheckOnStartup() {
  mLog.push_back(mApplication.GetUpdateAgent() == this ? "start-up check by the agent"
                                                        : "start-up check by a stranger");
}

// ---- CStandInProduct -----------------------------------------------------------------

CStandInProduct::CStandInProduct(CEventLog& log, CApplication* application, EWindow window,
                                 CStandInDialog::CRun& windowRun, bool filterFails,
                                 EFilterFault analysisFault)
    : CGMApplication(application),
      mLog(log),
      mWindow(window),
      mWindowRun(windowRun),
      mFilterFails(filterFails),
      mAnalysisFault(analysisFault) {}

CStandInProduct::~CStandInProduct() { mLog.push_back("product deleted"); }

// Only kNone leaves the choice to the real product; kOK makes DoModal return true and kCancel
// false.
std::unique_ptr<CGenericDialog> CStandInProduct::CreateFilterDialog() {
  if (mWindow == EWindow::kNone) return CGMApplication::CreateFilterDialog();
  return std::make_unique<CStandInDialog>(mLog, GetApplication(), mWindow == EWindow::kOK,
                                          mWindowRun);
}

std::unique_ptr<CUpdateAgentControl> CStandInProduct::CreateUpdateAgent(CGenericDialog& owner) {
  return std::make_unique<CStandInUpdateAgent>(mLog, *GetApplication(), owner);
}

std::unique_ptr<CImageFilter> CStandInProduct::CreateImageFilter() {
  // The product's own part: the noise profile it keeps.
  CGMApplication::CreateImageFilter();
  // GetNoiseProfile is asked only after the base call, whose own filter is dropped at once. No
  // tile index is passed, so the default of -1 makes a failing filter fail every tile.
  return std::make_unique<CStandInFilter>(
      mLog, "filter", GetNoiseProfile(), filterRecord,
      mFilterFails ? EFilterFault::kWorker : EFilterFault::kNone);
}

// Every profiler adds to the same profilerRecord, so a second analysis appends to the first one's
// entries.
std::unique_ptr<CImageFilter> CStandInProduct::CreateNoiseProfiler(CNoiseProfile& profile) {
  ++profilersMade;
  // The second tile, so that the analysis measured some tiles before it failed.
  return std::make_unique<CStandInFilter>(mLog, "profiler", &profile, profilerRecord,
                                          mAnalysisFault, 1);
}

// ---- CStandInApplication -------------------------------------------------------------

CStandInApplication::CStandInApplication(CEventLog& log, const CCallScript& script)
    : mLog(log), mScript(script) {}

CStandInApplication::~CStandInApplication() = default;

void CStandInApplication::CreateAllocator() {
  SetAllocator(std::make_unique<CLoggingAllocator>(mLog));
}

// The application itself is the provider's run state, so a scripted cancel or error lands on it.
// The faults are set before the provider is handed over, so even the first load can fail.
std::unique_ptr<CImageDataProvider> CStandInApplication::CreateDataProvider() {
  mLog.push_back("provider made");
  auto provider = std::make_unique<CStandInProvider>(mLog, *this, mScript.width, mScript.height);
  provider->FailLoad(mScript.failLoad, mScript.loadAnswer);
  provider->FailWrite(mScript.failWrite, mScript.writeAnswer);
  return provider;
}

// The cast holds because CreateDataProvider makes no other kind of provider; a null pointer stays
// null.
CStandInProvider* CStandInApplication::GetStandInProvider() const {
  return static_cast<CStandInProvider*>(GetDataProvider());
}

void CStandInApplication::LoadPreferences() {
  mLog.push_back("preferences loaded");
  if (mScript.preferencesFile) {
    CPSPluginApplication::LoadPreferences();
  } else if (mScript.storedThreads >= 0) {
    // Zero is a stored value too; only a negative one leaves the preferences untouched.
    SetCurrent(GetPreferences(), kPrefThreadCount, mScript.storedThreads);
  }
}

void CStandInApplication::SavePreferences() {
  mLog.push_back("preferences saved");
  ++savedPreferences;
  if (mScript.preferencesFile) CPSPluginApplication::SavePreferences();
}

bool CStandInApplication::ReadDescriptor() {
  mLog.push_back("descriptor read");
  // Must come before SetSilent below, since it keeps the state the application was in when it
  // asked for the descriptor.
  silentWhenDescriptorRead = IsSilent();
  if (mScript.destination >= 0) {
    SetCurrent(GetSession().GetValues(), kOutputDestinationId, mScript.destination);
  }
  SetSilent(mScript.playInfo != gm::host::kPlayDialogRequired);
  return true;
}

bool CStandInApplication::WriteDescriptor() {
  mLog.push_back("descriptor written");
  ++writtenDescriptors;
  return true;
}

std::unique_ptr<CGenericDialog> CStandInApplication::CreateMainAboutDialog() {
  return std::make_unique<CStandInDialog>(mLog, this, true, aboutRun);
}

// ---- CCall ---------------------------------------------------------------------------

CCall::CCall(const CCallScript& script, EWindow window)
    : script(script),
      window(window),
      application(std::make_unique<CStandInApplication>(log, script)) {}

// The application works from the copy of the script it took when it was constructed, but
// filterFails and analysisFault are read from `script` here. Changing the width after construction
// has no effect, while changing filterFails before this call does.
void CCall::Initialize(EApplicationCall call) {
  application->Initialize(std::make_unique<CStandInProduct>(log, application.get(), window,
                                                            windowRun, script.filterFails,
                                                            script.analysisFault),
                          call);
}

// Valid only once Initialize has given the application its product, which is what makes the cast
// right.
CStandInProduct& CCall::Product() const {
  return *static_cast<CStandInProduct*>(application->GetApplicationFunction());
}

}  // namespace app_test
