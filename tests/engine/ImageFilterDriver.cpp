/*
 * Runs a test image through the tile filter and puts the result together again. CutTiles lays out
 * cells that cover the image without overlapping. RenderImage copies each tile's outer rectangle
 * into buffers of its own, lets FilterTileMemory work on them and takes back just the cell. The
 * workers share the input, the parameters and the kernels for reading, and two atomic counters;
 * they also share the output, but write to separate parts of it.
 */
#include "engine/ImageFilterDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "engine/KernelSettingsBuilder.h"
#include "engine/NoiseKernels.h"
#include "engine/ParameterFixture.h"
#include "engine/TileFilter.h"
#include "engine/WorkMemory.h"

namespace {

// Returns the edges of the tiles along one axis, from 0 up to exactly length. With length 1300 and
// size 600, a quarter is 150: the second tile would end at 1200 and leave 100 pixels, so it is
// stretched and the edges are 0, 600, 1300. A length of 0 gives the single edge 0 and so no tile.
// The size must be positive, or start would never advance.
std::vector<int32_t> Cuts(int32_t length, int32_t size) {
  std::vector<int32_t> edges{0};
  const int32_t quarter = size / 4;
  for (int32_t start = 0; start < length;) {
    int32_t end = start + size;
    // This also holds when end has run past length, because the difference is then negative; a
    // short last tile is cut off at the image's edge.
    if (length - end < quarter) end = length;
    edges.push_back(end);
    start = end;
  }
  return edges;
}

// The outer rectangle of one tile copied out of the image, as the host pixel provider
// hands it to the filter: three planes, then the mask and the transparency.
class CTileBuffers {
 public:
  // Plane c starts at sample c * n. A mask or transparency the image lacks stays an empty vector,
  // which View passes on as a null pointer.
  CTileBuffers(const CTestImage& image, const CRect& outer) : mOuter(outer), mBits(image.bits) {
    const std::size_t n = static_cast<std::size_t>(outer.Width()) * outer.Height();
    if (mBits == 16) {
      mWide.resize(3 * n);
    } else {
      mNarrow.resize(3 * n);
    }
    for (int c = 0; c < 3; ++c) {
      ForEach([&](int32_t x, int32_t y, std::size_t i) { Put(c * n + i, image.At(c, x, y)); });
    }
    if (!image.mask.empty()) mMask.resize(n);
    if (!image.transparency.empty()) mTransparency.resize(n);
    ForEach([&](int32_t x, int32_t y, std::size_t i) {
      const std::size_t p = static_cast<std::size_t>(y) * image.width + x;
      if (!mMask.empty()) mMask[i] = image.mask[p];
      if (!mTransparency.empty()) mTransparency[i] = image.transparency[p];
    });
  }

  // The view points into this object's vectors, so it must not outlive the object. CopyCell later
  // reads the result from those same vectors.
  CTileBufferView View() {
    CTileBufferView view;
    view.samples =
        mBits == 16 ? static_cast<void*>(mWide.data()) : static_cast<void*>(mNarrow.data());
    view.width = mOuter.Width();
    view.height = mOuter.Height();
    view.channels = 3;
    view.bitsPerSample = mBits;
    view.layout = ESampleLayout::kPlanar;
    view.selectionMask = mMask.empty() ? nullptr : mMask.data();
    view.transparency = mTransparency.empty() ? nullptr : mTransparency.data();
    return view;
  }

  // Takes over only the pixels inside the cell. The margin around it belongs to neighbouring
  // tiles' cells, and writing it would overwrite their results.
  void CopyCell(const CRect& cell, CTestImage& to) {
    const std::size_t n = static_cast<std::size_t>(mOuter.Width()) * mOuter.Height();
    for (int c = 0; c < 3; ++c) {
      ForEach([&](int32_t x, int32_t y, std::size_t i) {
        if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) {
          to.At(c, x, y) = Get(c * n + i);
        }
      });
    }
  }

 private:
  template <typename F>
  void ForEach(F f) {
    // Here i counts in step with the rows, so f gets image coordinates for x and y but a
    // tile-relative index.
    std::size_t i = 0;
    for (int32_t y = mOuter.top; y < mOuter.bottom; ++y) {
      for (int32_t x = mOuter.left; x < mOuter.right; ++x) f(x, y, i++);
    }
  }
  void Put(std::size_t i, uint16_t v) {
    if (mBits == 16) {
      mWide[i] = v;
    } else {
      mNarrow[i] = static_cast<uint8_t>(v);
    }
  }
  uint16_t Get(std::size_t i) const { return mBits == 16 ? mWide[i] : mNarrow[i]; }

  CRect mOuter;
  int32_t mBits;
  std::vector<uint8_t> mNarrow;
  std::vector<uint16_t> mWide;
  std::vector<uint8_t> mMask, mTransparency;
};

}  // namespace

std::vector<CTestTile> CutTiles(int32_t width, int32_t height, int32_t size, int32_t margin) {
  std::vector<CTestTile> tiles;
  const std::vector<int32_t> rows = Cuts(height, size);
  const std::vector<int32_t> columns = Cuts(width, size);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
      const CRect cell{columns[c], rows[r], columns[c + 1], rows[r + 1]};
      // With a width of 1300 and a margin of 92, the cell from 600 to 1300 reads from 508 to 1300:
      // it grows to the left but is clamped at the image's right edge.
      const CRect outer{std::max(0, cell.left - margin), std::max(0, cell.top - margin),
                          std::min(width, cell.right + margin),
                          std::min(height, cell.bottom + margin)};
      tiles.push_back({cell, outer});
    }
  }
  return tiles;
}

CTestImage RenderImage(const CTestImage& input, const CParameterList& parameters,
                       const CNoiseProfile& profile, const CRenderOptions& options) {
  const std::vector<CTestTile> tiles =
      options.oneTile ? std::vector<CTestTile>{{{0, 0, input.width, input.height},
                                                {0, 0, input.width, input.height}}}
                      : CutTiles(input.width, input.height, options.tileSize, options.margin);
  int32_t blockWidth = 0, blockHeight = 0;
  for (const CTestTile& t : tiles) {
    // Width and height are maximised separately, so one block size fits whichever tile a worker
    // draws next.
    blockWidth = std::max(blockWidth, t.outer.Width());
    blockHeight = std::max(blockHeight, t.outer.Height());
  }
  const bool transparent = !input.transparency.empty();
  const CGMKernelSettingsBuilder builder(&FilterDefinitions());
  const CEngineKernels kernels = NoiseFilterKernels();

  // Starting from a copy gives the output its size and depth, and leaves the input's pixels in the
  // cell of a refused tile.
  CTestImage output = input;
  std::atomic<std::size_t> next{0};
  std::atomic<int32_t> failures{0};
  auto work = [&] {
    std::unique_ptr<CWorkMemory> block;
    // The atomic increment hands each index to one worker only, so faster workers simply take more
    // tiles.
    for (std::size_t i = next++; i < tiles.size(); i = next++) {
      if (!block || options.freshBlocks)
        block = CWorkMemory::Create(blockWidth, blockHeight, transparent);
      CTileBuffers buffers(input, tiles[i].outer);
      CTileFilterRequest request;
      request.pixels = buffers.View();
      request.cellInImage = tiles[i].cell;
      request.outerInImage = tiles[i].outer;
      if (!block || !FilterTileMemory(request, *block, profile, builder, parameters, kernels)) {
        ++failures;
        continue;
      }
      // Each worker writes only its tiles' cells, which never overlap.
      buffers.CopyCell(tiles[i].cell, output);
    }
  };
  const int32_t workers = std::max(1, options.workers);
  std::vector<std::thread> threads;
  // The calling thread is a worker too: with 4 workers, 3 threads are started here and the fourth
  // share runs in the call below.
  for (int32_t w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  // Checked once after the join, on the calling thread; the workers only count their failures.
  EXPECT_EQ(failures.load(), 0) << "tiles the engine refused";
  return output;
}
