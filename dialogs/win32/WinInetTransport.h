// The update check's HTTP client over WinINet.
#pragma once

#include <memory>

#include "dialogs/UpdateTransport.h"

// A client whose session and connection to the server are opened at once.
std::unique_ptr<CUpdateTransport> MakeWinInetTransport(const CUpdateServer& server);
// Installs MakeWinInetTransport as the agents' client maker.
void InstallWinInetTransport();
