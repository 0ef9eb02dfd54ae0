// Number format: working Y as int32 (at most 43982); a direction's cost sums at most
// four squares of (difference >> 6), each below 2^19 (687^2), so the cost stays below
// 2^21. Directions are bytes: number + 1, 0 for none.
#include "engine/LevelDirections.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/EdgeDirections.h"
#include "engine/KernelParams.h"
#include "engine/KernelPath.h"
#include "engine/LevelClassify.h"
#include "engine/LevelContext.h"
#include "engine/LevelPixels.h"
#include "engine/Sse2Kernels.h"

namespace {

// The straight directions compare the samples +1, -1, +2, -2; the half slopes only
// +2 and -2, and start from the cost of their straight neighbour's +1 and -1, which
// lie on the same line (direction 4 and 5 on direction 2's, 6 and 7 on direction 3's).
constexpr int32_t kStraightSamples[] = {1, -1, 2, -2};
constexpr int32_t kHalfSlopeSamples[] = {2, -2};
constexpr int kSharedSamples = 2;
constexpr int kFirstSharedDirection = 2;  // directions 2 and 3 lend their pair cost
constexpr int kShallowSlopeEnd = 6;       // 4 and 5 lean on direction 2, 6 and 7 on 3
// A cost sample's difference is taken in steps of 64.
constexpr int kCostShift = 6;

// The majority vote looks two pixels around and stops at a sure majority of the 25.
constexpr int32_t kVoteRadius = 2;
constexpr int32_t kSureMajority = 13;

constexpr uint8_t DirectionCode(int direction) { return static_cast<uint8_t>(direction + 1); }

// The element steps of every direction's cost samples k = -2 .. 2, taken once per
// level, for pixels at least kCostReach from every border, where every sample counts.
constexpr int32_t kCostReach = 2;

struct CCostStencil {
  bool fast = false;
  std::ptrdiff_t step[kDirectionCount][2 * kCostReach + 1] = {};
};

CCostStencil CostStencilOf(const CLevelContext& level) {
  CCostStencil stencil;
  stencil.fast = FastKernels();
  FillLumaSampleSteps<kCostReach>(level, stencil.step);
  return stencil;
}

template <bool kInside>
int32_t SampleCost(const CLevelContext& level, const CCostStencil& stencil, int32_t x,
                   std::ptrdiff_t p, int direction, int32_t k) {
  std::ptrdiff_t q = p + stencil.step[direction][kCostReach + k];
  if constexpr (!kInside) {
    const CDirection o = LumaSampleOffset(direction, k);
    if (!NeighbourIndex(level, x, p, o.dx, o.dy, q)) return 0;
  }
  const int32_t d = (level.workingY[q] - level.workingY[p]) >> kCostShift;
  return d * d;
}

// The cheapest direction; on equal costs the lower number. A direction is given up
// as soon as it costs more than the best one so far.
template <bool kInside>
int FindDirection(const CLevelContext& level, const CCostStencil& stencil, int32_t x,
                  std::ptrdiff_t p, int tried) {
  int32_t best = std::numeric_limits<int32_t>::max();
  int winner = 0;
  int32_t pairCost[2] = {0, 0};
  for (int d = 0; d < tried; ++d) {
    const bool half = IsHalfSlope(d);
    const int32_t* samples = half ? kHalfSlopeSamples : kStraightSamples;
    const int count = half ? 2 : 4;
    int32_t cost = half ? pairCost[d < kShallowSlopeEnd ? 0 : 1] : 0;
    int32_t pair = 0;
    for (int n = 0; n < count && cost <= best; ++n) {
      cost += SampleCost<kInside>(level, stencil, x, p, d, samples[n]);
      if (n < kSharedSamples) pair = cost;
    }
    if (!half && d >= kFirstSharedDirection) pairCost[d - kFirstSharedDirection] = pair;
    if (cost < best) {
      best = cost;
      winner = d;
    }
  }
  return winner;
}

// The fast search of one row: the winner of every pixel at least kCostReach from the
// border that is an edge pixel without a direction when the row starts, four pixels
// at a time. A pixel's winner depends only on the working luminance, which the search
// does not change, so it may be found before its turn; pixels that get a direction
// handed on before their turn simply do not use theirs.
void FindRowDirections(const CLevelContext& level, const CCostStencil& stencil, int32_t y, int tried,
                       uint8_t* winners) {
  constexpr int32_t kGroup = 4;
  const int32_t end = level.width - kCostReach;
  const std::ptrdiff_t rowStart = PixelIndex(level, 0, y);
  const auto searched = [&](int32_t x) {
    return level.classY[rowStart + x] != kClassFlat && level.directions1[rowStart + x] == 0;
  };
  int32_t x = kCostReach;
  for (; x + kGroup <= end; x += kGroup) {
    if (!searched(x) && !searched(x + 1) && !searched(x + 2) && !searched(x + 3)) continue;
    uint8_t found[kGroup];
    if (!FindDirectionsSse2(level.workingY, rowStart + x, stencil.step, tried, found)) break;
    for (int32_t i = 0; i < kGroup; ++i) winners[x + i] = found[i];
  }
  for (; x < end; ++x) {
    if (searched(x)) winners[x] = static_cast<uint8_t>(FindDirection<true>(level, stencil, x, rowStart + x, tried));
  }
}

void SetDirection(const CLevelContext& level, std::ptrdiff_t p, uint8_t code) {
  level.directions1[p] = code;
  level.directions2[p] = code;
}

// The pixels one and two steps along the found direction, on both sides, take it
// too unless they have one.
void HandOn(const CLevelContext& level, int32_t x, int32_t y, int direction) {
  const uint8_t code = DirectionCode(direction);
  for (int32_t step = 1; step <= 2; ++step) {
    const CDirection o = PropagationStep(direction, step);
    for (int32_t side : {1, -1}) {
      const int32_t qx = x + side * o.dx;
      const int32_t qy = y + side * o.dy;
      if (qx < 0 || qx >= level.width || qy < 0 || qy >= level.height) continue;
      const std::ptrdiff_t q = PixelIndex(level, qx, qy);
      if (level.directions1[q] == 0) SetDirection(level, q, code);
    }
  }
}

}  // namespace

void InheritDirections(CLevelContext& level) {
  const CLevelContext& coarser = *level.coarser;
  for (int32_t y = 0; y < level.height; ++y) {
    for (int32_t x = 0; x < level.width; ++x) {
      const std::ptrdiff_t p = PixelIndex(level, x, y);
      const std::ptrdiff_t j = CoarserPixelIndex(level, x, y);
      if (level.classY[p] == kClassFlat || coarser.classY[j] == kClassFlat) continue;
      level.directions1[p] = coarser.directions1[j];
      level.directions2[p] = coarser.directions2[j];
    }
  }
}

// Rows top, top + 2, ..., then top + 1, top + 3, ...; within each row the columns
// left, left + 2, ..., then left + 1, left + 3, ...: the first directions found are
// spread out, and each hands itself on before its neighbours are searched.
void SearchDirections(CLevelContext& level) {
  const int tried = level.edgeMode == kEdgeModeShort ? kStraightDirectionCount : kDirectionCount;
  const CRect rect = VisitedRect(level);
  const CCostStencil stencil = CostStencilOf(level);
  std::vector<uint8_t> rowWinners(stencil.fast ? static_cast<std::size_t>(level.width) : 0);
  for (int32_t rowPhase = 0; rowPhase < 2; ++rowPhase) {
    for (int32_t y = rect.top + rowPhase; y < rect.bottom; y += 2) {
      const bool rowInside = stencil.fast && y >= kCostReach && y < level.height - kCostReach;
      if (rowInside) FindRowDirections(level, stencil, y, tried, rowWinners.data());
      for (int32_t columnPhase = 0; columnPhase < 2; ++columnPhase) {
        for (int32_t x = rect.left + columnPhase; x < rect.right; x += 2) {
          const std::ptrdiff_t p = PixelIndex(level, x, y);
          if (level.classY[p] == kClassFlat || level.directions1[p] != 0) continue;
          const int winner = rowInside && x >= kCostReach && x < level.width - kCostReach
                                 ? rowWinners[static_cast<std::size_t>(x)]
                                 : FindDirection<false>(level, stencil, x, p, tried);
          SetDirection(level, p, DirectionCode(winner));
          HandOn(level, x, y, winner);
        }
      }
    }
  }
}

namespace {

// The majority of one pixel's square without the early stop and without branches:
// once a value has a sure majority no other can overtake it and its own count only
// grows with the leader's, so the leader and the comparison of the pixel's own count
// with the highest come out as with the stop.
uint8_t VoteWithoutBranches(const uint8_t* const (&rows)[2 * kVoteRadius + 1], int32_t x,
                            uint8_t own, uint8_t current) {
  int32_t counts[kDirectionCount + 1] = {};
  int32_t most = 0;
  int32_t majority = 0;
  for (const uint8_t* row : rows) {
    for (int32_t xx = x - kVoteRadius; xx <= x + kVoteRadius; ++xx) {
      const int32_t v = row[xx];
      const int32_t c = counts[v] + (v != 0 ? 1 : 0);
      counts[v] = c;
      const bool leads = c > most;
      most = leads ? c : most;
      majority = leads ? v : majority;
    }
  }
  return counts[own] < most ? static_cast<uint8_t>(majority) : current;
}

// The counts of the directions in a 5 x 5 square sliding along a row: a column leaves
// and a column joins as the square moves one pixel to the right.
struct CSlidingCounts {
  int32_t counts[kDirectionCount + 1] = {};

  void AddColumn(const uint8_t* const (&rows)[2 * kVoteRadius + 1], int32_t x, int32_t delta) {
    for (const uint8_t* row : rows) counts[row[x]] += delta;
  }

  // The highest count among the directions (0 counts for none) and, when exactly one
  // direction has it, that direction; 0 when several share it.
  int32_t Highest(int32_t& single) const {
    int32_t most = 0;
    single = 0;
    for (int32_t v = 1; v <= kDirectionCount; ++v) {
      if (counts[v] > most) {
        most = counts[v];
        single = v;
      } else if (counts[v] == most) {
        single = 0;
      }
    }
    return most;
  }
};

// With one direction ahead of all others it is the one the row-by-row count makes the
// leader: when it reaches its count, no other has reached it before or can later. Only
// a tie needs the count in its order.
void VoteMajorityFast(CLevelContext& level) {
  const int32_t w = level.width;
  for (int32_t y = kVoteRadius; y < level.height - kVoteRadius; ++y) {
    const uint8_t* classes = level.classY + static_cast<std::ptrdiff_t>(y) * w;
    if (std::all_of(classes + kVoteRadius, classes + w - kVoteRadius,
                    [](uint8_t c) { return c == kClassFlat; })) {
      continue;
    }
    const uint8_t* const rows[2 * kVoteRadius + 1] = {
        level.directions1 + static_cast<std::ptrdiff_t>(y - 2) * w,
        level.directions1 + static_cast<std::ptrdiff_t>(y - 1) * w,
        level.directions1 + static_cast<std::ptrdiff_t>(y) * w,
        level.directions1 + static_cast<std::ptrdiff_t>(y + 1) * w,
        level.directions1 + static_cast<std::ptrdiff_t>(y + 2) * w};
    uint8_t* second = level.directions2 + static_cast<std::ptrdiff_t>(y) * w;
    CSlidingCounts square;
    for (int32_t x = 0; x < 2 * kVoteRadius; ++x) square.AddColumn(rows, x, 1);
    for (int32_t x = kVoteRadius; x < w - kVoteRadius; ++x) {
      if (x > kVoteRadius) square.AddColumn(rows, x - kVoteRadius - 1, -1);
      square.AddColumn(rows, x + kVoteRadius, 1);
      if (classes[x] == kClassFlat) continue;
      int32_t single = 0;
      const int32_t most = square.Highest(single);
      if (most == 0) continue;
      const uint8_t own = rows[kVoteRadius][x];
      if (single == 0) {
        second[x] = VoteWithoutBranches(rows, x, own, second[x]);
      } else if ((own == 0 ? 0 : square.counts[own]) < most) {
        second[x] = static_cast<uint8_t>(single);
      }
    }
  }
}

}  // namespace

// The square is counted row by row from its top left; the first value to reach a new
// highest count leads, so of two equally frequent values the one met first wins.
void VoteMajorityDirections(CLevelContext& level) {
  if (FastKernels()) {
    VoteMajorityFast(level);
    return;
  }
  const int32_t w = level.width;
  for (int32_t y = kVoteRadius; y < level.height - kVoteRadius; ++y) {
    for (int32_t x = kVoteRadius; x < w - kVoteRadius; ++x) {
      const std::ptrdiff_t p = PixelIndex(level, x, y);
      if (level.classY[p] == kClassFlat) continue;
      int32_t counts[kDirectionCount + 1] = {};
      int32_t most = 0;
      uint8_t majority = 0;
      for (int32_t yy = y - kVoteRadius; yy <= y + kVoteRadius && most < kSureMajority; ++yy) {
        for (int32_t xx = x - kVoteRadius; xx <= x + kVoteRadius; ++xx) {
          const uint8_t v = level.directions1[PixelIndex(level, xx, yy)];
          if (v == 0) continue;
          if (++counts[v] > most) {
            most = counts[v];
            majority = v;
            if (most == kSureMajority) break;
          }
        }
      }
      if (counts[level.directions1[p]] < most) level.directions2[p] = majority;
    }
  }
}
