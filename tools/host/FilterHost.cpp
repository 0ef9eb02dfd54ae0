/*
 * Drives a module through its selector calls. RunAbout makes one call with a small record of its
 * own; RunFilter builds a FilterRecord and a pixel server, then goes from parameters to finish,
 * stopping at the first failure. Both go through Call, which reports the result word and checks
 * the suites. The module's data word and parameters handle live on in the host between runs, while
 * each run gets a new record and server. Close comes last, since it disposes what is left and
 * reports the balances.
 */
#include "tools/host/FilterHost.h"

#include <cstdlib>
#include <cstring>

namespace gm::filterhost {

using namespace gm::host;

void FillRecordProcedures(FilterRecord& record);

namespace {
CFilterHost* gActiveHost = nullptr;

// A module that keeps setting rectangles forever must not keep the host forever.
constexpr int32_t kMaxContinueCalls = 100000;
}  // namespace

CFilterHost* CFilterHost::Active() { return gActiveHost; }

CFilterHost::CFilterHost(CModuleBinding module, CHostPlatform* platform, CHostReport& report)
    : mModule(std::move(module)), mPlatform(platform), mReport(report) {
  // The module argument has been moved from by now, so the window is read from mModule.
  BuildTables();
  mPlatformData.hwnd = mModule.window;
  gActiveHost = this;
}

// Close must run before the blocks are freed, because it reports those still in mBlocks as leaks.
// The active pointer is cleared only if it is still this host's, so a host made later stays
// reachable.
CFilterHost::~CFilterHost() {
  Close();
  for (auto& [block, size] : mBlocks) std::free(block);
  if (gActiveHost == this) gActiveHost = nullptr;
}

// The result word starts at 0, so a module that never writes it counts as successful. mData is
// passed by address, which lets the module keep its state from one call to the next.
bool CFilterHost::Call(int16_t selector, void* record, std::string note) {
  int16_t result = 0;
  mModule.entry(selector, record, &mData, &result);
  mReport.Selector(selector, result, std::move(note));
  CheckSuitesReleased(selector);
  return result == 0;
}

// Runs after every call, failed ones included, so a suite kept across several calls is reported
// after each of them.
void CFilterHost::CheckSuitesReleased(int16_t selector) {
  for (const auto& [name, count] : mReport.Suites()) {
    if (count.Held() > 0) {
      mReport.Problem(std::string("after the ") + CHostReport::SelectorName(selector) + " call the module still holds " +
                      name);
    }
  }
}

bool CFilterHost::RunAbout() {
  AboutRecord about{};
  about.platformData = &mPlatformData;
  about.sSPBasic = mWithheld.count(ESuite::kBasic) ? nullptr : &mBasicSuite;
  about.plugInRef = &mPluginRefTag;
  return Call(kSelectorAbout, &about);
}

// Needs mServer to exist. The record is cleared first, since clearing it later would wipe what the
// procedures and the server fill in. A parameters handle left by an earlier run is offered to the
// module again.
void CFilterHost::BuildRecord(FilterRecord& r) {
  std::memset(&r, 0, sizeof(r));
  FillRecordProcedures(r);
  mServer->SetupRecord(r);
  r.parameters = mParameters;
  r.background = RGBColor16{65535, 65535, 65535};
  r.foreground = RGBColor16{0, 0, 0};
  r.backColor[0] = r.backColor[1] = r.backColor[2] = 255;
  r.hostSig = FourCC("GMfh");
  r.platformData = &mPlatformData;
  r.handleProcs = &mHandleProcs;
  r.propertyProcs = &mPropertyProcs;
  r.dummyPlaneValue = -1;
  // The descriptor starts out null; RunFilter puts the played one in only just before the start
  // call.
  mDescriptorParameters = PIDescriptorParameters{0, mPlayInfo, kRecordDialogOptional, nullptr,
                                                 &mWriteProcs, &mReadProcs};
  r.descriptorParameters = &mDescriptorParameters;
  r.sSPBasic = mWithheld.count(ESuite::kBasic) ? nullptr : &mBasicSuite;
  r.plugInRef = &mPluginRefTag;
}

// Serialises a fresh copy for each run, so the module can change or dispose its handle without
// touching mPlayed.
Handle CFilterHost::MakePlayedHandle() {
  if (!mPlayed) return nullptr;
  return mHandles.NewFrom(mPlayed->Serialize());
}

// A nonzero result skips the calls after it, finish included. Once start has been called, though,
// the flush and the descriptor's collection happen whatever it or a continue call returned.
bool CFilterHost::RunFilter(CHostImage document) {
  mServer = std::make_unique<CPixelServer>(std::move(document), mReport);
  mServer->SetExtraRowBytes(mExtraRowBytes);
  mServer->SetPlanesFromZeroOnly(mPlanesFromZeroOnly);
  mServer->SetFault(mFaultCall, mFaultCode);
  auto record = std::make_unique<FilterRecord>();
  BuildRecord(*record);
  mRecord = record.get();

  bool ok = Call(kSelectorParameters, mRecord);
  // Taken even after a failed call, so that Close can still dispose a handle the module made.
  mParameters = mRecord->parameters;
  if (ok) {
    // Set just before prepare, so the values noted afterwards show what the module changed.
    mRecord->maxSpace = kHostMaxSpace;
    mRecord->bufferSpace = 0;
    ok = Call(kSelectorPrepare, mRecord);
    if (ok) {
      // The prepare call's own line tells what the module asked for.
      mReport.Note("after prepare: maxSpace " + std::to_string(mRecord->maxSpace) + ", bufferSpace " +
                   std::to_string(mRecord->bufferSpace));
    }
  }
  if (ok) {
    const Handle played = MakePlayedHandle();
    // Must be read before start, while the handle is certainly still the one made here.
    const uint64_t playedSerial = mHandles.Serial(played);
    mDescriptorParameters.descriptor = played;
    mReport.Note("start with playInfo " + std::to_string(mPlayInfo) + ", " +
                 (played != nullptr ? "a descriptor of " + std::to_string(mPlayed->Items().size()) + " keys"
                                    : std::string("no descriptor")) +
                 (mModule.window != 0 ? ", the host window open" : ", no host window"));
    ok = Call(kSelectorStart, mRecord);
    if (ok) ok = RunContinueLoop(*mRecord);
    mServer->Flush(*mRecord);
    CollectDescriptor(played, playedSerial);
  }
  if (ok) ok = Call(kSelectorFinish, mRecord);
  // Read again before the record goes out of scope, as the later calls may have replaced the
  // handle.
  mParameters = mRecord->parameters;
  mRecord = nullptr;
  return ok;
}

// The module ends the loop by leaving its rectangles empty; if they are empty after start, no
// continue call is made at all.
bool CFilterHost::RunContinueLoop(FilterRecord& record) {
  int32_t calls = 0;
  while (!CPixelServer::RectsEmpty(record)) {
    // Counted before the call, so exactly kMaxContinueCalls calls are made and the next round
    // stops.
    if (++calls > kMaxContinueCalls) {
      mReport.Problem("the module kept its rectangles set through " + std::to_string(kMaxContinueCalls) +
                      " continue calls; the host stopped");
      return false;
    }
    if (mServer->Deliver(record) != kNoErr) {
      mReport.Problem("the host could not deliver the rectangles the module set");
      return false;
    }
    if (!Call(kSelectorContinue, &record)) return false;
  }
  return true;
}

// Settles both handles: the played one is disposed if the module left it live, the returned one
// once its content has been read.
void CFilterHost::CollectDescriptor(Handle played, uint64_t playedSerial) {
  const Handle returned = mDescriptorParameters.descriptor;
  mDescriptorParameters.descriptor = nullptr;
  // The address alone is not enough. If the played handle had serial 5 and the module disposed it
  // and got serial 6 at the same address, this is false and the returned handle is parsed as a new
  // descriptor.
  const bool playedLive = played != nullptr && mHandles.Serial(played) == playedSerial;
  if (playedLive && returned != played) {
    mReport.Problem("the descriptor handle passed to the module was neither disposed nor handed back");
    mHandles.Dispose(played);
  }
  if (returned == nullptr) {
    mReport.Note("the module returned no descriptor");
    return;
  }
  const std::vector<uint8_t>* bytes = mHandles.Bytes(returned);
  if (bytes == nullptr) {
    mReport.Problem("the module returned a descriptor handle that is not live");
    return;
  }
  // A descriptor merely handed back is not a recording, so mRecorded stays as it was.
  if (returned == played && playedLive) {
    mReport.Note("the module handed back the descriptor it was given");
  } else {
    CDescriptor recorded;
    std::string error;
    if (CDescriptor::Parse(bytes->data(), bytes->size(), recorded, error)) {
      mReport.Note("the module returned a descriptor of " + std::to_string(recorded.Items().size()) + " keys");
      mRecorded = std::move(recorded);
    } else {
      mReport.Problem("the module returned a descriptor handle that holds no descriptor: " + error);
    }
  }
  // Has to wait until here: `bytes` points into the table's own block, which this frees.
  mHandles.Dispose(returned);
}

// Only the first call does anything, so the destructor can call it again after an explicit Close.
void CFilterHost::Close() {
  if (mClosed) return;
  mClosed = true;
  // The parameters handle is the host's to keep once the module made it.
  if (mParameters != nullptr) {
    if (mHandles.IsLive(mParameters)) mHandles.Dispose(mParameters);
    else mReport.Problem("the record's parameters field holds a handle that is not live");
    mParameters = nullptr;
  }
  // Counted after the parameters handle is gone, so that it is no leak, and before DisposeAll,
  // which would count leaked handles as disposed. With 5 made and 4 disposed, 1 is reported.
  const int64_t leakedHandles = mHandles.Live();
  mReport.SetBalance("handles", mHandles.Made(), mHandles.Disposed(), leakedHandles);
  if (leakedHandles != 0) mReport.Problem(std::to_string(leakedHandles) + " handles were never disposed");
  if (mHandles.BadDisposes() != 0)
    mReport.Problem(std::to_string(mHandles.BadDisposes()) + " disposals of handles that were not live");
  mReport.SetBalance("action descriptors", mDescriptorsMade, mDescriptorsFreed, int64_t(mDescriptors.size()));
  if (!mDescriptors.empty()) mReport.Problem(std::to_string(mDescriptors.size()) + " action descriptors were never freed");
  mReport.SetBalance("read descriptors", mReadsOpened, mReadsClosed, int64_t(mReadTokens.size()));
  if (!mReadTokens.empty()) mReport.Problem("a read descriptor was never closed");
  mReport.SetBalance("write descriptors", mWritesOpened, mWritesClosed, int64_t(mWriteTokens.size()));
  if (!mWriteTokens.empty()) mReport.Problem("a write descriptor was never closed");
  mReport.SetBalance("basic suite blocks", mBlocksMade, mBlocksFreed, int64_t(mBlocks.size()));
  if (!mBlocks.empty()) mReport.Problem(std::to_string(mBlocks.size()) + " basic suite blocks were never freed");
  int64_t held = 0;
  for (const auto& [name, count] : mReport.Suites()) held += count.Held();
  int64_t acquired = 0, released = 0;
  for (const auto& [name, count] : mReport.Suites()) {
    acquired += count.acquired;
    released += count.released;
  }
  mReport.SetBalance("suites", acquired, released, held);
  mHandles.DisposeAll();
}

}  // namespace gm::filterhost
