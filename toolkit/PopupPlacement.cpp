/*
 * Sizes the list first and picks the side afterwards, because that choice needs the final height.
 * The layout callback runs once, or a second time in the fitted case when the rows are too tall
 * and must leave room for a scroll bar. Insets come off before the content is measured and go back
 * on at the end. Nothing is kept between calls.
 */
#include "toolkit/PopupPlacement.h"

#include <algorithm>

CRect CPopupPlacement::Compute(const CPopupPlacementRequest& r, const LayoutRows& layout) {
  const CRect& work = r.workArea;
  const int32_t spaceAbove = r.field.top - work.top;
  const int32_t spaceBelow = work.bottom - r.field.bottom;

  const int32_t wanted = r.popupWidth != 0 ? r.popupWidth : r.field.Width();
  const int32_t availableWidth = std::min(wanted, work.Width()) - r.horzInsets;
  int32_t availableHeight = std::max(spaceAbove, spaceBelow);
  if (r.maxHeight != 0) availableHeight = std::min(availableHeight, r.maxHeight);
  availableHeight -= r.vertInsets;

  CListSize natural;
  int32_t contentWidth = 0;
  if (r.fitRowsToWidth) {
    natural = layout(availableWidth);
    if (natural.height > availableHeight) natural = layout(availableWidth - kScrollBarRoom);
    contentWidth = availableWidth;
  } else {
    natural = layout(-1);
    contentWidth = natural.width + (natural.height > availableHeight ? kScrollBarRoom : 0);
    contentWidth = std::max(contentWidth, availableWidth);
  }
  contentWidth = std::max(0, std::min(contentWidth, work.Width() - r.horzInsets));
  // A list cut in width also needs room for a bar below it.
  int32_t contentHeight = natural.height + (contentWidth < natural.width ? kScrollBarRoom : 0);
  contentHeight = std::max(0, std::min(contentHeight, availableHeight));
  const int32_t width = contentWidth + r.horzInsets;
  const int32_t height = contentHeight + r.vertInsets;

  if (!r.placing) return CRect{r.current.left, r.current.top, r.current.left + width, r.current.top + height};
  // With 280 pixels below and 700 above, a height of 300 goes above and 250 stays below.
  const bool above = spaceBelow < height && spaceBelow < spaceAbove;
  const int32_t top = above ? r.field.top - height : r.field.bottom;
  // Inside the work area on both sides: a popup wider than its field must not start
  // left of the monitor either.
  const int32_t x = std::max(work.left, std::min(r.field.left, work.right - width));
  // Without move, the popup may shift left of its present edge but not right.
  const int32_t left = (r.move || x < r.current.left) ? x : r.current.left;
  return CRect{left, top, left + width, top + height};
}
