// The boundary of every procedure the host lends: it reaches the active host and lets
// nothing thrown inside unwind into the module.
#pragma once


#include "tools/host/FilterHost.h"
#include "tools/host/HostClock.h"

namespace gm::filterhost {

// The time spent inside goes into the report under `kind`.
template <typename TResult, typename TCall>
TResult Guarded(TResult fallback, TCall&& call, EHostTime kind = EHostTime::kOther) noexcept {
  CFilterHost* host = CFilterHost::Active();
  if (host == nullptr) return fallback;
  try {
    struct CTimed {
      CHostReport& report;
      EHostTime kind;
      double started;
      ~CTimed() { report.ProcedureTime(kind, HostSeconds() - started); }
    } timed{host->Report(), kind, HostSeconds()};
    return call(*host);
  } catch (...) {
    try {
      host->Report().Problem("the host failed inside a procedure the module called");
    } catch (...) {
    }
    return fallback;
  }
}

}  // namespace gm::filterhost
