// What displayPixels draws: the module's pixel map turned into rows of 24-bit BGR
// (top-down, rows padded to 4 bytes), which the Windows layer hands to GDI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace gm::filterhost {

struct CDisplayBits {
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;
  std::vector<uint8_t> bgr;
};

// Reads the source rectangle of a grey (1) or RGB (3) pixel map: a sample at (row,
// column) of plane p lies at baseAddr + (row - top) * rowBytes + (column - left) *
// colBytes + p * planeBytes, one byte each. False, with the reason, for a map the host
// cannot draw.
bool ComposeDisplayBits(const gm::host::PSPixelMap& map, const gm::host::VRect& source,
                        CDisplayBits& out, std::string& error);

}  // namespace gm::filterhost
