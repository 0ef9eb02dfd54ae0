/*
 * Turns a sample layout into start offsets and a pixel step; a planar 4 x 2 tile starts green at 8
 * and blue at 16.
 */
#include "engine/EngineTypes.h"

CSampleOffsets SampleOffsetsFor(ESampleLayout layout, int32_t width, int32_t height,
                                bool gray) {
  if (gray) return {0, 0, 0, 1};
  switch (layout) {
    case ESampleLayout::kInterleavedRgb:
      return {0, 1, 2, 3};
    case ESampleLayout::kInterleavedBgr:
      return {2, 1, 0, 3};
    case ESampleLayout::kPlanar:
    default: {
      const int32_t plane = width * height;
      return {0, plane, 2 * plane, 1};
    }
  }
}
