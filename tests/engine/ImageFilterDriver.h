// A whole image through the engine, for the tests: the image is cut into tiles the way
// the product cuts it, every tile goes through FilterTileMemory on a pool of worker
// threads, and each tile's cell is copied into the result.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/FilterParameters.h"
#include "engine/NoiseProfile.h"
#include "engine/TestImages.h"

// One tile of the grid: the cell it owns and the outer rectangle it reads.
struct CTestTile {
  CRect cell;
  CRect outer;
};

// Rows and columns of 'size' pixels; a remainder below a quarter tile joins the last
// row or column; each cell grown by 'margin' and clamped to the image.
std::vector<CTestTile> CutTiles(int32_t width, int32_t height, int32_t size, int32_t margin);

struct CRenderOptions {
  int32_t tileSize = 600;
  int32_t margin = 92;
  bool oneTile = false;  // the whole image as one tile, without margin
  int32_t workers = 1;
  bool freshBlocks = false;  // a new work block for every tile instead of one per worker
};

// The filtered image. Every tile must be filtered; a tile the engine refuses fails the
// calling test.
CTestImage RenderImage(const CTestImage& input, const CParameterList& parameters,
                       const CNoiseProfile& profile, const CRenderOptions& options = {});
