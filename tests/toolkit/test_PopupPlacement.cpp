// Where a drop-down's popup goes on a fake work area of 1280 x 1024: below its field or
// above it near the bottom edge, the 17-pixel allowances for scroll bars, the left
// edge kept inside the work area on both sides; and the item texts of the editable
// drop-down (the typed-prefix filter and the sort order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ItemTexts.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/PopupPlacement.h"

namespace {

// A list of rows 20 pixels high; fitted to a width, its rows wrap into more lines.
struct CFakeList {
  int32_t rows = 0;
  int32_t naturalWidth = 150;
  int32_t wrapBelow = 0;  // fitted to a width below this, every row takes two lines
  std::vector<int32_t> widthsAsked;

  CListSize Layout(int32_t width) {
    widthsAsked.push_back(width);
    const int32_t lines = (width >= 0 && width < wrapBelow) ? 2 : 1;
    return CListSize{width >= 0 ? width : naturalWidth, rows * 20 * lines};
  }
};

CPopupPlacementRequest Request(CRect field) {
  CPopupPlacementRequest r;
  r.field = field;
  r.workArea = CRect{0, 0, 1280, 1024};
  r.horzInsets = 2;
  r.vertInsets = 2;
  r.maxHeight = 2000;
  r.placing = true;
  r.move = true;
  return r;
}

CRect Place(const CPopupPlacementRequest& r, CFakeList& list) {
  return CPopupPlacement::Compute(r, [&list](int32_t width) { return list.Layout(width); });
}

TEST(PopupPlacement, GoesBelowOrAboveTheFieldAndStaysInsideTheWorkArea) {
  struct Case {
    const char* what;
    CRect field;
    int32_t rows;
    int32_t naturalWidth;
    const char* expected;
  };
  const Case cases[] = {
      {"room below", {100, 100, 300, 122}, 10, 150, "100,122,300,324"},
      {"near the bottom: above", {100, 900, 300, 922}, 10, 150, "100,698,300,900"},
      {"fits below even near the bottom", {100, 900, 300, 922}, 4, 150, "100,922,300,1004"},
      {"less room above than below: below, cut", {100, 400, 300, 422}, 40, 150, "100,422,300,1024"},
      {"an empty list: the insets alone", {100, 100, 300, 122}, 0, 150, "100,122,300,124"},
      {"wider than the field near the right edge", {1000, 100, 1200, 122}, 5, 400, "878,122,1280,224"},
      {"a field partly left of the screen", {-50, 100, 150, 122}, 5, 100, "0,122,200,224"},
      // Wider than the screen: as wide as the work area, a bar below the rows.
      {"wider than the screen", {100, 100, 300, 122}, 5, 3000, "0,122,1280,241"},
  };
  for (const Case& c : cases) {
    CFakeList list;
    list.rows = c.rows;
    list.naturalWidth = c.naturalWidth;
    EXPECT_EQ(RectText(Place(Request(c.field), list)), c.expected) << c.what;
  }
}

TEST(PopupPlacement, AListTallerThanTheRoomGetsAScrollBarAndTheAvailableHeight) {
  // 60 rows (1200 pixels) under a field at the top: 902 pixels below, less the insets.
  CFakeList list;
  list.rows = 60;
  list.naturalWidth = 190;
  const CRect popup = Place(Request(CRect{100, 100, 300, 122}), list);
  EXPECT_EQ(popup.Height(), 902);
  EXPECT_EQ(popup.bottom, 1024);
  // 190 + 17 for the bar beside it is wider than the field's 198.
  EXPECT_EQ(popup.Width(), 190 + 17 + 2);

  // A maximum height limits the room.
  CPopupPlacementRequest limited = Request(CRect{100, 100, 300, 122});
  limited.maxHeight = 300;
  EXPECT_EQ(Place(limited, list).Height(), 300);
}

TEST(PopupPlacement, AListFittedToTheWidthIsLaidOutAgainForTheScrollBar) {
  CFakeList list;
  list.rows = 30;       // 600 pixels at one line a row
  list.wrapBelow = 190;  // two lines a row once the bar takes its 17 pixels
  CPopupPlacementRequest r = Request(CRect{100, 600, 300, 622});  // 600 above, 402 below
  r.fitRowsToWidth = true;
  const CRect popup = Place(r, list);
  EXPECT_EQ(list.widthsAsked, (std::vector<int32_t>{198, 181}));
  EXPECT_EQ(popup.Width(), 200);
  EXPECT_EQ(popup.Height(), 600);  // the available height above, insets included
  EXPECT_EQ(popup.bottom, 600);
}

TEST(PopupPlacement, WithoutPlacingOnlyTheSizeChangesAndTheLeftEdgeMovesOnlyLeftUnlessAsked) {
  CFakeList list;
  list.rows = 5;
  CPopupPlacementRequest r = Request(CRect{100, 100, 300, 122});
  r.current = CRect{40, 500, 240, 600};
  r.placing = false;
  EXPECT_EQ(RectText(Place(r, list)), "40,500,240,602");

  r.placing = true;
  r.move = false;
  EXPECT_EQ(Place(r, list).left, 40);  // 100 lies right of the popup: it keeps its edge
  r.current.left = 150;
  EXPECT_EQ(Place(r, list).left, 100);  // 100 lies left of it: taken
}

TEST(ItemTexts, TheTypedPrefixMatchesWithoutRegardToCase) {
  const std::vector<std::string> items{"Abc", "abd", "xab"};
  EXPECT_EQ(TextsWithPrefix(items, "ab"), (std::vector<std::string>{"Abc", "abd"}));
  EXPECT_EQ(TextsWithPrefix(items, "AB"), (std::vector<std::string>{"Abc", "abd"}));
  EXPECT_EQ(TextsWithPrefix(items, ""), items);
  EXPECT_TRUE(TextsWithPrefix(items, "abcd").empty());
  // GBK bytes are compared as they are: "标准" (B1EA D7BC) and "标记" (B1EA BCC7).
  const std::vector<std::string> chinese{"\xB1\xEA\xD7\xBC", "\xB1\xEA\xBC\xC7", "Standard"};
  EXPECT_EQ(TextsWithPrefix(chinese, "\xB1\xEA").size(), 2u);
  EXPECT_EQ(LowerAscii("\xB1\xEA" "AbC"), "\xB1\xEA" "abc");
}

TEST(ItemTexts, SortsInAscendingByteOrder) {
  EXPECT_EQ(SortedTexts({"b", "B", "a", "\xB1\xEA", "A"}),
            (std::vector<std::string>{"A", "B", "a", "b", "\xB1\xEA"}));
}

}  // namespace
