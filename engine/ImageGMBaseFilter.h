// The base of the product's tile filters: the noise filter and the noise profiler.
//
// On the host's thread it attaches a work-memory block from its pool to each tile
// before the tile's worker starts and takes it back when the entry is collected; on the
// worker it maps the tile's pixel record onto the engine's view of a tile and runs the
// engine over it (TileFilter.h). What the engine does with the tile (filter or measure,
// with which settings and kernels) is the subclass's part.
//
// The filter reads the definitions of its parameters from the value provider (the
// application) once, on the host's thread, the first time a tile is prepared: the
// application defines its parameters after it made the filter, and workers never call
// into the provider.
//
// [host thread] for everything but FilterEntry and FilterRequest, which run on the
// entry's worker and touch only the tile's buffers and its work block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FilterParameters.h"
#include "engine/ImageFilter.h"
#include "engine/TileFilter.h"
#include "engine/WorkMemoryPool.h"

class CImageFilterValueProvider;
class CImagePSTileData;
struct CNoiseProfile;

class CImageGMBaseFilter : public CImageFilter {
 public:
  using TraceSink = CWorkMemoryPool::TraceSink;

  // `trace` receives the debug trace of every work block made; may be null.
  explicit CImageGMBaseFilter(TraceSink trace = nullptr,
                              CWorkerBackend& backend = GetWorkerBackend());
  ~CImageGMBaseFilter() override;

  // Profile mode measures the noise of the tiles instead of filtering them.
  virtual bool IsProfileMode() const { return mProfileMode; }
  virtual void SetProfileMode(bool profileMode) { mProfileMode = profileMode; }
  // The profile every tile reads; not owned, and it must outlive the filter's runs.
  virtual CNoiseProfile* GetNoiseProfile() const { return mNoiseProfile; }
  virtual void SetNoiseProfile(CNoiseProfile* profile) { mNoiseProfile = profile; }
  // Who defines the parameters; not owned. Without one every value maps to itself.
  virtual CImageFilterValueProvider* GetOption() const { return mOption; }
  virtual void SetOption(CImageFilterValueProvider* provider);

  // The pool of work blocks, for inspection.
  const CWorkMemoryPool& GetWorkMemoryPool() const { return mPool; }

 protected:
  bool FilterEntry(CImageTile& target, const CValueDataList& parameters, bool handResult) override;
  bool PrepareEntry(CImageFilterEntry& entry) override;
  void ReleaseEntry(CImageFilterEntry& entry) override;
  void OnIdle() override;
  void FreeEntryMemory(CImageFilterEntry& entry) override;

  // [worker] Runs the engine over one tile; false when the tile was not filtered (its
  // samples are then untouched).
  virtual bool FilterRequest(CTileFilterRequest& request, const CImageTile& target,
                             CWorkMemory& memory, const CParameterList& parameters) = 0;
  // [worker] Whether a tile whose result is handed back keeps its auxiliary plane, so
  // that the write-back returns a transparency; neither of the product's filters does.
  virtual bool PrepareMask(const CImageTile& /*target*/, const CParameterList& /*parameters*/) {
    return false;
  }

  // The definitions copy that workers read; null without a value provider.
  const CParameterDefinitions* GetDefinitions() const {
    return mOption != nullptr ? &mDefinitions : nullptr;
  }

 private:
  // The work-memory request of a tile: its image's largest outer tile, and for a new
  // block the largest over every image the filter renders.
  CWorkMemoryRequest MakeMemoryRequest(const CImageTile& target, const CImagePSTileData& data) const;
  void CopyDefinitions();
  // The attached block of a record, taken back from the attachments; null when it has
  // none.
  std::unique_ptr<CWorkMemory> Detach(CImagePSTileData& data);

  bool mProfileMode = false;
  CNoiseProfile* mNoiseProfile = nullptr;       // not owned
  CImageFilterValueProvider* mOption = nullptr;  // not owned
  CParameterDefinitions mDefinitions;
  bool mDefinitionsCopied = false;
  CWorkMemoryPool mPool;
  // Blocks attached to prepared tiles; each tile's record points at its own.
  std::vector<std::unique_ptr<CWorkMemory>> mAttached;
};

// The sample view of a tile's pixel record; false when the record's buffers do not
// hold the outer rectangle in the tile's format.
bool MakeTileBufferView(const CImageTile& target, CImagePSTileData& data, CTileBufferView& view);
