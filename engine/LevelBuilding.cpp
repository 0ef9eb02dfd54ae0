// CGenericFilterProcessor::BuildLevels: the coarser pyramid levels.
//
// Number format: level L has ceil(w / 2) x ceil(h / 2) pixels of level L - 1's size
// w x h. Each of its pixels (x, y) is the mean of the pixels (2x-1 .. 2x+1, 2y-1 ..
// 2y+1) of level L - 1 that lie inside it, weighted by their transparency (255 when
// the tile is opaque) and rounded by the engine's rule (FixedPoint.h). Source and
// working planes get the same value; the transparency map gets the smallest weight.
//
// Bit budget: a weighted sum is at most 9 x 255 x 43982 = 1.01e8 in magnitude, 4.04e8
// after the factor 4 of the rounding rule: 32 bits hold it.
//
// Opaque tiles take a shortcut: with all weights 255 the weighted mean
// (4 x 255 x sum) / (255 x n) is exactly (4 x sum) / n, so the weights drop out.
#include "engine/LevelBuilding.h"

#include <algorithm>

#include "engine/FilterProcessor.h"
#include "engine/FixedPoint.h"
#include "engine/KernelPath.h"
#include "engine/Sse2Kernels.h"
#include "engine/WorkMemory.h"

namespace {

constexpr int32_t kOpaque = 255;

struct CPixelSums {
  int32_t y = 0;
  int32_t cr = 0;
  int32_t cb = 0;
  int32_t weight = 0;
  int32_t smallestWeight = kOpaque;
};

void Store(const CLevelBuffers& to, std::size_t i, int32_t y, int32_t cr, int32_t cb) {
  to.sourceY[i] = to.workingY[i] = y;
  to.sourceCr[i] = to.workingCr[i] = cr;
  to.sourceCb[i] = to.workingCb[i] = cb;
}

// Any pixel, any weights: the rule as it stands.
void ReducePixel(const CLevelBuffers& from, CLevelSize fromSize, const CLevelBuffers& to,
                 std::size_t i, int32_t x, int32_t y, bool transparent) {
  const int32_t r0 = std::max(2 * y - 1, 0);
  const int32_t r1 = std::min(2 * y + 1, fromSize.height - 1);
  const int32_t c0 = std::max(2 * x - 1, 0);
  const int32_t c1 = std::min(2 * x + 1, fromSize.width - 1);
  CPixelSums sums;
  for (int32_t r = r0; r <= r1; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * fromSize.width;
    for (int32_t c = c0; c <= c1; ++c) {
      const std::size_t j = row + c;
      const int32_t w = transparent ? from.transparency[j] : kOpaque;
      sums.y += w * from.sourceY[j];
      sums.cr += w * from.sourceCr[j];
      sums.cb += w * from.sourceCb[j];
      sums.weight += w;
      sums.smallestWeight = std::min(sums.smallestWeight, w);
    }
  }
  if (sums.weight == 0) {
    Store(to, i, 0, 0, 0);
  } else {
    Store(to, i, RoundedAverage(sums.y, sums.weight), RoundedAverage(sums.cr, sums.weight),
          RoundedAverage(sums.cb, sums.weight));
  }
  // No weight at all means every weight was 0, so the smallest is 0 too.
  if (transparent) to.transparency[i] = static_cast<uint8_t>(sums.smallestWeight);
}

int32_t Sum9(const int32_t* p, std::size_t stride) {
  const int32_t* a = p - stride;
  const int32_t* b = p + stride;
  return a[-1] + a[0] + a[1] + p[-1] + p[0] + p[1] + b[-1] + b[0] + b[1];
}

// The pixels of an opaque row that cover three full rows and three full columns of the
// finer level (columns first to xEnd - 1): a fixed 3 x 3 window.
void ReduceInteriorRow(const CLevelBuffers& from, CLevelSize fromSize, const CLevelBuffers& to,
                       std::size_t rowStart, int32_t y, int32_t first, int32_t xEnd) {
  const std::size_t stride = static_cast<std::size_t>(fromSize.width);
  const std::size_t centreRow = static_cast<std::size_t>(2 * y) * stride;
  for (int32_t x = first; x < xEnd; ++x) {
    const std::size_t j = centreRow + 2 * static_cast<std::size_t>(x);
    Store(to, rowStart + x, RoundQuarters(4 * Sum9(from.sourceY + j, stride) / 9),
          RoundQuarters(4 * Sum9(from.sourceCr + j, stride) / 9),
          RoundQuarters(4 * Sum9(from.sourceCb + j, stride) / 9));
  }
}

void ReduceLevel(const CLevelBuffers& from, CLevelSize fromSize, const CLevelBuffers& to,
                 CLevelSize toSize, bool transparent, bool sourceOnly) {
  // Columns 1 <= x < w / 2 have all three columns 2x - 1 .. 2x + 1 inside the finer level.
  const int32_t xEnd = fromSize.width / 2;
  for (int32_t y = 0; y < toSize.height; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * toSize.width;
    const bool fullRows = y >= 1 && 2 * y + 1 <= fromSize.height - 1;
    if (transparent || !fullRows) {
      for (int32_t x = 0; x < toSize.width; ++x) {
        ReducePixel(from, fromSize, to, rowStart + x, x, y, transparent);
      }
      continue;
    }
    ReducePixel(from, fromSize, to, rowStart, 0, y, false);
    const int32_t first =
        FastKernels() ? ReduceRowSse2(from, fromSize.width, to, rowStart, y, xEnd, sourceOnly) : 1;
    ReduceInteriorRow(from, fromSize, to, rowStart, y, first, xEnd);
    for (int32_t x = std::max(1, xEnd); x < toSize.width; ++x) {
      ReducePixel(from, fromSize, to, rowStart + x, x, y, false);
    }
  }
}

}  // namespace

CLevelSize CoarserLevelSize(CLevelSize size) { return {(size.width + 1) / 2, (size.height + 1) / 2}; }

void BuildCoarserLevel(const CLevelBuffers& from, CLevelSize fromSize, const CLevelBuffers& to,
                       bool transparent, bool sourceOnly) {
  ReduceLevel(from, fromSize, to, CoarserLevelSize(fromSize), transparent, sourceOnly);
}

void CGenericFilterProcessor::BuildLevels(const CTileHeader& header) {
  ConvertInput(header);
  const bool transparent = header.transparency != nullptr;
  CLevelSize size{header.outer.Width(), header.outer.Height()};
  const int32_t levels = PyramidLevelCount(mInput.profile);
  for (int32_t level = 1; level < levels; ++level) {
    BuildCoarserLevel(mMemory.Level(level - 1), size, mMemory.Level(level), transparent, mMeasuring);
    size = CoarserLevelSize(size);
  }
}
