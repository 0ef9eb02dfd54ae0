// The update check's HTTP client, behind a small seam: the module installs the WinINet
// one, tests a scripted one. Without an installed maker no agent has a client, and so
// no check thread ever starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/UpdateProtocol.h"

// One answered request.
struct CUpdateReply {
  int32_t httpStatus = 0;
  std::string body;
};

class CUpdateTransport {
 public:
  virtual ~CUpdateTransport() = default;

  // [host thread] Whether the session and the connection to the server were made.
  virtual bool IsConnected() const = 0;
  // [check thread] GET of the path: true with the status and the whole body, false when
  // the request could not be made or sent, a read failed, the body grew past
  // kUpdateReplyCap, or Abort came first. Every handle of the request is closed once
  // when it returns.
  virtual bool Get(const std::string& path, CUpdateReply& reply) = 0;
  // [host thread] Makes a running Get fail soon and every later one at once.
  virtual void Abort() = 0;
};

using UpdateTransportMaker = std::unique_ptr<CUpdateTransport> (*)(const CUpdateServer& server);

// Installs the maker (null: none) and returns the previous one.
UpdateTransportMaker SetUpdateTransportMaker(UpdateTransportMaker maker);
// A client for the server from the installed maker; null without one.
std::unique_ptr<CUpdateTransport> MakeUpdateTransport(const CUpdateServer& server);
