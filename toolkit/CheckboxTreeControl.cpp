/*
 * Keeps one windowless check box per row of a tree and carries each state change through the item
 * hierarchy. A rebuild of the rows makes fBoxes anew in row order, so one index serves both fBoxes
 * and fRows. Mouse events are tested against the boxes first and reach the base tree only when no
 * box lies under the point. A changed box calls back into PropagateCheck while its own event is
 * still running, and fRetired keeps it alive if the rows are rebuilt meanwhile.
 */
#include "toolkit/CheckboxTreeControl.h"

#include <utility>

#include "toolkit/ControlDraw.h"

// ---- CTreeFilterCheckbox ---------------------------------------------------------------------

CTreeFilterCheckbox::CTreeFilterCheckbox(CCheckboxTreeControl* tree, CTreeItem* item)
    : CFilterCheckbox(tree, "", &item->checked), fTree(tree), fItem(item) {
  SetWantsNativeWindow(false);
  SetHeight(kSide);
  SetWidth(kSide);
  // The box sits at its own origin, since RouteToCheckbox hands it points relative to its corner
  // and DrawRows passes the real place.
  CGenericControl::SetRect(CRect{0, 0, kSide, kSide});
}

void CTreeFilterCheckbox::OnValueChanged() {
  CFilterCheckbox::OnValueChanged();
  fTree->PropagateCheck(*fItem);
}

// ---- Check states ----------------------------------------------------------------------------

int32_t CombinedCheckState(const CTreeItem& parent) {
  const int32_t count = parent.GetChildCount();
  // A leaf has nothing to combine and keeps its own state.
  if (count == 0) return parent.checked;
  const int32_t first = parent.GetChild(0)->checked;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t state = parent.GetChild(i)->checked;
    // Children 1, 1, 0 give -1 at the third; 0, 0 pass the loop and give 0.
    if (state < 0 || state != first) return -1;
  }
  return first;
}

namespace {

void SetSubtree(CTreeItem& item, int32_t state) {
  for (int32_t i = 0; i < item.GetChildCount(); ++i) {
    CTreeItem& child = *item.GetChild(i);
    child.checked = state;
    SetSubtree(child, state);
  }
}

}  // namespace

void CCheckboxTreeControl::PropagateCheck(CTreeItem& item) {
  SetSubtree(item, item.checked);
  // Walks from the nearest parent upwards, because CombinedCheckState reads direct children only
  // and each level must be settled before the next.
  for (CTreeItem* parent = item.GetParent(); parent != nullptr && parent != &fRoot; parent = parent->GetParent()) {
    parent->checked = CombinedCheckState(*parent);
  }
  Invalidate(false, false);
  OnCheckChanged();
}

// ---- CCheckboxTreeControl --------------------------------------------------------------------

CCheckboxTreeControl::CCheckboxTreeControl(CGenericControl* parent) : CTreeControl(parent, true, false) {}

CCheckboxTreeControl::~CCheckboxTreeControl() = default;

void CCheckboxTreeControl::OnRowsRebuilt() {
  // A box whose event is running must outlive this rebuild; moving the pointer leaves the box at
  // its address, so the caller's reference holds.
  if (fBoxEventDepth > 0) {
    for (auto& box : fBoxes) fRetired.push_back(std::move(box));
  }
  fBoxes.clear();
  for (const CRow& row : fRows) fBoxes.push_back(std::make_unique<CTreeFilterCheckbox>(this, row.item));
}

CTreeFilterCheckbox* CCheckboxTreeControl::GetCheckbox(int32_t index) const {
  if (index < 0 || index >= GetCheckboxCount()) return nullptr;
  return fBoxes[static_cast<size_t>(index)].get();
}

CRect CCheckboxTreeControl::CheckboxRect(int32_t index) {
  RebuildRows();
  if (index < 0 || index >= static_cast<int32_t>(fRows.size())) return CRect{};
  const CRow& row = fRows[static_cast<size_t>(index)];
  const CPoint scroll = GetScrollPosition();
  const int32_t side = CTreeFilterCheckbox::kSide;
  const int32_t x = (row.depth + 1) * kIndent - scroll.x;
  // Centres the box in its line: a line of 20, say, would leave 2 pixels above and below the
  // 16-pixel box.
  const int32_t y = row.top + (kLineHeight - side) / 2 - scroll.y;
  return CRect{x, y, x + side, y + side};
}

int32_t CCheckboxTreeControl::CheckboxAt(CPoint point) {
  RebuildRows();
  CRect client;
  GetClientRect(client);
  const CPoint local{point.x - client.left, point.y - client.top};
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  // A box scrolled partly out of view must not be hit beyond the view's edge.
  if (local.x < 0 || local.y < 0 || local.x >= vw || local.y >= vh) return -1;
  for (int32_t i = 0; i < GetCheckboxCount(); ++i) {
    if (CheckboxRect(i).Contains(local.x, local.y)) return i;
  }
  return -1;
}

template <typename Event>
bool CCheckboxTreeControl::RouteToCheckbox(CPoint point, Event event) {
  const int32_t index = CheckboxAt(point);
  if (index < 0) return false;
  CRect client;
  GetClientRect(client);
  const CRect box = CheckboxRect(index);
  const CPoint local{point.x - client.left - box.left, point.y - client.top - box.top};
  // A depth rather than a flag: with nested events only the outermost one frees the retired boxes.
  ++fBoxEventDepth;
  event(*fBoxes[static_cast<size_t>(index)], local);
  --fBoxEventDepth;
  if (fBoxEventDepth == 0) fRetired.clear();
  Invalidate(false, false);
  return true;
}

void CCheckboxTreeControl::OnLeftButtonDown(CPoint point) {
  if (!RouteToCheckbox(point, [](CTreeFilterCheckbox& box, CPoint p) { box.OnLeftButtonDown(p); })) {
    CTreeControl::OnLeftButtonDown(point);
  }
}

void CCheckboxTreeControl::OnLeftButtonUp(CPoint point) {
  if (!RouteToCheckbox(point, [](CTreeFilterCheckbox& box, CPoint p) { box.OnLeftButtonUp(p); })) {
    CTreeControl::OnLeftButtonUp(point);
  }
}

void CCheckboxTreeControl::OnMouseMove(CPoint point) {
  if (!RouteToCheckbox(point, [](CTreeFilterCheckbox& box, CPoint p) { box.OnMouseMove(p); })) {
    CTreeControl::OnMouseMove(point);
  }
}

void CCheckboxTreeControl::OnDoubleClick(CPoint point) {
  if (!RouteToCheckbox(point, [](CTreeFilterCheckbox& box, CPoint p) { box.OnDoubleClick(p); })) {
    CTreeControl::OnDoubleClick(point);
  }
}

void CCheckboxTreeControl::DrawRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                                    int32_t visibleHeight) {
  CTreeControl::DrawRows(painter, scrollX, scrollY, visibleWidth, visibleHeight);
  CRect client;
  GetClientRectAtOrigin(client);
  for (int32_t i = 0; i < GetCheckboxCount(); ++i) {
    const CRect box = CheckboxRect(i);
    // Skips boxes wholly above or below the client area.
    if (box.bottom <= 0 || box.top >= client.Height()) continue;
    fBoxes[static_cast<size_t>(i)]->DrawAt(painter, box);
  }
}
