// CImageView: construction, the pyramid, new values, levels, progress, the filter's
// notifications and the captions' fade.
#include "window/ImageView.h"

#include <new>

#include "engine/ImageFilter.h"
#include "image/ImageDataProvider.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/NativeBackend.h"
#include "toolkit/UiMessage.h"
#include "window/GenericFilterDlg.h"
#include "window/ImageViewMath.h"
#include "window/ImageViewZoom.h"

using namespace gm::view;

CImageView::CImageView(CGenericControl* parent) : CGenericButton(parent, "") {
  SetHeight(kPreferredHeight);
  for (int32_t i = 0; i < 3; ++i) {
    ResultAt(i).SetReducedDepth(true);
    OriginalAt(i).SetReducedDepth(true);
  }
}

// The handler is removed first, because OnFilterNotify walks the tiles that are released next.
CImageView::~CImageView() {
  if (fFilter != nullptr) fFilter->RemoveHandler(this);
  ReleaseImageTiles();
}

// Index 0 is full size, 1 half and 2 quarter. OriginalAt uses the same order, so one index
// addresses a matching pair.
CImage& CImageView::ResultAt(int32_t index) {
  return index == 0 ? fFullResult : index == 1 ? fHalfResult : fQuarterResult;
}

CImage& CImageView::OriginalAt(int32_t index) {
  return index == 0 ? fFullOriginal : index == 1 ? fHalfOriginal : fQuarterOriginal;
}

// ---- Fields -----------------------------------------------------------------------

void CImageView::SetSplitMode(int32_t mode) {
  fSplitMode = mode;
  // A caption timer that is still running is not stopped here; OnTimer stops it at its next tick
  // when it finds no split.
  if (mode == kSplitNone) return;
  // Setting any split mode, even the current one, shows the captions afresh: the counter returns
  // to its start and the hold time begins again.
  fCaptionCounter = kCaptionCounterStart;
  Start(kCaptionHoldMs);
}

// Only the value read is capped: a stored zoom of 100 reads as 50 without the full-size source,
// while fZoom keeps 100. Code that computes with the zoom should come through here.
float CImageView::GetZoom() const {
  if (fZoom > 50.0f && !fHasFullSizeSource) return 50.0f;
  return fZoom;
}

bool CImageView::IsCtrlDown() const { return GetNativeBackend().IsKeyDown(kKeyControl); }

bool CImageView::IsAltDown() const { return GetNativeBackend().IsKeyDown(kKeyAlt); }

// ---- The pyramid ------------------------------------------------------------------

void CImageView::SetupImages(int32_t width, int32_t height, int32_t tileSize, int32_t tileMargin,
                             CImageDataProvider* provider) {
  ReleaseImageTiles();
  static constexpr float kScales[3] = {1.0f, 0.5f, 0.25f};
  for (int32_t i = 0; i < 3; ++i) {
    // All levels get the full size and differ by scale. Dividing the tile layout along with it
    // makes a tile cover the same part of the picture on each level: 512 with a margin of 32
    // becomes 256 with 16, then 128 with 8.
    const int32_t divisor = 1 << i;
    for (CImage* image : {&ResultAt(i), &OriginalAt(i)}) {
      image->SetSize(width, height);
      image->SetScale(kScales[i]);
      image->SetTileLayout(tileSize / divisor, tileMargin / divisor);
      image->SetTileFactory(provider);
    }
  }
  // A null provider leaves the levels sized but without tiles.
  if (provider == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) ResultAt(i).CreateTiles();
  for (int32_t i = 0; i < 3; ++i) OriginalAt(i).CreateTiles();

  // The full-size result stays registered only if the provider accepts it and the trial allocation
  // succeeds. Otherwise fHasFullSizeSource is cleared, which caps GetZoom at 50 and makes the
  // level follow the zoom. The smaller levels are registered in either case.
  if (!provider->AddImage(fFullResult)) {
    fHasFullSizeSource = false;
  } else if (!TryTrialAllocation(TrialAllocationBytes(width, height))) {
    provider->RemoveImage(&fFullResult);
    fHasFullSizeSource = false;
  }
  provider->AddImage(fHalfResult);
  provider->AddImage(fQuarterResult);
}

bool CImageView::TryTrialAllocation(uint64_t bytes) {
  // The comparison with SIZE_MAX keeps the cast below from cutting off high bits where size_t has
  // 32 bits.
  if (bytes > kMaxTrialAllocationBytes || bytes > SIZE_MAX) return false;
  try {
    // The block is freed at once: this asks whether that much memory can be had now and reserves
    // nothing for later.
    auto* block = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (block == nullptr) return false;
    delete[] block;
    return true;
  } catch (...) {
    return false;
  }
}

void CImageView::ReleaseImageTiles() noexcept {
  for (int32_t i = 0; i < 3; ++i) {
    ResultAt(i).ReleaseTiles();
    OriginalAt(i).ReleaseTiles();
  }
}

// ---- New values -------------------------------------------------------------------

void CImageView::SetParameters(const CValueDataList& values, bool fastPreview) {
  CValueDataList changed;
  // Has to run before fStoredValues is overwritten, as it compares the old values with the new
  // ones.
  CollectChangedValues(changed, fStoredValues, values);
  fFastPreview = fastPreview;
  const bool wasEmpty = fStoredValues.IsEmpty();
  fStoredValues = values;
  // Equal values need no new results, except on the first call: with nothing stored before, the
  // work must start even if no difference was collected. The preview mode and the values have been
  // stored by this point either way.
  if (changed.IsEmpty() && !wasEmpty) return;

  // Tiles on every level are marked, but only the visible ones of the current level are queued
  // below.
  for (int32_t i = 0; i < 3; ++i) ResultAt(i).SetTileFlag(true);
  if (fFilter == nullptr) return;
  // Must precede the filter's SetParameters, so that no tile is still being computed from the old
  // values when they are replaced.
  WaitForAllResults();
  fFilter->SetParameters(values);
  // Fetched after fFastPreview is set, because that flag helps to choose the level.
  CImage& result = GetResultImage();
  for (int32_t i = 0; i < result.GetTileCount(); ++i) {
    CImageTile& tile = result.GetTile(i);
    if (tile.GetFlag() && IsTileVisible(tile)) fFilter->Enqueue(&tile, false, nullptr);
  }
  fFilter->DelayTicks();
  fFilter->Run(false, &result);
}

// Every level, not only the current one: a level that becomes current later would
// otherwise collect a result of the older values as its own.
void CImageView::WaitForAllResults() {
  // Needs a filter; SetParameters has already returned when there is none.
  for (int32_t level = 0; level < 3; ++level) {
    CImage& image = ResultAt(level);
    for (int32_t i = 0; i < image.GetTileCount(); ++i) fFilter->WaitFor(&image.GetTile(i));
  }
}

// ---- Levels -----------------------------------------------------------------------

bool CImageView::UsesZoomLevel() const { return fFastPreview || !fHasFullSizeSource; }

// Outside fast preview, with a full-size source, the level is 100 at any zoom, so a reduced view
// is still computed from full-size pixels.
int32_t CImageView::GetLevelPercent() const {
  return UsesZoomLevel() ? LevelForZoom(GetZoom()) : 100;
}

// The level's own reduction is taken out of the zoom: zoom 25 drawn from the 50 level needs 50 per
// cent, from the 100 level 25.
float CImageView::GetDisplayScale() const {
  return GetZoom() * 100.0f / static_cast<float>(GetLevelPercent());
}

const CImage& CImageView::GetResultImageAt(int32_t levelPercent) const {
  return levelPercent == 100 ? fFullResult : levelPercent == 50 ? fHalfResult : fQuarterResult;
}

CImage& CImageView::GetResultImage() {
  const int32_t level = GetLevelPercent();
  return ResultAt(level == 100 ? 0 : level == 50 ? 1 : 2);
}

// Uses the same level as GetResultImage, so original and result can be drawn at one display scale.
CImage& CImageView::GetOriginalImage() {
  const int32_t level = GetLevelPercent();
  return OriginalAt(level == 100 ? 0 : level == 50 ? 1 : 2);
}

// ---- Progress ---------------------------------------------------------------------

int32_t CImageView::GetVisibleProgress() {
  CImage& result = GetResultImage();
  int32_t visible = 0;
  int32_t pending = 0;
  for (int32_t i = 0; i < result.GetTileCount(); ++i) {
    const CImageTile& tile = result.GetTile(i);
    // Tiles outside the view count neither as visible nor as pending, so work done off screen does
    // not affect the figure. Without a filter nothing is pending.
    if (!IsTileVisible(tile)) continue;
    ++visible;
    if (fFilter != nullptr && (fFilter->IsRunning(&tile) || fFilter->IsQueued(&tile))) ++pending;
  }
  return VisibleProgressPercent(visible, pending);
}

void CImageView::OnFilterNotify() {
  if (fFilter == nullptr) return;
  CImage& result = GetResultImage();
  bool anyFinished = false;
  // The call does not say which tile it concerns, so the current level is searched up to the first
  // finished one. A tile finished on another level causes no repaint.
  for (int32_t i = 0; i < result.GetTileCount() && !anyFinished; ++i) {
    anyFinished = fFilter->IsFinished(&result.GetTile(i));
  }
  if (!anyFinished) return;
  if (ShouldRepaintOnProgress(GetVisibleProgress(), fLastShownProgress)) Invalidate(true, false);
}

// ---- Redraw -----------------------------------------------------------------------

void CImageView::RefreshAll() {
  // The navigator's frame depends on the view's scroll offset and zoom, so it is redrawn along
  // with the view.
  Invalidate(true, false);
  if (fNavigator != nullptr) fNavigator->Invalidate(true, false);
  if (fZoomBar != nullptr) fZoomBar->Invalidate(true, false);
}

void CImageView::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) {
  colour = painter.ShadowColor();
}

namespace {

// The menu items' states are the filter window's command rules.
CGenericFilterDlg* CommandStateOf(CGenericControl& control) {
  // Null when the root is some other kind of window; the menu items then count as enabled and
  // unchecked.
  return dynamic_cast<CGenericFilterDlg*>(control.GetRoot());
}

}  // namespace

bool CImageView::IsContextItemEnabled(int32_t id) {
  CGenericFilterDlg* window = CommandStateOf(*this);
  return window != nullptr ? window->IsCommandEnabled(id) : true;
}

bool CImageView::IsContextItemChecked(int32_t id) {
  CGenericFilterDlg* window = CommandStateOf(*this);
  return window != nullptr && window->IsCommandChecked(id);
}

// ---- The captions' fade -------------------------------------------------------------

void CImageView::OnTimer() {
  if (fSplitMode == kSplitNone || fCaptionCounter <= 0) {
    Stop();
    return;
  }
  // The first tick ends the hold, so the timer is restarted at the fade interval. This must be
  // tested before the counter moves on from its start value.
  if (fCaptionCounter == kCaptionCounterStart) {
    Stop();
    Start(kCaptionFadeMs);
  }
  fCaptionCounter = NextCaptionCounter(fCaptionCounter, UsesZoomLevel(), GetZoom());
  // The redraw below still follows the last step, so the view is painted once more with the
  // counter at zero.
  if (fCaptionCounter == 0) Stop();
  Invalidate(true, false);
}
