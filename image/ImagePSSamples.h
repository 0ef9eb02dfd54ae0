// Samples between the host's buffers and a host tile's planes.
//
// Host samples are 0..255 at 8 bits and 0..32768 at 16 bits. A wide tile holds twice
// the host value (0..65535); a reduced tile of a 16-bit host holds the value divided by
// 128, rounded. Each write-back mapping inverts its load exactly, so a tile that comes
// back unchanged leaves the host's pixels as they were.
//
// The row functions copy `height` rows of `width` samples between one plane of a host
// buffer (rows `rowBytes` apart, the planes of a request interleaved pixel by pixel,
// 16-bit samples little-endian at any alignment) and a plane of a tile (rows `stride`
// samples apart). Plain scalar loops: the compiler vectorises them, and they are the
// reference for any faster form.
#pragma once

#include <cstdint>

namespace image_ps {

constexpr uint32_t kHost16Max = 32768;

inline uint16_t WideFromHost16(uint32_t s) { return s >= kHost16Max ? 65535 : uint16_t(2 * s); }
inline uint8_t ReducedFromHost16(uint32_t s) {
  const uint32_t v = (s >> 7) + ((s >> 6) & 1);
  return v > 255 ? 255 : uint8_t(v);
}
// (t + 1) >> 1 takes 2s back to s over the whole host range, 65535 to 32768 included.
inline uint16_t Host16FromWide(uint32_t t) { return uint16_t((t + 1) >> 1); }
// The reduced scale puts 255 at 32640 and clamps above; 255 goes back as white.
inline uint16_t Host16FromReduced(uint32_t v) { return v >= 255 ? uint16_t(kHost16Max) : uint16_t(v << 7); }

struct CHostRows {
  uint8_t* data;          // the plane's first sample in the first row
  int32_t rowBytes;
  int32_t depth;          // 8 or 16
  int32_t planes = 1;     // planes of the request, interleaved in each row
};

// The rows of plane `plane` of a request of `planes` planes whose rows start at `data`.
CHostRows HostPlaneRows(void* data, int32_t rowBytes, int32_t depth, int32_t planes,
                        int32_t plane);

// Host rows into a plane of 8-bit samples (`wide` false: 16-bit host samples are
// reduced) or of wide samples (`wide` true, from a 16-bit host only).
void LoadPlane(const CHostRows& from, int32_t width, int32_t height, bool wide, void* plane,
               int64_t stride);

// A plane of 8-bit or wide samples into host rows; wide planes go to 16-bit hosts only.
void StorePlane(const void* plane, int64_t stride, bool wide, int32_t width, int32_t height,
                const CHostRows& to);
// The transparency from a plane of bytes: a pixel is written only where its value lies
// below the input transparency there (255 without one); elsewhere the host keeps what
// it holds.
void StoreTransparency(const uint8_t* plane, const uint8_t* inputTransparency, int64_t stride,
                       int32_t width, int32_t height, const CHostRows& to);

}  // namespace image_ps
