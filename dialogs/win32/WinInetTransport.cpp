// WinINet under the update check. The session uses the system's configured access
// (proxies included) and 10 s time-outs; the request handle lives under a lock of its
// own so that Abort can close it while the check thread reads (that makes the read
// fail), and each handle is closed exactly once.
#include "dialogs/win32/WinInetTransport.h"

#include "model/win32/Windows.h"

#include <wininet.h>

#include "dialogs/EventLock.h"

namespace {

constexpr const char* kAgentName = "TalvorenicAutoUpdateAgent";
constexpr DWORD kChunkSize = 4096;

// Clears the caller's variable too, so a second call does nothing. That lets Abort and
// CloseRequest both run on fRequest.
void CloseInternetHandle(HINTERNET& handle) {
  if (handle != nullptr) ::InternetCloseHandle(handle);
  handle = nullptr;
}

void SetTimeouts(HINTERNET handle) {
  DWORD timeout = kUpdateTimeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    ::InternetSetOptionA(handle, option, &timeout, sizeof(timeout));
  }
}

// The host thread constructs, aborts and destroys; the check thread runs Get. They share fRequest
// and fAborted, while the session and connection stay unchanged between constructor and
// destructor.
class CWinInetTransport : public CUpdateTransport {
 public:
  // A failure leaves the handle null and throws nothing; callers learn of it from IsConnected.
  explicit CWinInetTransport(const CUpdateServer& server) {
    fSession = ::InternetOpenA(kAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (fSession == nullptr) return;
    SetTimeouts(fSession);
    fConnection = ::InternetConnectA(fSession, server.host.c_str(), server.port, "", "",
                                     INTERNET_SERVICE_HTTP, 0, 0);
    if (fConnection != nullptr) SetTimeouts(fConnection);
  }

  // Closes the request, then the connection, then the session, each before the handle it was made
  // from. It does not wait for a running Get, so the check thread must have left Get before the
  // object goes.
  ~CWinInetTransport() override {
    Abort();
    CloseInternetHandle(fConnection);
    CloseInternetHandle(fSession);
  }

  bool IsConnected() const override { return fSession != nullptr && fConnection != nullptr && fLock.IsValid(); }

  bool Get(const std::string& path, CUpdateReply& reply) override {
    HINTERNET request = OpenRequest(path);
    if (request == nullptr) return false;
    const bool ok = SendAndRead(request, reply);
    // Runs after success and failure alike; if Abort closed the handle first, this finds null.
    CloseRequest();
    return ok;
  }

  void Abort() override {
    CEventLockGuard guard(fLock);
    // Never reset, so an aborted client stays unusable and a new check needs a new one.
    fAborted = true;
    CloseInternetHandle(fRequest);
  }

 private:
  HINTERNET OpenRequest(const std::string& path) {
    // The abort test and the storing of the handle share one lock hold. Abort therefore comes
    // either before, and no request opens, or after, and finds the handle to close.
    CEventLockGuard guard(fLock);
    if (fAborted || !IsConnected()) return nullptr;
    // Redirects are not followed, so a 3xx status reaches ParseUpdateReply and counts as a
    // connection error. The cache flags make the reply come from the server and not from a stored
    // copy.
    const DWORD flags = INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI |
                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    fRequest = ::HttpOpenRequestA(fConnection, nullptr, path.c_str(), nullptr, nullptr, nullptr,
                                  flags, 0);
    return fRequest;
  }

  void CloseRequest() {
    CEventLockGuard guard(fLock);
    CloseInternetHandle(fRequest);
  }

  // The handle may be closed by Abort at any time; every call then fails.
  bool SendAndRead(HINTERNET request, CUpdateReply& reply) {
    // Blocking calls use the copied handle without holding fLock; otherwise Abort would wait for
    // the network instead of interrupting it.
    if (!::HttpSendRequestA(request, nullptr, 0, nullptr, 0)) return false;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr)) {
      return false;
    }
    reply.httpStatus = static_cast<int32_t>(status);
    reply.body.clear();
    char chunk[kChunkSize];
    for (;;) {
      if (IsAborted()) return false;
      DWORD read = 0;
      if (!::InternetReadFile(request, chunk, sizeof(chunk), &read)) return false;
      // A successful read of zero bytes marks the end of the body.
      if (read == 0) return true;
      // Tested before appending: exactly 65536 bytes pass, one more fails. After a failure the
      // reply may hold part of the body, so use it only when Get returns true.
      if (reply.body.size() + read > kUpdateReplyCap) return false;
      reply.body.append(chunk, read);
    }
  }

  bool IsAborted() {
    CEventLockGuard guard(fLock);
    return fAborted;
  }

  mutable CEventLock fLock;
  HINTERNET fSession = nullptr;
  HINTERNET fConnection = nullptr;
  HINTERNET fRequest = nullptr;  // under fLock
  bool fAborted = false;         // under fLock
};

}  // namespace

std::unique_ptr<CUpdateTransport> MakeWinInetTransport(const CUpdateServer& server) {
  return std::make_unique<CWinInetTransport>(server);
}

// Until this has run, MakeUpdateTransport returns null unless another maker was installed.
void InstallWinInetTransport() { SetUpdateTransportMaker(&MakeWinInetTransport); }
