/*
 * Converts between the full-size image, the reduced picture in the navigator and the view's
 * scrolled pixels, using only the arguments. The picture's scale is a fraction such as 0.25 while
 * the view's zoom is a percentage, which is where the factors of 100 come from. Scroll offsets
 * turn negative as the view moves into the image, so VisibleFrame negates them; DragScrollOffset
 * is its inverse, apart from rounding and the cuts at the edges.
 */
#include "window/ImageNavigatorMath.h"

#include <cmath>

namespace gm::navigator {

std::optional<int32_t> ReductionFor(int32_t width, int32_t height, int32_t clientWidth, int32_t clientHeight) {
  const int32_t roomX = clientWidth - kClientInset;
  const int32_t roomY = clientHeight - kClientInset;
  if (roomX <= 0 || roomY <= 0) return std::nullopt;
  // Rounding up keeps the deciding side within its room: 1000 over 216 is 4.63, so n is 5 and the
  // side becomes 200.
  const double n = height < width ? std::ceil(static_cast<double>(width) / roomX)
                                  : std::ceil(static_cast<double>(height) / roomY);
  const int32_t reduction = static_cast<int32_t>(n);
  // An empty area yields 0, which the caller would divide by.
  return reduction <= 0 ? 1 : reduction;
}

// Edges are truncated only after the float sums: a width of 333 at 0.5 in a client of 0 to 220
// runs from 26.75 to 193.25, giving 26 to 193.
CRect ThumbnailRect(const CRect& client, int32_t width, int32_t height, float scale) {
  const float w = static_cast<float>(width) * scale;
  const float h = static_cast<float>(height) * scale;
  const float left = (static_cast<float>(client.right - client.left) - w) * 0.5f + static_cast<float>(client.left);
  const float top = (static_cast<float>(client.bottom - client.top) - h) * 0.5f + static_cast<float>(client.top);
  return CRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
               static_cast<int32_t>(top + h)};
}

CRect VisibleFrame(const CRect& thumbnail, float scale, float zoom, CPoint scroll, int32_t paneWidth,
                   int32_t paneHeight) {
  // Also keeps the divisions below from a zero zoom.
  if (zoom <= 0.0f) return thumbnail;
  // A positive offset is the image centred in a larger pane: the frame starts at the
  // picture's corner.
  float fx = -static_cast<float>(scroll.x) * scale * 100.0f / zoom;
  // At scale 0.25 and zoom 50, a scroll of -200 puts the frame 100 pixels into the picture, and a
  // pane of 160 makes it 80 long.
  float fy = -static_cast<float>(scroll.y) * scale * 100.0f / zoom;
  if (fx < 0.0f) fx = 0.0f;
  if (fy < 0.0f) fy = 0.0f;
  CRect frame;
  frame.left = static_cast<int32_t>(static_cast<float>(thumbnail.left) + fx);
  frame.top = static_cast<int32_t>(static_cast<float>(thumbnail.top) + fy);
  frame.right = frame.left + static_cast<int32_t>(std::ceil(scale * static_cast<float>(paneWidth) * 100.0f / zoom));
  frame.bottom = frame.top + static_cast<int32_t>(std::ceil(scale * static_cast<float>(paneHeight) * 100.0f / zoom));
  if (frame.right > thumbnail.right) frame.right = thumbnail.right;
  if (frame.bottom > thumbnail.bottom) frame.bottom = thumbnail.bottom;
  return frame;
}

CPoint CentreGrab(const CRect& frame) {
  return CPoint{(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2};
}

// With the same scale and zoom, a grab of 10, a pointer at 130 and a picture starting at 20 give
// 50 * (10 - 130 + 20) / 25 = -200. A scale of zero or less gives a zero offset instead of a
// division by zero.
CPoint DragScrollOffset(CPoint grab, CPoint point, const CRect& thumbnail, float scale, float zoom) {
  if (scale <= 0.0f) return CPoint{};
  const double divisor = static_cast<double>(scale) * 100.0;
  const double z = zoom;
  return CPoint{static_cast<int32_t>(z * (grab.x - point.x + thumbnail.left) / divisor),
                static_cast<int32_t>(z * (grab.y - point.y + thumbnail.top) / divisor)};
}

CPoint CentringScrollOffset(CPoint centre, int32_t paneWidth, int32_t paneHeight, float zoom) {
  const double z = zoom;
  return CPoint{static_cast<int32_t>(z * (paneWidth / 2 - centre.x) / 100.0),
                static_cast<int32_t>(z * (paneHeight / 2 - centre.y) / 100.0)};
}

}  // namespace gm::navigator
