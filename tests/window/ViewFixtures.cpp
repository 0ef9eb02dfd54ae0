/*
 * Runs a generated image through the noise filter and records what the view paints as hashes
 * instead of pixels. The provider hashes a tile's colour buffer on its first paint or on a redraw,
 * frees the buffer and logs the paint. The rig joins provider, filter and view: ShownResults reads
 * the logged hashes back, while SilentRender gets hashes for tiles of its own straight from the
 * filter, so a test can compare the two lists by tile index. The timer backend is shared state,
 * swapped in by the rig's constructor and put back by its destructor.
 */
#include "window/ViewFixtures.h"

#include <cmath>
#include <thread>

#include "engine/ParameterFixture.h"
#include "engine/TestNoiseProfile.h"
#include "image/ImagePSTile.h"
#include "toolkit/PainterFixtures.h"

// ---- Hashes -------------------------------------------------------------------------

uint64_t HashTilePixels(CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr || !data->HasBuffer(ETileBuffer::kColour)) return 0;
  const CMemoryBlock& colour = data->GetColourBuffer();
  // Three one-byte samples a pixel, so 10 by 4 pixels give 120 bytes; the count is made in 64
  // bits.
  const uint64_t samples = 3ull * static_cast<uint64_t>(tile.GetOuterWidth()) * tile.GetOuterHeight();
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (uint64_t i = 0; i < samples && i < colour.GetSize(); ++i) {
    hash = (hash ^ colour.GetBytes()[i]) * 1099511628211ull;
  }
  return hash;
}

// ---- The provider with bitmaps --------------------------------------------------------

CViewTestProvider::~CViewTestProvider() { ClearCache(); }

// The map is keyed by tile address, so entries go before the tiles do; otherwise a new tile at a
// reused address would find an old hash.
void CViewTestProvider::DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept {
  if (tiles) {
    for (int32_t i = 0; i < tiles->GetCount(); ++i) bitmaps.erase(&tiles->At(i));
  }
  CTestImageProvider::DeleteTiles(std::move(tiles));
}

void CViewTestProvider::PaintRegion(ControlDraw& /*painter*/, CImageTile& tile, float originX, float originY,
                                    double zoomPercent, bool redraw, CRect* painted) {
  const CRect outer = tile.GetOuterRect();
  const CRect cell = tile.GetCellRect();
  const double f = zoomPercent / 100.0;
  // Halves round up for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
  auto round = [](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); };
  // The cell is placed relative to the outer rectangle: a cell 8 pixels in, at 50 % and origin 10,
  // starts at 14. It is reported even when no pixels turn up below.
  if (painted != nullptr) {
    *painted = CRect{round(originX + (cell.left - outer.left) * f), round(originY + (cell.top - outer.top) * f),
                     round(originX + (cell.right - outer.left) * f), round(originY + (cell.bottom - outer.top) * f)};
  }
  auto found = bitmaps.find(&tile);
  if (found == bitmaps.end() || redraw) {
    CImagePSTileData* data = GetPSTileData(tile);
    if (data == nullptr) return;
    // Making the last bitmap emptied the buffer, so a redraw may have to fetch the pixels again
    // before hashing.
    if (!data->HasBuffer(ETileBuffer::kColour) && !GetTilePixels(tile)) return;
    bitmaps[&tile] = HashTilePixels(tile);
    data->GetColourBuffer().Reset();
  }
  paints.push_back(CPaintCall{&tile, originX, originY, zoomPercent, redraw, bitmaps[&tile]});
}

bool CViewTestProvider::HasTileBitmap(const CImageTile& tile) const { return bitmaps.count(&tile) != 0; }

void CViewTestProvider::DeleteTileBitmap(ControlDraw& /*painter*/, CImageTile& tile) { bitmaps.erase(&tile); }

// ---- The rig --------------------------------------------------------------------------

namespace {

// Two samples are ramps across and down; the third alternates between 12000 and 52000 in squares
// of 40 pixels.
CTestImage MakeViewImage(int32_t width, int32_t height) {
  CSceneBuilder scene(width, height, 25);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      scene.Set(x, y, CFineColour{x * 65535 / width, y * 65535 / height, ((x / 40 + y / 40) % 2) * 40000 + 12000});
    }
  }
  scene.AddNoise(60);
  return scene.Make(8);
}

}  // namespace

// The timer backend is swapped in the first initializer, before the filter and the view are
// constructed.
CRenderRig::CRenderRig(int32_t width, int32_t height, CRect client, bool denyFullSize)
    : previousTimers(SetTimerBackend(&timers)),
      image(MakeViewImage(width, height)),
      provider(allocator, image),
      profile(TestNoiseProfile()) {
  filter.SetNoiseProfile(&profile);
  filter.SetOption(&definitions);
  filter.SetMaxRunning(2);
  view.denyTrialAllocation = denyFullSize;
  view.SetRect(client);
  provider.CacheSourceImage();
  view.SetupImages(width, height, 600, 92, &provider);
  view.SetImageFilter(&filter);
  filter.AddHandler(&view);
  view.onRedraw = [this] {
    if (paintOnRedraw) Paint();
  };
  view.SetReady(true);
}

// Members are destroyed in reverse order, the view before the filter, so the filter is stopped and
// forgets the view while both exist.
CRenderRig::~CRenderRig() {
  filter.Shutdown();
  filter.RemoveHandler(&view);
  SetTimerBackend(previousTimers);
}

void CRenderRig::Paint() {
  CRecordingPainter painter;
  view.Draw(painter);
  for (const std::string& call : painter.calls) {
    // The text starts at position 6 and ends before the next quote: a quote at 11 gives five
    // characters.
    if (call.find(" font3 ") != std::string::npos) progressTexts.push_back(call.substr(6, call.find('\'', 6) - 6));
  }
}

bool CRenderRig::IsPending() {
  CImage* result = &view.GetResultImage();
  return filter.HasQueued(result) || filter.HasRunning(result);
}

// The condition is tested before the first tick and once more after the last, so a late success
// still counts.
bool CRenderRig::TickUntil(const std::function<bool()>& done) {
  // About a minute: ticks of a millisecond.
  for (int32_t i = 0; i < 60000 && !done(); ++i) {
    filter.OnTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

bool CRenderRig::RunUntilIdle() {
  Paint();
  if (!TickUntil([this] { return !IsPending(); })) return false;
  // Shows results that arrived without a redraw, or while paintOnRedraw was off.
  Paint();
  return true;
}

std::vector<uint64_t> CRenderRig::SilentRender(int32_t levelPercent, const CValueDataList& values) {
  CImage level;
  level.CopyGeometry(view.GetResultImageAt(levelPercent));
  level.SetTileFactory(&provider);
  level.CreateTiles();
  std::vector<uint64_t> hashes;
  for (int32_t i = 0; i < level.GetTileCount(); ++i) {
    CImageTile& tile = level.GetTile(i);
    // A tile that fails keeps its place with a 0, so the indices still match those of
    // ShownResults.
    if (!tile.LoadPixels() || !filter.RunNow(&tile, &values, false)) {
      hashes.push_back(0);
      continue;
    }
    hashes.push_back(HashTilePixels(tile));
  }
  level.ReleaseTiles();
  return hashes;
}

std::vector<uint64_t> CRenderRig::ShownResults() {
  CImage& result = view.GetResultImage();
  std::vector<uint64_t> shown(static_cast<size_t>(result.GetTileCount()), 0);
  // Paints are in call order, so a later one overwrites the hash of an earlier one.
  for (const CPaintCall& call : provider.paints) {
    if (call.tile->GetImage() == &result) shown[static_cast<size_t>(call.tile->GetIndex())] = call.pixels;
  }
  return shown;
}

CValueDataList ViewValues(std::initializer_list<std::pair<int32_t, int32_t>> changes) {
  return ToValueList(ParametersWith(changes));
}
