// A monotonic clock in seconds for the report's times. (<chrono> cannot be used: its unit
// suffixes hold a character that code page 936 lacks.)
#pragma once

#include <time.h>

namespace gm::filterhost {

inline double HostSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace gm::filterhost
