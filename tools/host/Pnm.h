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

// What a header says: the raster's layout (with no samples), the file's maxval and
// where the samples start.
struct CPnmHeader {
  CRaster layout;
  uint32_t maxval = 0;
  size_t start = 0;
  size_t BytesPerSample() const { return maxval > 255 ? 2 : 1; }
  // Whether the samples are at the full range of their width, as they stand.
  bool FullRange() const { return maxval == layout.MaxValue(); }
};

// False, with the reason, for bytes that do not begin a whole image of these formats.
bool ParsePnmHeader(const uint8_t* data, size_t size, CPnmHeader& out, std::string& error);

// False, with the reason, for bytes that are not a whole image of these formats.
bool ParsePnm(const uint8_t* data, size_t size, CRaster& out, std::string& error);

// The header of `layout` as a file: P5 or P6 without alpha, P7 with alpha or inks or
// when `pam` is asked for.
std::string PnmHeaderText(const CRaster& layout, bool pam);

// P5 or P6 without alpha, P7 with alpha or inks or when `pam` is asked for.
std::vector<uint8_t> EncodePnm(const CRaster& raster, bool pam);

// The files' 16-bit samples are big-endian words.
inline uint16_t ReadPnmWord(const uint8_t* p) { return uint16_t((uint32_t(p[0]) << 8) | p[1]); }
inline void WritePnmWord(uint16_t v, uint8_t* p) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

}  // namespace gm::filterhost
