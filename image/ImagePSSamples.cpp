#include "image/ImagePSSamples.h"

#include <cstring>

namespace image_ps {

namespace {

uint16_t ReadHost16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void WriteHost16(uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); }

}  // namespace

void LoadPlane(const CHostRows& from, int32_t width, int32_t height, bool wide, void* plane,
               int64_t stride) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = from.data + static_cast<int64_t>(y) * from.rowBytes;
    if (wide) {
      uint16_t* out = static_cast<uint16_t*>(plane) + y * stride;
      for (int32_t x = 0; x < width; ++x) out[x] = WideFromHost16(ReadHost16(in + 2 * x));
      continue;
    }
    uint8_t* out = static_cast<uint8_t*>(plane) + y * stride;
    if (from.depth == 16) {
      for (int32_t x = 0; x < width; ++x) out[x] = ReducedFromHost16(ReadHost16(in + 2 * x));
    } else {
      std::memcpy(out, in, static_cast<size_t>(width));
    }
  }
}

void StorePlane(const void* plane, int64_t stride, bool wide, int32_t width, int32_t height,
                const CHostRows& to) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = to.data + static_cast<int64_t>(y) * to.rowBytes;
    if (wide) {
      const uint16_t* in = static_cast<const uint16_t*>(plane) + y * stride;
      for (int32_t x = 0; x < width; ++x) WriteHost16(out + 2 * x, Host16FromWide(in[x]));
      continue;
    }
    const uint8_t* in = static_cast<const uint8_t*>(plane) + y * stride;
    if (to.depth == 16) {
      for (int32_t x = 0; x < width; ++x) WriteHost16(out + 2 * x, Host16FromReduced(in[x]));
    } else {
      std::memcpy(out, in, static_cast<size_t>(width));
    }
  }
}

void StoreTransparency(const uint8_t* plane, const uint8_t* inputTransparency, int64_t stride,
                       int32_t width, int32_t height, const CHostRows& to) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = plane + y * stride;
    const uint8_t* limit = inputTransparency != nullptr ? inputTransparency + y * stride : nullptr;
    uint8_t* out = to.data + static_cast<int64_t>(y) * to.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t v = in[x];
      if (v >= (limit != nullptr ? limit[x] : 255)) continue;
      if (to.depth == 16) {
        WriteHost16(out + 2 * x, Host16FromReduced(v));
      } else {
        out[x] = v;
      }
    }
  }
}

}  // namespace image_ps
