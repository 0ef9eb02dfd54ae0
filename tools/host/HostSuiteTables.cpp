// The procedure tables the host lends and the services behind them:
//   - the tables' entries (CHostTables): each reaches the active host and catches
//     everything;
//   - basic suite: acquire and release with counters, memory blocks;
//   - SP Plug-ins and SP Access;
//   - colour space conversions;
//   - advanceState, progress, displayPixels, property procedures.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "tools/host/ColorConvert.h"
#include "tools/host/FilterHost.h"
#include "tools/host/HostGuard.h"

namespace gm::filterhost {

using namespace gm::host;

// Fill calls this after stubbing the descriptor suite; the read and write tables are handed over
// without stubs.
void FillDescriptorTables(PSActionDescriptorProcs2& suite, ReadDescriptorProcs& read,
                          WriteDescriptorProcs& write);

namespace {

// Indexed by the Table argument of Stub, so the order has to match the numbers used in
// CHostTables::Fill, with 4 for the basic suite.
const char* const kTableNames[] = {"SP Plug-ins Suite", "SP Access Suite",
                                   "Photoshop ColorSpace Suite for Plug-ins",
                                   "action descriptor suite", "basic suite"};

// Each pair of arguments makes a function of its own. That is how a stub knows which table and
// entry was called, though the call itself carries neither.
template <int Table, int Index>
SPErr Stub() {
  // Without an active host there is nowhere to report, but the caller still gets kSPUnimplemented.
  if (CFilterHost* host = CFilterHost::Active()) host->Unimplemented(kTableNames[Table], Index);
  return kSPUnimplemented;
}

// The index sequence expands to one stub address for each entry, so a table that gains entries is
// covered without a change here.
template <int Table, size_t... I>
void FillWithStubs(void* table, std::index_sequence<I...>) {
  auto* bytes = static_cast<uint8_t*>(table);
  const SuiteProc stubs[] = {&Stub<Table, int(I)>...};
  // The entries have different function types, so the addresses are copied as bytes by position.
  // With 4-byte pointers, entry 3 lands at byte 12.
  for (size_t i = 0; i < sizeof...(I); ++i) std::memcpy(bytes + i * sizeof(SuiteProc), &stubs[i], sizeof(SuiteProc));
}

// Every entry of a table starts as a stub that reports the call; the host's own
// entries then replace theirs.
template <int Table, typename TTable>
void Stubbed(TTable& table) {
  // Refuses a table whose size is not a whole number of procedure pointers, where the stubs would
  // not line up with the entries.
  static_assert(sizeof(TTable) % sizeof(SuiteProc) == 0);
  FillWithStubs<Table>(&table, std::make_index_sequence<sizeof(TTable) / sizeof(SuiteProc)>());
}

}  // namespace

// Static members have plain function addresses, which is what the C tables can hold. Each entry
// finds the host through Guarded and does its work in a lambda, and no exception may leave through
// the module's frames.
struct CHostTables {
  static SPErr AcquireSuite(const char* name, int32_t version, const void** suite) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.AcquireSuite(name, version, suite); });
  }
  static SPErr ReleaseSuite(const char* name, int32_t version) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.ReleaseSuite(name, version); });
  }
  static Boolean IsEqual(const char* a, const char* b) {
    return Guarded<Boolean>(0, [&](CFilterHost& h) -> Boolean {
      h.Report().Count("IsEqual");
      // A null on either side compares as unequal, even when both are null, so strcmp never sees
      // one.
      return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
    });
  }
  static SPErr AllocateBlock(size_t size, void** block) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.AllocateBlock(size, block); });
  }
  static SPErr FreeBlock(void* block) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.FreeBlock(block); });
  }
  static SPErr ReallocateBlock(void* block, size_t size, void** out) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.ReallocateBlock(block, size, out); });
  }
  // The seventh entry of the basic suite, hence index 6 in table 4. That table is filled by hand
  // and not through Stubbed, so the stub is named here.
  static SPErr Undefined() { return Stub<4, 6>(); }

  static SPErr GetPluginFileSpecification(SPPluginRef plugin, SPPlatformFileSpecification* spec) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.GetPluginFileSpecification(plugin, spec); });
  }
  static SPErr GetPluginAccess(SPPluginRef plugin, SPAccessRef* access) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.GetPluginAccess(plugin, access); });
  }
  static SPErr GetAccessInfo(SPAccessRef access, SPPlatformAccessInfo* info) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.GetAccessInfo(access, info); });
  }

  static SPErr Convert8(int32_t from, int32_t to, Color8* colors, int16_t count) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) -> SPErr {
      h.Report().Count("Convert8");
      // Bad arguments are sent on with a null pointer, so Convert reports them with the count in
      // one place and no buffer is sized from a bad count.
      if (colors == nullptr || count < 0 || count > kColorSpaceMaxColors)
        return h.Convert(from, to, nullptr, count, false);
      // Convert works on 16-bit values, so the bytes are widened, four to a colour: two colours
      // give eight values, and value 6 is component 2 of colour 1.
      std::vector<uint16_t> wide(size_t(count) * 4);
      for (size_t i = 0; i < wide.size(); ++i) wide[i] = colors[i / 4][i % 4];
      const SPErr err = h.Convert(from, to, wide.data(), count, false);
      // Copied back only on success, so a refused conversion leaves the module's colours as they
      // were.
      if (err == 0)
        for (size_t i = 0; i < wide.size(); ++i) colors[i / 4][i % 4] = uint8_t(wide[i]);
      return err;
    });
  }
  static SPErr Convert16(int32_t from, int32_t to, Color16* colors, int16_t count) {
    return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
      h.Report().Count("Convert16");
      // The null test comes first because taking the address of the first component needs a real
      // array. Convert then reports the null.
      return h.Convert(from, to, colors == nullptr ? nullptr : &colors[0][0], count, true);
    });
  }

  static OSErr AdvanceState() {
    return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) -> OSErr {
      // This inner handler sees the shortage before Guarded does; otherwise the module would not
      // be told that memory was the reason.
      try {
        return h.AdvanceState();
      } catch (const std::bad_alloc&) {
        // The module is told as the editor tells it: memory is full.
        h.Report().Note("advanceState: the host ran out of memory for the request");
        return kMemFullErr;
      }
    });
  }
  static void Progress(int32_t done, int32_t total) {
    // Guarded returns a value, so entries without a result use an int that nobody reads.
    Guarded<int>(0, [&](CFilterHost& h) {
      h.Progress(done, total);
      return 0;
    });
  }
  static Boolean Abort() {
    return Guarded<Boolean>(0, [&](CFilterHost& h) -> Boolean {
      h.Report().Count("abortProc");
      // The host never asks the module to stop; the call is only counted.
      return 0;
    });
  }
  static OSErr DisplayPixels(const PSPixelMap* source, const VRect* rect, int32_t row, int32_t column,
                             void* context) {
    return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) {
      return h.DisplayPixels(source, rect, row, column, context);
    });
  }
  static OSErr GetProperty(OSType signature, OSType key, int32_t index, intptr_t* simple, Handle* complex) {
    return Guarded<OSErr>(kHostPropertyUndefined, [&](CFilterHost& h) {
      return h.GetProperty(signature, key, index, simple, complex);
    });
  }
  static OSErr SetProperty(OSType signature, OSType key, int32_t index, intptr_t simple, Handle complex) {
    return Guarded<OSErr>(kHostPropertyUndefined, [&](CFilterHost& h) {
      return h.SetProperty(signature, key, index, simple, complex);
    });
  }

  static Handle NewHandle(int32_t size) {
    return Guarded<Handle>(nullptr, [&](CFilterHost& h) {
      h.Report().Count("handle new");
      Handle handle = h.Handles().New(size);
      // A null result is recorded as the module's problem together with the size it asked for, and
      // the module still receives the null.
      if (handle == nullptr) h.Report().Problem("newProc asked for " + std::to_string(size) + " bytes");
      return handle;
    });
  }
  static void DisposeHandle(Handle handle) {
    Guarded<int>(0, [&](CFilterHost& h) {
      h.Report().Count("handle dispose");
      // A null handle is counted and otherwise ignored. Any other handle has to be live, so a
      // second dispose of the same one is recorded.
      if (handle != nullptr && !h.Handles().Dispose(handle))
        h.Report().Problem("disposeProc of a handle that is not live (never made here, or disposed twice)");
      return 0;
    });
  }
  static void DisposeRegularHandle(Handle handle) {
    Guarded<int>(0, [&](CFilterHost& h) {
      h.Report().Count("handle disposeRegular");
      if (handle != nullptr && !h.Handles().Dispose(handle))
        h.Report().Problem("disposeRegularHandleProc of a handle that is not live");
      return 0;
    });
  }
  static int32_t GetHandleSize(Handle handle) {
    return Guarded<int32_t>(0, [&](CFilterHost& h) {
      h.Report().Count("handle getSize");
      // A negative size is the mark of a handle that is not live. It is reported, and the module
      // gets 0 and not the negative number.
      const int32_t size = h.Handles().Size(handle);
      if (size < 0) h.Report().Problem("getSizeProc of a handle that is not live");
      return size < 0 ? 0 : size;
    });
  }
  static OSErr SetHandleSize(Handle handle, int32_t size) {
    return Guarded<OSErr>(kMemFullErr, [&](CFilterHost& h) -> OSErr {
      h.Report().Count("handle setSize");
      // Checked apart from the resize so that the two failures differ: kHostBadRequest for a dead
      // handle, kMemFullErr for a live one that cannot be resized.
      if (!h.Handles().IsLive(handle)) {
        h.Report().Problem("setSizeProc of a handle that is not live");
        return kHostBadRequest;
      }
      return h.Handles().Resize(handle, size) ? kNoErr : kMemFullErr;
    });
  }
  // The second argument is accepted to fit the table's signature and has no effect here.
  static Ptr LockHandle(Handle handle, Boolean) {
    return Guarded<Ptr>(nullptr, [&](CFilterHost& h) {
      h.Report().Count("handle lock");
      uint8_t* bytes = h.Handles().Lock(handle);
      if (bytes == nullptr) h.Report().Problem("lockProc of a handle that is not live");
      return reinterpret_cast<Ptr>(bytes);
    });
  }
  static void UnlockHandle(Handle handle) {
    Guarded<int>(0, [&](CFilterHost& h) {
      h.Report().Count("handle unlock");
      // One message covers both refusals, since Unlock tells only that it failed.
      if (!h.Handles().Unlock(handle)) h.Report().Problem("unlockProc of a handle that is not live or not locked");
      return 0;
    });
  }
  static void RecoverSpace(int32_t) {
    Guarded<int>(0, [&](CFilterHost& h) {
      h.Report().Count("handle recoverSpace");
      return 0;
    });
  }

  // Order matters in each suite: Stubbed overwrites the whole table, so the host's own entries
  // must be assigned after it or they would be lost.
  static void Fill(CFilterHost& host) {
    // Filled by position, so the functions must stay in the order of the structure's fields; the
    // same holds for the handle and property tables below.
    host.mBasicSuite = SPBasicSuite{AcquireSuite, ReleaseSuite, IsEqual, AllocateBlock,
                                    FreeBlock,    ReallocateBlock, Undefined};
    Stubbed<0>(host.mPluginsSuite);
    host.mPluginsSuite.GetPluginFileSpecification = GetPluginFileSpecification;
    Stubbed<1>(host.mAccessSuite);
    host.mAccessSuite.GetPluginAccess = GetPluginAccess;
    host.mAccessSuite.GetAccessInfo = GetAccessInfo;
    Stubbed<2>(host.mColorSpaceSuite);
    host.mColorSpaceSuite.Convert8 = Convert8;
    host.mColorSpaceSuite.Convert16 = Convert16;
    Stubbed<3>(host.mDescriptorSuite);
    FillDescriptorTables(host.mDescriptorSuite, host.mReadProcs, host.mWriteProcs);
    host.mHandleProcs = HandleProcs{1,           8,         NewHandle,   DisposeHandle, GetHandleSize,
                                    SetHandleSize, LockHandle, UnlockHandle, RecoverSpace,
                                    DisposeRegularHandle};
    host.mPropertyProcs = PropertyProcs{1, 2, GetProperty, SetProperty};
  }

  // Sets just these four callbacks and leaves the record's other fields alone.
  static void FillRecordProcs(FilterRecord& record) {
    record.abortProc = Abort;
    record.progressProc = Progress;
    record.advanceState = AdvanceState;
    record.displayPixels = DisplayPixels;
  }
};

void CFilterHost::BuildTables() { CHostTables::Fill(*this); }

// ---- Basic suite ------------------------------------------------------------------

namespace {
// Ties a suite's name and version to the ESuite value under which the options withhold it.
struct CKnownSuite {
  const char* name;
  int32_t version;
  ESuite suite;
};
// A suite added to AcquireSuite needs a row here as well, or IsWithheld will answer false for it
// and it cannot be withheld.
constexpr CKnownSuite kKnownSuites[] = {
    {kSPPluginsSuiteName, kSPPluginsSuiteVersion, ESuite::kPlugins},
    {kSPAccessSuiteName, kSPAccessSuiteVersion, ESuite::kAccess},
    {kColorSpaceSuiteName, kColorSpaceSuiteVersion, ESuite::kColorSpace},
    {kActionDescriptorSuiteName, kActionDescriptorSuiteVersion, ESuite::kDescriptor},
};
}  // namespace

bool CFilterHost::IsWithheld(const std::string& name, int32_t version) const {
  // Name and version must both match. A suite not in the list counts as not withheld; AcquireSuite
  // refuses it anyway for want of a table.
  for (const CKnownSuite& known : kKnownSuites)
    if (name == known.name && version == known.version) return mWithheld.count(known.suite) != 0;
  return false;
}

SPErr CFilterHost::AcquireSuite(const char* name, int32_t version, const void** suite) {
  mReport.Count("AcquireSuite");
  if (name == nullptr || suite == nullptr) {
    mReport.Problem("AcquireSuite without a name or an out pointer");
    return kSPBadParameter;
  }
  *suite = nullptr;
  // Reads at most 256 characters, so a name without a terminating zero cannot lead the host on
  // through memory. ReleaseSuite cuts the same way, which keeps both on the same counter.
  const std::string text(name, strnlen(name, 256));
  CSuiteCount& count = mReport.Suite(text, version);
  const void* table = nullptr;
  // Versions are compared for equality: a known name with a higher or lower version gets no table.
  if (text == kSPPluginsSuiteName && version == kSPPluginsSuiteVersion) table = &mPluginsSuite;
  else if (text == kSPAccessSuiteName && version == kSPAccessSuiteVersion) table = &mAccessSuite;
  else if (text == kColorSpaceSuiteName && version == kColorSpaceSuiteVersion) table = &mColorSpaceSuite;
  else if (text == kActionDescriptorSuiteName && version == kActionDescriptorSuiteVersion)
    table = &mDescriptorSuite;
  // Both cases look the same to the module and count as refused, but only a suite the host lacks
  // gets a note. The out pointer was cleared above, so it stays null.
  if (table == nullptr || IsWithheld(text, version)) {
    ++count.refused;
    if (table == nullptr) mReport.Note("refused \"" + text + "\" " + std::to_string(version) + ": not provided");
    return kSPSuiteNotFound;
  }
  ++count.acquired;
  *suite = table;
  return 0;
}

SPErr CFilterHost::ReleaseSuite(const char* name, int32_t version) {
  mReport.Count("ReleaseSuite");
  if (name == nullptr) return kSPBadParameter;
  const std::string text(name, strnlen(name, 256));
  CSuiteCount& count = mReport.Suite(text, version);
  // Releases are balanced against acquisitions for each name and version, so one release too many
  // is refused and not counted as released.
  if (count.Held() <= 0) {
    mReport.Problem("ReleaseSuite of \"" + text + "\" " + std::to_string(version) +
                    ", which the module does not hold");
    return kSPBadParameter;
  }
  ++count.released;
  return 0;
}

SPErr CFilterHost::AllocateBlock(size_t size, void** block) {
  mReport.Count("AllocateBlock");
  if (block == nullptr) return kSPBadParameter;
  *block = nullptr;
  // The limit for handles applies to blocks too. The out pointer is already null here, so a
  // refused request never leaves an old address in it.
  if (size > size_t(kMaxHandleSize)) return kSPBadParameter;
  // malloc(0) may return null, which would look like a failure, so an empty block takes one byte.
  // The map still records the size asked for, 0.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return kSPBadParameter;
  mBlocks[p] = size;
  ++mBlocksMade;
  *block = p;
  return 0;
}

SPErr CFilterHost::FreeBlock(void* block) {
  mReport.Count("FreeBlock");
  // The map is searched before free is called, so a foreign address, a null or a block freed
  // before never reaches the C library.
  auto it = mBlocks.find(block);
  if (it == mBlocks.end()) {
    mReport.Problem("FreeBlock of a block that the basic suite did not allocate, or freed twice");
    return kSPBadParameter;
  }
  std::free(block);
  mBlocks.erase(it);
  ++mBlocksFreed;
  return 0;
}

SPErr CFilterHost::ReallocateBlock(void* block, size_t size, void** newBlock) {
  mReport.Count("ReallocateBlock");
  if (newBlock == nullptr) return kSPBadParameter;
  *newBlock = nullptr;
  // Unlike realloc, a null block is not taken as a request for a new one: it is not in the map and
  // is refused.
  auto it = mBlocks.find(block);
  if (it == mBlocks.end() || size > size_t(kMaxHandleSize)) {
    mReport.Problem("ReallocateBlock of a block that the basic suite did not allocate");
    return kSPBadParameter;
  }
  void* p = std::realloc(block, size == 0 ? 1 : size);
  // When realloc fails, the old block remains valid and its map entry is untouched, so the module
  // can go on using it and free it later.
  if (p == nullptr) return kSPBadParameter;
  // The old entry goes first because realloc may return the same address; erasing after the
  // insertion would then drop the live block. The made and freed counters stay as they are, since
  // it is still one block.
  mBlocks.erase(it);
  mBlocks[p] = size;
  *newBlock = p;
  return 0;
}

// ---- SP Plug-ins and SP Access ----------------------------------------------------

SPErr CFilterHost::GetPluginFileSpecification(SPPluginRef plugin, SPPlatformFileSpecification* spec) {
  mReport.Count("GetPluginFileSpecification");
  // The reference is the address of a member used as a token: it is compared and not read through,
  // so only the value this host gave out is accepted.
  if (spec == nullptr || plugin != reinterpret_cast<SPPluginRef>(&mPluginRefTag)) {
    mReport.Problem("GetPluginFileSpecification with another plug-in reference or no out record");
    return kSPBadParameter;
  }
  if (mModule.path.empty()) {
    mReport.Note("the module's path cannot be told in the ANSI code page");
    return kSPBadParameter;
  }
  // Equality is refused too, because one byte must remain for the ending zero: a field of 260
  // bytes takes a path of up to 259.
  if (mModule.path.size() >= sizeof(spec->path)) {
    mReport.Note("the module's path does not fit the " + std::to_string(sizeof(spec->path)) + " bytes of a file specification");
    return kSPBadParameter;
  }
  // Clearing the whole field first supplies that ending zero and leaves no earlier bytes behind
  // the path.
  std::memset(spec->path, 0, sizeof(spec->path));
  std::memcpy(spec->path, mModule.path.data(), mModule.path.size());
  return 0;
}

SPErr CFilterHost::GetPluginAccess(SPPluginRef plugin, SPAccessRef* access) {
  mReport.Count("GetPluginAccess");
  // Second link of a chain: the plug-in reference buys an access reference here, and GetAccessInfo
  // accepts only that one.
  if (access == nullptr || plugin != reinterpret_cast<SPPluginRef>(&mPluginRefTag)) {
    mReport.Problem("GetPluginAccess with another plug-in reference or no out pointer");
    return kSPBadParameter;
  }
  *access = reinterpret_cast<SPAccessRef>(&mAccessRefTag);
  return 0;
}

SPErr CFilterHost::GetAccessInfo(SPAccessRef access, SPPlatformAccessInfo* info) {
  mReport.Count("GetAccessInfo");
  if (info == nullptr || access != reinterpret_cast<SPAccessRef>(&mAccessRefTag)) {
    mReport.Problem("GetAccessInfo with an access reference GetPluginAccess did not give");
    return kSPBadParameter;
  }
  // Code and resources come from the same loaded module, so both fields get the same instance.
  info->defaultAccess = mModule.instance;
  info->resourceAccess = mModule.instance;
  return 0;
}

// ---- Colour space -----------------------------------------------------------------

SPErr CFilterHost::Convert(int32_t from, int32_t to, uint16_t* colors, int32_t count, bool wide) {
  // Both entries share this method, so the name is chosen here to let the messages say which one
  // the module called.
  const char* name = wide ? "Convert16" : "Convert8";
  if (colors == nullptr || count < 0 || count > kColorSpaceMaxColors) {
    mReport.Problem(std::string(name) + " with " + std::to_string(count) + " colours (1 to " +
                    std::to_string(kColorSpaceMaxColors) + " a call)");
    return kSPBadParameter;
  }
  // Either space is allowed on either side, which gives four pairs, two of them without any change
  // of space.
  const bool known = (from == kColorSpaceRGB || from == kColorSpaceLab) &&
                     (to == kColorSpaceRGB || to == kColorSpaceLab);
  if (!known) {
    mReport.Problem(std::string(name) + " from space " + std::to_string(from) + " to " +
                    std::to_string(to) + " (this host converts RGB 0 and Lab 3)");
    return kSPUnimplemented;
  }
  // Returns before the clamping below, so a conversion to the same space leaves even values over
  // the maximum as they are.
  if (from == to) return 0;
  // Full scale for wide colours is 32768, not 65535, so a component of 40000 is brought down to
  // 32768 before it is converted.
  const uint16_t maxValue = wide ? 32768 : 255;
  for (int32_t i = 0; i < count; ++i) {
    // A colour takes four values and the first is skipped. For colour 2 this points at value 9,
    // and values 9 to 11 are converted in place.
    uint16_t* c = colors + size_t(i) * 4 + 1;
    for (int k = 0; k < 3; ++k) c[k] = std::min(c[k], maxValue);
    if (from == kColorSpaceRGB) RgbToLab(c, maxValue);
    else LabToRgb(c, maxValue);
  }
  return 0;
}

// ---- Record procedures -------------------------------------------------------------

OSErr CFilterHost::AdvanceState() {
  // Both pointers are needed: the record carries the module's request and the server answers it. A
  // call without them is recorded as a problem and refused.
  if (mRecord == nullptr || mServer == nullptr) {
    mReport.Problem("advanceState outside the start and continue calls");
    return kHostBadRequest;
  }
  return mServer->Advance(*mRecord);
}

void CFilterHost::Progress(int32_t done, int32_t total) {
  mReport.Count("progressProc");
  // The range is tested first, so one call gives at most one problem. A total of 0 is refused,
  // while done equal to total is fine.
  if (total <= 0 || done < 0 || done > total)
    mReport.Problem("progressProc(" + std::to_string(done) + ", " + std::to_string(total) + ")");
  else if (done < mLastProgress)
    mReport.Problem("progressProc went back from " + std::to_string(mLastProgress) + " to " + std::to_string(done));
  // Stored even after a bad call, so the next is compared with the latest value: 50, 40, 45 gives
  // one problem, for the step to 40.
  mLastProgress = done;
}

OSErr CFilterHost::DisplayPixels(const PSPixelMap* source, const VRect* rect, int32_t row,
                                 int32_t column, void* context) {
  mReport.Count("displayPixels");
  std::string error;
  CDisplayBits bits;
  // Each failing path leaves its reason in error and falls through to the single report at the
  // end; only a completed drawing returns early.
  if (source == nullptr || rect == nullptr || context == nullptr) {
    error = "without a pixel map, a rectangle or a device context";
  } else if (ComposeDisplayBits(*source, *rect, bits, error)) {
    // DrawBits takes the column before the row, the reverse of this method's own order. Having no
    // platform ends in the same error as a refused drawing.
    if (mPlatform != nullptr && mPlatform->DrawBits(context, column, row, bits)) return kNoErr;
    error = "the device context refused the drawing";
  }
  mReport.Problem("displayPixels: " + error);
  return kHostBadRequest;
}

OSErr CFilterHost::GetProperty(OSType signature, OSType key, int32_t index, intptr_t* simple, Handle*) {
  mReport.Count("getPropertyProc");
  // One property is provided, at index 0. A null out pointer also falls through to the refusal,
  // and the complex handle is not written in either case.
  if (signature == kPhotoshopSignature && key == kPropWatchSuspension && index == 0 && simple != nullptr) {
    *simple = mWatchSuspension;
    return kNoErr;
  }
  mReport.Note("getPropertyProc " + CodeText(signature) + " " + CodeText(key) + ": not provided");
  return kHostPropertyUndefined;
}

OSErr CFilterHost::SetProperty(OSType signature, OSType key, int32_t index, intptr_t simple, Handle) {
  mReport.Count("setPropertyProc");
  if (signature == kPhotoshopSignature && key == kPropWatchSuspension && index == 0) {
    // Kept so that getPropertyProc gives back the value set last.
    mWatchSuspension = simple;
    mReport.Note("setPropertyProc '8BIM' 'wtch' = " + std::to_string(simple));
    return kNoErr;
  }
  mReport.Note("setPropertyProc " + CodeText(signature) + " " + CodeText(key) + ": not provided");
  return kHostPropertyUndefined;
}

// Reached from the stubs. The index counts from 0, so entry 6 is the seventh of its table, and the
// call is recorded as a problem, not a mere note.
void CFilterHost::Unimplemented(const char* table, int32_t index) {
  mReport.Problem(std::string("the module called entry ") + std::to_string(index) + " of the " +
                  table + ", which this host does not provide");
}

// The record's own procedures; FilterHost.cpp builds the rest of the record.
void FillRecordProcedures(FilterRecord& record) { CHostTables::FillRecordProcs(record); }

}  // namespace gm::filterhost
