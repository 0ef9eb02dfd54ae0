// The data provider over the host's filter area: the one object that reads the host's
// pixels into tiles, writes filtered cells back, converts Lab images to RGB and back
// through the host's colour-space suite, and draws tiles through displayPixels.
//
// Construction reads the whole filter area once into the cache's full-size 8-bit
// source image; every later image of the same call is filled from that copy, except
// the full-depth images of the noise analysis and the final render, whose tiles are
// read again when their entries start and written back when they are collected.
//
// Tile rectangles are relative to the filter rectangle: a tile's outer rectangle,
// moved by the filter rectangle's origin, is what the host is asked for; its cell,
// moved the same way, is what is written back.
//
// [host thread]: every operation, and the load and release of the tiles. Workers only
// touch the buffers of a started tile.
//
// Files: ImagePSDataProvider.cpp (construction, geometry, queries, tiles),
// ImagePSLoad.cpp (reading tiles), ImagePSWrite.cpp (writing cells back),
// ImagePSConvert.cpp (Lab and RGB), ImagePSPaint.cpp (painting).
#pragma once

#include <cstdint>
#include <memory>

#include "host/HostInterface.h"
#include "image/ImageCacheableDataProvider.h"
#include "image/ImagePSHost.h"
#include "image/ImagePSTile.h"

class CImagePSDataProvider : public CImageCacheableDataProvider {
 public:
  // Largest number of colours in one call of the colour-space suite.
  static constexpr int32_t kLabBatchColours = gm::host::kColorSpaceMaxColors;

  // Checks what the host's record describes and caches the source image. Raises
  // CHostError before any pixel is asked for: kFilterBadParameters for a mode, depth
  // or plane count that this filter does not take; kErrPlugInHostInsufficient for a
  // record without advanceState; the colour-space suite's failure for a Lab image
  // when the host lends none. A source image that cannot be read (memory, the host
  // cancelling or failing) is simply not cached: see ContainsImage, and the run state
  // for the host's answer. The record, the run state and the seams must outlive the
  // provider.
  CImagePSDataProvider(CGenericMemoryAllocator& allocator, CImageHostRunState& runState,
                       const CImagePSHostLinks& links);
  ~CImagePSDataProvider() override;

  // ---- CImageDataProvider -----------------------------------------------------------
  std::unique_ptr<CImageTileArray> NewTiles(int32_t count) override;
  void DeleteTiles(std::unique_ptr<CImageTileArray> tiles) noexcept override;
  bool WriteTile(CImageTile& tile) override;
  void PaintRegion(ControlDraw& painter, CImageTile& tile, float originX, float originY,
                   double zoomPercent, bool redraw, CRect* painted) override;
  bool HasTileBitmap(const CImageTile& tile) const override;
  void DeleteTileBitmap(ControlDraw& painter, CImageTile& tile) override;
  int64_t GetRedOffset(const CImageTile& tile) const override;
  int64_t GetGreenOffset(const CImageTile& tile) const override;
  int64_t GetBlueOffset(const CImageTile& tile) const override;
  uint32_t GetPixel(CImageTile& tile, CPoint point) override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  int32_t GetBitsPerPixel() const override;
  bool WantsOutputTransparency() const override;
  CPoint GetSelectionBounds(const CImage& image) const override;

  // ---- CImageCacheableDataProvider ------------------------------------------------
  // Reads the tile's outer rectangle from the host at the depth its image asks for.
  // False, with the tile's buffers freed, when memory runs out or the host cancels or
  // fails (the run state learns which); once the run has ended, false at once.
  bool LoadTile(CImageTile& tile) override;

  // ---- Painting through a canvas ----------------------------------------------------
  // PaintRegion on the canvas of a painter: draws the tile's cell at `origin` plus the
  // cell's place in the outer rectangle, scaled by `zoomPercent` / 100, from the tile's
  // display bitmap, which is made first when the tile has none or `redraw` asks.
  void PaintTile(CImageTileCanvas& canvas, CImageTile& tile, float originX, float originY,
                 double zoomPercent, bool redraw, CRect* painted);
  // Draws the whole tile with its top-left corner at `at` of the canvas's current
  // device context through displayPixels. False when the tile has no pixels or the
  // host cannot draw.
  bool DrawTile(CImageTileCanvas& canvas, CImageTile& tile, CPoint at);

  // Converts the samples of `region` (in the tile's outer coordinates) from Lab to RGB
  // or back through the colour-space suite. False when the suite refused (its code is
  // kept as a host error) or memory ran out.
  bool ConvertLab(CImageTile& tile, const CRect& region, bool toRgb);

  // ---- Accessors ---------------------------------------------------------------------
  gm::host::FilterRecord* GetFilterRecord() const { return mRecord; }
  void SetFilterRecord(gm::host::FilterRecord* record) { mRecord = record; }
  // Cells written back so far; the progress the host is shown counts them.
  int32_t GetWrittenTiles() const { return mWrittenTiles; }
  int32_t& GetWrittenTilesRef() { return mWrittenTiles; }
  void SetWrittenTiles(int32_t count) { mWrittenTiles = count; }
  CImageHostRunState& GetRunState() const { return *mRunState; }
  void SetRunState(CImageHostRunState& runState) { mRunState = &runState; }

  // Planes the record asks to be read and written: the layer's planes, or all planes
  // for a host that gives no layer count.
  int32_t GetColourPlanes() const;
  int32_t GetOutputPlanes() const;
  // A Lab image whose three channels are targeted: its tiles are converted to RGB.
  bool IsLabImage() const;

 private:
  void CheckRecord() const;
  // One advanceState call. False when the run has ended, or the host answers a cancel
  // or an error (which the run state learns).
  bool AdvanceState();
  void ClearRequest();
  // The host's rectangle for a rectangle of an image read at `rate` (16.16): moved by
  // the filter rectangle's origin in the coordinates that rate reads.
  gm::host::Rect16 ToHostRect(const CRect& rect, gm::host::Fixed rate) const;
  // LoadTile's steps.
  bool AllocateBuffers(CImageTile& tile, CImagePSTileData& data);
  // The colour planes and the transparency in one request, and the mask with them.
  bool ReadPlanes(CImageTile& tile, CImagePSTileData& data, bool wide);
  void ReadMask(CImageTile& tile, CImagePSTileData& data);
  bool CheckDelivery(const void* data, int32_t rowBytes, int32_t width, int32_t sampleBytes);
  // WriteTile's steps.
  bool WriteCell(CImageTile& tile, CImagePSTileData& data);
  void ReportProgress(const CImageTile& tile);
  void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  gm::host::FilterRecord* mRecord;  // not owned
  int32_t mWrittenTiles = 0;
  CImageHostRunState* mRunState;  // the application; not owned
  CImageColorSpace* mColorSpace;  // not owned; may be null for other than Lab images
  CImageTileDisplay* mDisplay;    // not owned; may be null
  ImageTraceSink mTrace;
};
