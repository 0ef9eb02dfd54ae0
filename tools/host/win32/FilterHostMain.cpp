// filterhost.exe: the emulated host's command line. Everything but the operating
// system's part lives in the portable session (HostSession.h).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "model/win32/Windows.h"
#include "tools/host/HostSession.h"
#include "tools/host/win32/ComPtr.h"
#include "tools/host/win32/HostWindow.h"
#include "tools/host/win32/ModuleLoader.h"
#include "tools/host/win32/WicCodec.h"
#include "tools/host/win32/Win32Files.h"

using namespace gm::filterhost;

namespace {

class CWin32Environment : public CHostEnvironment {
 public:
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
  bool ReadText(const std::string& path, std::string& out, std::string& error) override {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(Utf8ToWide(path), bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
  }
  bool WriteText(const std::string& path, const std::string& text, std::string& error) override {
    return WriteFileBytes(Utf8ToWide(path), text.data(), text.size(), error);
  }
  intptr_t OpenWindow(const std::string& title, std::string& error) override {
    if (!mWindow.Open(Utf8ToWide(title), error)) return 0;
    return reinterpret_cast<intptr_t>(mWindow.Handle());
  }
  CHostPlatform* Platform() override { return &mPlatform; }

 private:
  CHostWindow mWindow;
  CGdiHostPlatform mPlatform;
};

// What a crash inside the module prints before the process ends.
CHostReport* gReport = nullptr;

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  char line[160];
  const EXCEPTION_RECORD* record = info != nullptr ? info->ExceptionRecord : nullptr;
  std::snprintf(line, sizeof(line), "filterhost: the module crashed (exception 0x%08lX at %p)\n",
                record != nullptr ? static_cast<unsigned long>(record->ExceptionCode) : 0ul,
                record != nullptr ? record->ExceptionAddress : nullptr);
  Print(line);
  if (gReport != nullptr) Print("report:\n" + gReport->Text());
  ExitProcess(kExitCrashed);
  return EXCEPTION_EXECUTE_HANDLER;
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
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  CHostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    Print("filterhost: " + error + "\n(filterhost --help lists the options)\n");
    return kExitCannotRun;
  }
  if (options.help) {
    Print(HostUsage());
    return kExitSuccess;
  }
  CComScope com;
  CWin32Environment environment;
  CHostReport report;
  gReport = &report;
  std::string summary;
  const int status = RunHostSession(options, environment, report, summary);
  // A run that never reached the module has nothing to report beyond its summary.
  const std::string text = summary + (report.Selectors().empty() ? "" : "report:\n" + report.Text());
  Print(text);
  if (!options.report.empty() && !WriteFileBytes(Utf8ToWide(options.report), text.data(), text.size(), error)) {
    Print("filterhost: cannot write the report " + options.report + ": " + error + "\n");
  }
  gReport = nullptr;
  return status;
}
