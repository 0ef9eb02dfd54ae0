// The boundary of every procedure the host lends: it reaches the active host and lets
// nothing thrown inside unwind into the module.
#pragma once

#include "tools/host/FilterHost.h"

namespace gm::filterhost {

template <typename TResult, typename TCall>
TResult Guarded(TResult fallback, TCall&& call) noexcept {
  CFilterHost* host = CFilterHost::Active();
  if (host == nullptr) return fallback;
  try {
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
