// CImageView: the paint. The result pane shows the current level's results once
// nothing of its image is pending, the previous results while every visible tile still
// has a bitmap, and the original tiles otherwise; split views add the original pane
// and the separator; the progress box and the pane captions go on top. Display bitmaps
// are the store of rendered results: a paint blits them and rebuilds only the tiles it
// has just collected.
#include <algorithm>
#include <cstdio>

#include "engine/ImageFilter.h"
#include "image/ImageDataProvider.h"
#include "toolkit/ControlDraw.h"
#include "window/ImageView.h"
#include "window/ImageViewMath.h"

using namespace gm::view;

namespace {

// Inverted bounds, so that the first rectangle passed to Grow replaces them: growing by {10, 20,
// 110, 70} gives exactly that rectangle. Where nothing is painted they stay inverted and add
// nothing to other bounds.
constexpr CRect kEmptyBounds{30000, 30000, -30000, -30000};
constexpr int32_t kProgressWidth = 100;
constexpr int32_t kProgressTopAboveBottom = 150;
constexpr int32_t kProgressBottomAboveBottom = 100;
constexpr int32_t kProgressAlpha = 128;
constexpr int32_t kProgressFont = 3;
constexpr int32_t kCaptionWidth = 70;
constexpr int32_t kCaptionHeight = 25;
constexpr int32_t kCaptionTop = 10;
constexpr int32_t kCaptionFont = 9;

void Grow(CRect& bounds, const CRect& painted) {
  bounds.left = std::min(bounds.left, painted.left);
  bounds.top = std::min(bounds.top, painted.top);
  bounds.right = std::max(bounds.right, painted.right);
  bounds.bottom = std::max(bounds.bottom, painted.bottom);
}

CRect Inflated(CRect rect, int32_t by) {
  return CRect{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

// The overlap of the two rectangles, with no check that there is one: disjoint or inverted input
// gives an inverted result.
CRect Limited(const CRect& rect, const CRect& limit) {
  return CRect{std::max(rect.left, limit.left), std::max(rect.top, limit.top),
               std::min(rect.right, limit.right), std::min(rect.bottom, limit.bottom)};
}

}  // namespace

void CImageView::Draw(ControlDraw& painter) {
  if (fFilter != nullptr) {
    for (int32_t i = 0; i < 3; ++i) fFilter->AddImage(&OriginalAt(i));
  }
  // Released before any pane is drawn, so that nothing below is blitted from a stale bitmap.
  if (fBitmapsStale) {
    fBitmapsStale = false;
    ReleaseAllBitmaps(painter);
  }
  painter.BeginBuffer();
  const ColorRef background = painter.PreviewBackgroundColor();
  // Also guards the filter pointer: without a filter DrawResultPane is told to use placeholders
  // and never reaches its filter calls. A pan that began in the first pane goes on rendering,
  // while any other pan, including each one in an unsplit view, shows original tiles until the
  // button is released.
  const bool mayRender =
      fFilter != nullptr && fFilter->HasParameters() && (!fPanning || fPanStartedInFirstPane);

  CRect client = ClientArea();
  painter.FillRect(client, background);
  ColorRef parentBackground = background;
  if (GetParent() != nullptr) GetParent()->GetBackgroundColor(parentBackground, painter);
  painter.DrawButtonFrame(client, true, true, &parentBackground);

  const CRect area = GetImageArea();
  painter.SetClipRect(area);
  // The frame and background are painted even when the view is not ready, and the early return has
  // to close the buffer opened above.
  if (!fReady) {
    painter.EndBuffer();
    return;
  }
  // The visibility test and the tile origins both read the scroll offset, so it is brought into
  // range before either pane is drawn. A positive offset is left only where the image is smaller
  // than the pane: 300 pixels in a pane of 500 give 100, and that margin needs the background.
  ClampScroll();
  if (fScroll.x > 0 || fScroll.y > 0) painter.FillRect(area, background);

  DrawResultPane(painter, !mayRender);
  if (fSplitMode != kSplitNone) {
    DrawOriginalPane(painter);
    DrawSeparator(painter, background);
  }
  DrawProgress(painter);
  DrawCaptions(painter);
  // ReleaseStaleBitmaps reads this flag while the result pane is drawn, so it may be cleared only
  // afterwards.
  GetResultImage().SetTileFlag(false);
  painter.EndBuffer();
}

// The lines lie in the gap between the panes: with first.right at 100 the second pane starts at
// 104, the dark line is at 101 and the light one at 102.
void CImageView::DrawSeparator(ControlDraw& painter, ColorRef background) {
  const CRect first = GetFirstPaneRect();
  if (fSplitMode == kSplitVertical) {
    painter.DrawLine(CPoint{first.right + 1, first.top}, CPoint{first.right + 1, first.bottom - 1},
                     painter.Darken(background));
    painter.DrawLine(CPoint{first.right + 2, first.top}, CPoint{first.right + 2, first.bottom - 1},
                     painter.Lighten(background));
  } else if (fSplitMode == kSplitHorizontal) {
    painter.DrawLine(CPoint{first.left, first.bottom + 1}, CPoint{first.right - 1, first.bottom + 1},
                     painter.Darken(background));
    painter.DrawLine(CPoint{first.left, first.bottom + 2}, CPoint{first.right - 1, first.bottom + 2},
                     painter.Lighten(background));
  }
}

// The frame runs one pixel outside the painted tiles, but at most one pixel outside the pane. For
// a pane {1, 1, 201, 101} and tiles over {51, 1, 151, 101} it is {50, 0, 152, 102}. The clip is
// widened from the pane to the image area because the frame may lie just outside the pane.
void CImageView::OutlineBounds(ControlDraw& painter, CRect bounds, const CRect& pane) {
  bounds = Limited(Inflated(bounds, 1), Inflated(pane, 1));
  painter.SetClipRect(GetImageArea());
  painter.DrawFrame(bounds, painter.DefaultColor());
}

// ---- The panes --------------------------------------------------------------------

void CImageView::DrawResultPane(ControlDraw& painter, bool placeholdersOnly) {
  painter.BeginBuffer();
  // In an unsplit view this is the whole image area.
  const CRect pane = GetSecondPaneRect();
  painter.SetClipRect(pane);
  CRect bounds = kEmptyBounds;
  if (!placeholdersOnly) {
    CImage& result = GetResultImage();
    CImageDataProvider* provider = result.GetTileFactory();
    bool queuedAny = false;
    bool allBitmaps = true;
    for (int32_t i = 0; i < result.GetTileCount(); ++i) {
      CImageTile& tile = result.GetTile(i);
      if (!IsTileVisible(tile)) continue;
      // A flagged tile still needs its result. The flag stays set until DrawResultTiles collects
      // the tile, so repaints before then pass it to the filter again.
      if (tile.GetFlag()) {
        fFilter->Enqueue(&tile, false, nullptr);
        queuedAny = true;
      }
      if (provider == nullptr || !provider->HasTileBitmap(tile)) allBitmaps = false;
    }
    // Asked after the loop, so that tiles queued just now count as pending too.
    const bool idle = !fFilter->HasRunning(&result) && !fFilter->HasQueued(&result);
    if (idle) {
      DrawResultTiles(painter, bounds, true);
    } else if (allBitmaps) {
      // The previous results are blitted without collecting, which leaves the tile flags set for
      // the paint that finds the filter idle.
      DrawResultTiles(painter, bounds, false);
    } else {
      placeholdersOnly = true;
    }
    ReleaseStaleBitmaps(painter, queuedAny);
    fFilter->Run(false, &result);
  }
  if (placeholdersOnly) DrawPlaceholderTiles(painter, bounds);
  OutlineBounds(painter, bounds, pane);
  painter.EndBuffer();
}

// With collect, visible tiles are taken out of the filter, flagged ones have their bitmaps
// rebuilt, and the flags are cleared. Without it, existing bitmaps are painted and neither the
// filter nor the flags change.
void CImageView::DrawResultTiles(ControlDraw& painter, CRect& bounds, bool collect) {
  CImage& result = GetResultImage();
  CImageDataProvider* provider = result.GetTileFactory();
  if (provider == nullptr) return;
  const float scale = GetDisplayScale();
  for (int32_t i = 0; i < result.GetTileCount(); ++i) {
    CImageTile& tile = result.GetTile(i);
    if (!IsTileVisible(tile)) continue;
    float x = 0.0f;
    float y = 0.0f;
    GetResultTileOrigin(tile, x, y);
    if (collect) fFilter->Remove(&tile);
    const bool redraw = collect && tile.GetFlag();
    CRect painted = kEmptyBounds;
    provider->PaintRegion(painter, tile, x, y, scale, redraw, &painted);
    Grow(bounds, painted);
    // Left set, the flag would make the next paint queue the tile again and rebuild its bitmap.
    if (collect) tile.SetFlag(false);
  }
}

void CImageView::PaintTileAt(ControlDraw& painter, CImageTile& tile, float x, float y, CRect& bounds) {
  CImageDataProvider* provider = tile.GetImage() != nullptr ? tile.GetImage()->GetTileFactory() : nullptr;
  if (provider == nullptr) return;
  CRect painted = kEmptyBounds;
  provider->PaintRegion(painter, tile, x, y, GetDisplayScale(), false, &painted);
  // Without a full-size source an original tile's bitmap lasts for this one paint; otherwise it is
  // kept for the next.
  if (!fHasFullSizeSource) provider->DeleteTileBitmap(painter, tile);
  Grow(bounds, painted);
}

// The pane decides only the origin. Placeholders use the result tiles' origin, so they appear
// where the results will.
void CImageView::DrawOriginalTiles(ControlDraw& painter, CRect& bounds, bool inFirstPane) {
  CImage& original = GetOriginalImage();
  for (int32_t i = 0; i < original.GetTileCount(); ++i) {
    CImageTile& tile = original.GetTile(i);
    if (!IsTileVisible(tile)) continue;
    float x = 0.0f;
    float y = 0.0f;
    if (inFirstPane) {
      GetOriginalTileOrigin(tile, x, y);
    } else {
      GetResultTileOrigin(tile, x, y);
    }
    PaintTileAt(painter, tile, x, y, bounds);
  }
}

void CImageView::DrawPlaceholderTiles(ControlDraw& painter, CRect& bounds) { DrawOriginalTiles(painter, bounds, false); }

void CImageView::DrawOriginalPane(ControlDraw& painter) {
  painter.BeginBuffer();
  const CRect pane = GetFirstPaneRect();
  painter.SetClipRect(pane);
  CRect bounds = kEmptyBounds;
  DrawOriginalTiles(painter, bounds, true);
  OutlineBounds(painter, bounds, pane);
  painter.EndBuffer();
}

// ---- Display bitmaps --------------------------------------------------------------

// Without a full-size source a result's bitmap is the only copy of its filtered
// pixels (the cache holds the unfiltered ones): visible results keep theirs, so that a
// repaint shows them again, and a result that leaves the view loses its bitmap and is
// rendered again when it comes back.
void CImageView::ReleaseStaleBitmaps(ControlDraw& painter, bool queuedAny) {
  CImage& current = GetResultImage();
  if (CImageDataProvider* provider = current.GetTileFactory()) {
    for (int32_t i = 0; i < current.GetTileCount(); ++i) {
      CImageTile& tile = current.GetTile(i);
      if (IsTileVisible(tile)) continue;
      // The flag makes DrawResultPane queue the tile once it is visible again; deleting the bitmap
      // alone would not request a new result.
      if (!fHasFullSizeSource && provider->HasTileBitmap(tile)) {
        provider->DeleteTileBitmap(painter, tile);
        tile.SetFlag(true);
      } else if (current.GetTileFlag() || (queuedAny && tile.GetFlag())) {
        provider->DeleteTileBitmap(painter, tile);
      }
    }
  }
  // On the other levels a flagged image loses all its bitmaps, whether or not the tiles would be
  // in view. The current level is skipped because its visible tiles must keep theirs.
  for (int32_t level = 0; level < 3; ++level) {
    CImage& image = ResultAt(level);
    if (&image == &current || !image.GetTileFlag() || image.GetTileFactory() == nullptr) continue;
    for (int32_t i = 0; i < image.GetTileCount(); ++i) {
      image.GetTileFactory()->DeleteTileBitmap(painter, image.GetTile(i));
    }
  }
}

void CImageView::ReleaseAllBitmaps(ControlDraw& painter) {
  for (int32_t level = 0; level < 3; ++level) {
    for (CImage* image : {&ResultAt(level), &OriginalAt(level)}) {
      CImageDataProvider* provider = image->GetTileFactory();
      if (provider == nullptr) continue;
      for (int32_t i = 0; i < image->GetTileCount(); ++i) provider->DeleteTileBitmap(painter, image->GetTile(i));
    }
  }
}

// ---- Progress box and captions ------------------------------------------------------

void CImageView::DrawProgress(ControlDraw& painter) {
  CImage& result = GetResultImage();
  const bool pending = fFilter != nullptr && (fFilter->HasRunning(&result) || fFilter->HasQueued(&result));
  if (pending) {
    const CRect area = GetImageArea();
    painter.SetClipRect(area);
    const int32_t progress = GetVisibleProgress();
    // The box first appears only below 100, so work that is already complete does not flash it.
    // Once shown, it stays at 100 too, until nothing is pending.
    if (fProgressShown || progress < 100) {
      // For an area from 1 to 501 across with its bottom at 398, the box spans 201 to 301 and 248
      // to 298.
      const int32_t left = area.left + (area.Width() - kProgressWidth) / 2;
      const CRect box{left, area.bottom - kProgressTopAboveBottom, left + kProgressWidth,
                      area.bottom - kProgressBottomAboveBottom};
      fLastShownProgress = progress;
      painter.DrawSmoothRect(box, painter.DefaultColor(), kProgressAlpha);
      // A negative progress still draws the box, but without a number.
      if (progress >= 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", progress);
        painter.DrawText(text, kProgressFont, box, painter.BrightTextColor(), kTextCentre, false, 0, false);
      }
      fProgressShown = true;
    } else {
      fProgressShown = false;
    }
  } else {
    fProgressShown = false;
  }
  // -1 stands for no progress on display.
  if (!fProgressShown) fLastShownProgress = -1;
}

// Both captions share one alpha taken from the counter, and a counter of zero or less hides them.
// Each is centred in its own pane: a pane starting at 1 and 270 wide puts its box from 101 to 171.
void CImageView::DrawCaptions(ControlDraw& painter) {
  if (fSplitMode == kSplitNone || fCaptionCounter <= 0) return;
  const int32_t alpha = CaptionAlpha(fCaptionCounter);
  const struct {
    CRect pane;
    const char* text;
  } captions[] = {{GetFirstPaneRect(), "原始"}, {GetSecondPaneRect(), "效果"}};
  for (const auto& caption : captions) {
    const int32_t left = caption.pane.left + (caption.pane.Width() - kCaptionWidth) / 2;
    const int32_t top = caption.pane.top + kCaptionTop;
    const CRect box{left, top, left + kCaptionWidth, top + kCaptionHeight};
    painter.DrawSmoothRect(box, painter.DefaultColor(), alpha);
    painter.DrawText(caption.text, kCaptionFont, box, painter.BrightTextColor(), kTextCentre, false, 0, false);
  }
}
