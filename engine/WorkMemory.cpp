/*
 * Allocates the planes and maps of all pyramid levels up front and publishes raw pointers to them
 * through one view per level. Create checks the size, constructs the object and runs Allocate, so
 * a caller gets either a complete block or null. The unique_ptr arrays own the memory and the
 * views alias it, which keeps the pointers valid as long as the block lives.
 */
#include "engine/WorkMemory.h"

#include <limits>
#include <new>

namespace {

// Room beyond a level's own size: the 2^L term covers the rounding up of every
// halving, the constant a few pixels of slack for the kernels' neighbourhoods.
constexpr int64_t kLevelSlack = 10;

template <typename T>
std::unique_ptr<T[]> AllocateZeroed(std::size_t elements) {
  // The trailing () zeroes the array, and nothrow turns exhausted memory into a null that both
  // callers test.
  return std::unique_ptr<T[]>(new (std::nothrow) T[elements]());
}

}  // namespace

std::size_t CWorkMemory::LevelElements(int32_t width, int32_t height, int level) {
  // A width of 785 at level 3 gives 98 + 8 + 10 = 116, which covers the 99 pixels left after
  // rounding up.
  const int64_t w = (int64_t{width} >> level) + (int64_t{1} << level) + kLevelSlack;
  const int64_t h = (int64_t{height} >> level) + (int64_t{1} << level) + kLevelSlack;
  const int64_t elements = w * h;
  // A level whose int32 plane could not be addressed is refused (0 elements).
  if (elements > std::numeric_limits<std::ptrdiff_t>::max() / int64_t{sizeof(int32_t)}) return 0;
  return static_cast<std::size_t>(elements);
}

std::unique_ptr<CWorkMemory> CWorkMemory::Create(int32_t width, int32_t height,
                                                 bool transparency) {
  // The constructor multiplies the sides in 32 bits, so the area is tested here in 64 bits first.
  if (width <= 0 || height <= 0 ||
      int64_t{width} * height > std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  std::unique_ptr<CWorkMemory> block(new (std::nothrow) CWorkMemory(width, height));
  if (!block || !block->Allocate(transparency)) return nullptr;
  return block;
}

CWorkMemory::CWorkMemory(int32_t width, int32_t height)
    : mCapacity(width * height), mWidth(width), mHeight(height) {}

CWorkMemory::~CWorkMemory() = default;

bool CWorkMemory::Allocate(bool transparency) {
  for (int level = 0; level < kLevelSlots; ++level) {
    const std::size_t elements = LevelElements(mWidth, mHeight, level);
    if (elements == 0) return false;
    for (auto& plane : mPlanes[level]) {
      plane = AllocateZeroed<int32_t>(elements);
      // Arrays made before a failure stay with their unique_ptrs and are freed when Create drops
      // the block.
      if (!plane) return false;
    }
    for (auto& map : mMaps[level]) {
      map = AllocateZeroed<uint8_t>(elements);
      if (!map) return false;
    }
    CLevelBuffers& buffers = mLevels[level];
    buffers.sourceY = mPlanes[level][0].get();
    buffers.sourceCr = mPlanes[level][1].get();
    buffers.sourceCb = mPlanes[level][2].get();
    buffers.workingY = mPlanes[level][3].get();
    buffers.scratch = mPlanes[level][4].get();
    buffers.workingCr = mPlanes[level][5].get();
    buffers.workingCb = mPlanes[level][6].get();
    buffers.classY = mMaps[level][0].get();
    buffers.directions1 = mMaps[level][1].get();
    buffers.directions2 = mMaps[level][2].get();
    buffers.classCr = mMaps[level][3].get();
    buffers.classCb = mMaps[level][4].get();
  }
  return !transparency || AddTransparency();
}

bool CWorkMemory::AddTransparency() {
  if (HasTransparency()) return true;
  // The new maps gather in locals, so a failure at a later level frees them without touching the
  // block. The second loop only moves pointers, which is why HasTransparency can judge by level 0
  // alone.
  std::unique_ptr<uint8_t[]> maps[kLevelSlots];
  for (int level = 0; level < kLevelSlots; ++level) {
    maps[level] = AllocateZeroed<uint8_t>(LevelElements(mWidth, mHeight, level));
    if (!maps[level]) return false;
  }
  for (int level = 0; level < kLevelSlots; ++level) {
    mTransparency[level] = std::move(maps[level]);
    mLevels[level].transparency = mTransparency[level].get();
  }
  return true;
}
