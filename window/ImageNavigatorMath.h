// The navigator's geometry as pure functions: the integer reduction that fits the
// picture into the control, where the picture sits, where the frame of the view's
// visible part lies on it, and the scroll offsets that a drag on the frame and the
// centring on the selection give the view. The navigator computes with these; the
// tests check them against tables.
#pragma once

#include <cstdint>
#include <optional>

#include "model/Geometry.h"

namespace gm::navigator {

// The picture fits the client area less this many pixels (its frame and a gap).
inline constexpr int32_t kClientInset = 4;

// n for a picture of 1 / n of the filter area (width by height) that fits a client of
// clientWidth by clientHeight less the inset: the longer side decides (the height when
// the area is square). Nothing while either client side leaves no room: the layout
// places the control in a tiny rectangle before it has its size, and the scale the
// navigator has then stays.
std::optional<int32_t> ReductionFor(int32_t width, int32_t height, int32_t clientWidth, int32_t clientHeight);

// The picture of width by height at the scale, centred in the client rectangle.
CRect ThumbnailRect(const CRect& client, int32_t width, int32_t height, float scale);

// What the view shows of the image, on the picture: the view at `zoom` per cent, its
// scroll offset (the image's top-left corner in the first pane) and the first pane's
// size. A frame wider than the picture (the whole image visible) is cut at its edges.
CRect VisibleFrame(const CRect& thumbnail, float scale, float zoom, CPoint scroll, int32_t paneWidth,
                   int32_t paneHeight);

// The grab offset that puts the frame's centre under the pointer.
CPoint CentreGrab(const CRect& frame);

// The view's scroll offset that puts the frame's top-left corner at point - grab.
CPoint DragScrollOffset(CPoint grab, CPoint point, const CRect& thumbnail, float scale, float zoom);

// The view's scroll offset that puts the full-size point `centre` in the middle of a
// first pane of paneWidth by paneHeight at `zoom` per cent; not clamped.
CPoint CentringScrollOffset(CPoint centre, int32_t paneWidth, int32_t paneHeight, float zoom);

}  // namespace gm::navigator
