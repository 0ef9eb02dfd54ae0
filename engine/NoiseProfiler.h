// The noise profiler's own state and steps, which its scheduler hooks call.
//
// A run over one image: Begin clears the profile and gives every tile of the image a
// zeroed statistics record; each tile's entry is measured with the profiler's
// buffers (ProfilerBuffers.h), its settings builder and the meter's kernel set
// (NoiseMeter.h) into the record of its index; once every tile is done, Finish merges
// the records into the profile, smooths it and frees them.
//
// [host thread: Begin and Finish, and handing out the records before the entries
// start; worker: an entry writes only its own tile's record]
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/KernelSettingsBuilder.h"
#include "engine/NoiseProfile.h"
#include "engine/TileStatistics.h"

// Passes of the final smoothing of a measured profile.
constexpr int kProfileSmoothingPasses = 2;

// Measuring needs no settings: the builder makes no records and maps nothing, so the
// processor builds one bare parameter block that carries only its pointers.
class CProfilerSettingsBuilder final : public CKernelSettingsBuilder {
 public:
  CProfilerSettingsBuilder() : CKernelSettingsBuilder(nullptr) {}

  void PrepareSettings(float scalePercent, CGenericFilterProcessor& processor,
                       const CParameterList& parameters) const override;
  void FinishSettings(CKernelSettings& record, const CParameterList& parameters,
                      int32_t index) const override;
  void MapParameter(CKernelSettings& record, const CParameterDefinition& definition,
                    const CParameterValue& value, int32_t index) const override;
};

class CProfileStatistics {
 public:
  // Starts a run into profile over tileCount tiles: the profile's values are cleared
  // and every tile gets a zeroed record. False, with nothing changed, without a
  // profile or when the memory is not there.
  bool Begin(CNoiseProfile* profile, std::size_t tileCount) noexcept;
  bool IsRunning() const { return mProfile != nullptr; }
  // The record of the tile at this index of the image; null outside a run or for an
  // index the image does not have.
  CTileStatistics* ForTile(std::size_t index);
  std::size_t TileCount() const { return mTiles.size(); }
  // Ends the run: the records are merged into the profile, which is then smoothed,
  // and freed. False when no run was started.
  bool Finish();
  // Ends a run that did not measure every tile: the records are freed unmerged, so
  // the profile stays cleared rather than describing some tiles only.
  void Abandon() noexcept;

 private:
  CNoiseProfile* mProfile = nullptr;  // the filter's; not owned
  std::vector<CTileStatistics> mTiles;
};

// The merge and the smoothing that end a run, on records the caller holds.
void ProfileFromStatistics(const CTileStatistics* tiles, std::size_t tileCount,
                           CNoiseProfile& profile);
