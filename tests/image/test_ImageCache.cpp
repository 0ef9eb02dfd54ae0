// The image cache of a cacheable provider: what is cached, where its pixels come from,
// how tiles are served from it, and that failures leave it as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "CountingAllocator.h"
#include "FakeImageProvider.h"
#include "ImageTestSupport.h"
#include "image/Image.h"

namespace {

// Three full-size tiles in a row.
constexpr CImageSpec kFull{1400, 650, 1.0f, 600, 92};
constexpr CImageSpec kHalf{1400, 650, 0.5f, 300, 46};
constexpr CImageSpec kQuarter{1400, 650, 0.25f, 150, 23};

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mProvider.CacheSourceImage()); }

  bool Add(const CImageSpec& spec) { return mProvider.AddImage(*MakeImage(mProvider, spec, false)); }
  bool Contains(const CImageSpec& spec) {
    return mProvider.ContainsImage(*MakeImage(mProvider, spec, false));
  }
  bool Remove(const CImageSpec& spec) {
    auto image = MakeImage(mProvider, spec, false);
    return mProvider.RemoveImage(image.get());
  }
  const CCacheImage& Entry(const CImageSpec& spec) {
    auto image = MakeImage(mProvider, spec, false);
    for (const CCacheImage& entry : mProvider.GetCache()) {
      if (entry.IsSameGeometry(*image)) return entry;
    }
    throw std::logic_error("not cached");
  }

  CCountingAllocator mAllocator;
  CFakeImageProvider mProvider{mAllocator, 1400, 650};
};

TEST_F(ImageCacheTest, SourceImageIsFullSizeReducedDepthAndLoadedOnce) {
  ASSERT_EQ(mProvider.GetCache().size(), 1u);
  const CCacheImage& source = mProvider.GetCache().front();
  EXPECT_EQ(source.GetScale(), 1.0f);
  EXPECT_EQ(source.GetTileSize(), 600);
  EXPECT_EQ(source.GetTileMargin(), 92);
  EXPECT_TRUE(source.GetReducedDepth());
  EXPECT_EQ(source.GetTileFactory(), &mProvider);
  EXPECT_EQ(mProvider.GetLoadCount(), source.GetTileCount());
}

TEST_F(ImageCacheTest, AddingTheSameGeometryTwiceKeepsOneEntry) {
  EXPECT_TRUE(Add(kHalf));
  EXPECT_TRUE(Add(kHalf));
  EXPECT_TRUE(Add(kFull));
  EXPECT_EQ(mProvider.GetCache().size(), 2u);
  EXPECT_TRUE(Contains(kHalf));
  EXPECT_FALSE(Contains(kQuarter));
}

TEST_F(ImageCacheTest, ReducedImagesNeverAskTheSource) {
  const int32_t loads = mProvider.GetLoadCount();
  EXPECT_TRUE(Add(kHalf));
  EXPECT_TRUE(Add(kQuarter));
  EXPECT_EQ(mProvider.GetLoadCount(), loads);
  // Newest first.
  EXPECT_EQ(mProvider.GetCache().front().GetScale(), 0.25f);
}

TEST_F(ImageCacheTest, QuarterComesFromHalfWhenTheFullSizeSourceIsGone) {
  ASSERT_TRUE(Remove(kFull));
  ASSERT_TRUE(Add(kHalf));  // from the source, at half rate
  const int32_t loads = mProvider.GetLoadCount();
  ASSERT_TRUE(Add(kQuarter));
  EXPECT_EQ(mProvider.GetLoadCount(), loads);
  const CImageTile& half = Entry(kHalf).GetTile(0);
  const CImageTile& quarter = Entry(kQuarter).GetTile(0);
  EXPECT_EQ(ReadSample(quarter, ETileBuffer::kColour, 5, 7, 1),
            ReadSample(half, ETileBuffer::kColour, 11, 15, 1));
}

// A full-size image of the same depth is the first choice even when a closer,
// newer level exists; an image of the other depth is never a source.
TEST_F(ImageCacheTest, SamplingSourceChoice) {
  ASSERT_TRUE(Add(kHalf));
  ASSERT_TRUE(Add(kQuarter));
  const CImageSpec eighth{1400, 650, 0.125f, 75, 11};
  ASSERT_TRUE(Add(eighth));
  EXPECT_EQ(ReadSample(Entry(eighth).GetTile(0), ETileBuffer::kColour, 0, 0, 0),
            CFakeImageProvider::SourceSample(4, 4, 0, 8));

  const int32_t loads = mProvider.GetLoadCount();
  const CImageSpec wideHalf{1400, 650, 0.5f, 300, 46, false};
  ASSERT_TRUE(Add(wideHalf));
  EXPECT_EQ(mProvider.GetLoadCount(), loads + Entry(wideHalf).GetTileCount());
}

TEST_F(ImageCacheTest, FailingLoadLeavesTheCacheAsItWas) {
  ASSERT_TRUE(Remove(kFull));
  const int64_t live = mAllocator.GetLive();
  const int32_t deleted = mProvider.GetDeleteTilesCount();
  const int32_t loads = mProvider.GetLoadCount();
  mProvider.FailLoadsFrom(2);  // the second tile of three
  EXPECT_FALSE(Add(kFull));
  EXPECT_EQ(mProvider.GetLoadCount(), loads + 2);
  EXPECT_TRUE(mProvider.GetCache().empty());
  EXPECT_EQ(mAllocator.GetLive(), live);
  EXPECT_EQ(mProvider.GetDeleteTilesCount(), deleted + 1);
}

// Memory running out halfway through a fill, or any other error of the source, never
// leaves a half-filled entry behind: out of memory is a failed fill, anything else
// passes on to the caller.
TEST_F(ImageCacheTest, ErrorsWhileFillingRemoveTheNewEntry) {
  const int64_t live = mAllocator.GetLive();
  mAllocator.FailAllocation(5);  // the third tile
  EXPECT_FALSE(Add(kQuarter));
  EXPECT_FALSE(Contains(kQuarter));

  mAllocator.FailAllocation(0);
  ASSERT_TRUE(Remove(kFull));
  mProvider.onLoad = [](const CImageTile& tile) {
    if (tile.GetIndex() == 2) throw std::runtime_error("source error");
  };
  EXPECT_THROW(Add(kFull), std::runtime_error);
  EXPECT_TRUE(mProvider.GetCache().empty());
  EXPECT_LE(mAllocator.GetLive(), live);
  EXPECT_EQ(mAllocator.GetLive(), 0);
}

TEST_F(ImageCacheTest, RemoveOneOrEvery) {
  ASSERT_TRUE(Add(kHalf));
  EXPECT_FALSE(Remove(kQuarter));
  EXPECT_TRUE(Remove(kHalf));
  EXPECT_FALSE(Contains(kHalf));
  EXPECT_EQ(mProvider.GetCache().size(), 1u);
  ASSERT_TRUE(Add(kHalf));
  EXPECT_TRUE(mProvider.RemoveImage(nullptr));
  EXPECT_TRUE(mProvider.GetCache().empty());
  EXPECT_EQ(mAllocator.GetLive(), 0);
}

// Released entries stay listed but hold nothing: they are neither reported as cached
// nor used as a source, and adding their geometry fills them afresh.
TEST_F(ImageCacheTest, ReleasedEntriesCountAsAbsent) {
  ASSERT_TRUE(Add(kHalf));
  mProvider.ReleaseAllTiles();
  EXPECT_EQ(mProvider.GetCache().size(), 2u);
  for (const CCacheImage& entry : mProvider.GetCache()) EXPECT_EQ(entry.GetTileCount(), 0);
  EXPECT_EQ(mAllocator.GetLive(), 0);
  EXPECT_FALSE(Contains(kFull));

  auto view = MakeImage(mProvider, kFull);
  const int32_t loads = mProvider.GetLoadCount();
  EXPECT_TRUE(view->GetTile(1).LoadPixels());
  EXPECT_EQ(mProvider.GetLoadCount(), loads + 1);

  ASSERT_TRUE(Add(kQuarter));  // no filled source: from the source itself
  EXPECT_GT(mProvider.GetLoadCount(), loads + 1);
  ASSERT_TRUE(Add(kFull));
  EXPECT_TRUE(Contains(kFull));
  EXPECT_EQ(mProvider.GetCache().size(), 3u);
}

TEST_F(ImageCacheTest, EveryRequestForACachedTileGetsAFullCopy) {
  auto first = MakeImage(mProvider, kFull);
  auto second = MakeImage(mProvider, kFull);
  const int32_t loads = mProvider.GetLoadCount();
  const CImageTile& cached = Entry(kFull).GetTile(1);
  for (CImage* image : {first.get(), second.get()}) {
    CImageTile& tile = image->GetTile(1);
    ASSERT_TRUE(tile.LoadPixels());
    ASSERT_TRUE(tile.LoadPixels());  // again, into a tile that holds pixels already
    EXPECT_EQ(tile.GetBitsPerPixel(), cached.GetBitsPerPixel());
    for (ETileBuffer which : {ETileBuffer::kColour, ETileBuffer::kAuxiliary}) {
      const CMemoryBlock& copy = tile.GetData()->GetBuffer(which);
      const CMemoryBlock& original = cached.GetData()->GetBuffer(which);
      ASSERT_EQ(copy.GetSize(), original.GetSize());
      EXPECT_NE(copy.GetBytes(), original.GetBytes());
      EXPECT_EQ(std::memcmp(copy.GetBytes(), original.GetBytes(), copy.GetSize()), 0);
    }
  }
  EXPECT_EQ(mProvider.GetLoadCount(), loads);
  EXPECT_TRUE(cached.GetData()->HasBuffer(ETileBuffer::kColour));
}

TEST_F(ImageCacheTest, ServingATileKeepsItsAuxiliaryPlaneAndReplacesTheRest) {
  auto view = MakeImage(mProvider, kFull);
  CImageTile& tile = view->GetTile(0);
  ASSERT_TRUE(tile.LoadPixels());
  CImageTileData& data = *tile.GetData();
  const uint8_t* auxiliary = data.GetBuffer(ETileBuffer::kAuxiliary).GetBytes();
  data.GetBuffer(ETileBuffer::kColour).Fill(0x5A);
  tile.SetBitsPerPixel(8);
  ASSERT_TRUE(tile.LoadPixels());
  EXPECT_EQ(data.GetBuffer(ETileBuffer::kAuxiliary).GetBytes(), auxiliary);
  EXPECT_EQ(tile.GetBitsPerPixel(), 24);
  EXPECT_EQ(ReadSample(tile, ETileBuffer::kColour, 1, 2, 2), CFakeImageProvider::SourceSample(1, 2, 2, 8));
}

// A tile of the cached image itself is served in place: its buffers are not freed and
// copied onto themselves.
TEST_F(ImageCacheTest, ACachedTileServesItself) {
  CImageTile& cached = Entry(kFull).GetTile(2);
  const uint8_t* colour = cached.GetData()->GetBuffer(ETileBuffer::kColour).GetBytes();
  const int32_t loads = mProvider.GetLoadCount();
  EXPECT_TRUE(mProvider.GetTilePixels(cached));
  EXPECT_EQ(cached.GetData()->GetBuffer(ETileBuffer::kColour).GetBytes(), colour);
  EXPECT_EQ(mProvider.GetLoadCount(), loads);
  cached.ReleasePixels();
  EXPECT_TRUE(mProvider.GetTilePixels(cached));
  EXPECT_EQ(mProvider.GetLoadCount(), loads + 1);
}

TEST_F(ImageCacheTest, TilesOfAnUncachedGeometryLoadFromTheSource) {
  auto render = MakeImage(mProvider, {1400, 650, 1.0f, 600, 64});
  const int32_t loads = mProvider.GetLoadCount();
  ASSERT_TRUE(render->GetTile(2).LoadPixels());
  EXPECT_EQ(mProvider.GetLoadCount(), loads + 1);
}

TEST_F(ImageCacheTest, OutOfMemoryWhileServingATileLeavesItWithoutPixels) {
  auto view = MakeImage(mProvider, kFull);
  CImageTile& tile = view->GetTile(0);
  ASSERT_TRUE(tile.LoadPixels());
  mAllocator.FailAllocation(1);
  EXPECT_FALSE(tile.LoadPixels());
  EXPECT_FALSE(tile.GetData()->HasBuffer(ETileBuffer::kColour));
  EXPECT_FALSE(tile.GetData()->HasBuffer(ETileBuffer::kSelectionMask));
}

TEST(ImageCacheLifetime, DestroyingTheProviderFreesEveryBuffer) {
  CCountingAllocator allocator;
  for (bool clearsItself : {true, false}) {
    {
      CFakeImageProvider provider(allocator, 900, 700);
      provider.clearCacheOnDestruction = clearsItself;
      ASSERT_TRUE(provider.CacheSourceImage());
      ASSERT_TRUE(provider.AddImage(*MakeImage(provider, {900, 700, 0.5f, 300, 46}, false)));
      EXPECT_GT(allocator.GetLive(), 0);
    }
    EXPECT_EQ(allocator.GetLive(), 0) << clearsItself;
  }
}

}  // namespace
