/*
 * Measures a test image's noise tile by tile and merges the results into one profile. The tiles
 * run in waves of at most one per worker: the calling thread equips the entries, the threads
 * measure, and after the join the calling thread takes the memory back for the next wave. The
 * pools therefore need no locks, as only the calling thread touches them. Begin must come before
 * the first tile and Finish after the last.
 */
#include "engine/ProfileDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "engine/ImageFilterDriver.h"
#include "engine/NoiseMeter.h"
#include "engine/NoiseProfiler.h"
#include "engine/ProfilerBuffers.h"
#include "engine/TileFilter.h"
#include "engine/WorkMemory.h"

namespace {

// The outer rectangle of one tile copied out of the image as the host pixel provider
// hands it over: planar samples of 8 or 16 bits, three planes or just the first.
class CMeasuredTile {
 public:
  // The index i runs on across the channels, so the planes lie one after another as the planar
  // layout in View expects. A gray tile stores plane 0 alone.
  CMeasuredTile(const CTestImage& image, const CRect& outer, bool gray)
      : mOuter(outer), mBits(image.bits), mChannels(gray ? 1 : 3) {
    const std::size_t n = static_cast<std::size_t>(outer.Width()) * outer.Height();
    if (mBits == 16) {
      mWide.resize(mChannels * n);
    } else {
      mNarrow.resize(mChannels * n);
    }
    std::size_t i = 0;
    for (int c = 0; c < mChannels; ++c) {
      for (int32_t y = outer.top; y < outer.bottom; ++y) {
        for (int32_t x = outer.left; x < outer.right; ++x, ++i) {
          if (mBits == 16) {
            mWide[i] = image.At(c, x, y);
          } else {
            mNarrow[i] = static_cast<uint8_t>(image.At(c, x, y));
          }
        }
      }
    }
  }

  // Points into this object's vectors, so the tile must stay alive until the filter call has
  // returned.
  CTileBufferView View() {
    CTileBufferView view;
    view.samples = mBits == 16 ? static_cast<void*>(mWide.data()) : static_cast<void*>(mNarrow.data());
    view.width = mOuter.Width();
    view.height = mOuter.Height();
    view.channels = mChannels;
    view.bitsPerSample = mBits;
    view.layout = ESampleLayout::kPlanar;
    return view;
  }

 private:
  CRect mOuter;
  int32_t mBits;
  int32_t mChannels;
  std::vector<uint8_t> mNarrow;
  std::vector<uint16_t> mWide;
};

// One running entry: what the host attached to it before it started.
struct CEntry {
  // The index of the tile, which selects both its rectangles and its statistics slot.
  std::size_t tile = 0;
  std::unique_ptr<CWorkMemory> memory;
  std::unique_ptr<CProfilerBuffers> buffers;
  bool measured = false;
};

}  // namespace

CNoiseProfile MeasureProfile(const CTestImage& image, const CProfileOptions& options,
                             CProfileRunReport* report) {
  const std::vector<CTestTile> tiles = CutTiles(image.width, image.height, options.tileSize, options.margin);
  int32_t maxWidth = 0, maxHeight = 0;
  for (const CTestTile& t : tiles) {
    // Blocks and buffers pass from tile to tile, so they are sized for the largest width and the
    // largest height of all outer rectangles.
    maxWidth = std::max(maxWidth, t.outer.Width());
    maxHeight = std::max(maxHeight, t.outer.Height());
  }
  CNoiseProfile profile;
  CProfileStatistics statistics;
  EXPECT_TRUE(statistics.Begin(&profile, tiles.size()));

  const CProfilerSettingsBuilder builder;
  const CParameterList noParameters;
  const CEngineKernels kernels = NoiseProfilerKernels();
  CProfilerBufferPool pool;
  std::vector<std::unique_ptr<CWorkMemory>> blocks;
  CProfileRunReport run;
  run.tiles = static_cast<int32_t>(tiles.size());

  const std::size_t workers = static_cast<std::size_t>(std::max(1, options.workers));
  // With 5 tiles and 2 workers the waves hold 2, 2 and 1 entries; the inner loop's bound cuts the
  // last one short.
  for (std::size_t first = 0; first < tiles.size(); first += workers) {
    // Host: prepare a wave of entries.
    std::vector<CEntry> wave;
    for (std::size_t i = first; i < std::min(tiles.size(), first + workers); ++i) {
      CEntry entry;
      entry.tile = i;
      if (blocks.empty()) {
        entry.memory = CWorkMemory::Create(maxWidth, maxHeight, false);
      } else {
        entry.memory = std::move(blocks.back());
        blocks.pop_back();
      }
      // Taking a pooled set makes the pool smaller. If its size is unchanged after Take, nothing
      // was reused and the set counts as newly allocated.
      const std::size_t pooled = pool.Size();
      entry.buffers = pool.Take(maxWidth, maxHeight);
      if (pool.Size() == pooled) ++run.buffersAllocated;
      wave.push_back(std::move(entry));
    }
    // Workers: measure.
    auto measure = [&](CEntry& entry) {
      const CTestTile& tile = tiles[entry.tile];
      CMeasuredTile pixels(image, tile.outer, options.gray);
      CTileFilterRequest request;
      request.pixels = pixels.View();
      request.cellInImage = tile.cell;
      request.outerInImage = tile.outer;
      request.measuring = true;
      request.profilerBuffers = entry.buffers.get();
      // Each tile is given its own index's statistics, so the result does not hang on which thread
      // finishes first.
      request.statistics = statistics.ForTile(entry.tile);
      entry.measured = entry.memory && entry.buffers &&
                       FilterTileMemory(request, *entry.memory, profile, builder, noParameters, kernels);
    };
    std::vector<std::thread> threads;
    // The threads hold references into the wave, so it must be complete before the first one
    // starts; growing it later could move the entries.
    for (std::size_t w = 1; w < wave.size(); ++w) threads.emplace_back(measure, std::ref(wave[w]));
    // Entry 0 runs on the calling thread. It exists because the loop condition leaves at least one
    // tile for each wave.
    measure(wave[0]);
    for (std::thread& t : threads) t.join();
    // Host: collect them.
    for (CEntry& entry : wave) {
      if (!entry.measured) ++run.failedTiles;
      // Returned even when the tile was refused, so one failure does not drain the pool.
      pool.Give(std::move(entry.buffers));
      blocks.push_back(std::move(entry.memory));
    }
  }
  run.pooledAfterRun = static_cast<int32_t>(pool.Size());
  // All threads have been joined by now, so no tile is still adding to its statistics when they
  // are completed.
  EXPECT_TRUE(statistics.Finish());
  EXPECT_EQ(run.failedTiles, 0) << "tiles the engine refused";
  if (report) *report = run;
  return profile;
}
