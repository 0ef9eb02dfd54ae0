// filterhost.exe: the emulated host's command line. Everything but the operating
// system's part lives in the portable session (HostSession.h).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "model/win32/Windows.h"
#include "tools/host/HostSession.h"
#include "tools/host/win32/ComPtr.h"
#include "tools/host/win32/HostWindow.h"
#include "tools/host/win32/ModuleLoader.h"
#include "tools/host/win32/UiDriver.h"
#include "tools/host/win32/WicCodec.h"
#include "tools/host/win32/Win32Files.h"

using namespace gm::filterhost;

namespace {

void PrintError(const std::string& text);

bool IsPixmap(const std::string& path) {
  const EImageFormat format = ImageFormatForPath(path);
  return format == EImageFormat::kPnm || format == EImageFormat::kPam;
}

class CWin32Environment : public CHostEnvironment {
 public:
  // `driver`, when given, starts once the host window is open, before any selector
  // that may show the module's windows.
  explicit CWin32Environment(CUiDriver* driver) : mDriver(driver) {}
  bool ReadModuleResources(const std::string& path, CLoadedModule& out, std::string& error) override {
    return gm::filterhost::ReadModuleResources(Utf8ToWide(path), out, error);
  }
  bool LoadModule(const std::string& path, const std::string& entry, CLoadedModule& out,
                  std::string& error) override {
    return LoadModuleForRun(Utf8ToWide(path), entry, out, error);
  }
  bool ReadImage(const std::string& path, CRaster& out, std::string& error) override {
    return ReadImageFile(Utf8ToWide(path), out, error);
  }
  bool WriteImage(const std::string& path, const CRaster& raster, std::string& note, std::string& error) override {
    return WriteImageFile(Utf8ToWide(path), raster, note, error);
  }
  // Portable pixmaps go straight between the file's bytes and the document's planes.
  bool ReadDocument(const std::string& path, const CDocumentChooser& choose, CHostImage& out, CRaster& layout,
                    EReadFailure& failure, std::string& error) override {
    if (!IsPixmap(path)) return CHostEnvironment::ReadDocument(path, choose, out, layout, failure, error);
    std::vector<uint8_t> bytes;
    failure = EReadFailure::kFile;
    return ReadFileBytes(Utf8ToWide(path), bytes, error) &&
           ReadPnmDocument(bytes.data(), bytes.size(), choose, out, layout, failure, error);
  }
  bool WriteDocument(const std::string& path, const CHostImage& image, bool inks, std::string& note,
                     std::string& error) override {
    if (!IsPixmap(path) || !EncodesPnmDocument(image, inks))
      return CHostEnvironment::WriteDocument(path, image, inks, note, error);
    note.clear();
    const std::vector<uint8_t> bytes =
        EncodePnmDocument(image, image.depth, ImageFormatForPath(path) == EImageFormat::kPam);
    return WriteFileBytes(Utf8ToWide(path), bytes.data(), bytes.size(), error);
  }
  bool ReadText(const std::string& path, std::string& out, std::string& error) override {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(Utf8ToWide(path), bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
  }
  bool WriteText(const std::string& path, const std::string& text, std::string& error) override {
    return WriteFileBytes(Utf8ToWide(path), text.data(), text.size(), error);
  }
  bool CheckWritable(const std::string& path, std::string& error) override {
    return CanWrite(Utf8ToWide(path), error);
  }
  void ShowProgress(int32_t done, int32_t total) override {
    constexpr int32_t kWidth = 40;
    if (total <= 0) {
      if (mShown >= 0) PrintError("\r" + std::string(kWidth + 8, ' ') + "\r");
      mShown = -1;
      return;
    }
    const int32_t percent = int32_t(int64_t(done) * 100 / total);
    if (percent == mShown) return;
    mShown = percent;
    const int32_t filled = percent * kWidth / 100;
    PrintError("\r[" + std::string(size_t(filled), '#') + std::string(size_t(kWidth - filled), '.') + "] " +
               std::to_string(percent) + "%");
  }
  intptr_t OpenWindow(const std::string& title, std::string& error) override {
    if (!mWindow.Open(Utf8ToWide(title), error)) return 0;
    if (mDriver != nullptr) mDriver->Start(mWindow.Handle());
    return reinterpret_cast<intptr_t>(mWindow.Handle());
  }
  CHostPlatform* Platform() override { return &mPlatform; }

 private:
  CUiDriver* mDriver;
  CHostWindow mWindow;
  CGdiHostPlatform mPlatform;
  int32_t mShown = -1;  // the percentage the progress bar shows, -1 when none is shown
};

// What a crash inside the module prints before the process ends.
CHostReport* gReport = nullptr;

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PrintError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  char line[160];
  const EXCEPTION_RECORD* record = info != nullptr ? info->ExceptionRecord : nullptr;
  std::snprintf(line, sizeof(line), "filterhost: the module crashed (exception 0x%08lX at %p)\n",
                record != nullptr ? static_cast<unsigned long>(record->ExceptionCode) : 0ul,
                record != nullptr ? record->ExceptionAddress : nullptr);
  PrintError(line);
  if (gReport != nullptr) Print("report:\n" + gReport->Text());
  ExitProcess(kExitCrashed);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Reads and checks the script of --ui-script; null, with the reason told, when it
// cannot run.
std::unique_ptr<CUiDriver> LoadUiScript(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(Utf8ToWide(path), bytes, error)) {
    PrintError("filterhost: cannot read the UI script " + ShownPath(path) + ": " + error + "\n");
    return nullptr;
  }
  std::vector<CUiStep> steps;
  auto driver = std::make_unique<CUiDriver>([](const std::string& message) { PrintError(message + "\n"); });
  if (!ParseUiScript(std::string(bytes.begin(), bytes.end()), steps, error) ||
      !driver->Prepare(std::move(steps), error)) {
    PrintError("ui-script: " + error + "\n");
    return nullptr;
  }
  return driver;
}

// COM serves the imaging codecs and windows (editors keep it started for their
// plug-ins' windows). A silent run on portable pixmaps needs neither, and starting
// it there makes Wine start its desktop process for the host: a tenth of a second,
// and a process that holds the host's standard streams open for a second after the
// host ended, so that a caller reading them waits.
bool NeedsCom(const CHostOptions& options) {
  const auto pixmap = [](const std::string& path) { return path.empty() || IsPixmap(path); };
  return options.dialog || options.about || !options.uiScript.empty() || !pixmap(options.input) ||
         !pixmap(options.output) || !pixmap(options.mask);
}

}  // namespace

static int Run(int argc, wchar_t** argv);

// Memory can run out before the session starts or after it ended (the report's text);
// the session itself says so in its summary.
int wmain(int argc, wchar_t** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("filterhost: out of memory (the input is untouched; no output was written)\n", stdout);
    return kExitOutOfMemory;
  }
}

static int Run(int argc, wchar_t** argv) {
  // A crash inside the module is reported here, not by a dialog nobody can click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(OnCrash);
  _setmode(_fileno(stdout), _O_BINARY);  // the report's lines end in \n on every system
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  CHostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    PrintError("filterhost: " + error + "\n(--help lists the options)\n");
    return kExitCannotRun;
  }
  if (options.help) {
    Print(HostUsage());
    return kExitSuccess;
  }
  std::unique_ptr<CUiDriver> driver;
  if (!options.uiScript.empty() && (driver = LoadUiScript(options.uiScript)) == nullptr) return kExitCannotRun;
  std::optional<CComScope> com;
  if (NeedsCom(options)) com.emplace();
  CWin32Environment environment(driver.get());
  CHostReport report;
  gReport = &report;
  CRunOutcome outcome;
  int status = RunHostSession(options, environment, report, outcome);
  if (driver != nullptr && !driver->Finish()) status = kExitCannotRun;
  // A run that never reached the module has nothing to report beyond its details.
  const std::string text = outcome.details + (report.Selectors().empty() ? "" : "report:\n" + report.Text());
  Print(options.verbose ? text : outcome.line);
  for (const std::string& message : outcome.messages) PrintError("filterhost: " + message + "\n");
  if (!options.report.empty() && !WriteFileBytes(Utf8ToWide(options.report), text.data(), text.size(), error)) {
    PrintError("filterhost: cannot write the report " + ShownPath(options.report) + ": " + error + "\n");
  }
  gReport = nullptr;
  return status;
}
