// A whole image measured by the engine, for the tests: the image is cut into the
// profile's tiles (600 pixels with a margin of 64), and each tile goes through
// FilterTileMemory in profile mode as the profiler's entries do. The calling thread
// plays the host's part (it takes each entry's work block and profiler buffers from
// their pools before the entry runs and gives them back afterwards); worker threads
// only measure. The statistics are merged into the profile at the end.
#pragma once

#include <cstdint>

#include "engine/NoiseProfile.h"
#include "engine/TestImages.h"

struct CProfileOptions {
  int32_t tileSize = 600;
  int32_t margin = 64;
  int32_t workers = 1;
  bool gray = false;  // measure only the image's first plane, as a one-channel tile
};

// What a run over the image left behind, for the tests that look at more than the
// profile.
struct CProfileRunReport {
  int32_t tiles = 0;
  int32_t failedTiles = 0;        // tiles the engine refused
  int32_t buffersAllocated = 0;   // profiler buffer sets made (not reused)
  int32_t pooledAfterRun = 0;     // sets in the pool when the run ended
};

// The measured profile. Every tile must be measured; a refused tile fails the calling
// test.
CNoiseProfile MeasureProfile(const CTestImage& image, const CProfileOptions& options = {},
                             CProfileRunReport* report = nullptr);
