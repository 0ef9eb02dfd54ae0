// The portable pixmap formats: binary PGM (P5), PPM (P6) and PAM (P7, with
// GRAYSCALE, GRAYSCALE_ALPHA, RGB, RGB_ALPHA or CMYK tuples), at 8 bits (maxval up to 255)
// and 16 bits (maxval up to 65535, samples big-endian). Other maxvals are scaled to
// the full range of their width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/HostImage.h"

namespace gm::filterhost {

// False, with the reason, for bytes that are not a whole image of these formats.
bool ParsePnm(const uint8_t* data, size_t size, CRaster& out, std::string& error);

// P5 or P6 without alpha, P7 with alpha or inks or when `pam` is asked for.
std::vector<uint8_t> EncodePnm(const CRaster& raster, bool pam);

}  // namespace gm::filterhost
