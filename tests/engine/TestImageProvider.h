// A provider of host-pixel tiles over a test image, for the tests and benchmarks that
// run the product's filters through the scheduler: tiles load the image's planar
// samples (with its mask and transparency, and an auxiliary plane) and write their
// cells into an output copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FilterParameters.h"
#include "engine/ImageFilterValueProvider.h"
#include "engine/TestImages.h"
#include "image/FakeImageProvider.h"
#include "model/ValueList.h"

class CImagePSTileData;

class CTestImageProvider : public CFakeImageProvider {
 public:
  CTestImageProvider(CGenericMemoryAllocator& allocator, const CTestImage& image)
      : CFakeImageProvider(allocator, image.width, image.height), mImage(image), mOutput(image) {}

  const CTestImage& Output() const { return mOutput; }
  int32_t Written() const { return mWritten; }
  // Tiles written back with their auxiliary plane still attached.
  int32_t WrittenWithAuxiliary() const { return mWrittenWithAuxiliary; }

  std::unique_ptr<CImageTileArray> NewTiles(int32_t count) override;
  bool LoadTile(CImageTile& tile) override;
  bool WriteTile(CImageTile& tile) override;

 private:
  void CopyPlane(CImageTile& tile, CImagePSTileData& data, ETileBuffer which,
                 const std::vector<uint8_t>& plane);

  const CTestImage& mImage;
  CTestImage mOutput;
  int32_t mWritten = 0;
  int32_t mWrittenWithAuxiliary = 0;
};

// The application's part: the definitions of the filter's parameters as the
// application defines them, counting how often the filter copies them.
class CTestDefinitions : public CImageFilterValueProvider {
 public:
  CValue GetValue(int32_t) const override { return CValue(); }
  CParameterDefinitions CopyParameterDefinitions() const override;
  mutable int32_t copies = 0;
};

// The engine's parameter list as the application's value list (plain values only).
CValueDataList ToValueList(const CParameterList& parameters);
