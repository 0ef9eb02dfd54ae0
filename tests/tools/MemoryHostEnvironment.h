// The operating system's part of a filterhost run, in memory: the module's own PiPL and
// terminology, a module entry given by the test, image and text files in maps.
#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "resources/PluginResources.h"
#include "tools/host/HostSession.h"

namespace gm::filterhost::testing {

// Files are entries in maps keyed by the exact path string, with no normalising. The members are
// public so that a test can fill them before a run and inspect them after it.
class CMemoryEnvironment : public CHostEnvironment {
 public:
  explicit CMemoryEnvironment(gm::host::PluginMainProc entry)
      : mPipl(BuildPipl()), mTerminology(BuildTerminology()), mEntry(entry) {}

  // The path is ignored: whichever module is named, the resources built in the constructor are
  // returned.
  bool ReadModuleResources(const std::string&, CLoadedModule& out, std::string&) override {
    out.pipl = mPipl;
    out.hasTerminology = !mTerminology.empty();
    out.terminology = mTerminology;
    return true;
  }
  bool LoadModule(const std::string&, const std::string& entry, CLoadedModule& out, std::string& error) override {
    // Any other entry name fails with a message and leaves `out` untouched, so the caller's
    // handling of a missing entry can be exercised.
    if (entry != "PluginMain") {
      error = "no entry " + entry;
      return false;
    }
    out.binding.entry = mEntry;
    out.binding.path = "C:\\m.8bf";
    return true;
  }
  bool ReadImage(const std::string& path, CRaster& out, std::string& error) override {
    // Checked before the lookup, so the path need not exist in the map. The exception leaves
    // through the caller, unlike a missing file, which returns false.
    if (mOutOfMemoryIn == path) throw std::bad_alloc();
    return Find(mImages, path, out, error);
  }
  // An existing image is replaced. Paths in mUnwritable are not consulted here, so a write to one
  // of them still succeeds; only CheckWritable reports them.
  bool WriteImage(const std::string& path, const CRaster& raster, std::string&, std::string&) override {
    if (mOutOfMemoryIn == path) throw std::bad_alloc();
    mImages[path] = raster;
    return true;
  }
  bool ReadText(const std::string& path, std::string& out, std::string& error) override {
    return Find(mTexts, path, out, error);
  }
  bool WriteText(const std::string& path, const std::string& text, std::string&) override {
    mTexts[path] = text;
    return true;
  }
  bool CheckWritable(const std::string& path, std::string& error) override {
    if (mUnwritable.count(path) == 0) return true;
    error = "permission denied";
    return false;
  }
  // A fixed non-zero number, returned without creating a window.
  intptr_t OpenWindow(const std::string&, std::string&) override { return 0x100; }
  CHostPlatform* Platform() override { return nullptr; }

  std::vector<uint8_t> mPipl, mTerminology;
  gm::host::PluginMainProc mEntry;
  std::map<std::string, CRaster> mImages;
  std::map<std::string, std::string> mTexts;
  std::set<std::string> mUnwritable;
  std::string mOutOfMemoryIn;  // the image file whose reading or writing runs out of memory

 private:
  // Shared by images and texts. A hit copies the stored value, so later changes by the caller
  // don't alter the map; a miss sets the error and leaves `out` as it was.
  template <typename T>
  static bool Find(const std::map<std::string, T>& files, const std::string& path, T& out, std::string& error) {
    auto it = files.find(path);
    if (it == files.end()) {
      error = "no such file";
      return false;
    }
    out = it->second;
    return true;
  }
};

// Whether one of the messages for standard error holds `text`.
inline bool Tells(const CRunOutcome& outcome, const std::string& text) {
  for (const std::string& m : outcome.messages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace gm::filterhost::testing
