// An in-memory file system for the settings files' tests: Windows rules on 8-bit
// paths (components split at "\" and "/" outside double-byte characters, ASCII
// letters compared without case), a search that returns files in creation order, and
// switches that make folder creation or writes fail.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileSystem.h"
#include "model/Utilities.h"

class CMemoryFileSystem : public CFileSystem {
 public:
  static constexpr const char* kAppData = "C:\\Users\\Test\\AppData\\Roaming";

  CMemoryFileSystem() { mFolders.insert(Key("C:")); AddFolders(kAppData); }

  bool GetAppDataFolder(std::string& out) override {
    out = kAppData;
    return true;
  }
  bool CreateFolder(const std::string& path) override {
    if (mFolders.count(Key(path)) != 0) return true;
    if (mFailFolders || !HasParentFolder(path) || mFiles.count(Key(path)) != 0) return false;
    mFolders.insert(Key(path));
    return true;
  }
  void FindFiles(const std::string& folder, const std::string& extension,
                 std::vector<std::string>& names) override {
    for (const std::string& key : mOrder) {
      const auto file = mFiles.find(key);
      if (file == mFiles.end()) continue;
      const std::string& path = file->second.path;
      if (Key(Parent(path)) != Key(folder)) continue;
      const std::string_view name = GetFileNamePart(path);
      // The search's pattern also matches a longer extension through a short name.
      const size_t dot = name.rfind('.');
      if (dot == std::string_view::npos ||
          !EqualsIgnoringCase(name.substr(dot + 1, extension.size()), extension)) {
        continue;
      }
      names.emplace_back(name);
    }
  }
  bool ReadWholeFile(const std::string& path, std::string& out) override {
    const auto file = mFiles.find(Key(path));
    if (file == mFiles.end()) return false;
    out = file->second.bytes;
    return true;
  }
  bool WriteWholeFile(const std::string& path, std::string_view bytes) override {
    if (!HasParentFolder(path) || mFolders.count(Key(path)) != 0) return false;
    ++mWrites;
    // A failing write leaves a truncated file, as a full disk does.
    const bool fail = mFailWrites;
    Put(path, fail ? bytes.substr(0, bytes.size() / 2) : bytes);
    return !fail;
  }
  bool MoveReplacing(const std::string& source, const std::string& target) override {
    const auto file = mFiles.find(Key(source));
    if (file == mFiles.end() || !HasParentFolder(target)) return false;
    const std::string bytes = file->second.bytes;
    mFiles.erase(file);
    Put(target, bytes);
    return true;
  }
  bool RemoveFile(const std::string& path) override { return mFiles.erase(Key(path)) != 0; }
  bool CanOpenForReading(const std::string& path) override {
    return mFiles.count(Key(path)) != 0;
  }

  // Test helpers.
  void AddFolders(const std::string& path) {
    for (size_t pos = 0; pos <= path.size(); ++pos) {
      if (pos == path.size() || ((path[pos] == '\\') && IsCharacterBoundary(path, pos))) {
        mFolders.insert(Key(path.substr(0, pos)));
      }
    }
  }
  void Put(const std::string& path, std::string_view bytes) {
    const std::string key = Key(path);
    if (mFiles.count(key) == 0) mOrder.push_back(key);
    mFiles[key] = {path, std::string(bytes)};
  }
  bool HasFolder(const std::string& path) const { return mFolders.count(Key(path)) != 0; }
  bool HasFile(const std::string& path) const { return mFiles.count(Key(path)) != 0; }
  std::string Get(const std::string& path) const {
    const auto file = mFiles.find(Key(path));
    return file == mFiles.end() ? std::string() : file->second.bytes;
  }
  // The paths of every file, as written.
  std::vector<std::string> Files() const {
    std::vector<std::string> paths;
    for (const auto& [key, file] : mFiles) paths.push_back(file.path);
    return paths;
  }
  void SetFailFolders(bool fail) { mFailFolders = fail; }
  void SetFailWrites(bool fail) { mFailWrites = fail; }
  int GetWriteCount() const { return mWrites; }

 private:
  struct CFile {
    std::string path;
    std::string bytes;
  };

  static std::string Parent(std::string_view path) {
    const size_t separator = FindLastPathSeparator(path);
    return std::string(separator == std::string_view::npos ? std::string_view() : path.substr(0, separator));
  }
  // The system's rules: letters without case, "/" as "\\", a run of separators as one.
  static std::string Key(std::string_view path) { return FoldAsciiCase(NormalisePath(path)); }
  bool HasParentFolder(const std::string& path) const {
    return mFolders.count(Key(Parent(path))) != 0;
  }

  std::set<std::string> mFolders;
  std::map<std::string, CFile> mFiles;
  std::vector<std::string> mOrder;
  bool mFailFolders = false;
  bool mFailWrites = false;
  int mWrites = 0;
};

// Installs a file system for the lifetime of a test.
class CFileSystemInstaller {
 public:
  explicit CFileSystemInstaller(CFileSystem& fileSystem) : mPrevious(SetFileSystem(&fileSystem)) {}
  CFileSystemInstaller(const CFileSystemInstaller&) = delete;
  CFileSystemInstaller& operator=(const CFileSystemInstaller&) = delete;
  ~CFileSystemInstaller() { SetFileSystem(mPrevious); }

 private:
  CFileSystem* mPrevious;
};
