/*
 * Builds the path of a settings file and carries out whole-file work on it through the installed
 * file system, which each operation fetches anew. A path has to be set first, by SetFolder or a
 * path setter; while it is empty, or no file system is installed, reading, writing and deleting
 * report false and listing adds nothing.
 */
#include "model/GenericFile.h"

#include <utility>

#include "model/FileSystem.h"
#include "model/SettingsFolders.h"
#include "model/Utilities.h"

namespace {

const char* OrDefault(const char* text, const char* fallback) {
  return text != nullptr ? text : fallback;
}

bool IsGiven(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

std::string MakeTemporaryPath(const std::string& path) { return path + ".tmp"; }

bool CGenericFile::SetFolder(const char* subFolder, const char* name, const char* extension,
                             const char* maker, const char* product, const char* version) {
  CFileSystem* fileSystem = GetFileSystem();
  std::string folder;
  if (fileSystem == nullptr || !fileSystem->GetAppDataFolder(folder)) return false;
  const char* components[] = {OrDefault(maker, kMakerFolder), OrDefault(product, kProductFolder),
                              OrDefault(version, kVersionFolder), OrDefault(subFolder, "")};
  for (const char* component : components) {
    // Null and empty differ here: a null maker, product or version takes the default folder, while
    // an empty one leaves that level out.
    if (*component == '\0') continue;
    AppendPathC(folder, component);
    // CreateFolder needs an existing parent, so the path grows by one level per round. Folders
    // made before a failure stay on the disk.
    if (!fileSystem->CreateFolder(folder)) return false;
  }
  // Assigned only once every folder exists, which keeps the old path after a failure.
  mPath = folder;
  if (IsGiven(name)) AppendPathComponent(name);
  if (IsGiven(extension)) AppendExtension(extension);
  return true;
}

void CGenericFile::ListFiles(std::vector<std::string>& out, const char* extension) const {
  CFileSystem* fileSystem = GetFileSystem();
  // An empty path is no folder: Windows would search the root of the current drive.
  if (fileSystem == nullptr || extension == nullptr || mPath.empty()) return;
  std::vector<std::string> names;
  fileSystem->FindFiles(mPath, extension, names);
  const std::string suffix = std::string(".") + extension;
  for (const std::string& name : names) {
    // For "xml" the suffix is ".xml", so "A.XML" is kept and "a.xmlx" is dropped.
    if (!EndsWithIgnoringCase(name, suffix)) continue;
    out.push_back(mPath + '\\' + name);
  }
}

bool CGenericFile::Write(std::string_view bytes) const {
  CFileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr || mPath.empty()) return false;
  const std::string temporary = MakeTemporaryPath(mPath);
  if (fileSystem->WriteWholeFile(temporary, bytes) && fileSystem->MoveReplacing(temporary, mPath)) {
    return true;
  }
  // Reached when either the write or the move failed, so no partial temporary file is meant to
  // stay beside the target.
  fileSystem->RemoveFile(temporary);
  return false;
}

bool CGenericFile::Read(std::string& out) const {
  CFileSystem* fileSystem = GetFileSystem();
  std::string bytes;
  if (fileSystem == nullptr || mPath.empty() || !fileSystem->ReadWholeFile(mPath, bytes)) return false;
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  // The caller's string is replaced only after a successful read.
  out = std::move(bytes);
  return true;
}

bool CGenericFile::IsReadable() const {
  CFileSystem* fileSystem = GetFileSystem();
  return fileSystem != nullptr && !mPath.empty() && fileSystem->CanOpenForReading(mPath);
}

void CGenericFile::AppendPathComponent(const char* text) {
  AppendPathC(mPath, text != nullptr ? text : "");
}

void CGenericFile::AppendExtension(const char* text) {
  mPath += '.';
  mPath += text != nullptr ? text : "";
}

bool CGenericFile::Delete() const {
  CFileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr || mPath.empty()) return false;
  // A refused removal still counts as success when the file cannot be opened, which covers a file
  // that was never there.
  return fileSystem->RemoveFile(mPath) || !fileSystem->CanOpenForReading(mPath);
}
