/*
 * Turns pictures into complete files held in byte vectors: little-endian fields for the cursor and
 * the bitmap, big-endian fields and checksummed chunks for PNG. Bytes are appended strictly in
 * file order and nothing is patched afterwards, so the sizes and offsets written early must agree
 * with what the later steps append. The cursor and bitmap encoders share one info header writer,
 * while PNG wraps its pixel rows in an uncompressed zlib stream first.
 */
#include "resources/ArtFiles.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Little-endian, and bits above the sixteenth are dropped: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put32BigEndian(std::vector<uint8_t>& out, uint32_t v) {
  // The counter is signed so that it can fall to -8 and end the loop.
  for (int32_t shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// BITMAPINFOHEADER.
void PutInfoHeader(std::vector<uint8_t>& out, int32_t width, int32_t height, uint16_t bits,
                   uint32_t imageSize) {
  constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi
  Put32(out, 40);
  Put32(out, uint32_t(width));
  // A positive height means bottom-up rows, so callers must append the last row first.
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);
  Put32(out, 0);
}

// One mask of the cursor, bottom-up rows of 32 bits, the leftmost pixel in the high bit.
template <typename Bit>
void PutMask(std::vector<uint8_t>& out, Bit bit) {
  // A row is 32 / 8 = 4 bytes, which already meets the four-byte row alignment, so no padding
  // follows.
  for (int32_t y = kCursorSize - 1; y >= 0; --y) {
    for (int32_t byte = 0; byte < kCursorSize / 8; ++byte) {
      uint8_t bits = 0;
      for (int32_t i = 0; i < 8; ++i) bits = uint8_t(bits << 1 | (bit(byte * 8 + i, y) ? 1 : 0));
      out.push_back(bits);
    }
  }
}

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // One step per bit of the index. Entry 128 is shifted down to 1 in seven steps, and the
      // eighth turns it into the polynomial itself.
      for (int32_t k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  Put32BigEndian(out, uint32_t(data.size()));
  // The checksum covers the type and the data but not the length, so its start is taken after the
  // length is written. Empty data still gives a valid chunk with length 0.
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  Put32BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
  // A stored block has a 16-bit length, so longer data is split: 70000 bytes become blocks of
  // 65535 and 4465.
  constexpr size_t kBlock = 65535;
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  // The body runs at least once, so empty input still yields the final block that the stream must
  // have.
  do {
    const size_t n = std::min(kBlock, raw.size() - at);
    // The low bit marks the last block. A stored block starts and ends on a byte boundary, so its
    // header can be a whole byte.
    out.push_back(at + n == raw.size() ? 1 : 0);
    Put16(out, uint32_t(n));
    // The complement of the length lets a decoder check it.
    Put16(out, uint32_t(~n & 0xFFFF));
    out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so they
  // fit the two 16-bit halves joined below.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Put32BigEndian(out, b << 16 | a);
  return out;
}

}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t size) {
  // Starting from all ones makes leading zero bytes count. With size 0 the two inversions cancel
  // and the result is 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = CrcTable()[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeCursorFile(const CCursorArt& cursor) {
  // 32 x 32 / 8 = 128 bytes a mask, so the image takes 40 + 8 + 256 = 304 bytes.
  constexpr uint32_t kMaskBytes = kCursorSize * kCursorSize / 8;
  constexpr uint32_t kImageBytes = 40 + 2 * 4 + 2 * kMaskBytes;
  std::vector<uint8_t> out;
  // The directory: reserved, type 2 (cursor), one image.
  Put16(out, 0);
  Put16(out, 2);
  Put16(out, 1);
  // Its entry: size, two colours, the hot spot, the image's size and place.
  out.push_back(uint8_t(kCursorSize));
  out.push_back(uint8_t(kCursorSize));
  out.push_back(2);
  out.push_back(0);
  // In a cursor's entry these two fields hold the hot spot; an icon would have planes and bit
  // count here.
  Put16(out, uint32_t(cursor.hotX));
  Put16(out, uint32_t(cursor.hotY));
  Put32(out, kImageBytes);
  // The image starts right behind the 6-byte directory and this 16-byte entry.
  Put32(out, 6 + 16);
  // The image: twice the height for the two masks, a black and a white palette entry,
  // then the XOR mask and the AND mask.
  PutInfoHeader(out, kCursorSize, 2 * kCursorSize, 1, 2 * kMaskBytes);
  Put32(out, 0x00000000);
  Put32(out, 0x00FFFFFF);
  PutMask(out, [&](int32_t x, int32_t y) { return cursor.XorBit(x, y); });
  PutMask(out, [&](int32_t x, int32_t y) { return cursor.AndBit(x, y); });
  return out;
}

std::vector<uint8_t> EncodeBitmapFile(const CArtImage& image) {
  // Rows of four-byte pixels need no padding, so this is the exact size of the pixel data.
  const uint32_t imageSize = uint32_t(image.Width()) * uint32_t(image.Height()) * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  Put32(out, 14 + 40 + imageSize);
  Put32(out, 0);
  Put32(out, 14 + 40);
  PutInfoHeader(out, image.Width(), image.Height(), 32, imageSize);
  for (int32_t y = image.Height() - 1; y >= 0; --y) {
    for (int32_t x = 0; x < image.Width(); ++x) {
      const CArtColour& p = image.At(x, y);
      // A fully transparent pixel carries no colour.
      const bool clear = p.a == 0;
      out.insert(out.end(), {clear ? uint8_t(0) : p.b, clear ? uint8_t(0) : p.g,
                             clear ? uint8_t(0) : p.r, p.a});
    }
  }
  return out;
}

std::vector<uint8_t> EncodePng(const CArtImage& image) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32BigEndian(header, uint32_t(image.Width()));
  Put32BigEndian(header, uint32_t(image.Height()));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  PutChunk(out, "IHDR", header);
  // Rows run top-down here, unlike in the bitmap, and each has one filter byte in front of its
  // pixels.
  std::vector<uint8_t> raw;
  raw.reserve(size_t(image.Height()) * (size_t(image.Width()) * 4 + 1));
  for (int32_t y = 0; y < image.Height(); ++y) {
    raw.push_back(0);  // no filter
    for (int32_t x = 0; x < image.Width(); ++x) {
      const CArtColour& p = image.At(x, y);
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  PutChunk(out, "IDAT", Stored(raw));
  PutChunk(out, "IEND", {});
  return out;
}
