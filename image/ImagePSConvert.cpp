// CImagePSDataProvider: Lab images to RGB and back through the host's colour-space
// suite, in batches of at most 10000 colours.
//
// Each colour is (0, red, green, blue) from the three planes; 16-bit tile samples go
// to the host halved as the write-back halves them and come back doubled, so a colour
// the suite returns unchanged keeps its samples.
#include <algorithm>
#include <new>

#include "image/ImagePSDataProvider.h"
#include "image/ImagePSSamples.h"

using namespace gm::host;

namespace {

// Visits the pixels of a rectangle row by row, as sample indices of the plane.
class CRegionWalk {
 public:
  CRegionWalk(const CRect& region, int64_t stride)
      : mRegion(region), mStride(stride), mX(region.left), mY(region.top) {}
  int64_t Next() {
    const int64_t index = mY * mStride + mX;
    if (++mX == mRegion.right) {
      mX = mRegion.left;
      ++mY;
    }
    return index;
  }

 private:
  CRect mRegion;
  int64_t mStride;
  int32_t mX;
  int32_t mY;
};

template <typename TSample>
uint16_t ToHost(TSample v) {
  if constexpr (sizeof(TSample) == 2) {
    return image_ps::Host16FromWide(v);
  } else {
    return v;
  }
}

template <typename TSample>
TSample FromHost(uint16_t v) {
  if constexpr (sizeof(TSample) == 2) {
    return image_ps::WideFromHost16(v);
  } else {
    return static_cast<TSample>(v);
  }
}

// Converts the region's samples in place: `convert`(colours, count) answers the host's
// code. The batch holds four components a colour and was cleared by the caller.
template <typename TSample, typename TConvert>
int32_t ConvertRegion(TSample* colour, int64_t plane, const CRect& region, int64_t stride,
                      TSample (*batch)[4], int32_t capacity, TConvert convert) {
  TSample* const planes[3] = {colour, colour + plane, colour + 2 * plane};
  const int64_t total = static_cast<int64_t>(region.Width()) * region.Height();
  CRegionWalk gather(region, stride);
  CRegionWalk scatter(region, stride);
  for (int64_t start = 0; start < total; start += capacity) {
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(capacity, total - start));
    for (int32_t i = 0; i < count; ++i) {
      const int64_t at = gather.Next();
      for (int32_t c = 0; c < 3; ++c) batch[i][c + 1] = static_cast<TSample>(ToHost(planes[c][at]));
    }
    const int32_t answer = convert(batch, static_cast<int16_t>(count));
    if (answer != 0) return answer;
    for (int32_t i = 0; i < count; ++i) {
      const int64_t at = scatter.Next();
      for (int32_t c = 0; c < 3; ++c) planes[c][at] = FromHost<TSample>(batch[i][c + 1]);
    }
  }
  return 0;
}

}  // namespace

bool CImagePSDataProvider::ConvertLab(CImageTile& tile, const CRect& region, bool toRgb) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr || !data->HasBuffer(ETileBuffer::kColour) || mColorSpace == nullptr ||
      GetChannelCount(tile.GetBitsPerPixel()) != 3 || tile.GetLayout() != ETileLayout::kPlanar) {
    return false;
  }
  if (region.IsEmpty()) return true;
  const int32_t from = toRgb ? kColorSpaceLab : kColorSpaceRGB;
  const int32_t to = toRgb ? kColorSpaceRGB : kColorSpaceLab;
  const bool wide = IsWideSamples(tile.GetBitsPerPixel());
  const int64_t total = static_cast<int64_t>(region.Width()) * region.Height();
  const int32_t capacity = static_cast<int32_t>(std::min<int64_t>(kLabBatchColours, total));
  CMemoryBlock batch;
  try {
    batch = CMemoryBlock(GetAllocator(), static_cast<uint64_t>(capacity) * 4u * (wide ? 2u : 1u));
  } catch (const std::bad_alloc&) {
    return false;
  }
  batch.Fill(0);
  const int64_t plane = static_cast<int64_t>(tile.GetPlaneBytes());
  const int64_t stride = tile.GetOuterWidth();
  int32_t answer = 0;
  if (wide) {
    answer = ConvertRegion(data->GetColourBuffer().GetAs<uint16_t>(), plane, region, stride,
                           batch.GetAs<uint16_t[4]>(), capacity,
                           [&](uint16_t (*colours)[4], int16_t count) {
                             return mColorSpace->Convert16(from, to, colours, count);
                           });
  } else {
    answer = ConvertRegion(data->GetColourBuffer().GetBytes(), plane, region, stride,
                           batch.GetAs<uint8_t[4]>(), capacity,
                           [&](uint8_t (*colours)[4], int16_t count) {
                             return mColorSpace->Convert8(from, to, colours, count);
                           });
  }
  if (answer == 0) return true;
  mRunState->KeepHostError(answer);
  return false;
}
