// Level classification: the pixel pass (LevelClassPixels.cpp), then the ordered passes
// over the maps (LevelClassMaps.cpp).
#include "engine/LevelClassify.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/DepthTraits.h"
#include "engine/LevelClassMaps.h"
#include "engine/LevelClassPixels.h"
#include "engine/LevelContext.h"

namespace {

// The direction maps are cleared here too: the smoothing finds them afresh for every
// classification.
void ClearMaps(CLevelContext& level) {
  const std::size_t n = static_cast<std::size_t>(level.width) * level.height;
  for (uint8_t* map :
       {level.classY, level.classCr, level.classCb, level.directions1, level.directions2}) {
    std::memset(map, 0, n);
  }
}

}  // namespace

template <class TTraits>
void ClassifyLevel(CLevelContext& level) {
  ClearMaps(level);
  MarkLevelPixels<TTraits>(level);
  SettleClassMaps(level);
}

template void ClassifyLevel<CDepth8>(CLevelContext& level);
template void ClassifyLevel<CDepth16>(CLevelContext& level);
