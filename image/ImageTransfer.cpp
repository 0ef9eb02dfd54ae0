// CImage: filling the tiles of a reduced image from a larger cached image.
//
// Each target pixel takes the one source pixel at the centre of the source area it
// covers: along an axis, target coordinate X reads source coordinate
// floor((X + 1/2) * ratio), ratio = source scale / target scale. For an integral ratio
// r that is X * r + r / 2 (the full-size pixel (2, 2) for pixel (0, 0) at a quarter).
// The ratio is kept exact, not rounded to an integer, so that a level sampled from
// another reduced level (1/19 from 1/4) keeps its proportions and reaches the far
// edges. Source coordinates are limited to the source image, so every target pixel
// is written.
//
// The walk first cuts each row of the target tile into runs of pixels that fall into one
// source cell, so that source tiles are looked up once per run rather than per sample,
// then copies the runs channel by channel, streaming one source plane at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "image/Image.h"

namespace {

// The ratio of source to target pixels, snapped to the integer it is meant to be when
// float scales miss it by rounding (1/3 against 1/6).
double SamplingRatio(float sourceScale, float targetScale) {
  const double ratio = static_cast<double>(sourceScale) / static_cast<double>(targetScale);
  const double nearest = std::floor(ratio + 0.5);
  if (nearest >= 1.0 && std::fabs(ratio - nearest) <= nearest * 1e-6) return nearest;
  return ratio;
}

// For `count` target coordinates from `first`, the source coordinate each reads.
void MapAxis(int32_t first, int32_t count, double ratio, int32_t sourceExtent,
             std::vector<int32_t>& out) {
  out.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const double position = std::floor((static_cast<double>(first + i) + 0.5) * ratio);
    out[i] = static_cast<int32_t>(std::clamp(position, 0.0, static_cast<double>(sourceExtent - 1)));
  }
}

// One buffer of a tile as the walk reads or writes it.
struct CBufferView {
  uint8_t* bytes = nullptr;
  int32_t sampleBytes = 1;
  int32_t channels = 1;
  int64_t offsets[3] = {0, 0, 0};
  int64_t step = 1;
  int32_t width = 0;  // outer width: samples per row of a channel
  CRect outer;
};

// The view of a tile's buffer; false when the tile lacks it or it is too small for the
// tile's outer rectangle and sample format.
bool DescribeBuffer(const CImageTile& tile, ETileBuffer which, CBufferView& view) {
  const CImageTileData* data = tile.GetData();
  if (data == nullptr || !data->HasBuffer(which)) return false;
  view = CBufferView{};
  if (which == ETileBuffer::kColour) {
    view.sampleBytes = IsWideSamples(tile.GetBitsPerPixel()) ? 2 : 1;
    view.channels = GetChannelCount(tile.GetBitsPerPixel());
    if (view.channels == 3) {
      const CPlaneOffsets planes = tile.GetPlaneOffsets();
      view.offsets[0] = planes.red;
      view.offsets[1] = planes.green;
      view.offsets[2] = planes.blue;
      view.step = planes.step;
    }
  }
  const CMemoryBlock& block = data->GetBuffer(which);
  const uint64_t needed = tile.GetPlaneBytes() * static_cast<uint64_t>(view.channels) *
                          static_cast<uint64_t>(view.sampleBytes);
  if (block.GetSize() < needed) return false;
  view.bytes = block.GetBytes();
  view.width = tile.GetOuterWidth();
  view.outer = tile.GetOuterRect();
  return true;
}

// The index of the source tile whose cell holds (x, y), half-open, or -1. The tile of
// the previous run and its right-hand neighbour are tried before the search.
int32_t FindSourceCell(const CImage& source, int32_t x, int32_t y, int32_t previous) {
  const int32_t count = source.GetTileCount();
  for (int32_t candidate : {previous, previous + 1}) {
    if (candidate >= 0 && candidate < count &&
        source.GetTile(candidate).GetCellRect().Contains(x, y)) {
      return candidate;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (source.GetTile(i).GetCellRect().Contains(x, y)) return i;
  }
  return -1;
}

// Copies one run of samples of one channel: target samples `targetStep` apart from
// `target`, each from `row` at (column - left) samples of `sourceStep`.
template <typename TSample>
void CopyRun(TSample* target, int64_t targetStep, const TSample* row, int64_t sourceStep,
             const int32_t* columns, int32_t left, int32_t count) {
  if (targetStep == 1 && sourceStep == 1) {
    // Planar to planar, the layout of every cached image.
    for (int32_t i = 0; i < count; ++i) target[i] = row[columns[i] - left];
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    target[i * targetStep] = row[static_cast<int64_t>(columns[i] - left) * sourceStep];
  }
}

// A stretch of one target row whose samples all come from one source tile.
struct CRun {
  int64_t targetPixel;     // first target pixel, counted in the target's outer rectangle
  int64_t sourceRowPixel;  // first pixel of the source row, counted in the source tile
  int32_t column;          // index of the first target column in the column map
  int32_t count;
  int32_t sourceTile;
};

// Copies one channel of every run; the channels go one after another so that the walk
// streams one source plane at a time.
template <typename TSample>
void CopyChannel(const CBufferView& target, int32_t channel, const std::vector<CBufferView>& sources,
                 const std::vector<CRun>& runs, const std::vector<int32_t>& columns) {
  auto* targetSamples = reinterpret_cast<TSample*>(target.bytes) + target.offsets[channel];
  for (const CRun& run : runs) {
    const CBufferView& source = sources[run.sourceTile];
    const auto* row = reinterpret_cast<const TSample*>(source.bytes) + source.offsets[channel] +
                      run.sourceRowPixel * source.step;
    CopyRun(targetSamples + run.targetPixel * target.step, target.step, row, source.step,
            &columns[run.column], source.outer.left, run.count);
  }
}

}  // namespace

void CImage::TransferFrom(CImageTile& tile, const CImage& source, ETileBuffer buffer) const {
  CBufferView target;
  if (!DescribeBuffer(tile, buffer, target)) return;
  const float scale = tile.GetImage() != nullptr ? tile.GetImage()->GetScale() : mScale;
  if (!(scale > 0.0f) || !(source.GetScale() > 0.0f) || source.GetTileCount() == 0) return;
  const int32_t sourceWidth = source.GetScaledWidth();
  const int32_t sourceHeight = source.GetScaledHeight();
  if (sourceWidth <= 0 || sourceHeight <= 0) return;

  const double ratio = SamplingRatio(source.GetScale(), scale);
  const CRect outer = tile.GetOuterRect();
  std::vector<int32_t> columns, rows;
  MapAxis(outer.left, outer.Width(), ratio, sourceWidth, columns);
  MapAxis(outer.top, outer.Height(), ratio, sourceHeight, rows);

  // The views of the source tiles, described when a run first needs them; a tile
  // whose buffer is missing or of another format gives no runs.
  std::vector<CBufferView> sources(static_cast<size_t>(source.GetTileCount()));
  std::vector<int8_t> usable(sources.size(), -1);
  auto isUsable = [&](int32_t index) {
    if (usable[index] < 0) {
      CBufferView& view = sources[index];
      usable[index] = DescribeBuffer(source.GetTile(index), buffer, view) &&
                      view.channels == target.channels && view.sampleBytes == target.sampleBytes;
    }
    return usable[index] == 1;
  };

  std::vector<CRun> runs;
  const int32_t width = outer.Width();
  int32_t from = 0;
  for (int32_t y = 0; y < outer.Height(); ++y) {
    const int32_t sourceY = rows[y];
    for (int32_t x = 0; x < width;) {
      from = FindSourceCell(source, columns[x], sourceY, from);
      if (from < 0) {  // only when the source's tiles leave a gap
        from = 0;
        ++x;
        continue;
      }
      // Source columns never decrease along a row.
      const int32_t cellRight = source.GetTile(from).GetCellRect().right;
      const int32_t end = static_cast<int32_t>(
          std::lower_bound(columns.begin() + x + 1, columns.end(), cellRight) - columns.begin());
      if (isUsable(from)) {
        const CBufferView& view = sources[from];
        runs.push_back({static_cast<int64_t>(y) * width + x,
                        static_cast<int64_t>(sourceY - view.outer.top) * view.width, x, end - x,
                        from});
      }
      x = end;
    }
  }
  for (int32_t channel = 0; channel < target.channels; ++channel) {
    if (target.sampleBytes == 2) {
      CopyChannel<uint16_t>(target, channel, sources, runs, columns);
    } else {
      CopyChannel<uint8_t>(target, channel, sources, runs, columns);
    }
  }
}

bool CImage::CopyTilesFrom(const CImage& source, CGenericMemoryAllocator& allocator) {
  if (source.GetTileCount() == 0) return false;
  // The source's first tile tells the sample format and which planes exist.
  const CImageTile& guide = source.GetTile(0);
  const CImageTileData* guideData = guide.GetData();
  constexpr ETileBuffer kPlanes[] = {ETileBuffer::kSelectionMask,
                                     ETileBuffer::kInputTransparency, ETileBuffer::kAuxiliary};
  for (int32_t i = 0; i < GetTileCount(); ++i) {
    CImageTile& tile = GetTile(i);
    CImageTileData* data = tile.GetData();
    if (data == nullptr) continue;
    tile.SetBitsPerPixel(guide.GetBitsPerPixel());
    data->EnsureBuffer(ETileBuffer::kColour, allocator, tile.GetColourBufferBytes()).Fill(0);
    TransferFrom(tile, source, ETileBuffer::kColour);
    for (ETileBuffer plane : kPlanes) {
      if (guideData == nullptr || !guideData->HasBuffer(plane)) continue;
      data->EnsureBuffer(plane, allocator, tile.GetPlaneBytes()).Fill(0);
      TransferFrom(tile, source, plane);
    }
  }
  return true;
}
