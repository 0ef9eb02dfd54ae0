// The file layouts the pictures are written in: a cursor file (.cur, one 32 x 32
// two-colour image) and a bitmap file (.bmp, 32 bits per pixel, bottom-up, BI_RGB with
// straight alpha in the fourth byte), as the resource compiler takes them; and PNG
// for the contact sheet a person looks at.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/ArtCanvas.h"
#include "resources/CursorArt.h"

std::vector<uint8_t> EncodeCursorFile(const CCursorArt& cursor);
std::vector<uint8_t> EncodeBitmapFile(const CArtImage& image);
// Uncompressed deflate blocks: larger than it could be, and needs no library.
std::vector<uint8_t> EncodePng(const CArtImage& image);

// The CRC-32 of PNG and zip (reflected 0xEDB88320), over `size` bytes.
uint32_t Crc32(const uint8_t* bytes, size_t size);
