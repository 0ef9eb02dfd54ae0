// Where a drop-down's popup goes and how large it is: below its field, or above it when
// there is more room there and the list does not fit below; as wide as the field (or a
// width of its own) and as tall as its list, within the work area of the monitor on
// both axes, with room for a scroll bar where the list must scroll. Portable
// arithmetic: the drop-down supplies the screen rectangles and lays its list out
// through a callback. [UI thread]
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/Geometry.h"

struct CListSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct CPopupPlacementRequest {
  CRect field;              // the field on the screen
  CRect workArea;           // of the monitor nearest the field's dialog
  CRect current;            // the popup's rectangle now, on the screen
  int32_t popupWidth = 0;   // 0: the field's width
  int32_t maxHeight = 0;    // 0: no limit
  int32_t horzInsets = 0;   // the list's left and right offsets and twice its margin
  int32_t vertInsets = 0;   // the same at the top and bottom
  bool fitRowsToWidth = false;  // the list lays its rows out for a given width
  bool placing = false;     // choose the side and the left edge anew
  bool move = false;        // take the computed left edge even when it lies further right
};

class CPopupPlacement {
 public:
  // Room a scroll bar takes beside or below the list.
  static constexpr int32_t kScrollBarRoom = 17;

  // Lays the rows out for a width (-1: without one) and answers the natural size.
  using LayoutRows = std::function<CListSize(int32_t width)>;

  // The popup's new rectangle on the screen.
  static CRect Compute(const CPopupPlacementRequest& request, const LayoutRows& layout);
};
