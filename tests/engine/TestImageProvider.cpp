/*
 * Carries pixels between a test image and the tiles of the filter. LoadTile copies the outer
 * rectangle, margins included, into planar tile buffers; after filtering, WriteTile copies just
 * the cell into the output image. Both index the colour buffer in the same way, so a filter must
 * leave its layout and sample size as loaded.
 */
#include "engine/TestImageProvider.h"

#include "engine/ParameterFixture.h"
#include "image/Image.h"
#include "image/ImagePSTile.h"

// The tiles are of the kind whose data LoadTile and WriteTile fetch through GetPSTileData; both
// fail when it yields null.
std::unique_ptr<CImageTileArray> CTestImageProvider::NewTiles(int32_t count) {
  return std::make_unique<TImageTileArray<CImagePSTile>>(count);
}

bool CTestImageProvider::LoadTile(CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr) return false;
  const CRect outer = tile.GetOuterRect();
  const std::size_t n = static_cast<std::size_t>(outer.Width()) * outer.Height();
  const bool wide = mImage.bits == 16;
  tile.SetBitsPerPixel(wide ? 48 : 24);
  tile.SetLayout(ETileLayout::kPlanar);
  // Room for three planes: an outer rectangle of 78 x 69 has n = 5382, so 16-bit samples take 3 *
  // 5382 * 2 = 32292 bytes.
  CMemoryBlock& colour =
      data->EnsureBuffer(ETileBuffer::kColour, GetAllocator(), 3 * n * (wide ? 2 : 1));
  // Runs on across the planes without a reset, which puts plane c at c * n, where WriteTile looks
  // for it.
  std::size_t i = 0;
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = outer.top; y < outer.bottom; ++y) {
      for (int32_t x = outer.left; x < outer.right; ++x, ++i) {
        if (wide) {
          colour.GetAs<uint16_t>()[i] = mImage.At(c, x, y);
        } else {
          colour.GetBytes()[i] = static_cast<uint8_t>(mImage.At(c, x, y));
        }
      }
    }
  }
  CopyPlane(tile, *data, ETileBuffer::kSelectionMask, mImage.mask);
  CopyPlane(tile, *data, ETileBuffer::kInputTransparency, mImage.transparency);
  data->EnsureBuffer(ETileBuffer::kAuxiliary, GetAllocator(), n).Fill(7);
  return true;
}

bool CTestImageProvider::WriteTile(CImageTile& tile) {
  CImagePSTileData* data = GetPSTileData(tile);
  if (data == nullptr) return false;
  ++mWritten;
  // Shows whether the plane that LoadTile attached was still there at write-back.
  if (data->HasBuffer(ETileBuffer::kAuxiliary)) ++mWrittenWithAuxiliary;
  const CRect outer = tile.GetOuterRect();
  const CRect cell = tile.GetCellRect();
  const std::size_t n = static_cast<std::size_t>(outer.Width()) * outer.Height();
  const CMemoryBlock& colour = data->GetColourBuffer();
  for (int c = 0; c < 3; ++c) {
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
      for (int32_t x = cell.left; x < cell.right; ++x) {
        // With an outer rectangle at (10, 20), 30 wide and 30 high, green of (12, 21) is at 900 +
        // 30 + 2 = 932.
        const std::size_t i = c * n + static_cast<std::size_t>(y - outer.top) * outer.Width() +
                              (x - outer.left);
        mOutput.At(c, x, y) = mImage.bits == 16 ? colour.GetAs<uint16_t>()[i] : colour.GetBytes()[i];
      }
    }
  }
  return true;
}

void CTestImageProvider::CopyPlane(CImageTile& tile, CImagePSTileData& data, ETileBuffer which,
                                   const std::vector<uint8_t>& plane) {
  // An image without this plane gives a tile without the buffer. Otherwise the plane must cover
  // the whole image, as it is indexed by image width.
  if (plane.empty()) return;
  const CRect outer = tile.GetOuterRect();
  const std::size_t n = static_cast<std::size_t>(outer.Width()) * outer.Height();
  CMemoryBlock& block = data.EnsureBuffer(which, GetAllocator(), n);
  std::size_t i = 0;
  for (int32_t y = outer.top; y < outer.bottom; ++y) {
    for (int32_t x = outer.left; x < outer.right; ++x, ++i) {
      block.GetBytes()[i] = plane[static_cast<std::size_t>(y) * mImage.width + x];
    }
  }
}

CParameterDefinitions CTestDefinitions::CopyParameterDefinitions() const {
  ++copies;
  return FilterDefinitions();
}

CValueDataList ToValueList(const CParameterList& parameters) {
  CValueDataList list;
  for (const CParameterValue& value : parameters) {
    CValueData data;
    data.SetId(value.GetId());
    // Just the value under kNoIndex is read; values under other indices are not carried over.
    data.SetValue(value.GetValueAt(CParameterValue::kNoIndex));
    list.Add(data);
  }
  return list;
}
