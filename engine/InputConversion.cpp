// CGenericFilterProcessor::ConvertInput: the tile's samples into level 0's planes.
//
// Number format and bit budget: see ColourSpace.h. Y, Cr and Cb are int32 in the
// units of the tile's depth (Y 0..21906 for 8-bit tiles, 0..43982 for 16-bit tiles,
// 0..21906 again for 16-bit tiles that are measured).
#include "engine/ColourSpace.h"
#include "engine/DepthTraits.h"
#include "engine/FilterProcessor.h"
#include "engine/KernelPath.h"
#include "engine/Sse2Kernels.h"
#include "engine/WorkMemory.h"

namespace {

template <class TDepth, int kStep>
void ConvertPixels(const typename TDepth::TSample* samples, const CSampleOffsets& offsets,
                   std::size_t first, std::size_t count, const CLevelBuffers& level) {
  const auto* red = samples + offsets.red;
  const auto* green = samples + offsets.green;
  const auto* blue = samples + offsets.blue;
  int32_t* sourceY = level.sourceY;
  int32_t* sourceCr = level.sourceCr;
  int32_t* sourceCb = level.sourceCb;
  int32_t* workingY = level.workingY;
  int32_t* workingCr = level.workingCr;
  int32_t* workingCb = level.workingCb;
  // The working planes start as copies of the source planes; writing both here saves
  // reading the source planes back.
  for (std::size_t i = first; i < count; ++i) {
    const std::size_t o = i * kStep;
    const CYcc c = RgbToYcc<TDepth>(red[o], green[o], blue[o]);
    sourceY[i] = workingY[i] = c.y;
    sourceCr[i] = workingCr[i] = c.cr;
    sourceCb[i] = workingCb[i] = c.cb;
  }
}

template <class TDepth>
void ConvertTile(const CTileHeader& header, bool gray, bool sourceOnly, const CLevelBuffers& level) {
  const int32_t width = header.outer.Width();
  const int32_t height = header.outer.Height();
  const CSampleOffsets offsets = SampleOffsetsFor(header.layout, width, height, gray);
  const auto* samples = static_cast<const typename TDepth::TSample*>(header.colourBuffer);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (offsets.step == 1) {
    // Planar samples are converted whole vectors at a time, the rest as they stand.
    // The meter reads only the source planes, so measuring leaves the working planes
    // alone there.
    const std::size_t done =
        FastKernels() ? ConvertPlanarSse2<TDepth>(samples + offsets.red, samples + offsets.green,
                                                  samples + offsets.blue, count, level, sourceOnly)
                      : 0;
    ConvertPixels<TDepth, 1>(samples, offsets, done, count, level);
  } else {
    ConvertPixels<TDepth, 3>(samples, offsets, 0, count, level);
  }
}

}  // namespace

void CGenericFilterProcessor::ConvertInput(const CTileHeader& header) {
  const CLevelBuffers& level = mMemory.Level(0);
  const bool gray = IsGray(mBitsPerPixel);
  if (!IsWide(mBitsPerPixel)) {
    ConvertTile<CDepth8>(header, gray, mMeasuring, level);
  } else if (mMeasuring) {
    ConvertTile<CDepth16Measure>(header, gray, true, level);
  } else {
    ConvertTile<CDepth16>(header, gray, false, level);
  }
}
