// Small types and sizes shared by every part of the noise-reduction engine.
#pragma once

#include <cstdint>

// The engine's cells, windows and tile rectangles are the tree's CRect.
#include "model/Geometry.h"

// Pyramid levels that a work block and a noise profile describe.
constexpr int kLevelSlots = 8;
// Levels the pyramid actually walks at most (level 0 is the tile at full size).
constexpr int kMaxPyramidLevels = 6;
// Luminance segments of the tone curves, thresholds and noise measurements.
constexpr int kSegmentCount = 11;
// Colour ranges: reds, oranges, yellows, yellow-greens, greens, cyans, blues,
// magentas, neutrals.
constexpr int kColourRangeCount = 9;

// Channels of the luminance/chrominance planes, in the order every table uses.
enum EChannel : int { kChannelY = 0, kChannelCr = 1, kChannelCb = 2, kChannelCount = 3 };

// Bits per pixel of a tile: gray or RGB, 8-bit or 16-bit samples.
enum class EBitsPerPixel : int32_t { kGray8 = 8, kGray16 = 16, kRgb24 = 24, kRgb48 = 48 };

constexpr int32_t BytesPerPixel(EBitsPerPixel bits) {
  return (static_cast<int32_t>(bits) + 7) / 8;
}
// One or two bytes per pixel make a gray tile.
constexpr bool IsGray(EBitsPerPixel bits) { return BytesPerPixel(bits) <= 2; }
constexpr bool IsWide(EBitsPerPixel bits) {
  return bits == EBitsPerPixel::kGray16 || bits == EBitsPerPixel::kRgb48;
}

// How the three colour samples of a pixel lie in the colour buffer.
enum class ESampleLayout : int32_t {
  kPlanar = 0,          // all red samples, then all green, then all blue
  kInterleavedRgb = 1,  // R, G, B per pixel
  kInterleavedBgr = 2,  // B, G, R per pixel
};

// Where the red, green and blue samples of the first pixel lie in the colour buffer,
// in samples, and the distance from one pixel to the next.
struct CSampleOffsets {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  int32_t step = 1;
};

// The offsets of a width x height tile. A gray tile holds one sample per pixel
// whatever layout it names, so it always reads and writes sample i for pixel i.
CSampleOffsets SampleOffsetsFor(ESampleLayout layout, int32_t width, int32_t height,
                                bool gray);

// The profiler fills these; the filter only carries them through to its kernels.
struct CProfilerBuffers;
struct CTileStatistics;
