// Which form of the hot kernels a run takes: the plain scalar kernels, which are the
// reference, or the fast forms (SSE2, restructured loops) that must give the same
// numbers bit for bit.
//
// The choice is process-wide and read once per kernel call. The product always takes
// the fast forms; the agreement tests and the benchmarks switch between the two.
//
// [any thread: reading the choice is a relaxed atomic load; only tests and benchmarks
// change it, and never while a tile is being filtered]
#pragma once

enum class EKernelPath { kScalar, kFast };

EKernelPath GetKernelPath();
void SetKernelPath(EKernelPath path);

inline bool FastKernels() { return GetKernelPath() == EKernelPath::kFast; }
