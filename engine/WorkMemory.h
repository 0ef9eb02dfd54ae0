// The engine's work memory for one tile: the planes and maps of every pyramid level.
//
// A block is sized for the largest outer tile it is to serve (W x H) and reused from
// tile to tile (WorkMemoryPool.h). Level L has room for ((W >> L) + 2^L + 10) x
// ((H >> L) + 2^L + 10) elements in each plane and map, enough for its
// ceil(W / 2^L) x ceil(H / 2^L) pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/EngineTypes.h"

// The buffers of one pyramid level. The block owns them; these only point.
struct CLevelBuffers {
  // int32 planes
  int32_t* sourceY = nullptr;
  int32_t* sourceCr = nullptr;
  int32_t* sourceCb = nullptr;
  int32_t* workingY = nullptr;
  int32_t* scratch = nullptr;
  int32_t* workingCr = nullptr;
  int32_t* workingCb = nullptr;
  // byte maps
  uint8_t* classY = nullptr;
  uint8_t* directions1 = nullptr;
  uint8_t* directions2 = nullptr;
  uint8_t* classCr = nullptr;
  uint8_t* classCb = nullptr;
  uint8_t* transparency = nullptr;  // only when the block carries transparency maps
};

class CWorkMemory {
 public:
  static constexpr int kPlanesPerLevel = 7;
  static constexpr int kMapsPerLevel = 5;  // plus the transparency map

  // A zeroed block for tiles up to width x height, with transparency maps when asked;
  // null when the sizes are not positive or the memory is not there.
  static std::unique_ptr<CWorkMemory> Create(int32_t width, int32_t height, bool transparency);

  // Elements of each plane and map of a level of a block made for width x height.
  static std::size_t LevelElements(int32_t width, int32_t height, int level);

  CWorkMemory(const CWorkMemory&) = delete;
  CWorkMemory& operator=(const CWorkMemory&) = delete;
  ~CWorkMemory();

  int32_t GetCapacity() const { return mCapacity; }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  // True when a tile of this outer size fits: both sides, not just the area.
  bool Fits(int32_t width, int32_t height) const {
    return width <= mWidth && height <= mHeight;
  }

  bool HasTransparency() const { return mLevels[0].transparency != nullptr; }
  // Adds the transparency maps a block made for opaque tiles lacks; false when the
  // memory is not there (the block is then unchanged).
  bool AddTransparency();

  CLevelBuffers& Level(int level) { return mLevels[level]; }
  const CLevelBuffers& Level(int level) const { return mLevels[level]; }

 private:
  CWorkMemory(int32_t width, int32_t height);
  bool Allocate(bool transparency);

  int32_t mCapacity = 0;  // width x height
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  CLevelBuffers mLevels[kLevelSlots];
  std::unique_ptr<int32_t[]> mPlanes[kLevelSlots][kPlanesPerLevel];
  std::unique_ptr<uint8_t[]> mMaps[kLevelSlots][kMapsPerLevel];
  std::unique_ptr<uint8_t[]> mTransparency[kLevelSlots];
};
