/*
 * Keeps one global pointer to the installed file system, null until one is set.
 */
#include "model/FileSystem.h"

namespace {

CFileSystem* gFileSystem = nullptr;

}  // namespace

CFileSystem* GetFileSystem() { return gFileSystem; }

CFileSystem* SetFileSystem(CFileSystem* fileSystem) {
  CFileSystem* previous = gFileSystem;
  gFileSystem = fileSystem;
  return previous;
}
