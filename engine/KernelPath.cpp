/*
 * Keeps the choice in one atomic that starts at kFast; relaxed order suffices because it publishes
 * no other data.
 */
#include "engine/KernelPath.h"

#include <atomic>

namespace {

std::atomic<EKernelPath> gPath{EKernelPath::kFast};

}  // namespace

EKernelPath GetKernelPath() { return gPath.load(std::memory_order_relaxed); }

void SetKernelPath(EKernelPath path) { gPath.store(path, std::memory_order_relaxed); }
