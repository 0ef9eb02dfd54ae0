/*
 * Builds a lock from one auto-reset event, signalled at construction so that the first Lock finds
 * it free.
 */
#include "dialogs/EventLock.h"

#include <cstdint>

namespace {
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
}  // namespace

CEventLock::CEventLock() : fEvent(GetWorkerBackend().NewEvent()) {
  if (fEvent) fEvent->Signal();
}

void CEventLock::Lock() noexcept {
  if (fEvent) {
    while (!fEvent->Wait(kWaitForever)) {
    }
  }
}

void CEventLock::Unlock() noexcept {
  if (fEvent) fEvent->Signal();
}
