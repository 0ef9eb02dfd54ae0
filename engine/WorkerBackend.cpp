/*
 * Keeps the process-wide choice of worker backend in one pointer.
 */
#include "engine/WorkerBackend.h"

#include "engine/StdWorkerBackend.h"

namespace {

CWorkerBackend* gWorkerBackend = nullptr;  // not owned; null: the standard one

}  // namespace

CWorkerBackend& GetWorkerBackend() {
  return gWorkerBackend != nullptr ? *gWorkerBackend : GetStdWorkerBackend();
}

CWorkerBackend* SetWorkerBackend(CWorkerBackend* backend) {
  // Taken before the store and through the getter, so the default backend is reported as an
  // object, not as null.
  CWorkerBackend* previous = &GetWorkerBackend();
  gWorkerBackend = backend;
  return previous;
}
