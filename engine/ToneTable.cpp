/*
 * Flattens a parameter block into the table's narrow arrays, so that a lookup is a single indexed
 * read.
 */
#include "engine/ToneTable.h"

#include <algorithm>

#include "engine/KernelParams.h"

void CToneTable::Fill(const CKernelParams& block) {
  for (int c = 0; c < kChannelCount; ++c) {
    for (int level = 0; level < kLevelSlots; ++level) {
      for (int s = 0; s < kSegmentCount; ++s) {
        const int i = kSegmentCount * level + s;
        reductions[c][i] = static_cast<uint8_t>(block.levelReductions[level][c]);
        // Clamping comes before the narrowing cast: 70000 is stored as 65535, where the cast alone
        // would give 4464.
        thresholds[c][i] = static_cast<uint16_t>(
            std::clamp(block.noiseThresholds[level][c][s], 0, kMaxTableThreshold));
      }
    }
  }
  for (auto& curve : curves) {
    for (int s = 0; s < kSegmentCount; ++s) {
      curve[s] = static_cast<uint8_t>(block.toneCurves[0][kChannelY][s]);
    }
  }
  terminator = 0;
}
