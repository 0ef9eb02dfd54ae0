// One run of filterhost: from the command line to the exit status. It reads the image
// and the files named, checks the module's PiPL against the image, runs the selectors
// in the emulated host, writes the result and the recorded descriptor, and fills the
// report. The operating system's part (loading the module, image codecs, files, the
// host window) comes through CHostEnvironment, so the whole run can be tested natively
// with the module's entry linked in.
#pragma once

#include <cstdint>
#include <string>

#include "resources/PluginResourceReader.h"
#include "tools/host/FilterHost.h"
#include "tools/host/HostImage.h"
#include "tools/host/HostOptions.h"
#include "tools/host/HostReport.h"
#include "tools/host/PnmDocument.h"

namespace gm::filterhost {

enum EExitStatus : int {
  kExitSuccess = 0,
  kExitModuleError = 1,   // a result word was not 0
  kExitCannotRun = 2,     // bad command line, unreadable file, a module that cannot run
  kExitMisbehaved = 3,    // the module succeeded but broke the host's rules
  kExitCrashed = 4,       // the module crashed
  kExitOutOfMemory = 5,   // the host ran out of memory (the module's own shortage is its result word)
};

struct CLoadedModule {
  std::vector<uint8_t> pipl;         // the PiPL resource's bytes
  bool hasTerminology = false;
  std::vector<uint8_t> terminology;  // the 'AETE' resource's bytes
  CModuleBinding binding;            // entry resolved by name: see ResolveEntry
};

class CHostEnvironment {
 public:
  virtual ~CHostEnvironment() = default;
  // Reads the module's resources without running any of its code.
  virtual bool ReadModuleResources(const std::string& path, CLoadedModule& out, std::string& error) = 0;
  // Loads the module for running and finds its entry point by name.
  virtual bool LoadModule(const std::string& path, const std::string& entry, CLoadedModule& out,
                          std::string& error) = 0;
  virtual bool ReadImage(const std::string& path, CRaster& out, std::string& error) = 0;
  // `note` receives what the format could not keep (alpha in JPEG, 16 bits in BMP).
  virtual bool WriteImage(const std::string& path, const CRaster& raster, std::string& note,
                          std::string& error) = 0;
  // The image at `path` as the document `choose` asks for, `layout` the file's. By
  // default through ReadImage and BuildDocument; an environment that reads a format
  // straight into documents overrides it.
  virtual bool ReadDocument(const std::string& path, const CDocumentChooser& choose, CHostImage& out,
                            CRaster& layout, EReadFailure& failure, std::string& error);
  // The document as file pixels at its own depth (`inks`: see DocumentToRaster). By
  // default through DocumentToRaster and WriteImage.
  virtual bool WriteDocument(const std::string& path, const CHostImage& image, bool inks, std::string& note,
                             std::string& error);
  virtual bool ReadText(const std::string& path, std::string& out, std::string& error) = 0;
  virtual bool WriteText(const std::string& path, const std::string& text, std::string& error) = 0;
  // Whether a file can be written at `path` (its folder exists and takes new files).
  virtual bool CheckWritable(const std::string& path, std::string& error) = 0;
  // The host's top-level window for the module's dialogs; 0 when it cannot be made.
  virtual intptr_t OpenWindow(const std::string& title, std::string& error) = 0;
  virtual CHostPlatform* Platform() = 0;
  // The module's progress (done of total) for a user who watches; total 0 ends it.
  virtual void ShowProgress(int32_t /*done*/, int32_t /*total*/) {}
};

// What a run tells its user.
struct CRunOutcome {
  std::string details;  // the lines before the report: what the module is, what was done, why it failed
  std::string line;     // what standard output shows without --verbose: one line, or the key list
  std::vector<std::string> messages;  // for standard error: why the run failed, values brought into range
};

// Runs what the options ask and returns the exit status.
int RunHostSession(const CHostOptions& options, CHostEnvironment& environment, CHostReport& report,
                   CRunOutcome& outcome);

// A file name as the user gave it: filterhost runs under Wine, where scripts/denoise
// passes an absolute Linux path on drive Z: (the Linux root); it is shown as that path.
std::string ShownPath(const std::string& path);

// The module's PiPL as the host checks it: a filter with an entry point. False, with
// the reason, for a PiPL that is broken or not a filter's.
bool CheckPipl(const CPiplInfo& pipl, std::string& error);

// Whether the module may run on the document: the enable condition decides when the
// PiPL has one, else its 'mode' bytes. False, with the reason, when it may not.
bool CheckEnabled(const CPiplInfo& pipl, const CHostImage& document, std::string& why);

}  // namespace gm::filterhost
