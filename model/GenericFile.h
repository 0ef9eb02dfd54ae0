// A file of the settings: its path, how it is placed in the per-user settings folders,
// and whole-file reading, writing and listing through the installed file system.
//
// Files are read and written whole, as byte strings. A write goes to a temporary
// file beside the target, which then replaces the target, so a write that fails
// half-way (a full disk) leaves the old file as it was and reports false.
// [host thread]
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CGenericFile {
 public:
  CGenericFile() = default;
  virtual ~CGenericFile() = default;

  virtual const char* GetPath() const { return mPath.c_str(); }
  virtual void SetPath(const std::string& path) { mPath = path; }
  virtual void SetPathC(const char* path) { mPath = path != nullptr ? path : ""; }

  // The path becomes the sub-folder under the application-data folder, the maker,
  // product and version folders (each made when missing), then the name as a further
  // component and the extension after a dot, each when given. False, with the path
  // unchanged, when a folder can neither be found nor made.
  virtual bool SetFolder(const char* subFolder, const char* name = nullptr,
                         const char* extension = nullptr, const char* maker = nullptr,
                         const char* product = nullptr, const char* version = nullptr);
  // Appends the full path (the folder, a backslash, the name) of every file in the
  // folder of the path that has the extension, in the order the search returns them;
  // the list is not cleared first. A file whose extension only starts with it (an
  // old short name matched by the search) is left out. An empty path lists nothing.
  virtual void ListFiles(std::vector<std::string>& out, const char* extension) const;
  // Replaces the file with the bytes; false, with the old file kept, when it could not
  // be written completely.
  virtual bool Write(std::string_view bytes) const;
  // The whole content up to its first zero byte (the files of the system hold none);
  // false when the file cannot be read.
  virtual bool Read(std::string& out) const;
  virtual bool IsReadable() const;
  // Appends a backslash unless the path is empty or already ends in a separator, then
  // the text.
  virtual void AppendPathComponent(const char* text);
  // Appends a dot and the text.
  virtual void AppendExtension(const char* text);

  // Deletes the file; true when it is gone (also when it was never there).
  bool Delete() const;

 private:
  std::string mPath;
};

// The temporary file a write of the path goes through.
std::string MakeTemporaryPath(const std::string& path);
