// The image view and the zoom bar in the filter window over the headless backend: where
// the window places them, the first zoom and the view's release, the split buttons and
// the quality reaching the view, the zoom commands' menu states, and the navigator
// linked with the view in its group.
#include <gtest/gtest.h>

#include "WindowFixtures.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "window/ImageNavigator.h"
#include "window/ImageView.h"
#include "window/ImageViewZoom.h"

namespace {

class FilterWindowView : public CWindowTest {};

}  // namespace

TEST_F(FilterWindowView, ViewAndZoomBarSitInThePreviewGroup) {
  Run({[&] {
    CImageView* view = window->GetImageView();
    CImageViewZoom* bar = window->GetZoomBar();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(bar, nullptr);
    const CRect group = ClientRectOf(window->GetPreviewGroup());
    const CRect placed = ClientRectOf(view);
    // Five pixels in from the group's sides, below its caption bar, 35 above its bottom.
    EXPECT_EQ(placed.left, group.left + 5);
    EXPECT_EQ(placed.right, group.right - 5);
    EXPECT_EQ(placed.bottom, group.bottom - 35);
    EXPECT_GT(placed.top, group.top + 20);
    // The bar: 260 wide, centred, its bottom 7 pixels above the group's.
    EXPECT_EQ(*bar->GetRect(), (CRect{425, 716, 685, 737}));
    EXPECT_EQ((bar->GetRect()->left + bar->GetRect()->right) / 2, (group.left + group.right) / 2);
    EXPECT_EQ(bar->GetImageView(), view);
    EXPECT_EQ(view->GetZoomBar(), bar);
    // The product's window opens at 100 %, then lets the view draw images.
    EXPECT_TRUE(view->IsReady());
    EXPECT_EQ(view->GetZoom(), 100.0f);
  }});
}

TEST_F(FilterWindowView, SplitButtonsAndZoomCommandStatesFollowTheView) {
  Run({[&] {
    CImageView* view = window->GetImageView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSplitMode(), kSplitNone);
    window->GetSplitButton(kSplitVertical)->OnClick(CPoint{});
    EXPECT_EQ(window->GetSplitMode(), kSplitVertical);
    EXPECT_EQ(view->GetSplitMode(), kSplitVertical);
    EXPECT_EQ(view->GetCaptionCounter(), 10);
    window->GetSplitButton(kSplitNone)->OnClick(CPoint{});
    EXPECT_EQ(view->GetSplitMode(), kSplitNone);

    // The view's menu asks the window: zoom in only below 800, zoom out only above 10.
    EXPECT_TRUE(view->IsContextItemEnabled(kCommandZoomIn));
    view->SetZoom(800.0f, nullptr);
    EXPECT_FALSE(view->IsContextItemEnabled(kCommandZoomIn));
    EXPECT_TRUE(view->IsContextItemEnabled(kCommandZoomOut));
    view->SetZoom(10.0f, nullptr);
    EXPECT_FALSE(view->IsContextItemEnabled(kCommandZoomOut));
    EXPECT_TRUE(view->IsContextItemChecked(kCommandFullView));
    EXPECT_FALSE(view->IsContextItemChecked(kCommandVerticalSplit));
  }});
}

TEST_F(FilterWindowView, TheNavigatorSitsInItsGroupLinkedWithTheView) {
  Run({[&] {
    CImageNavigator* navigator = window->GetNavigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->GetParent(), window->GetNavigatorGroup());
    EXPECT_EQ(navigator->GetImageView(), window->GetImageView());
    EXPECT_EQ(window->GetImageView()->GetNavigator(), navigator);
    const CRect placed = ClientRectOf(navigator);
    // Its preferred height; across, the group's width less the insets (the side
    // column is narrower than the preferred 220).
    EXPECT_EQ(placed.Height(), 220);
    const CRect group = ClientRectOf(window->GetNavigatorGroup());
    EXPECT_EQ(placed.left, group.left + 5);
    EXPECT_EQ(placed.right, group.right - 5);
    EXPECT_GE(placed.top, group.top);
    EXPECT_LE(placed.bottom, group.bottom);
    // Centred in the side column, at its bottom.
    const CRect side = ClientRectOf(window->GetSideGroup());
    EXPECT_NEAR((placed.left + placed.right) / 2, (side.left + side.right) / 2, 1);
    EXPECT_GT(placed.top, side.top + (side.bottom - side.top) / 2);
    EXPECT_EQ(navigator->GetImage().GetTileSize(), 600);
    EXPECT_EQ(navigator->GetImage().GetTileMargin(), 32);
  }});
}
