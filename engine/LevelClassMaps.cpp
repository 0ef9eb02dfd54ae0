// Number format: class bytes 0..4 (EdgeClass); only coordinates are computed, in
// int32 (a level has fewer than 2^31 pixels, so y * width + x fits a ptrdiff_t).
#include "engine/LevelClassMaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/Sse2Kernels.h"

namespace {

// A square count stops as soon as this many are found: no threshold asks for more.
constexpr int32_t kCountLimit = 3;
// The chrominance clean-up needs one neighbour besides the pixel itself.
constexpr int32_t kChromaCountNeeded = 2;

// The clean-up of level 0 looks at a 3 x 3 square, coarser levels at 5 x 5.
constexpr int32_t kCleanUpRadiusLevel0 = 1;
constexpr int32_t kCleanUpRadius = 2;
// A chrominance blob is removed when an empty ring closer than 8 - L encloses it; a
// luminance blob only at levels 0 and 1, within 6 - 2L.
constexpr int32_t kChromaRingLimit = 8;
constexpr int32_t kLumaRingLimit = 6;
constexpr int32_t kLumaBlobLevels = 2;

// The first column from x on (below end) whose pixel is marked, or end. Most of a map
// is flat, so it is skipped eight pixels at a time.
int32_t NextMarked(const uint8_t* row, int32_t x, int32_t end) {
  while (x < end && (x & 7) != 0 && row[x] == kClassFlat) ++x;
  while (x + 8 <= end) {
    uint64_t word;
    std::memcpy(&word, row + x, sizeof(word));
    if (word != 0) break;
    x += 8;
  }
  while (x < end && row[x] == kClassFlat) ++x;
  return x;
}

// The first column from x on (below end) whose pixel has the given class, or end.
int32_t NextOfClass(const uint8_t* row, int32_t x, int32_t end, uint8_t value) {
  if (x >= end || row[x] == value) return x < end ? x : end;
  const void* found = std::memchr(row + x, value, static_cast<std::size_t>(end - x));
  return found ? static_cast<int32_t>(static_cast<const uint8_t*>(found) - row) : end;
}

bool IsTransition(uint8_t c) { return c == kClassTransition || c == kClassOuterRing; }

// A transition class turned into the edge class two below it.
uint8_t Settled(uint8_t c) { return static_cast<uint8_t>(c - 2); }

void FillSquare(const CClassMap& map, int32_t x, int32_t y, int32_t radius, uint8_t value) {
  for (int32_t yy = y - radius; yy <= y + radius; ++yy) {
    for (int32_t xx = x - radius; xx <= x + radius; ++xx) map.At(xx, yy) = value;
  }
}

int32_t CountEdgesAround(const CClassMap& map, int32_t x, int32_t y, int32_t radius) {
  int32_t count = 0;
  for (int32_t yy = y - radius; yy <= y + radius; ++yy) {
    for (int32_t xx = x - radius; xx <= x + radius; ++xx) {
      if (map.At(xx, yy) >= kClassWeakEdge && ++count == kCountLimit) return count;
    }
  }
  return count;
}

// Counted row by row; the count stops after the row in which it reaches two.
int32_t CountMarksAround(const CClassMap& map, int32_t x, int32_t y) {
  int32_t count = 0;
  for (int32_t yy = y - 1; yy <= y + 1 && count < kChromaCountNeeded; ++yy) {
    for (int32_t xx = x - 1; xx <= x + 1; ++xx) count += map.At(xx, yy) != kClassFlat ? 1 : 0;
  }
  return count;
}

// True when a pixel of the left or right side of the ring at Chebyshev distance r
// from (x, y), without its corners, is marked.
bool RingSidesMarked(const CClassMap& map, int32_t x, int32_t y, int32_t r) {
  const int32_t top = std::max(0, y - r + 1);
  const int32_t bottom = std::min(map.height - 1, y + r - 1);
  for (int32_t xx : {x - r, x + r}) {
    if (xx < 0 || xx >= map.width) continue;
    for (int32_t yy = top; yy <= bottom; ++yy) {
      if (map.At(xx, yy) != kClassFlat) return true;
    }
  }
  return false;
}

// True when some pixel of the level at Chebyshev distance r from (x, y) is marked.
bool RingHasMark(const CClassMap& map, int32_t x, int32_t y, int32_t r) {
  // Where the map is dense the ring's top left corner answers at once.
  if (x >= r && y >= r && map.At(x - r, y - r) != kClassFlat) return true;
  const int32_t left = std::max(0, x - r);
  const int32_t right = std::min(map.width - 1, x + r);
  for (int32_t yy : {y - r, y + r}) {
    if (yy < 0 || yy >= map.height) continue;
    for (int32_t xx = left; xx <= right; ++xx) {
      if (map.At(xx, yy) != kClassFlat) return true;
    }
  }
  return RingSidesMarked(map, x, y, r);
}

// Whether one of the n pixels from p on is marked, eight at a time (the last eight
// overlap the ones before when n is not a multiple of eight).
bool SpanMarked(const uint8_t* p, int32_t n) {
  constexpr int32_t kWord = 8;
  if (n < kWord) {
    for (int32_t i = 0; i < n; ++i) {
      if (p[i] != kClassFlat) return true;
    }
    return false;
  }
  uint64_t any = 0;
  for (int32_t i = 0; i + kWord <= n; i += kWord) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof(word));
    any |= word;
  }
  uint64_t last;
  std::memcpy(&last, p + n - kWord, sizeof(last));
  return (any | last) != 0;
}

// RingHasMark with the ring's top and bottom rows read eight pixels at a time.
bool RingHasMarkFast(const CClassMap& map, int32_t x, int32_t y, int32_t r) {
  if (x >= r && y >= r && map.At(x - r, y - r) != kClassFlat) return true;
  // Along an edge, where blobs are not small, the ring's middles answer soonest.
  if (x >= r && map.At(x - r, y) != kClassFlat) return true;
  if (x + r < map.width && map.At(x + r, y) != kClassFlat) return true;
  if (y >= r && map.At(x, y - r) != kClassFlat) return true;
  if (y + r < map.height && map.At(x, y + r) != kClassFlat) return true;
  const int32_t left = std::max(0, x - r);
  const int32_t right = std::min(map.width - 1, x + r);
  for (int32_t yy : {y - r, y + r}) {
    if (yy >= 0 && yy < map.height && SpanMarked(&map.At(left, yy), right - left + 1)) return true;
  }
  return RingSidesMarked(map, x, y, r);
}

// NextMarked sixteen pixels at a time where SSE2 is there.
int32_t NextMarkedInRow(const uint8_t* row, int32_t x, int32_t end) {
  return NextMarkedFast(row, row, row, x, end);
}

void ClearInside(const CClassMap& map, int32_t x, int32_t y, int32_t r) {
  const int32_t left = std::max(0, x - r + 1);
  const int32_t right = std::min(map.width - 1, x + r - 1);
  const int32_t top = std::max(0, y - r + 1);
  const int32_t bottom = std::min(map.height - 1, y + r - 1);
  for (int32_t yy = top; yy <= bottom; ++yy) {
    std::fill(&map.At(left, yy), &map.At(left, yy) + (right - left + 1), kClassFlat);
  }
}

// Calls settle(x, y, class) for every transition pixel at least radius from the
// border, in row order, reading each pixel as the calls before it left it.
template <class F>
void ForEachTransition(const CClassMap& map, int32_t radius, F&& settle) {
  const auto next = FastKernels() ? NextMarkedInRow : NextMarked;
  const int32_t end = map.width - radius;
  for (int32_t y = radius; y < map.height - radius; ++y) {
    const uint8_t* row = &map.At(0, y);
    for (int32_t x = next(row, radius, end); x < end; x = next(row, x + 1, end)) {
      const uint8_t c = row[x];
      if (IsTransition(c)) settle(x, y, c);
    }
  }
}

}  // namespace

void CleanUpLumaClasses(const CClassMap& map, int32_t radius) {
  ForEachTransition(map, radius, [&](int32_t x, int32_t y, uint8_t c) {
    if (CountEdgesAround(map, x, y, radius) > radius) {
      FillSquare(map, x, y, radius, Settled(c));
    } else {
      map.At(x, y) = kClassFlat;
    }
  });
}

void CleanUpChromaClasses(const CClassMap& map, int32_t radius) {
  ForEachTransition(map, radius, [&](int32_t x, int32_t y, uint8_t c) {
    if (CountMarksAround(map, x, y) < kChromaCountNeeded) {
      map.At(x, y) = kClassFlat;
    } else {
      FillSquare(map, x, y, 1, Settled(c));
    }
  });
}

void RemoveSmallBlobs(const CClassMap& map, int32_t ringLimit) {
  if (ringLimit <= 2) return;
  const bool fast = FastKernels();
  const auto next = fast ? NextMarkedInRow : NextMarked;
  const auto ringHasMark = fast ? RingHasMarkFast : RingHasMark;
  for (int32_t y = 0; y < map.height; ++y) {
    const uint8_t* row = &map.At(0, y);
    for (int32_t x = next(row, 0, map.width); x < map.width; x = next(row, x + 1, map.width)) {
      for (int32_t r = 2; r < ringLimit; ++r) {
        if (!ringHasMark(map, x, y, r)) {
          ClearInside(map, x, y, r);
          break;
        }
      }
    }
  }
}

namespace {

// Whether a pixel of class 'from' at least one pixel from the border lies in the 3 x 3
// square around (x, y).
bool NextToClass(const CClassMap& map, int32_t x, int32_t y, uint8_t from) {
  for (int32_t yy = std::max(1, y - 1); yy <= std::min(map.height - 2, y + 1); ++yy) {
    for (int32_t xx = std::max(1, x - 1); xx <= std::min(map.width - 2, x + 1); ++xx) {
      if (map.At(xx, yy) == from) return true;
    }
  }
  return false;
}

// A flat pixel next to an interior pixel of class 'from' takes 'to'. The order does not
// matter (the pass only turns flat pixels into a class it does not start from), so each
// source row marks its three rows at once, and the columns the vectors leave are done
// pixel by pixel afterwards.
void GrowRingFast(const CClassMap& map, uint8_t from, uint8_t to) {
  if (map.width < 3 || map.height < 3) return;
  constexpr int32_t kFirstWhole = 2;  // the first column whose source columns are all interior
  int32_t resume = kFirstWhole;
  for (int32_t y = 1; y < map.height - 1; ++y) {
    uint8_t* const rows[3] = {&map.At(0, y - 1), &map.At(0, y), &map.At(0, y + 1)};
    resume = GrowFromRowSse2(rows[1], rows, kFirstWhole, map.width - 2, from, to);
  }
  for (int32_t y = 0; y < map.height; ++y) {
    uint8_t* row = &map.At(0, y);
    for (int32_t x = 0; x < map.width; x = x + 1 == kFirstWhole ? resume : x + 1) {
      if (row[x] == kClassFlat && NextToClass(map, x, y, from)) row[x] = to;
    }
  }
}

}  // namespace

void GrowRing(const CClassMap& map, uint8_t from, uint8_t to) {
  if (FastKernels()) {
    GrowRingFast(map, from, to);
    return;
  }
  const int32_t end = map.width - 1;
  for (int32_t y = 1; y < map.height - 1; ++y) {
    const uint8_t* row = &map.At(0, y);
    for (int32_t x = NextOfClass(row, 1, end, from); x < end;
         x = NextOfClass(row, x + 1, end, from)) {
      for (int32_t yy = y - 1; yy <= y + 1; ++yy) {
        for (int32_t xx = x - 1; xx <= x + 1; ++xx) {
          if (map.At(xx, yy) == kClassFlat) map.At(xx, yy) = to;
        }
      }
    }
  }
}

void SettleClassMaps(CLevelContext& level) {
  const int32_t L = level.level;
  const CClassMap y{level.classY, level.width, level.height};
  const CClassMap cr{level.classCr, level.width, level.height};
  const CClassMap cb{level.classCb, level.width, level.height};
  const int32_t radius = L == 0 ? kCleanUpRadiusLevel0 : kCleanUpRadius;

  CleanUpLumaClasses(y, radius);
  if (!level.gray) {
    CleanUpChromaClasses(cr, radius);
    CleanUpChromaClasses(cb, radius);
    RemoveSmallBlobs(cr, kChromaRingLimit - L);
    RemoveSmallBlobs(cb, kChromaRingLimit - L);
  }
  if (L < kLumaBlobLevels) RemoveSmallBlobs(y, kLumaRingLimit - 2 * L);

  const bool rings = level.edgeMode == kEdgeModeLong || L > 0;
  for (const CClassMap* map : {&y, &cr, &cb}) {
    if (level.gray && map != &y) continue;
    GrowRing(*map, kClassStrongEdge, kClassWeakEdge);
    if (!rings) continue;
    GrowRing(*map, kClassWeakEdge, kClassTransition);
    GrowRing(*map, kClassTransition, kClassOuterRing);
  }
}
