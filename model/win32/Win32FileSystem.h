// The Windows file system behind CFileSystem, through the ANSI entry points so that
// GBK paths work on code page 936. [host thread]
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/FileSystem.h"

class CWin32FileSystem : public CFileSystem {
 public:
  // With a root, the application-data folder is that folder instead of the user's
  // (tests keep the user's own folder untouched this way).
  explicit CWin32FileSystem(std::string appDataRoot = {}) : mAppDataRoot(std::move(appDataRoot)) {}

  bool GetAppDataFolder(std::string& out) override;
  bool CreateFolder(const std::string& path) override;
  void FindFiles(const std::string& folder, const std::string& extension,
                 std::vector<std::string>& names) override;
  bool ReadWholeFile(const std::string& path, std::string& out) override;
  bool WriteWholeFile(const std::string& path, std::string_view bytes) override;
  bool MoveReplacing(const std::string& source, const std::string& target) override;
  bool RemoveFile(const std::string& path) override;
  bool RemoveFileWide(const std::u16string& path) override;
  bool CanOpenForReading(const std::string& path) override;

 private:
  std::string mAppDataRoot;
};

// The user's roaming application-data folder, created when missing.
bool GetUserAppDataFolder(std::string& out);
// Makes the process's Windows file system the installed one.
void InstallWin32FileSystem();
