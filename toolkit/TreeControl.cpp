// CTreeControl: construction, the item bookkeeping, the row list, the layout of rows,
// sections and strips, and the hit test.
#include "toolkit/TreeControl.h"

#include <algorithm>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"

// Falls back to a plain ControlDraw both when no factory is installed and when the factory returns
// null, so callers use the result unchecked.
std::unique_ptr<ControlDraw> MeasuringPainter(CGenericControl* control) {
  if (PainterFactory factory = GetPainterFactory()) {
    if (std::unique_ptr<ControlDraw> painter = factory(control, nullptr)) return painter;
  }
  return std::make_unique<ControlDraw>(control);
}

void MeasureTextRow(ControlDraw& painter, const CTreeItem& item, int32_t nameFont, int32_t wrapWidth, int32_t& width,
                    int32_t& height) {
  int32_t nameHeight = 0;
  width = 0;
  painter.MeasureWrappedText(item.text.c_str(), nameFont, width, nameHeight, false);
  height = CTreeControl::kLineHeight;
  // The name's measured height is ignored: a row without a description is 20 high whatever the
  // font.
  if (item.description.empty()) return;
  int32_t descriptionWidth = wrapWidth > 0 ? wrapWidth : 0;
  int32_t descriptionHeight = 0;
  painter.MeasureWrappedText(item.description.c_str(), CTreeControl::kDescriptionFont, descriptionWidth,
                             descriptionHeight, wrapWidth > 0);
  width = std::max(width, descriptionWidth);
  // A description measuring 32 high gives a row of 20 + 32 + 4 = 56.
  height += descriptionHeight + 4;
}

namespace {

// Sections take a 20-pixel header above their strip.
constexpr int32_t kHeaderHeight = CTreeControl::kLineHeight;

}  // namespace

CTreeControl::CTreeControl(CGenericControl* parent, bool fitToWidth, bool sectioned)
    : CScrollableView(parent, ""),
      fFitToWidth(fitToWidth),
      fSectioned(sectioned),
      fEditBox(std::make_unique<CTreeControlEditBox>(this)) {
  fRoot.SetOwnerTree(this);
  fRoot.selectable = true;
}

CTreeControl::~CTreeControl() = default;

// The new item is stored before the hook runs, so OnSelectionChanged already sees it. With notify
// set the hook runs even when the same item is selected again; only the redraw depends on a
// change.
void CTreeControl::SelectItem(CTreeItem* item, bool notify, bool argument) {
  const bool changed = item != fSelected;
  fSelected = item;
  if (notify) OnSelectionChanged(argument);
  if (changed) Invalidate(false, false);
}

// Nothing is rebuilt here; the next RebuildRows does it, so many changes in a row cost one layout.
// The selection stays.
void CTreeControl::InvalidateRows() {
  fRowsValid = false;
  fHot = nullptr;
}

// Call this while the items still exist, because IsWithin reads the selected one. A selection on
// the item itself survives; the hot item is cleared without a check.
void CTreeControl::ForgetItemsBelow(const CTreeItem* item) {
  if (fSelected != nullptr && fSelected != item && fSelected->IsWithin(item)) fSelected = nullptr;
  fHot = nullptr;
}

// Only the first top-level item decides: if it has no children, a sectioned tree is laid out as
// one strip of the top-level items.
bool CTreeControl::HasSections() const {
  const CTreeItem* first = fRoot.GetChild(0);
  return first != nullptr && first->GetChildCount() > 0;
}

void CTreeControl::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) { colour = painter.RoleColor4(); }

void CTreeControl::SetRect(const CRect& rect) {
  CScrollableView::SetRect(rect);
  // Stale rows need no layout now, since RebuildRows ends up in UpdateContentSize anyway.
  if (fRowsValid) UpdateContentSize();
}

void CTreeControl::Realize(bool refresh) {
  // Read before the window is created, so that a repeated call does not refresh or register the
  // tree a second time.
  const bool fresh = GetWindow() == nullptr;
  CreateNativeWindow();
  // The editor registers before the tree, so that a click on it finds the editor.
  fEditBox->Realize(false);
  if (!fresh) return;
  if (refresh) Refresh();
  if (CGenericDialog* root = GetRoot()) root->RegisterControl(this);
}

// ---- Rows ------------------------------------------------------------------------------------

namespace {

// Walks depth first, parent before children. An expanded A holding B and C, followed by D, gives A
// at depth 0, B and C at 1, D at 0; a collapsed item adds its own row only.
void AppendVisibleRows(CTreeItem& parent, int32_t depth, std::vector<CTreeControl::CRow>& rows) {
  for (int32_t i = 0; i < parent.GetChildCount(); ++i) {
    CTreeItem* child = parent.GetChild(i);
    CTreeControl::CRow row;
    row.item = child;
    row.depth = depth;
    rows.push_back(row);
    if (child->IsExpanded()) AppendVisibleRows(*child, depth + 1, rows);
  }
}

}  // namespace

void CTreeControl::RebuildRows() {
  if (fRowsValid) return;
  fRows.clear();
  if (!fSectioned) {
    AppendVisibleRows(fRoot, 0, fRows);
  } else if (HasSections()) {
    // Section headers get no row, so IndexOfRow answers -1 for them. Cells of collapsed sections
    // do get rows, which LayoutSections gives no height.
    for (int32_t s = 0; s < fRoot.GetChildCount(); ++s) {
      CTreeItem* section = fRoot.GetChild(s);
      for (int32_t i = 0; i < section->GetChildCount(); ++i) fRows.push_back(CRow{section->GetChild(i), 1});
    }
  } else {
    for (int32_t i = 0; i < fRoot.GetChildCount(); ++i) fRows.push_back(CRow{fRoot.GetChild(i), 0});
  }
  // Set before the layout and the hook, so that a GetRows call from either returns at once instead
  // of rebuilding again.
  fRowsValid = true;
  UpdateContentSize();
  OnRowsRebuilt();
}

// The reference is to the cache itself, whose contents a later rebuild replaces; don't keep it or
// its rows across item changes.
const std::vector<CTreeControl::CRow>& CTreeControl::GetRows() {
  RebuildRows();
  return fRows;
}

int32_t CTreeControl::IndexOfRow(const CTreeItem* item) {
  RebuildRows();
  if (item == nullptr) return -1;
  for (size_t i = 0; i < fRows.size(); ++i) {
    if (fRows[i].item == item) return static_cast<int32_t>(i);
  }
  return -1;
}

// ---- Layout ----------------------------------------------------------------------------------

void CTreeControl::UpdateContentSize() {
  CRect client;
  GetClientRectAtOrigin(client);
  LayoutRows(client.Width());
  // The bar's need is known only after a full-width pass. In a client 300 wide and 200 high, rows
  // totalling 240 are laid out again at 283, where wrapped descriptions may grow taller.
  if (!fSectioned && fFitToWidth && GetContentHeight() > client.Height()) {
    LayoutRows(client.Width() - kBarThickness);
  }
}

void CTreeControl::LayoutRows(int32_t width) {
  if (!fSectioned) {
    LayoutNormalRows(width);
  } else if (HasSections()) {
    LayoutSections();
  } else {
    LayoutStrip();
  }
}

void CTreeControl::MeasureOwnRow(const CTreeItem& item, int32_t wrapWidth, int32_t& width, int32_t& height) {
  std::unique_ptr<ControlDraw> painter = MeasuringPainter(this);
  MeasureTextRow(*painter, item, GetItemTextStyle(item), wrapWidth, width, height);
}

void CTreeControl::LayoutNormalRows(int32_t width) {
  int32_t y = 0;
  int32_t contentWidth = 0;
  for (CRow& row : fRows) {
    row.indent = GetItemIndent(*row.item);
    row.top = y;
    // At depth 2 without an extra indent the text starts at 0 + 28 + 40 = 68, leaving 232 of a 300
    // width for wrapping. The limit is held at 1 or more, because 0 or less would switch wrapping
    // off.
    const int32_t x = row.indent + 28 + row.depth * kIndent;
    const int32_t wrap = fFitToWidth ? std::max(width - x, 1) : -1;
    int32_t rowWidth = 0;
    int32_t rowHeight = 0;
    if (row.item->drawer != nullptr) {
      row.item->drawer->Measure(*this, *row.item, wrap, rowWidth, rowHeight);
    } else {
      MeasureOwnRow(*row.item, wrap, rowWidth, rowHeight);
    }
    // A negative height from a drawer counts as 0, so rows never overlap and each begins where the
    // one above ends.
    y += std::max(rowHeight, 0);
    row.bottom = y;
    contentWidth = fFitToWidth ? width : std::max(contentWidth, x + rowWidth);
  }
  SetContentSize(std::max(contentWidth, 0), y);
}

namespace {

// The largest width and height the drawers of the item's children measure (unwrapped).
void MeasureCells(CTreeControl& tree, CTreeItem& parent, int32_t& cellWidth, int32_t& cellHeight) {
  // One size serves all cells of a strip, which lets CellAt find a cell by division. Drawers
  // measuring 30 x 40 and 50 x 20 give cells of 50 x 40.
  cellWidth = 0;
  cellHeight = 0;
  for (int32_t i = 0; i < parent.GetChildCount(); ++i) {
    CTreeItem& child = *parent.GetChild(i);
    if (child.drawer == nullptr) continue;
    int32_t w = 0;
    int32_t h = 0;
    child.drawer->Measure(tree, child, -1, w, h);
    cellWidth = std::max(cellWidth, w);
    cellHeight = std::max(cellHeight, h);
  }
}

}  // namespace

void CTreeControl::LayoutSections() {
  fCellWidths.clear();
  fSectionHeights.clear();
  fSectionTops.clear();
  int32_t y = 0;
  int64_t contentWidth = 0;
  for (int32_t s = 0; s < fRoot.GetChildCount(); ++s) {
    CTreeItem& section = *fRoot.GetChild(s);
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    // A collapsed section keeps zero sizes and takes up its header alone.
    if (section.IsExpanded()) MeasureCells(*this, section, cellWidth, cellHeight);
    fSectionTops.push_back(y);
    fCellWidths.push_back(cellWidth);
    fSectionHeights.push_back(cellHeight);
    // With a strip 60 high, the first section spans 0 to 80 and the second one's header starts at
    // 80.
    y += kHeaderHeight + cellHeight;
    // Multiplied in 64 bits, as many wide cells could overflow 32; the sum is capped when the
    // content size is set.
    contentWidth = std::max(contentWidth, static_cast<int64_t>(section.GetChildCount()) * cellWidth);
  }
  // Must follow the loop above: IndexOfSection answers -1 for sections that have no entry in
  // fSectionTops yet.
  for (CRow& row : fRows) {
    const int32_t s = IndexOfSection(row.item->GetParent());
    row.top = s >= 0 ? fSectionTops[s] + kHeaderHeight : 0;
    row.bottom = s >= 0 ? row.top + fSectionHeights[s] : 0;
  }
  SetContentSize(static_cast<int32_t>(std::min<int64_t>(contentWidth, INT32_MAX)), y);
}

void CTreeControl::LayoutStrip() {
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  MeasureCells(*this, fRoot, cellWidth, cellHeight);
  // The single strip is stored as section 0 with no header, so the hit test and ContentRectOf read
  // entry 0.
  fCellWidths.assign(1, cellWidth);
  fSectionHeights.assign(1, cellHeight);
  fSectionTops.assign(1, 0);
  for (CRow& row : fRows) {
    row.top = 0;
    row.bottom = cellHeight;
  }
  const int64_t width = static_cast<int64_t>(fRoot.GetChildCount()) * cellWidth;
  SetContentSize(static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), cellHeight);
}

int32_t CTreeControl::IndexOfSection(const CTreeItem* section) const {
  if (section == nullptr || section->GetParent() != &fRoot) return -1;
  for (int32_t s = 0; s < fRoot.GetChildCount(); ++s) {
    // A section added since the last layout has no entry in the layout vectors, so it counts as
    // not found rather than being used as an index past their end.
    if (fRoot.GetChild(s) == section) return s < static_cast<int32_t>(fSectionTops.size()) ? s : -1;
  }
  return -1;
}

// ---- Hit test --------------------------------------------------------------------------------

namespace {

// The child in the cell under x of a strip whose cells are cellWidth wide; none for an
// empty cell width (every drawer measured 0, or nothing to measure) or beyond the last.
CTreeItem* CellAt(CTreeItem& parent, int32_t x, int32_t cellWidth, int32_t* cellIndex) {
  // Negative x needs its own check, because division rounds toward zero: -5 / 50 would give cell
  // 0.
  if (cellWidth <= 0 || x < 0) return nullptr;
  const int32_t index = x / cellWidth;
  CTreeItem* child = parent.GetChild(index);
  if (child != nullptr && cellIndex != nullptr) *cellIndex = index;
  return child;
}

}  // namespace

CTreeItem* CTreeControl::HitTest(CPoint content, int32_t* cellIndex, int32_t* section) {
  RebuildRows();
  // Both outputs are reset first, so every early return leaves them at -1.
  if (cellIndex != nullptr) *cellIndex = -1;
  if (section != nullptr) *section = -1;
  if (!fSectioned) {
    for (const CRow& row : fRows) {
      // The bottom edge belongs to the next row, and a row of no height can't be hit.
      if (row.top <= content.y && content.y < row.bottom) return row.item;
    }
    return nullptr;
  }
  if (!HasSections()) {
    if (fCellWidths.empty() || content.y < 0 || content.y >= fSectionHeights[0]) return nullptr;
    return CellAt(fRoot, content.x, fCellWidths[0], cellIndex);
  }
  for (size_t s = 0; s < fSectionTops.size(); ++s) {
    const int32_t top = fSectionTops[s];
    if (content.y < top || content.y >= top + kHeaderHeight + fSectionHeights[s]) continue;
    CTreeItem* sectionItem = fRoot.GetChild(static_cast<int32_t>(s));
    // The section is reported for its header and for empty space beside its cells too. With its
    // top at 80 and a strip of 60, y 80 to 99 is the header and 100 to 159 the cells.
    if (section != nullptr) *section = static_cast<int32_t>(s);
    if (content.y < top + kHeaderHeight) return sectionItem;
    return CellAt(*sectionItem, content.x, fCellWidths[s], cellIndex);
  }
  return nullptr;
}

bool CTreeControl::ContentRectOf(const CTreeItem* item, CRect& rect) {
  // Comes first because it rebuilds stale rows; the content width and the section vectors read
  // below are current only after that.
  const int32_t index = IndexOfRow(item);
  const int32_t width = std::max(GetContentWidth(), 0);
  if (!fSectioned) {
    if (index < 0) return false;
    rect = CRect{0, fRows[index].top, width, fRows[index].bottom};
    return true;
  }
  if (!HasSections()) {
    if (index < 0 || fCellWidths.empty()) return false;
    // In a single strip each top-level item has exactly one row, so the row index is also the cell
    // index.
    rect = CRect{index * fCellWidths[0], 0, (index + 1) * fCellWidths[0], fSectionHeights[0]};
    return true;
  }
  const int32_t header = IndexOfSection(item);
  if (header >= 0) {
    rect = CRect{0, fSectionTops[header], width, fSectionTops[header] + kHeaderHeight};
    return true;
  }
  const int32_t s = item != nullptr ? IndexOfSection(item->GetParent()) : -1;
  if (s < 0) return false;
  const CTreeItem* parent = item->GetParent();
  // The row index runs on across sections, so the cell is counted within its own: after a section
  // of 3 cells, the second cell of the next has row 4 but cell 1.
  int32_t cell = 0;
  while (cell < parent->GetChildCount() && parent->GetChild(cell) != item) ++cell;
  const int32_t top = fSectionTops[s] + kHeaderHeight;
  // A cell of a collapsed section yields an empty rectangle just below the header, and the answer
  // is still true.
  rect = CRect{cell * fCellWidths[s], top, (cell + 1) * fCellWidths[s], top + fSectionHeights[s]};
  return true;
}
