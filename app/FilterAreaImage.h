// The full-depth images over the whole filter area that a start call filters: the
// noise analysis and the final render. Both cut tiles of 600 pixels; they differ in
// the margin each tile reads beyond its cell.
// [host thread]
#pragma once

#include <cstdint>
#include <memory>

class CImage;
class CImageDataProvider;
class CImageFilter;

constexpr int32_t kFilterAreaTileSize = 600;
constexpr int32_t kAnalysisTileMargin = 64;
constexpr int32_t kRenderTileMargin = 92;

// An image of the provider's size at scale 1.0 with samples at the host's depth, the
// provider as tile factory, and its tiles cut (none when the area is empty).
std::unique_ptr<CImage> MakeFilterAreaImage(CImageDataProvider& provider, int32_t margin);

// Queues every tile of the image in tile order, without parameters of their own.
void EnqueueAllTiles(CImageFilter& filter, CImage& image, bool handResult);
