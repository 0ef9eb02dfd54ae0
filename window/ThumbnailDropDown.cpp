/*
 * Draws a drop-down list's text rows and ties the drawer's render queue to the application's image
 * filter. Construction links the queue to the filter and to the session's live values. After a
 * refill, AttachDrawer hands one shared drawer to the whole tree, which then measures and paints
 * its rows through it. Closing the popup can empty the queue, and DetachFilter ends the link to
 * the filter.
 */
#include "window/ThumbnailDropDown.h"

#include <algorithm>
#include <memory>

#include "app/Application.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDropDown.h"
#include "toolkit/TreeControl.h"

namespace {

// The size of the queue's reduced sources and of its cells.
constexpr int32_t kThumbnailSecondSize = 120;
constexpr int32_t kThumbnailCellSize = 120;

// Counts the ancestors less one: a row directly below the root gives 0 and its child gives 1. The
// root itself would give -1 and is raised to 0.
int32_t DepthOf(const CTreeItem& item) {
  int32_t depth = -1;  // the root has no row
  for (const CTreeItem* p = item.GetParent(); p != nullptr; p = p->GetParent()) ++depth;
  return std::max(depth, 0);
}

void GiveDrawer(CTreeItem& item, CTreeItemDrawer* drawer) {
  item.drawer = drawer;
  for (int32_t i = 0; i < item.GetChildCount(); ++i) GiveDrawer(*item.GetChild(i), drawer);
}

}  // namespace

// Null when the item belongs to no tree or the tree has no application, so a caller has to allow
// for that.
CImageDataProvider* CThumbnailDropDownDataProvider::GetSourceProvider(const CTreeItem& item) {
  CTreeControl* tree = item.GetOwnerTree();
  CApplication* application = tree != nullptr ? tree->GetApplication() : nullptr;
  return application != nullptr ? application->GetDataProvider() : nullptr;
}

// ---- The drawer -------------------------------------------------------------------------

CThumbnailDropDownItemDrawer::CThumbnailDropDownItemDrawer(CThumbnailDropDown* dropDown)
    : fDropDown(dropDown) {}

int32_t CThumbnailDropDownItemDrawer::DescriptionBlockHeight(ControlDraw& painter, const CTreeItem& item,
                                                             int32_t width) {
  // The gap is left out as well, so Draw centres the name alone and skips the description.
  if (item.description.empty()) return 0;
  // In a narrow popup the indent can use up the whole row and leave Draw a width of zero or less,
  // so at least 1 is measured.
  int32_t wrapped = std::max(width, 1);
  int32_t height = 0;
  painter.MeasureWrappedText(item.description.c_str(), kDescriptionFont, wrapped, height, true);
  return height + kDescriptionGap;
}

void CThumbnailDropDownItemDrawer::Measure(CTreeControl& tree, CTreeItem& item, int32_t wrapWidth,
                                           int32_t& width, int32_t& height) {
  // The temporary painter lives until the end of this statement, which covers the whole
  // measurement.
  MeasureTextRow(*MeasuringPainter(&tree), item, kNameFont, wrapWidth, width, height);
}

void CThumbnailDropDownItemDrawer::Draw(CTreeControl& tree, CTreeItem& item, ControlDraw& painter,
                                        const CRect& row, ColorRef textColour, ColorRef shadowColour,
                                        ColorRef descriptionColour) {
  // The tree hands over the whole row; the text starts where the tree's own text does,
  // right of the expander.
  const int32_t left =
      row.left + tree.GetItemIndent(item) + DepthOf(item) * CTreeControl::kIndent + 24;
  const int32_t textWidth = row.right - left;
  const int32_t described = DescriptionBlockHeight(painter, item, textWidth);
  // Name and description are centred as one block. In a row 60 high with a description measuring
  // 16, described is 20 with its gap, so the name starts (60 - 20 - 20) / 2 = 10 below the row's
  // top and the description at 30.
  const int32_t nameTop = row.top + (row.Height() - described - kNameHeight) / 2;
  const CRect name{left, nameTop, row.right, nameTop + kNameHeight};
  const bool shadow = item.header && tree.IsEnabled();
  painter.DrawText(item.text.c_str(), kNameFont, name, textColour, kTextLeft, shadow, shadowColour, false);
  if (described > 0) {
    const CRect below{left, name.bottom, row.right, name.bottom + described};
    painter.DrawText(item.description.c_str(), kDescriptionFont, below, descriptionColour, kTextLeft, false, 0,
                     true);
  }
}

void CThumbnailDropDownItemDrawer::EndPaint() {
  // Rows with pictures would be counted and their jobs queued here; with the switch
  // off no row asks for one.
  fPaintedThumbnails = 0;
  fRequestedItems.clear();
}

void CThumbnailDropDownItemDrawer::OnJobsUpdated() {
  CGenericDropDown* owner = fDropDown->GetOwner();
  if (owner == nullptr) return;
  CGenericDropDownDlg& popup = owner->GetPopup();
  if (popup.HasWindow()) popup.Invalidate(true, false);
}

// ---- The component -----------------------------------------------------------------------

CThumbnailDropDown::CThumbnailDropDown(CGenericDropDown* owner, CThumbnailDropDownDataProvider* provider)
    : fOwner(owner), fProvider(provider), fDrawer(this) {
  CApplication* application = owner != nullptr ? owner->GetApplication() : nullptr;
  if (application != nullptr) {
    fDrawer.SetFilter(application->GetImageFilter());
    fDrawer.SetCurrentValues(&application->GetSession().GetValues());
  }
  const int32_t workingSize = owner != nullptr ? owner->GetPreferenceValue('prTs', 0) : 0;
  fDrawer.SetSizes(kThumbnailSecondSize, workingSize);
  fDrawer.SetCellSize(kThumbnailCellSize);
}

void CThumbnailDropDown::AttachDrawer() {
  CTreeControl* tree = fOwner != nullptr ? fOwner->GetList() : nullptr;
  if (tree == nullptr) return;
  // The walk reaches the items present now; rows added later keep whatever drawer they have until
  // the next call.
  GiveDrawer(tree->GetRootItem(), &fDrawer);
  tree->InvalidateRows();
}

void CThumbnailDropDown::OnPopupShown(bool opened, bool emptyQueue) {
  // Opening, or closing with emptyQueue false, leaves the queue as it is.
  if (!opened && emptyQueue) fDrawer.TrimQueue(0);
}

void CThumbnailDropDown::DetachFilter() { fDrawer.SetFilter(nullptr); }
