/*
 * Carries one measuring run, which is open exactly while mProfile is set: Begin sets it, ForTile
 * and Finish refuse without it, and Finish and Abandon clear it together with the tile records.
 */
#include "engine/NoiseProfiler.h"

#include <new>

#include "engine/ProfileReduction.h"

void CProfilerSettingsBuilder::PrepareSettings(float, CGenericFilterProcessor&,
                                               const CParameterList&) const {}

void CProfilerSettingsBuilder::FinishSettings(CKernelSettings&, const CParameterList&,
                                              int32_t) const {}

void CProfilerSettingsBuilder::MapParameter(CKernelSettings&, const CParameterDefinition&,
                                            const CParameterValue&, int32_t) const {}

bool CProfileStatistics::Begin(CNoiseProfile* profile, std::size_t tileCount) noexcept {
  if (!profile) return false;
  try {
    // Built aside and swapped in, so a bad_alloc leaves the old records and the profile untouched.
    std::vector<CTileStatistics> tiles(tileCount);
    mTiles.swap(tiles);
  } catch (const std::bad_alloc&) {
    return false;
  }
  mProfile = profile;
  mProfile->Reset(false);
  return true;
}

CTileStatistics* CProfileStatistics::ForTile(std::size_t index) {
  if (!mProfile || index >= mTiles.size()) return nullptr;
  return &mTiles[index];
}

bool CProfileStatistics::Finish() {
  if (!mProfile) return false;
  ProfileFromStatistics(mTiles.data(), mTiles.size(), *mProfile);
  // Swapping with an empty vector gives the memory back, which clear() need not do; pointers from
  // ForTile end here.
  std::vector<CTileStatistics>().swap(mTiles);
  mProfile = nullptr;
  return true;
}

void CProfileStatistics::Abandon() noexcept {
  std::vector<CTileStatistics>().swap(mTiles);
  mProfile = nullptr;
}

void ProfileFromStatistics(const CTileStatistics* tiles, std::size_t tileCount,
                           CNoiseProfile& profile) {
  // Smoothing comes last because the reduction caps each level by the unsmoothed finer one.
  ReduceStatistics(tiles, tileCount, profile);
  SmoothProfile(profile, kProfileSmoothingPasses);
}
