// The Windows shell's folder browser behind CFolderPicker. [host thread]
#pragma once

#include <string>

#include "model/Utilities.h"

class CWin32FolderPicker : public CFolderPicker {
 public:
  bool Pick(std::string& path, void* ownerWindow, const std::string& title) override;
};

// Makes the process's Windows folder picker the installed one.
void InstallWin32FolderPicker();
