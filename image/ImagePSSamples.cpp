/*
 * Moves samples row by row between an interleaved host buffer and a tile plane, changing the
 * sample format on the way. A caller describes one host plane with HostPlaneRows, then passes the
 * result to LoadPlane, StorePlane or StoreTransparency. The first two pick a loop built for the
 * plane count; the third has its own loop, since it may skip pixels. Both buffers must already
 * cover the given width and height.
 */
#include "image/ImagePSSamples.h"

#include <cstring>
#include <type_traits>

namespace image_ps {

namespace {

// Dereferencing a uint16_t pointer at an odd address would be undefined behaviour; copying two
// bytes is not.
uint16_t ReadHost16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void WriteHost16(uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); }

// Bytes from one pixel's sample of a plane to the next pixel's.
int64_t ColumnBytes(const CHostRows& rows) {
  return static_cast<int64_t>(rows.planes) * (rows.depth == 16 ? 2 : 1);
}

// The row loops with the number of interleaved planes fixed (kPlanes above 0) or read
// from the rows (0): a fixed step lets the compiler unroll and vectorise the loops.
template <int32_t kPlanes>
void LoadPlaneOf(const CHostRows& from, int32_t width, int32_t height, bool wide, void* plane,
                 int64_t stride) {
  const int64_t planes = kPlanes > 0 ? kPlanes : from.planes;
  const int64_t column16 = 2 * planes;  // bytes between 16-bit samples of the plane
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = from.data + static_cast<int64_t>(y) * from.rowBytes;
    // The depth is not consulted on this path: an 8-bit host would be read two bytes a sample,
    // past the end of its rows.
    if (wide) {
      uint16_t* out = static_cast<uint16_t*>(plane) + y * stride;
      for (int32_t x = 0; x < width; ++x) out[x] = WideFromHost16(ReadHost16(in + column16 * x));
      continue;
    }
    uint8_t* out = static_cast<uint8_t*>(plane) + y * stride;
    if (from.depth == 16) {
      // Bit 6 rounds: 16448 gives 128 + 1 = 129, and 32768 gives 256, clamped to 255.
      for (int32_t x = 0; x < width; ++x) out[x] = ReducedFromHost16(ReadHost16(in + column16 * x));
    } else if (planes == 1) {
      // A lone 8-bit plane has no gaps between samples. The width must not be negative, since the
      // cast would make it huge.
      std::memcpy(out, in, static_cast<size_t>(width));
    } else {
      for (int32_t x = 0; x < width; ++x) out[x] = in[planes * x];
    }
  }
}

template <int32_t kPlanes>
void StorePlaneOf(const void* plane, int64_t stride, bool wide, int32_t width, int32_t height,
                  const CHostRows& to) {
  const int64_t planes = kPlanes > 0 ? kPlanes : to.planes;
  const int64_t column16 = 2 * planes;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = to.data + static_cast<int64_t>(y) * to.rowBytes;
    if (wide) {
      const uint16_t* in = static_cast<const uint16_t*>(plane) + y * stride;
      for (int32_t x = 0; x < width; ++x) WriteHost16(out + column16 * x, Host16FromWide(in[x]));
      continue;
    }
    const uint8_t* in = static_cast<const uint8_t*>(plane) + y * stride;
    if (to.depth == 16) {
      // 254 goes back as 32512, 255 as 32768.
      for (int32_t x = 0; x < width; ++x) WriteHost16(out + column16 * x, Host16FromReduced(in[x]));
    } else if (planes == 1) {
      std::memcpy(out, in, static_cast<size_t>(width));
    } else {
      // Samples of the other planes are stepped over, so planes can be stored one after another
      // into the same rows.
      for (int32_t x = 0; x < width; ++x) out[planes * x] = in[x];
    }
  }
}

// Calls `loop` with the plane count as a constant for the counts a request has (one to
// four: the colour planes and the transparency), as 0 for any other.
template <typename TLoop>
void WithFixedPlanes(int32_t planes, TLoop loop) {
  // The count travels as a type, which lets the callers' generic lambdas use it as a template
  // argument.
  switch (planes) {
    case 1: return loop(std::integral_constant<int32_t, 1>{});
    case 2: return loop(std::integral_constant<int32_t, 2>{});
    case 3: return loop(std::integral_constant<int32_t, 3>{});
    case 4: return loop(std::integral_constant<int32_t, 4>{});
    default: return loop(std::integral_constant<int32_t, 0>{});
  }
}

}  // namespace

CHostRows HostPlaneRows(void* data, int32_t rowBytes, int32_t depth, int32_t planes,
                        int32_t plane) {
  const int32_t sample = depth == 16 ? 2 : 1;
  // Plane 2 of a 16-bit request of four planes starts at byte 4; its samples then lie at 4, 12,
  // 20.
  return {static_cast<uint8_t*>(data) + static_cast<int64_t>(plane) * sample, rowBytes, depth,
          planes};
}

void LoadPlane(const CHostRows& from, int32_t width, int32_t height, bool wide, void* plane,
               int64_t stride) {
  WithFixedPlanes(from.planes, [&](auto planes) {
    LoadPlaneOf<decltype(planes)::value>(from, width, height, wide, plane, stride);
  });
}

void StorePlane(const void* plane, int64_t stride, bool wide, int32_t width, int32_t height,
                const CHostRows& to) {
  WithFixedPlanes(to.planes, [&](auto planes) {
    StorePlaneOf<decltype(planes)::value>(plane, stride, wide, width, height, to);
  });
}

void StoreTransparency(const uint8_t* plane, const uint8_t* inputTransparency, int64_t stride,
                       int32_t width, int32_t height, const CHostRows& to) {
  const int64_t column = ColumnBytes(to);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = plane + y * stride;
    const uint8_t* limit = inputTransparency != nullptr ? inputTransparency + y * stride : nullptr;
    uint8_t* out = to.data + static_cast<int64_t>(y) * to.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t v = in[x];
      // With a limit of 200, 199 is written and 200 is skipped, so a pixel never goes back at or
      // above its input transparency.
      if (v >= (limit != nullptr ? limit[x] : 255)) continue;
      if (to.depth == 16) {
        WriteHost16(out + column * x, Host16FromReduced(v));
      } else {
        out[column * x] = v;
      }
    }
  }
}

}  // namespace image_ps
