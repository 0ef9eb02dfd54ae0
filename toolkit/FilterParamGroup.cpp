// CFilterParamGroup: construction, sizes, placement, collapsing and the 'prCg' bits.
// Drawing is in FilterParamGroup_Draw.cpp.
#include "toolkit/FilterParamGroup.h"

#include <algorithm>

#include "app/Application.h"
#include "model/ValueList.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"

namespace {

// Shared by all groups: the next free bit in the preference that remembers collapsed groups. Bits
// are handed out in the order the groups are realised, so a dialog must realise its collapsible
// groups in the same order each time to find their states again.
int32_t gNextCollapseBitIndex = 0;

}  // namespace

// ---- Caption bar and toggle timer

CFilterParamGroupCaption::CFilterParamGroupCaption(CFilterParamGroup* group)
    : CGenericContainer(group, ""), fGroup(group) {
  SetHeight(0);
}

void CFilterParamGroupCaption::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) {
  // Outside the panel style the bar takes the group's own background and so blends into it.
  if (fGroup->GetGroupStyle() == CFilterParamGroup::kStylePanel) {
    colour = fGroup->GetCaptionBarColour(painter);
  } else {
    fGroup->GetBackgroundColor(colour, painter);
  }
}

void CFilterParamGroupTimer::OnTimer() {
  // The tick deletes this timer: nothing may touch it afterwards.
  fGroup->OnToggleTick();
}

// ---- The group

CFilterParamGroup::CFilterParamGroup(CGenericControl* parent, const char* caption)
    : CGenericContainer(parent, caption) {
  SetMargin(10);
  SetFontCode(3);
  // Without a caption there is no bar, and the methods that add caption controls return null. The
  // bar is owned as a child; fCaptionBar just points to it.
  if (caption != nullptr && caption[0] != 0) {
    fCaptionBar = static_cast<CFilterParamGroupCaption*>(
        AddChild(std::make_unique<CFilterParamGroupCaption>(this)));
  }
}

CFilterParamGroup::~CFilterParamGroup() {
  // Stops a pending toggle first, so that no tick reaches a group that is being destroyed.
  fToggleTimer.reset();
  // The next dialog numbers its groups from 0 again.
  if (fCollapseBit >= 0) gNextCollapseBitIndex = 0;
}

int32_t CFilterParamGroup::GetNextCollapseBitIndex() { return gNextCollapseBitIndex; }

bool CFilterParamGroup::IsTopGroup() const {
  CGenericDialog* root = const_cast<CFilterParamGroup*>(this)->GetRoot();
  return root != nullptr && root->GetParamGroup() == this;
}

CImagePushButton* CFilterParamGroup::AddCaptionButton(int32_t commandId, int32_t bitmapId,
                                                      int32_t disabledBitmapId, const char* toolTip) {
  if (fCaptionBar == nullptr) return nullptr;
  return static_cast<CImagePushButton*>(fCaptionBar->AddChild(std::make_unique<CImagePushButton>(
      fCaptionBar, commandId, bitmapId, disabledBitmapId, toolTip)));
}

CGenericControl* CFilterParamGroup::AddCaptionControl(std::unique_ptr<CGenericControl> control) {
  // The control was handed over, so without a bar it is destroyed on return and the caller must
  // not use it again.
  if (fCaptionBar == nullptr) return nullptr;
  return fCaptionBar->AddChild(std::move(control));
}

ColorRef CFilterParamGroup::GetDefaultBackground(ControlDraw& painter) {
  return IsTopGroup() ? painter.RoleColor0() : painter.RoleColor6();
}

ColorRef CFilterParamGroup::GetCaptionBarColour(ControlDraw& painter) { return painter.RoleColor9(); }

int32_t CFilterParamGroup::GetCaptionHeight() const {
  if (!fFramed || GetText()[0] == 0) return 0;
  switch (fGroupStyle) {
    case kStylePanel: return 26;
    case kStyleFlat: return 22;
    // Controls in the bar need more room: the first one added raises the height from 26 to 32,
    // which takes effect at the next layout.
    case kStyleEtched: return fCaptionBar != nullptr && fCaptionBar->GetChildCount() > 0 ? 32 : 26;
    default: return 0;
  }
}

void CFilterParamGroup::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) {
  colour = GetDefaultBackground(painter);
  CGenericControl* parent = GetParent();
  CGenericDialog* root = GetRoot();
  // An unframed group shows its parent's background. So does a framed one nested deeper than the
  // dialog or its top group, unless it has the panel style. The flat and etched colours below
  // replace whatever was chosen here.
  if (!fFramed && parent != nullptr) {
    parent->GetBackgroundColor(colour, painter);
  } else if (fGroupStyle != kStylePanel && parent != nullptr && parent != root &&
             (root == nullptr || parent != root->GetParamGroup())) {
    parent->GetBackgroundColor(colour, painter);
  }
  if (fGroupStyle == kStyleFlat) colour = painter.RoleColor8();
  if (fGroupStyle == kStyleEtched) colour = painter.RoleColor7();
}

// ---- Sizes and placement

std::vector<CGenericControl*> CFilterParamGroup::StackedChildren() const {
  std::vector<CGenericControl*> children;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    // The bar is left out because PlaceCaptionBar positions it; stacked with the rest, it would
    // take up content space.
    if (c != fCaptionBar) children.push_back(c);
  }
  return children;
}

CRect CFilterParamGroup::ContentRect(const CRect& rect) const {
  // The extra size comes off the side where stacking starts, the padding off the two sides across
  // it. Top-down in (0, 0, 200, 100), with extra size 4, padding 5 and caption height 26, the
  // content is (5, 30, 195, 100).
  CRect content = rect;
  if (fLayoutMode == kLayoutTopDown) content.top += fExtraSize;
  if (fLayoutMode == kLayoutLeftToRight) content.left += fExtraSize;
  if (AddsFramePadding()) {
    if (fLayoutMode == kLayoutTopDown) {
      content.left += fPadding;
      content.right -= fPadding;
    } else if (fLayoutMode == kLayoutLeftToRight) {
      content.top += fPadding;
      content.bottom -= fPadding;
    }
  }
  content.top += GetCaptionHeight();
  return content;
}

CRect CFilterParamGroup::MeasureContent() const {
  // Measuring moves nothing; Layout is not const only because it can place.
  auto* self = const_cast<CFilterParamGroup*>(this);
  const std::vector<CGenericControl*> children = StackedChildren();
  const CRect area = ContentRect(*GetRect());
  CRect bounds = kEmptyLayoutBounds;
  // Passing bounds makes Layout collect the extent of the children; SetRect passes null there to
  // place them.
  self->Layout(&area, fLayoutMode, fSpacing, &bounds, &children, false);
  return bounds;
}

int32_t CFilterParamGroup::GetLayoutHeight() const {
  // Tested before the fixed height, so a collapsed group shrinks to its caption even when a height
  // was set.
  if (!fExpanded) return GetCaptionHeight();
  if (GetHeight() != 0) return GetHeight();
  if (fLayoutMode == kLayoutTopDown) {
    // Caption height 26, content 100, no extra size and padding 5 give 131.
    return GetCaptionHeight() + MeasuredHeight(MeasureContent()) + fExtraSize +
           (AddsFramePadding() ? fPadding : 0);
  }
  int32_t height = GetCaptionHeight();
  for (CGenericControl* c : StackedChildren()) {
    height = std::max(height, c->GetLayoutHeight() + 2 * c->GetMargin());
  }
  return height;
}

int32_t CFilterParamGroup::GetLayoutWidth() const {
  if (GetWidth() != 0) return GetWidth();
  if (fLayoutMode == kLayoutTopDown) {
    int32_t width = 0;
    for (CGenericControl* c : StackedChildren()) {
      // The margin counts on both sides: a child 120 wide with margin 10 needs 140.
      width = std::max(width, c->GetLayoutWidth() + 2 * c->GetMargin());
    }
    return width + (AddsFramePadding() ? fSpacing : 0);
  }
  return MeasuredWidth(MeasureContent()) + fExtraSize + (AddsFramePadding() ? fPadding : 0);
}

void CFilterParamGroup::SetRect(const CRect& rect) {
  // An unchanged rectangle normally means nothing to do. The top group is laid out regardless, and
  // fForcedRelayout lets a group through whose contents changed size while its own rectangle
  // stayed the same.
  if (!IsTopGroup() && rect == *GetRect() && !fForcedRelayout) return;
  CGenericControl::SetRect(rect);
  const CRect content = ContentRect(rect);
  const std::vector<CGenericControl*> children = StackedChildren();
  Layout(&content, fLayoutMode, fSpacing, nullptr, &children, false);
  // Reads the rectangle back through GetRect, so it must follow the base SetRect above.
  PlaceCaptionBar();
  if (fCaptionBar != nullptr) fCaptionBar->Invalidate(false, false);
  Invalidate(false, false);
}

void CFilterParamGroup::PlaceCaptionBar() {
  if (fCaptionBar == nullptr) return;
  const CRect& rect = *GetRect();
  CRect bar{rect.left, rect.top, rect.right, rect.top + GetCaptionHeight()};
  // The insets keep the bar off the group's edges: a panel caption of 26 leaves a bar 24 high, an
  // etched one of 26 leaves 19.
  if (fGroupStyle == kStylePanel) bar = CRect{bar.left, bar.top + 1, bar.right - 2, bar.bottom - 1};
  if (fGroupStyle == kStyleEtched) bar = CRect{bar.left, bar.top + 3, bar.right - 1, bar.bottom - 4};
  fCaptionBar->SetRect(bar);
  // Lays the bar's own controls out from the right end towards the left.
  fCaptionBar->Layout(&bar, kLayoutRightToLeft, fSpacing, nullptr, nullptr, false);
}

// ---- Realising, showing, enabling

void CFilterParamGroup::Realize(bool refresh) {
  fRealized = true;
  CGenericContainer::Realize(refresh);
  // Must come before Show: it may collapse the group from the stored bits, and Show then hides the
  // children accordingly.
  AssignCollapseBit();
  Show(IsShown());
}

void CFilterParamGroup::Show(bool flag) {
  CGenericControl::Show(flag);
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    // The bar stays visible in a collapsed group, so its caption remains when the content is
    // hidden.
    c->Show(flag && (fExpanded || c == fCaptionBar));
  }
}

void CFilterParamGroup::ReapplyShown() {
  if (!IsShown()) return;
  CGenericControl::Show(true);
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    // Passes on the request rather than a flag, so a nested group that is hidden returns at once
    // and stays hidden.
    if (fExpanded || c == fCaptionBar) c->ReapplyShown();
  }
}

// IsEnableAllowed can veto enabling but not disabling.
void CFilterParamGroup::Enable(bool flag) { CGenericContainer::Enable(flag && IsEnableAllowed()); }

// ---- Collapsing

void CFilterParamGroup::OnLeftButtonUp(CPoint point) {
  if (!fCollapsible) return;
  // The right and bottom edges lie outside the arrow.
  const bool onArrow = point.x >= fArrowRect.left && point.x < fArrowRect.right &&
                       point.y >= fArrowRect.top && point.y < fArrowRect.bottom;
  if (!onArrow) return;
  if (fToggleTimer) {
    fToggleTimer.reset();  // a second click within the delay cancels the first
  } else {
    // The click does not toggle by itself; the timer's tick does so after kDelayMs, through
    // OnToggleTick.
    fToggleTimer = std::make_unique<CFilterParamGroupTimer>(this);
    fToggleTimer->Start(CFilterParamGroupTimer::kDelayMs);
  }
  Invalidate(false, false);
}

// SetExpanded destroys the timer whose tick is still running, so the work after that uses the
// group alone.
void CFilterParamGroup::OnToggleTick() { SetExpanded(!fExpanded); }

void CFilterParamGroup::SetForcedRelayoutUpwards(bool flag) {
  for (CGenericControl* c = this; c != nullptr; c = c->GetParent()) {
    // Marks this group and each group around it, since one unmarked group with an unchanged
    // rectangle would stop the layout on its way down. Controls of other kinds are passed over.
    if (auto* group = dynamic_cast<CFilterParamGroup*>(c)) group->fForcedRelayout = flag;
  }
}

void CFilterParamGroup::SetExpanded(bool expanded) {
  // Also drops a toggle still pending from a click, which would otherwise undo a state set by the
  // program.
  fToggleTimer.reset();
  fExpanded = expanded;
  // Passing the current state applies fExpanded to the children without revealing a group that is
  // hidden.
  Show(IsShown());
  SetForcedRelayoutUpwards(true);
  CGenericDialog* root = GetRoot();
  if (root != nullptr) root->LayoutControls();
  // Cleared right after the layout; left set, it would defeat the early return in later SetRect
  // calls.
  SetForcedRelayoutUpwards(false);
  // Child windows move without repainting what they uncover: the whole dialog redraws.
  if (root != nullptr) {
    root->Invalidate(false, true);
  } else {
    Invalidate(false, false);
  }
  if (fCollapseBit < 0) return;
  int32_t bits = ReadCollapsedBits();
  const int32_t bit = 1 << fCollapseBit;
  // A set bit means collapsed. For bit index 2, collapsing turns stored bits 1 into 5 and
  // expanding turns 5 back into 1; the bits of other groups are kept.
  bits = expanded ? (bits & ~bit) : (bits | bit);
  WriteCollapsedBit(bits);
}

void CFilterParamGroup::AssignCollapseBit() {
  // A group realised again keeps its bit. Once kMaxCollapseBits are taken, further groups still
  // collapse, but their state is not stored. The group must be made collapsible before it is
  // realised to get a bit.
  if (!fCollapsible || fCollapseBit >= 0 || gNextCollapseBitIndex >= kMaxCollapseBits) return;
  fCollapseBit = gNextCollapseBitIndex++;
  // A clear bit changes nothing, so a group set up as collapsed stays that way.
  if ((ReadCollapsedBits() & (1 << fCollapseBit)) != 0) fExpanded = false;
}

int32_t CFilterParamGroup::ReadCollapsedBits() {
  CApplication* application = GetApplication();
  // Without an application or the preference no bit counts as set, so no group is collapsed from
  // here.
  if (application == nullptr) return 0;
  const CValue* value = FindValueById(application->GetPreferences(), kCollapsedGroupsPreference);
  return value != nullptr ? value->GetCurrentValue() : 0;
}

void CFilterParamGroup::WriteCollapsedBit(int32_t bits) {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  if (CValue* value = FindValueById(application->GetPreferences(), kCollapsedGroupsPreference)) {
    // Stores the whole set of bits, so callers must start from ReadCollapsedBits or they wipe the
    // state of other groups.
    value->SetCurrentValue(bits);
  }
}
