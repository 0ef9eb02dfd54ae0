// The view over the real noise filter and scheduler: new values render the visible
// tiles of the zoom's level, the progress runs up to 100 and the shown pixels are those
// of a silent render with the same values at that level; results of older values are
// never shown as current, at any level; the path without a full-size source.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window/ViewFixtures.h"

namespace {

constexpr CRect kClient{0, 0, 603, 403};  // a first pane of 600 by 400

// The shown result of every visible tile is the silent render's.
void ExpectShownEqualsSilent(CRenderRig& rig, int32_t level, const CValueDataList& values) {
  ASSERT_EQ(rig.view.GetLevelPercent(), level);
  const std::vector<uint64_t> silent = rig.SilentRender(level, values);
  const std::vector<uint64_t> shown = rig.ShownResults();
  CImage& result = rig.view.GetResultImage();
  int32_t visible = 0;
  for (int32_t i = 0; i < result.GetTileCount(); ++i) {
    if (!rig.view.IsTileVisible(result.GetTile(i))) continue;
    ++visible;
    EXPECT_NE(silent[i], 0u) << "tile " << i;
    EXPECT_EQ(shown[i], silent[i]) << "tile " << i << " at level " << level;
  }
  EXPECT_GT(visible, 0);
}

}  // namespace

TEST(ImageViewRender, NewValuesRenderTheVisibleTilesUpToOneHundred) {
  CRenderRig rig(1800, 1300, kClient);
  const CValueDataList values = ViewValues({{'stvK', 60}, {'stvB', 10}});
  rig.view.SetParameters(values, false);
  EXPECT_GT(rig.filter.GetQueuedCount(nullptr), 0);
  ASSERT_TRUE(rig.RunUntilIdle());
  EXPECT_EQ(rig.view.GetVisibleProgress(), 100);
  EXPECT_FALSE(rig.view.IsProgressShown());
  EXPECT_EQ(rig.view.GetLastShownProgress(), -1);
  ASSERT_FALSE(rig.progressTexts.empty());
  EXPECT_EQ(rig.progressTexts.front(), "0%");
  for (size_t i = 1; i < rig.progressTexts.size(); ++i) {
    EXPECT_GE(std::atoi(rig.progressTexts[i].c_str()), std::atoi(rig.progressTexts[i - 1].c_str()));
  }
  ExpectShownEqualsSilent(rig, 100, values);

  // Changed values are filtered again; the unchanged filter area is not.
  const CValueDataList next = ViewValues({{'stvK', 20}});
  rig.view.SetParameters(next, false);
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 100, next);
}

TEST(ImageViewRender, SameValuesWithAnotherQualityQueueNothing) {
  CRenderRig rig(1800, 1300, kClient);
  const CValueDataList values = ViewValues({{'stvK', 60}});
  rig.view.SetParameters(values, false);
  ASSERT_TRUE(rig.RunUntilIdle());
  rig.view.SetParameters(values, true);
  EXPECT_EQ(rig.filter.GetQueuedCount(nullptr), 0);
  rig.view.SetZoom(50.0f, nullptr);
  ASSERT_EQ(rig.view.GetLevelPercent(), 50);
  rig.Paint();
  EXPECT_GT(rig.filter.GetQueuedCount(&rig.view.GetResultImage()), 0);
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 50, values);
}

// A result of the half-size level computed with older values has finished (and waits
// to be collected) when new values arrive at the full size; back at the half size
// before the full size is done, that result must not be shown as current.
TEST(ImageViewRender, OlderResultsAreNeverShownAsCurrentAtAnyLevel) {
  CRenderRig rig(1800, 1300, kClient);
  const CValueDataList older = ViewValues({{'stvK', 100}, {'stvL', 100}});
  const CValueDataList newer = ViewValues({{'stvK', 0}, {'stvL', 0}});
  rig.paintOnRedraw = false;
  rig.view.SetZoom(50.0f, nullptr);
  rig.view.SetParameters(older, true);
  ASSERT_EQ(rig.view.GetLevelPercent(), 50);
  CImage& half = rig.view.GetResultImage();
  ASSERT_TRUE(rig.TickUntil([&] { return rig.filter.IsFinished(&half.GetTile(0)); }));
  ASSERT_TRUE(rig.IsPending());

  rig.view.SetZoom(100.0f, nullptr);
  rig.view.SetParameters(newer, true);
  EXPECT_FALSE(rig.filter.IsFinished(&half.GetTile(0)));
  rig.view.SetZoom(50.0f, nullptr);
  rig.paintOnRedraw = true;
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 50, newer);

  rig.view.SetZoom(100.0f, nullptr);
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 100, newer);
}

TEST(ImageViewRender, WithoutFullSizeSourceTheHalfSizeLevelRenders) {
  CRenderRig rig(3600, 2600, kClient, true);
  ASSERT_FALSE(rig.view.HasFullSizeSource());
  rig.view.SetZoom(100.0f, nullptr);
  EXPECT_EQ(rig.view.GetZoom(), 50.0f);
  const CValueDataList values = ViewValues({{'stvK', 70}});
  rig.view.SetParameters(values, false);
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 50, values);
  // A repaint shows the filtered tiles again, not the cache's unfiltered pixels.
  rig.Paint();
  ExpectShownEqualsSilent(rig, 50, values);
  // Tiles scrolled out of view keep no bitmap, and are rendered again when they return.
  CImage& result = rig.view.GetResultImage();
  rig.view.SetScrollOffset(CPoint{-10000, -10000});
  rig.view.ClampScroll();
  rig.Paint();
  ASSERT_FALSE(rig.view.IsTileVisible(result.GetTile(0)));
  EXPECT_FALSE(rig.provider.HasTileBitmap(result.GetTile(0)));
  EXPECT_TRUE(result.GetTile(0).GetFlag());
  ASSERT_TRUE(rig.RunUntilIdle());
  rig.view.SetScrollOffset(CPoint{0, 0});
  ASSERT_TRUE(rig.RunUntilIdle());
  ExpectShownEqualsSilent(rig, 50, values);
  // The original pane's tiles can be rebuilt from the cache: their bitmaps go at once.
  rig.view.SetSplitMode(kSplitVertical);
  rig.Paint();
  CImage& original = rig.view.GetOriginalImage();
  for (int32_t i = 0; i < original.GetTileCount(); ++i) EXPECT_FALSE(rig.provider.HasTileBitmap(original.GetTile(i)));
}
