// Sharpening: an unsharp mask on the edge pixels of the three finest levels
// (sharpening at levels 0 and 1, contrast at level 2).
//
// [worker: touches only the level's working luminance and scratch plane]
#pragma once

#include <cstdint>

class CLevelContext;

// The levels that are sharpened: 0 to this one.
constexpr int32_t kLastSharpenedLevel = 2;
// Amounts run 0..20 (the sliders' range).
constexpr int32_t kMaxSharpeningAmount = 20;

// The mask's constants of one amount: v = max(0, 4096 s - a blur) / divisor.
// a = 4096 - 2^((70 - amount) x 12 / 70), truncated; divisor = max(1, 4096 - a).
struct CSharpeningConstants {
  int32_t a = 0;
  int32_t divisor = 4096;
};

// From a fixed table, so every build gets the same numbers; an amount outside 0..20
// (only a hand-edited setting can carry one) is taken to the nearer end.
CSharpeningConstants SharpeningConstants(int32_t amount);

// Sharpens the level's strong (half the effect) and weak (a quarter) luminance edges;
// does nothing above level 2 or at amount 0. TTraits is CDepth8 or CDepth16.
template <class TTraits>
void SharpenLevel(CLevelContext& level);
