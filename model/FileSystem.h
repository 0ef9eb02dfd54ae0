// The file system behind a small seam, with 8-bit paths (the ANSI code page; GBK for
// the Chinese folder and file names).
//
// The settings folders, the preset files, the preferences and the last-used file reach
// the disk only through the installed file system, so their rules (separators, names,
// replacing a file safely) are tested natively on an in-memory one. The module
// installs the Windows one; with none installed every operation fails.
// [host thread]
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CFileSystem {
 public:
  virtual ~CFileSystem() = default;

  // The current user's roaming application-data folder, created when missing; false
  // when there is none.
  virtual bool GetAppDataFolder(std::string& out) = 0;
  // Creates one folder whose parent exists; true when the folder exists afterwards,
  // also when it was there already.
  virtual bool CreateFolder(const std::string& path) = 0;
  // Appends the names (not the paths) of the files of the folder that match
  // "*.extension", in the order the search returns them; folders are left out.
  virtual void FindFiles(const std::string& folder, const std::string& extension,
                         std::vector<std::string>& names) = 0;
  // The whole content of a file; false when it cannot be opened or read.
  virtual bool ReadWholeFile(const std::string& path, std::string& out) = 0;
  // Creates or replaces a file with the bytes; true only when every byte was written
  // and the file closed without error.
  virtual bool WriteWholeFile(const std::string& path, std::string_view bytes) = 0;
  // Moves a file over another in the same folder, replacing it.
  virtual bool MoveReplacing(const std::string& source, const std::string& target) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // Deletes a file named in UTF-16 (the module's own path may hold characters the code
  // page lacks); false when it was not there or stays. None without a wide-path API.
  virtual bool RemoveFileWide(const std::u16string& /*path*/) { return false; }
  virtual bool CanOpenForReading(const std::string& path) = 0;
};

// The installed file system, or null.
CFileSystem* GetFileSystem();
// Installs a file system (not owned; it must outlive its use) and returns the
// previous one. Null installs none.
CFileSystem* SetFileSystem(CFileSystem* fileSystem);
