// The emulated host: it builds the records an image editor passes, lends its suites
// and procedures, calls the module's selectors in the editor's order and notes in its
// report everything the module did.
//
// The suites are C procedure tables whose entries reach the one active host (a run
// has one host at a time); every entry catches everything, so nothing thrown here
// unwinds into the module. The operations are grouped by concern:
//   FilterHost.cpp          the records and the selector sequence
//   HostSuiteTables.cpp     basic suite, SP Plug-ins, SP Access, colour space,
//                           handle, property, progress, abort and display procedures
//   HostDescriptorProcs.cpp action descriptor suite, read and write descriptor procs
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/HostInterface.h"
#include "tools/host/Descriptor.h"
#include "tools/host/DisplayBits.h"
#include "tools/host/HandleTable.h"
#include "tools/host/HostOptions.h"
#include "tools/host/HostReport.h"
#include "tools/host/PixelServer.h"

namespace gm::filterhost {

// Codes of this host's suites (the module only compares them with 0).
constexpr gm::host::SPErr kSPSuiteNotFound = gm::host::FourCC("S!Su");
constexpr gm::host::SPErr kSPBadParameter = gm::host::FourCC("Parm");
constexpr gm::host::SPErr kSPUnimplemented = gm::host::FourCC("!IMP");
constexpr gm::host::OSErr kHostPropertyUndefined = -30901;
// The memory the host offers in prepare.
constexpr int32_t kHostMaxSpace = 512 << 20;

// What the Windows layer draws with.
class CHostPlatform {
 public:
  virtual ~CHostPlatform() = default;
  // Draws the bits with their top-left corner at (x, y) of the device context.
  virtual bool DrawBits(void* context, int32_t x, int32_t y, const CDisplayBits& bits) = 0;
};

struct CModuleBinding {
  gm::host::PluginMainProc entry = nullptr;
  std::string path;        // the module's file, in the ANSI code page
  void* instance = nullptr;  // the loaded module: what SP Access reports
  intptr_t window = 0;       // the host's top-level window, 0 without one
};

class CFilterHost {
 public:
  CFilterHost(CModuleBinding module, CHostPlatform* platform, CHostReport& report);
  ~CFilterHost();
  CFilterHost(const CFilterHost&) = delete;
  CFilterHost& operator=(const CFilterHost&) = delete;

  void Withhold(ESuite suite) { mWithheld.insert(suite); }
  void SetPlayInfo(int16_t playInfo) { mPlayInfo = playInfo; }
  // The descriptor passed with the start call; without one the module gets none.
  void SetDescriptor(CDescriptor descriptor) { mPlayed = std::move(descriptor); }
  void SetAdvanceFault(int32_t call, gm::host::OSErr code) {
    mFaultCall = call;
    mFaultCode = code;
  }
  void SetExtraRowBytes(int32_t bytes) { mExtraRowBytes = bytes; }
  // Serve plane requests as a host that honours only those starting at plane 0.
  void SetPlanesFromZeroOnly(bool on) { mPlanesFromZeroOnly = on; }

  // The about selector. True when its result word was 0.
  bool RunAbout();
  // parameters, prepare, start, continue while rectangles are set, finish. True when
  // every result word was 0 and the host could serve every request.
  bool RunFilter(CHostImage document);

  // The descriptor the module returned from start, if it returned one.
  const std::optional<CDescriptor>& Recorded() const { return mRecorded; }
  const CPixelServer* Pixels() const { return mServer.get(); }
  CPixelServer* Pixels() { return mServer.get(); }
  // Disposes what the host still owns and writes the balance lines into the report.
  void Close();

  // ---- The services behind the procedure tables --------------------------------------
  // Basic suite.
  gm::host::SPErr AcquireSuite(const char* name, int32_t version, const void** suite);
  gm::host::SPErr ReleaseSuite(const char* name, int32_t version);
  gm::host::SPErr AllocateBlock(size_t size, void** block);
  gm::host::SPErr FreeBlock(void* block);
  gm::host::SPErr ReallocateBlock(void* block, size_t size, void** newBlock);
  // SP Plug-ins and SP Access.
  gm::host::SPErr GetPluginFileSpecification(gm::host::SPPluginRef plugin,
                                             gm::host::SPPlatformFileSpecification* spec);
  gm::host::SPErr GetPluginAccess(gm::host::SPPluginRef plugin, gm::host::SPAccessRef* access);
  gm::host::SPErr GetAccessInfo(gm::host::SPAccessRef access, gm::host::SPPlatformAccessInfo* info);
  // Colour space.
  gm::host::SPErr Convert(int32_t from, int32_t to, uint16_t* colors, int32_t count, bool wide);
  // Record procedures.
  gm::host::OSErr AdvanceState();
  void Progress(int32_t done, int32_t total);
  gm::host::OSErr DisplayPixels(const gm::host::PSPixelMap* source, const gm::host::VRect* rect,
                                int32_t row, int32_t column, void* context);
  gm::host::OSErr GetProperty(gm::host::OSType signature, gm::host::OSType key, int32_t index,
                              intptr_t* simple, gm::host::Handle* complex);
  gm::host::OSErr SetProperty(gm::host::OSType signature, gm::host::OSType key, int32_t index,
                              intptr_t simple, gm::host::Handle complex);
  CHandleTable& Handles() { return mHandles; }
  CHostReport& Report() { return mReport; }
  // Action descriptor suite.
  gm::host::SPErr DescriptorMake(gm::host::PIActionDescriptor* out);
  gm::host::SPErr DescriptorFree(gm::host::PIActionDescriptor descriptor);
  gm::host::SPErr DescriptorToHandle(gm::host::PIActionDescriptor descriptor,
                                     gm::host::PIDescriptorHandle* handle);
  gm::host::SPErr HandleToDescriptor(gm::host::PIDescriptorHandle handle,
                                     gm::host::PIActionDescriptor* out);
  // The live descriptor behind a module's pointer, or null (and a problem noted).
  CDescriptor* LiveDescriptor(gm::host::PIActionDescriptor descriptor, const char* procedure);
  // Read and write descriptor procedures.
  gm::host::PIReadDescriptor OpenRead(gm::host::PIDescriptorHandle handle,
                                      gm::host::DescriptorKeyID* keys);
  gm::host::OSErr CloseRead(gm::host::PIReadDescriptor token);
  // The item getKeyProc last returned, or null (and a problem noted).
  const CDescriptorItem* CurrentItem(gm::host::PIReadDescriptor token, const char* procedure);
  bool NextKey(gm::host::PIReadDescriptor token, gm::host::DescriptorKeyID* key,
               gm::host::DescriptorTypeID* type, int32_t* flags);
  gm::host::PIWriteDescriptor OpenWrite();
  gm::host::OSErr CloseWrite(gm::host::PIWriteDescriptor token, gm::host::PIDescriptorHandle* out);
  // Adds an item to an open write token; false for a token that is not open.
  bool PutItem(gm::host::PIWriteDescriptor token, CDescriptorItem item, const char* procedure);
  // Notes an entry of a table that this host does not provide being called.
  void Unimplemented(const char* table, int32_t index);

  // The one host the procedure tables reach, or null between runs.
  static CFilterHost* Active();

 private:
  struct CReadToken {
    CDescriptor descriptor;
    size_t next = 0;
    const CDescriptorItem* current = nullptr;
  };
  struct CWriteToken {
    CDescriptor descriptor;
  };

  void BuildTables();
  void BuildRecord(gm::host::FilterRecord& record);
  // One selector call; false when its result word was not 0.
  bool Call(int16_t selector, void* record, std::string note = {});
  bool RunContinueLoop(gm::host::FilterRecord& record);
  void CheckSuitesReleased(int16_t selector);
  gm::host::Handle MakePlayedHandle();
  // played and its serial as it was made: the module may dispose it and get a new
  // handle at the same address, which is then a descriptor of its own.
  void CollectDescriptor(gm::host::Handle played, uint64_t playedSerial);
  bool IsWithheld(const std::string& name, int32_t version) const;

  CModuleBinding mModule;
  CHostPlatform* mPlatform;  // not owned; may be null
  CHostReport& mReport;
  std::set<ESuite> mWithheld;
  int16_t mPlayInfo = gm::host::kPlayDialogNone;
  std::optional<CDescriptor> mPlayed;
  std::optional<CDescriptor> mRecorded;
  int32_t mFaultCall = 0;
  gm::host::OSErr mFaultCode = 0;
  int32_t mExtraRowBytes = 0;
  bool mPlanesFromZeroOnly = false;
  bool mClosed = false;

  CHandleTable mHandles;
  std::unique_ptr<CPixelServer> mServer;
  gm::host::FilterRecord* mRecord = nullptr;  // during RunFilter
  intptr_t mData = 0;                         // the module's data word, kept across calls
  gm::host::Handle mParameters = nullptr;     // the record's parameters handle, kept across calls

  std::map<gm::host::PIActionDescriptor, std::unique_ptr<CDescriptor>> mDescriptors;
  std::map<gm::host::PIReadDescriptor, std::unique_ptr<CReadToken>> mReadTokens;
  std::map<gm::host::PIWriteDescriptor, std::unique_ptr<CWriteToken>> mWriteTokens;
  std::map<void*, size_t> mBlocks;
  int64_t mDescriptorsMade = 0, mDescriptorsFreed = 0;
  int64_t mReadsOpened = 0, mReadsClosed = 0, mWritesOpened = 0, mWritesClosed = 0;
  int64_t mBlocksMade = 0, mBlocksFreed = 0;
  int32_t mLastProgress = -1;
  intptr_t mWatchSuspension = 0;

  gm::host::PlatformData mPlatformData{};
  gm::host::SPBasicSuite mBasicSuite{};
  gm::host::SPPluginsSuite4 mPluginsSuite{};
  gm::host::SPAccessSuite3 mAccessSuite{};
  gm::host::PSColorSpaceSuite1 mColorSpaceSuite{};
  gm::host::PSActionDescriptorProcs2 mDescriptorSuite{};
  gm::host::HandleProcs mHandleProcs{};
  gm::host::PropertyProcs mPropertyProcs{};
  gm::host::ReadDescriptorProcs mReadProcs{};
  gm::host::WriteDescriptorProcs mWriteProcs{};
  gm::host::PIDescriptorParameters mDescriptorParameters{};
  char mPluginRefTag = 0;   // its address is the plug-in reference
  char mAccessRefTag = 0;   // its address is the access reference

  friend struct CHostTables;
};

}  // namespace gm::filterhost
