// Fixtures of the image view's tests: a provider that keeps each tile's "display
// bitmap" as a copy of the pixels it was made from (so a test sees exactly what the
// view showed), a provider for geometry only, a view that counts its redraws and can
// be denied the full-size source, and a rig with the real noise filter and scheduler.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageGMFilter.h"
#include "engine/NoiseProfile.h"
#include "engine/TestImageProvider.h"
#include "engine/TestImages.h"
#include "image/CountingAllocator.h"
#include "image/FakeImageProvider.h"
#include "model/FakeTimerBackend.h"
#include "toolkit/ControlDraw.h"
#include "window/ImageView.h"

// One PaintRegion call as the view made it.
struct CPaintCall {
  const CImageTile* tile = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  double scale = 0.0;
  bool redraw = false;
  uint64_t pixels = 0;  // the hash of the bitmap shown
};

// Hash of the 8-bit colour samples of a tile's outer rectangle.
uint64_t HashTilePixels(CImageTile& tile);

// The engine's test provider with display bitmaps: a bitmap is the hash of the tile's
// pixels when it was made; making one frees the tile's colour buffer, as the host's
// provider does.
class CViewTestProvider : public CTestImageProvider {
 public:
  using CTestImageProvider::CTestImageProvider;
  ~CViewTestProvider() override;

  void DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept override;
  void PaintRegion(ControlDraw& painter, CImageTile& tile, float originX, float originY,
                   double zoomPercent, bool redraw, CRect* painted) override;
  bool HasTileBitmap(const CImageTile& tile) const override;
  void DeleteTileBitmap(ControlDraw& painter, CImageTile& tile) override;

  std::vector<CPaintCall> paints;
  std::map<const CImageTile*, uint64_t> bitmaps;
};

// Tiles without pixels: AddImage and RemoveImage only say yes, nothing is loaded.
class CGeometryProvider : public CFakeImageProvider {
 public:
  CGeometryProvider(CGenericMemoryAllocator& allocator, int32_t width, int32_t height)
      : CFakeImageProvider(allocator, width, height) {}
  bool AddImage(const CImage&) override { return true; }
  bool RemoveImage(const CImage* image) override {
    removed += image != nullptr ? 1 : 0;
    return true;
  }
  int32_t removed = 0;
};

// The view of the tests: redraw requests are counted, and the trial allocation can be
// made to fail (the path without a full-size source).
class CTestImageView : public CImageView {
 public:
  using CImageView::CImageView;
  // A redraw at once paints inside the call, as a window's update does.
  void Invalidate(bool updateNow, bool erase) override {
    ++invalidations;
    CImageView::Invalidate(updateNow, erase);
    if (updateNow && onRedraw) onRedraw();
  }
  std::function<void()> onRedraw;
  bool denyTrialAllocation = false;
  uint64_t lastTrialBytes = 0;
  int32_t invalidations = 0;

 protected:
  bool TryTrialAllocation(uint64_t bytes) override {
    lastTrialBytes = bytes;
    return !denyTrialAllocation && CImageView::TryTrialAllocation(bytes);
  }
};

// A view of a given client size over a generated image, the real noise filter (two
// workers, the tests' noise profile) and a hand-driven timer backend.
struct CRenderRig {
  CRenderRig(int32_t width, int32_t height, CRect client, bool denyFullSize = false);
  ~CRenderRig();

  // A paint, then ticks of the filter until nothing of the current result image is
  // queued or running, painting whenever the view asked for a redraw; then one last
  // paint. False when it did not settle in time.
  bool RunUntilIdle();
  // Ticks the filter until `done` holds (false when it did not in time); the view
  // paints on its own requests while paintOnRedraw is set.
  bool TickUntil(const std::function<bool()>& done);
  bool paintOnRedraw = true;
  bool IsPending();
  // A paint; the texts of the progress box go to progressTexts.
  void Paint();
  std::vector<std::string> progressTexts;
  // The hash of every tile of the level rendered silently (synchronously, outside the
  // view) with the values.
  std::vector<uint64_t> SilentRender(int32_t levelPercent, const CValueDataList& values);
  // The hash the view last showed for each tile of its current result image (0: none).
  std::vector<uint64_t> ShownResults();

  CFakeTimerBackend timers;
  CTimerBackend* previousTimers = nullptr;
  CCountingAllocator allocator;
  CTestImage image;
  CViewTestProvider provider;
  CTestDefinitions definitions;
  CNoiseProfile profile;
  CImageGMFilter filter;
  CTestImageView view{nullptr};
};

// Values of the filter's parameters: the defaults with some replaced.
CValueDataList ViewValues(std::initializer_list<std::pair<int32_t, int32_t>> changes);
