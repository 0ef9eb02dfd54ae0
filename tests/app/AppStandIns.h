// Stand-ins for the parts of a call that other parts of the system build: the host's
// pixels, the noise filter and profiler, the main window and the about box, the
// settings files and the scripting descriptor. Each records what the application asked
// of it in one shared event log, so tests can check order as well as outcome.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "app/UpdateAgentControl.h"
#include "engine/ImageFilter.h"
#include "host/Platform.h"
#include "image/GenericMemoryAllocator.h"
#include "image/ImageDataProvider.h"
#include "toolkit/GenericDialog.h"

namespace app_test {

using CEventLog = std::vector<std::string>;

// The number of processors, and the traces.
class CTestPlatform : public CPlatform {
 public:
  std::u16string AnsiToUtf16(std::string_view text) const override {
    return std::u16string(text.begin(), text.end());
  }
  int32_t GetProcessorCount() const override { return processors; }
  void WriteDebugTrace(const char* text) const override { traces.emplace_back(text); }
  void ShowExclamationBox(const char* text, const char* caption) const override {
    boxes.push_back(std::string(caption) + ": " + text);
  }
  void ShowStopBox(const char* text, const char* caption) const override {
    boxes.push_back(std::string(caption) + " (stop): " + text);
  }

  int32_t processors = 4;
  mutable std::vector<std::string> traces;
  mutable std::vector<std::string> boxes;
};

// Installs a platform for the lifetime of a test.
class CPlatformScope {
 public:
  explicit CPlatformScope(CPlatform* platform) { SetPlatform(platform); }
  ~CPlatformScope() { SetPlatform(nullptr); }
};

// What the host does on one load or write of a tile's pixels.
enum class EHostAnswer { kDone, kCancel, kError };

// The host's pixels: tiles without buffers, loaded and written back through the
// provider, which can answer a cancel or an error on the n-th load or write.
class CStandInProvider : public CImageDataProvider {
 public:
  CStandInProvider(CEventLog& log, CImageHostRunState& runState, int32_t width, int32_t height);
  ~CStandInProvider() override;

  // The n-th (from 1, counted over the provider's life) load or write answers.
  void FailLoad(int32_t n, EHostAnswer answer);
  void FailWrite(int32_t n, EHostAnswer answer);
  static constexpr int32_t kHostError = -25;

  int32_t GetLoads() const { return mLoads; }
  int32_t GetWrites() const { return mWrites; }
  int32_t GetReleaseAllCount() const { return mReleaseAll; }

  std::unique_ptr<CImageTileArray> NewTiles(int32_t count) override;
  void DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept override;
  bool CacheSourceImage() override { return true; }
  bool AddImage(const CImage&) override { return true; }
  bool RemoveImage(const CImage*) override { return true; }
  void ReleaseAllTiles() override;
  bool ContainsImage(const CImage&) const override { return false; }
  bool GetTilePixels(CImageTile& tile) override;
  bool WriteTile(CImageTile& tile) override;
  void PaintRegion(ControlDraw&, CImageTile&, float, float, double, bool, CRect*) override {}
  bool HasTileBitmap(const CImageTile&) const override { return false; }
  void DeleteTileBitmap(ControlDraw&, CImageTile&) override {}
  int64_t GetRedOffset(const CImageTile&) const override { return 0; }
  int64_t GetGreenOffset(const CImageTile&) const override { return 0; }
  int64_t GetBlueOffset(const CImageTile&) const override { return 0; }
  uint32_t GetPixel(CImageTile&, CPoint) override { return 0; }
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  int32_t GetBitsPerPixel() const override { return 24; }
  bool WantsOutputTransparency() const override { return false; }
  CPoint GetSelectionBounds(const CImage&) const override { return {}; }

 private:
  bool Answer(EHostAnswer answer);

  CEventLog& mLog;
  CImageHostRunState& mRunState;
  int32_t mWidth, mHeight;
  int32_t mLoads = 0, mWrites = 0, mReleaseAll = 0;
  int32_t mFailLoad = 0, mFailWrite = 0;
  EHostAnswer mLoadAnswer = EHostAnswer::kDone, mWriteAnswer = EHostAnswer::kDone;
};

// One queued tile as the filter saw it.
struct CQueuedTile {
  int32_t index;
  bool handResult;
  bool ownParameters;
  int32_t tileSize;
  int32_t margin;
  bool reducedDepth;
};

// What a filter was given, kept where the test can read it after the filter is gone.
struct CFilterRecord {
  std::vector<CQueuedTile> queued;
  std::vector<CValueDataList> parameters;  // each SetParameters
  std::vector<int32_t> limitsAtRun;        // the running limit at each Run
  std::atomic<int32_t> filtered{0};        // entries filtered on the workers
};

// How a stand-in filter fails a tile for a reason of its own: when the tile's memory
// is prepared (a work block that cannot be had), or on its worker.
enum class EFilterFault { kNone, kPrepare, kWorker };

// A filter that filters nothing, on real worker threads, and records what it was
// given. It reads the noise profile it was made with when it goes, so a profile freed
// before the filter shows under the address sanitizer.
class CStandInFilter : public CImageFilter {
 public:
  // A faulty filter fails the tile of index `faultyTile`, or every tile when it is -1.
  CStandInFilter(CEventLog& log, const char* name, const CNoiseProfile* profile,
                 CFilterRecord& record, EFilterFault fault = EFilterFault::kNone,
                 int32_t faultyTile = -1);
  ~CStandInFilter() override;

  void SetParameters(const CValueDataList& parameters) override;
  bool Enqueue(CImageTile* target, bool handResult, const CValueDataList* parameters) override;
  CFilterRunResult Run(bool wait, const CImage* image) override;
  void Clear() override;

 protected:
  bool PrepareEntry(CImageFilterEntry& entry) override;
  bool FilterEntry(CImageTile& target, const CValueDataList& parameters, bool handResult) override;

 private:
  bool IsFaulty(const CImageTile& target, EFilterFault where) const;

  CEventLog& mLog;
  std::string mName;
  const CNoiseProfile* mProfile;  // not owned
  CFilterRecord& mRecord;
  EFilterFault mFault;
  int32_t mFaultyTile;
  bool mShuttingDown = false;
};

// The main window or the about box: it records how it was run and ends as told.
class CStandInDialog : public CGenericDialog {
 public:
  struct CRun {
    bool ran = false;
    const CGenericControl* owner = nullptr;
    std::string title;
    bool resizable = false;
    bool startMaximized = false;
    bool wasMainDialog = false;
  };

  CStandInDialog(CEventLog& log, CApplication* application, bool endsWithOK, CRun& run);
  ~CStandInDialog() override;

  void BuildControls() override { SetBuilt(true); }
  bool DoModal(CGenericControl* owner, const char* title, bool resizable) override;

 private:
  CEventLog& mLog;
  bool mEndsWithOK;
  CRun& mRun;
};

// The update check of a window or about box: it says what is done with it, and whether
// the application named it as its agent at its start-up check.
class CStandInUpdateAgent : public CUpdateAgentControl {
 public:
  CStandInUpdateAgent(CEventLog& log, CApplication& application, CGenericDialog& owner);
  ~CStandInUpdateAgent() override { mLog.push_back("agent deleted"); }
  void CheckOnStartup() override;
  void Stop() override { mLog.push_back("agent stopped"); }
  void ShowUpdateDialog() override { mLog.push_back("update dialog"); }

 private:
  CEventLog& mLog;
  CApplication& mApplication;
};

// What the window does: none at all, or it closes with OK or Cancel.
enum class EWindow { kNone, kOK, kCancel };

// The product with its real schema and analysis, over stand-in windows and filters.
class CStandInProduct : public CGMApplication {
 public:
  CStandInProduct(CEventLog& log, CApplication* application, EWindow window,
                  CStandInDialog::CRun& windowRun, bool filterFails,
                  EFilterFault analysisFault = EFilterFault::kNone);
  ~CStandInProduct() override;

  std::unique_ptr<CGenericDialog> CreateFilterDialog() override;
  std::unique_ptr<CImageFilter> CreateImageFilter() override;
  std::unique_ptr<CUpdateAgentControl> CreateUpdateAgent(CGenericDialog& owner) override;

  CFilterRecord filterRecord;
  CFilterRecord profilerRecord;
  int32_t profilersMade = 0;

 protected:
  std::unique_ptr<CImageFilter> CreateNoiseProfiler(CNoiseProfile& profile) override;

 private:
  CEventLog& mLog;
  EWindow mWindow;
  CStandInDialog::CRun& mWindowRun;
  bool mFilterFails;
  EFilterFault mAnalysisFault;
};

// An allocator that says when it goes.
class CLoggingAllocator : public CGenericMemoryAllocator {
 public:
  explicit CLoggingAllocator(CEventLog& log) : mLog(log) {}
  ~CLoggingAllocator() override { mLog.push_back("allocator deleted"); }

 private:
  CEventLog& mLog;
};

// What the call's descriptor and files hold.
struct CCallScript {
  int16_t playInfo = 1;        // 1 shows the window; 0 and 2 play without it
  int32_t destination = -1;    // 'pdOu' the descriptor sets; -1: none
  int32_t storedThreads = -1;  // 'prTc' the preferences file holds; -1: none
  int32_t width = 1500;        // the filter area: three columns and two rows of tiles
  int32_t height = 1300;
  // The host's answer to the n-th load (from 1) and the n-th write of a tile.
  int32_t failLoad = 0;
  EHostAnswer loadAnswer = EHostAnswer::kDone;
  int32_t failWrite = 0;
  EHostAnswer writeAnswer = EHostAnswer::kDone;
  // The noise filter fails on every tile, as when its work memory cannot be had.
  bool filterFails = false;
  // The analysis fails its second tile for a reason of its own.
  EFilterFault analysisFault = EFilterFault::kNone;
  // The preferences come from the real preferences file on the installed file system
  // (storedThreads then plays no part) and are saved there.
  bool preferencesFile = false;
};

// The host's application over the stand-ins: the provider, the descriptor and (unless
// the script asks for the real file) the preferences are the test's.
class CStandInApplication : public CPSPluginApplication {
 public:
  CStandInApplication(CEventLog& log, const CCallScript& script);
  ~CStandInApplication() override;

  void CreateAllocator() override;
  std::unique_ptr<CImageDataProvider> CreateDataProvider() override;
  void LoadPreferences() override;
  void SavePreferences() override;
  bool ReadDescriptor() override;
  bool WriteDescriptor() override;
  void OnBeforeModal() override { mLog.push_back("before modal"); }
  void OnAfterModal() override { mLog.push_back("after modal"); }

  CStandInProvider* GetStandInProvider() const;

  int32_t savedPreferences = 0;
  int32_t writtenDescriptors = 0;
  bool silentWhenDescriptorRead = true;

  // The about box of the about call.
  CStandInDialog::CRun aboutRun;

 protected:
  std::unique_ptr<CGenericDialog> CreateMainAboutDialog() override;

 private:
  CEventLog& mLog;
  CCallScript mScript;
};

// A whole call's objects: the log, the application and its product's window record.
struct CCall {
  explicit CCall(const CCallScript& script = {}, EWindow window = EWindow::kOK);

  // Initialises the application for the call with the stand-in product.
  void Initialize(EApplicationCall call = EApplicationCall::kStart);
  CStandInProduct& Product() const;

  CEventLog log;
  CStandInDialog::CRun windowRun;
  CCallScript script;
  EWindow window;
  std::unique_ptr<CStandInApplication> application;
};

}  // namespace app_test
